#include "account/maintenance_popup.h"

#include "core/localization.h"
#include "data/config_records.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/canvas.h"
#include "platform/uikit/graphic.h"
#include "platform/uikit/rect_transform.h"
#include "platform/uikit/selectable.h"
#include "platform/uikit/text.h"

namespace Quinterra {

namespace {

using PopupAction = engine::Delegate<void()>;

// A rectangle under `parent` between the anchors, inset by `margin` pixels.
uikit::RectTransform* Band(const std::string& name, engine::Transform* parent, engine::Vector2 anchorMin,
                           engine::Vector2 anchorMax, float margin) {
    uikit::RectTransform* rect = uikit::RectOf(uikit::CreateUIObject(name, parent));
    rect->SetAnchors(anchorMin, anchorMax);
    rect->SetSizeDelta({-2 * margin, -2 * margin});
    rect->SetAnchoredPosition({0, 0});
    return rect;
}

uikit::Text* Label(uikit::RectTransform* rect, int size) {
    auto* text = rect->gameObject()->AddComponent<uikit::Text>();
    text->SetFontSize(size);
    text->SetAlignment(uikit::TextAnchor::MiddleCenter);
    return text;
}

}  // namespace

void MaintenancePopup::Init(const ConfigData* data) {
    if (!data) {
        engine::Object::Destroy(gameObject());
        return;
    }
    const auto& message = data->setup.maintenanceMessage;
    if (m_title) m_title->SetText(TITLE);
    if (m_message) m_message->SetText(uikit::EscapeRichText(Localization::GetText(message ? &*message : nullptr)));
    if (m_acceptLabel) m_acceptLabel->SetText(ACCEPT);
    if (m_acceptButton) {
        m_acceptButton->onClick.RemoveListener(PopupAction::From<&MaintenancePopup::OnAccept>(this));
        m_acceptButton->onClick.AddListener(PopupAction::From<&MaintenancePopup::OnAccept>(this));
    }
}

void MaintenancePopup::OnAccept() { engine::Object::Destroy(gameObject()); }

void MaintenancePopup::BuildTemplate(engine::GameObject& root) {
    root.AddComponent<uikit::RectTransform>();
    root.AddComponent<uikit::Canvas>()->SetSortingOrder(100);
    root.AddComponent<uikit::Image>()->SetColor(uikit::Color(0, 0, 0, 0.8f));
    auto* popup = root.AddComponent<MaintenancePopup>();
    popup->m_title = Label(Band("Title", root.transform(), {0, 0.7f}, {1, 0.85f}, 24), 64);
    popup->m_message = Label(Band("Message", root.transform(), {0, 0.35f}, {1, 0.7f}, 48), 40);
    uikit::RectTransform* accept = Band("Accept", root.transform(), {0.25f, 0.2f}, {0.75f, 0.28f}, 0);
    accept->gameObject()->AddComponent<uikit::Image>();
    popup->m_acceptButton = accept->gameObject()->AddComponent<uikit::Button>();
    popup->m_acceptLabel = Label(Band("Label", accept, {0, 0}, {1, 1}, 0), 40);
}

}  // namespace Quinterra
