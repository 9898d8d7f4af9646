#include "account/maintenance_popup.h"

#include "core/localization.h"
#include "data/config_records.h"
#include "platform/engine/game_object.h"

namespace Quinterra {

namespace {

// Server text for a rich-text label: a zero-width space after every '<' keeps it from reading
// as a tag, and it shows as sent.
std::string PlainForRichText(const std::string& text) {
    static constexpr std::string_view kZeroWidthSpace = "\xE2\x80\x8B";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        out.push_back(c);
        if (c == '<') out.append(kZeroWidthSpace);
    }
    return out;
}

}  // namespace

void MaintenancePopup::Init(const ConfigData* data) {
    if (!data) {
        Close();
        return;
    }
    m_title = TITLE;
    m_message = PlainForRichText(Localization::GetText(data->setup.maintenanceMessage ? &*data->setup.maintenanceMessage
                                                                                       : nullptr));
    m_acceptText = ACCEPT;
}

void MaintenancePopup::OnAccept() { Close(); }

void MaintenancePopup::Close() {
    if (gameObject()) engine::Object::Destroy(gameObject());
}

}  // namespace Quinterra
