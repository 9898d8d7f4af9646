/*
 * Builds the notice's overlay, fills its labels from the configuration and destroys its object on
 * accept. BuildTemplate sets the references that Init then uses, and Init must run for the button
 * to respond.
 */
#include "account/maintenance_popup.h"

#include "core/localization.h"
#include "data/config_records.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/selectable.h"
#include "platform/uikit/text.h"
#include "platform/uikit/view_kit.h"

namespace Quinterra {

namespace {

using PopupAction = engine::Delegate<void()>;

}  // namespace

void MaintenancePopup::Init(const ConfigData* data) {
    if (!data) {
        // The object outlives this call until the engine removes it, so the return is needed to
        // keep the rest from running.
        engine::Object::Destroy(gameObject());
        return;
    }
    const auto& message = data->setup.maintenanceMessage;
    if (m_title) m_title->SetText(TITLE);
    // The message is optional; without one a null list is passed on and the label ends up empty.
    if (m_message) m_message->SetText(uikit::EscapeRichText(Localization::GetText(message ? &*message : nullptr)));
    if (m_acceptLabel) m_acceptLabel->SetText(ACCEPT);
    if (m_acceptButton) {
        // Removing the handler first leaves exactly one registered when Init runs again.
        m_acceptButton->onClick.RemoveListener(PopupAction::From<&MaintenancePopup::OnAccept>(this));
        m_acceptButton->onClick.AddListener(PopupAction::From<&MaintenancePopup::OnAccept>(this));
    }
}

void MaintenancePopup::OnAccept() { engine::Object::Destroy(gameObject()); }

void MaintenancePopup::BuildTemplate(engine::GameObject& root) {
    using uikit::TextStyle;
    uikit::MakeOverlay(root, 100);
    auto* popup = root.AddComponent<MaintenancePopup>();
    engine::Transform* at = root.transform();
    popup->m_title = uikit::AddLabel(uikit::Band("Title", at, {0, 0.7f}, {1, 0.85f}, 24), TextStyle::Title);
    popup->m_message = uikit::AddLabel(uikit::Band("Message", at, {0, 0.35f}, {1, 0.7f}, 48), TextStyle::Body);
    const uikit::ButtonParts accept = uikit::AddButton(uikit::Band("Accept", at, {0.25f, 0.2f}, {0.75f, 0.28f}), {});
    popup->m_acceptButton = accept.button;
    popup->m_acceptLabel = accept.label;
}

}  // namespace Quinterra
