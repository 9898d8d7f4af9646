/*
 * Builds the common pieces of a popup as children of the panel that Frame returns, so Frame comes
 * first and its result goes to the other builders. Bands are given as fractions of their parent,
 * which lets the layout follow the popup area's size.
 */
#include "ui/popup_kit.h"

#include "platform/engine/game_object.h"
#include "platform/uikit/graphic.h"
#include "platform/uikit/rect_transform.h"
#include "platform/uikit/selectable.h"
#include "platform/uikit/text.h"

namespace Quinterra::PopupKit {

void SetText(const engine::Ref<uikit::Text>& label, std::string text) {
    if (label) label->SetText(std::move(text));
}

// Clearing first means a popup that wires its buttons on every showing still runs one action per
// click. An empty Ref is ignored.
void Rewire(const engine::Ref<uikit::Button>& button, engine::Delegate<void()> action) {
    if (!button) return;
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener(std::move(action));
}

engine::Transform* Frame(engine::GameObject& root, float bottom, float top) {
    auto* rect = root.AddComponent<uikit::RectTransform>();
    // Anchors at opposite corners with a zero size delta make the root exactly as large as its
    // parent.
    rect->SetAnchors(engine::Vector2::zero(), engine::Vector2::one());
    rect->SetSizeDelta(engine::Vector2::zero());
    // The panel leaves 6% free on either side; the default heights 0.28 and 0.72 give it 44% of
    // the root's height, centred.
    uikit::RectTransform* panel = uikit::Band("Panel", root.transform(), {0.06f, bottom}, {0.94f, top});
    panel->gameObject()->AddComponent<uikit::Image>()->SetColor(uikit::DefaultTheme().panel);
    return panel;
}

uikit::Text* Title(engine::Transform* panel) {
    // Below the close button's corner, so a long title never runs under it.
    return uikit::AddLabel(uikit::Band("Header", panel, {0, 0.66f}, {1, 0.86f}, 24), uikit::TextStyle::Title);
}

uikit::Text* Body(engine::Transform* panel, const char* name, engine::Vector2 from, engine::Vector2 to) {
    uikit::Text* label = uikit::AddLabel(uikit::Band(name, panel, from, to, 32), uikit::TextStyle::Body);
    // The text is display only and must not take touches.
    label->SetRaycastTarget(false);
    return label;
}

uikit::ButtonParts MainButton(engine::Transform* panel, const char* name) {
    return uikit::AddButton(uikit::Band(name, panel, {0.2f, 0.04f}, {0.8f, 0.2f}, 8), {});
}

engine::Ref<uikit::Button> CloseButton(engine::Transform* panel) {
    return uikit::AddButton(uikit::Place("CloseButton", panel, {1, 1}, {1, 1}, {-16, -16}, {88, 88}, {1, 1}), "X")
        .button;
}

}  // namespace Quinterra::PopupKit
