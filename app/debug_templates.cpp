/*
 * Builds the developer tools' interface in code: an overlay with two labels and a button, a menu
 * with drop-downs, a frame rate toggle and connectivity timings, and the single line used in those
 * timings. The menu and line builders fill a root they are given, while the overlay builder makes
 * its own and returns its controller. Each builder only creates objects and fills in component
 * fields; reacting to them is left to the components. Overlay and menu are joined by template name
 * alone, as are the timings and their lines.
 */
#include "app/debug_templates.h"

#include <string>

#include "app/platform_templates.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/canvas.h"
#include "platform/uikit/graphic.h"
#include "platform/uikit/layout.h"
#include "platform/uikit/rect_transform.h"
#include "platform/uikit/selectable.h"
#include "platform/uikit/view_kit.h"

namespace Quinterra::App {
namespace {

using uikit::TextStyle;

// Over the platform UI, the game and its rules; under the lists a drop-down opens (30000).
constexpr int kMenuOrder = 1000;
// Over everything, the drop-down lists included: the counter and the button stay in sight.
constexpr int kOverlayOrder = 32000;
// Shared by column titles, value rows and network lines, so everything stacked in a column has the
// same height.
constexpr float kRowHeight = 56;
// A light field for the drop-downs and the toggle, with the theme's dark button text on it.
const uikit::Color kField(0.93f, 0.94f, 0.96f);
const uikit::Color kBacking(0.1f, 0.11f, 0.15f, 0.85f);

// The label starts out showing its key and is also recorded in the menu's list. Fixed captions go
// through here; values and drop-down choices do not, since their text is no key.
uikit::Text* Caption(uikit::RectTransform* rect, const char* key, DebuggerMenu& menu) {
    uikit::Text* label = uikit::AddLabel(rect, TextStyle::Caption, key);
    menu.m_localizedLabels.emplace_back(label);
    return label;
}

// Builds the closed drop-down only: the face takes the presses, the caption shows the choice, and
// no options are set here.
uikit::Dropdown* List(const std::string& name, engine::Transform* parent, engine::Vector2 min, engine::Vector2 max) {
    uikit::RectTransform* rect = uikit::Band(name, parent, min, max);
    auto* face = rect->gameObject()->AddComponent<uikit::Image>();
    face->SetColor(kField);
    auto* list = rect->gameObject()->AddComponent<uikit::Dropdown>();
    list->SetTargetGraphic(face);
    uikit::Text* caption =
        uikit::AddLabel(uikit::Stretch("Label", rect, uikit::Insets::All(16)), TextStyle::Button);
    caption->SetAlignment(uikit::TextAnchor::MiddleLeft);
    // The caption covers most of the face, so it must not catch the presses meant for the
    // drop-down behind it.
    caption->SetRaycastTarget(false);
    list->SetCaptionText(caption);
    return list;
}

// A row of a column: a caption on the left, its value on the right.
uikit::Text* Row(const std::string& name, engine::Transform* column, const char* key, DebuggerMenu& menu) {
    // Anchored across the column's top edge with no extra width, so the row is as wide as its
    // column. The split at 0.65 falls at 260 in a column 400 wide.
    uikit::RectTransform* row = uikit::Place(name, column, {0, 1}, {1, 1}, {0, 0}, {0, kRowHeight}, {0.5f, 1});
    row->gameObject()->AddComponent<uikit::LayoutElement>()->SetPreferredHeight(kRowHeight);
    Caption(uikit::Band("Caption", row, {0, 0}, {0.65f, 1}), key, menu);
    // Made without Caption, so this number stays out of the localized labels. It shows 0 until the
    // returned text is given another value.
    uikit::Text* value = uikit::AddLabel(uikit::Band("Value", row, {0.65f, 0}, {1, 1}), TextStyle::Caption, "0");
    value->SetAlignment(uikit::TextAnchor::MiddleRight);
    return value;
}

uikit::RectTransform* Column(const std::string& name, engine::Transform* parent, const char* title,
                             DebuggerMenu& menu) {
    // Starts with no size of its own: the width is left to the group that holds the columns, and
    // the height to the fitter below. A title and two rows of 56 need 168 before any spacing.
    uikit::RectTransform* column = uikit::Place(name, parent, {0, 1}, {0, 1}, {0, 0}, {0, 0}, {0, 1});
    auto* stack = column->gameObject()->AddComponent<uikit::VerticalLayoutGroup>();
    // The stack places its children without resizing them, so each keeps the height it was built
    // with.
    stack->SetChildControlHeight(false);
    stack->SetChildForceExpandHeight(false);
    column->gameObject()->AddComponent<uikit::ContentSizeFitter>()->SetVerticalFit(
        uikit::ContentSizeFitter::FitMode::PreferredSize);
    uikit::RectTransform* header = uikit::Place("Title", column, {0, 1}, {1, 1}, {0, 0}, {0, kRowHeight}, {0.5f, 1});
    header->gameObject()->AddComponent<uikit::LayoutElement>()->SetPreferredHeight(kRowHeight);
    Caption(header, title, menu)->SetFontStyle(uikit::FontStyle::Bold);
    return column;
}

}  // namespace

void BuildDebugNetworkLine(engine::GameObject& root) {
    auto* rect = root.AddComponent<uikit::RectTransform>();
    // As high as a value row, so lines added to a column keep its rhythm. The label is left
    // without text for whoever creates the line.
    rect->SetSizeDelta({0, kRowHeight});
    root.AddComponent<uikit::LayoutElement>()->SetPreferredHeight(kRowHeight);
    uikit::Text* label = uikit::AddLabel(rect, TextStyle::Caption);
    label->SetRaycastTarget(false);
}

void BuildDebuggerMenu(engine::GameObject& root) {
    const uikit::Theme& theme = uikit::DefaultTheme();
    uikit::MakeOverlay(root, kMenuOrder, theme.dimmer);
    auto* scaler = root.AddComponent<uikit::CanvasScaler>();
    scaler->SetUiScaleMode(uikit::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    // Width and height count equally in the match, so a 2160 x 3840 screen gives a scale of 2 and
    // a row of 56 covers 112 pixels.
    scaler->SetReferenceResolution({1080, 1920});
    scaler->SetMatchWidthOrHeight(0.5f);
    auto* menu = root.AddComponent<DebuggerMenu>();

    // Bands are fractions of their parent, measured from the bottom. The panel's own run from the
    // title at 0.9 down to the save button at 0.03 without overlapping, so a new one needs room
    // made for it.
    uikit::RectTransform* panel = uikit::Band("Panel", root.transform(), {0.05f, 0.08f}, {0.95f, 0.92f});
    panel->gameObject()->AddComponent<uikit::Image>()->SetColor(theme.panel);
    // Added to the list by hand because Caption would give it the caption style; the save button's
    // label further down is added the same way.
    menu->m_localizedLabels.emplace_back(uikit::AddLabel(
        uikit::Band("Title", panel, {0, 0.9f}, {1, 0.98f}, theme.margin), TextStyle::Title, "#DEBUG_MENU"));

    Caption(uikit::Band("EnvironmentCaption", panel, {0.05f, 0.84f}, {0.95f, 0.89f}), "#DEBUG_ENVIRONMENT", *menu);
    menu->m_environmentDropdown = List("Environment", panel, {0.05f, 0.78f}, {0.95f, 0.84f});
    Caption(uikit::Band("OnboardingCaption", panel, {0.05f, 0.72f}, {0.95f, 0.77f}), "#DEBUG_ONBOARDING", *menu);
    menu->m_onBoardingDropdown = List("Onboarding", panel, {0.05f, 0.66f}, {0.95f, 0.72f});

    uikit::RectTransform* fpsRow = uikit::Band("FrameRate", panel, {0.05f, 0.58f}, {0.95f, 0.64f});
    uikit::RectTransform* box = uikit::Band("Toggle", fpsRow, {0, 0.1f}, {0.1f, 0.9f});
    auto* boxFace = box->gameObject()->AddComponent<uikit::Image>();
    boxFace->SetColor(kField);
    auto* toggle = box->gameObject()->AddComponent<uikit::Toggle>();
    toggle->SetTargetGraphic(boxFace);
    auto* check = uikit::Stretch("Checkmark", box, uikit::Insets::All(14))->gameObject()->AddComponent<uikit::Image>();
    check->SetColor(theme.button.color);
    // The mark lies over the box, so a press on it has to fall through to the box face.
    check->SetRaycastTarget(false);
    toggle->SetGraphic(check);
    toggle->SetToggleTransition(uikit::Toggle::ToggleTransition::None);
    // Sets the starting state without raising a change, so building the menu does not count as the
    // user switching the counter.
    toggle->SetIsOnWithoutNotify(false);
    menu->m_fpsToggle = toggle;
    Caption(uikit::Band("Caption", fpsRow, {0.14f, 0}, {1, 1}), "#DEBUG_FPS", *menu);

    // The connectivity checks' durations, one column per check method.
    uikit::RectTransform* timingsFrame = uikit::Band("Timings", panel, {0.05f, 0.14f}, {0.95f, 0.56f});
    uikit::ScrollList scroll("Scroll", timingsFrame);
    // Pinned to the top of the scrolled content and as high as its taller column, so it grows
    // downwards as lines are added.
    uikit::RectTransform* cell = uikit::Place("Columns", scroll.content(), {0, 1}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 1});
    auto* columns = cell->gameObject()->AddComponent<uikit::HorizontalLayoutGroup>();
    columns->SetSpacing(theme.margin);
    // Each column keeps the height its own fitter gives it, rather than being stretched to match
    // its neighbour.
    columns->SetChildControlHeight(false);
    columns->SetChildForceExpandHeight(false);
    cell->gameObject()->AddComponent<uikit::ContentSizeFitter>()->SetVerticalFit(
        uikit::ContentSizeFitter::FitMode::PreferredSize);
    auto* timings = cell->gameObject()->AddComponent<DebugNetworkController>();
    timings->lineTemplate = std::string(DebugNetworkLineTemplate.name);
    uikit::RectTransform* one = Column("MethodOne", cell, "#DEBUG_CHECK_ONE", *menu);
    timings->countOne = Row("Count", one, "#DEBUG_COUNT", *menu);
    timings->MethodOneAverage = Row("Average", one, "#DEBUG_AVERAGE", *menu);
    // The column itself is the root for this method's lines: its vertical stack puts a child added
    // there below the title, count and average.
    timings->methodOneRoot = one;
    uikit::RectTransform* two = Column("MethodTwo", cell, "#DEBUG_CHECK_TWO", *menu);
    timings->countTwo = Row("Count", two, "#DEBUG_COUNT", *menu);
    timings->MethodTwoAverage = Row("Average", two, "#DEBUG_AVERAGE", *menu);
    timings->methodTwoRoot = two;

    uikit::ButtonParts save = uikit::AddButton(uikit::Band("SaveButton", panel, {0.25f, 0.03f}, {0.75f, 0.11f}), "#SAVE");
    menu->m_saveButton = save.button;
    menu->m_localizedLabels.emplace_back(save.label);
}

DebuggerController* BuildDebugOverlay() {
    engine::GameObject* root = engine::GameObject::Create("DebuggerController");
    // Inactive while it is put together, so the components wake with their settings, labels and
    // button already in place.
    root->SetActive(false);
    uikit::MakeOverlay(*root, kOverlayOrder, std::nullopt);
    auto* controller = root->AddComponent<DebuggerController>();
    controller->m_settings = &SettingsAsset();
    // Only the template's name is handed over; the menu itself is not built along with the
    // overlay.
    controller->m_debuggerInterface = std::string(DebuggerMenuTemplate.name);
    controller->m_fpsCounterColor = uikit::Color(1.0f, 0.92f, 0.3f);
    // Each label on a dark backing, so it reads over whatever the screen shows; the controller
    // places and fits them.
    auto label = [&](const char* name) {
        uikit::RectTransform* backing = uikit::Stretch(name, root->transform());
        auto* face = backing->gameObject()->AddComponent<uikit::Image>();
        face->SetColor(kBacking);
        face->SetRaycastTarget(false);
        uikit::RectTransform* rect = uikit::Stretch("Label", backing);
        // The controller gets just the text; the backing is its parent object, so the two must
        // stay nested this way.
        return rect->gameObject()->AddComponent<uikit::Text>();
    };
    controller->m_fpsLabel = label("FrameRate");
    controller->m_debugLabel = label("DebugLine");

    // Under the top bar's avatar, at the left edge: no platform or game control is there.
    uikit::RectTransform* buttonRect =
        uikit::Place("DebuggerButton", root->transform(), {0, 1}, {0, 1}, {0, -200}, {120, 120}, {0, 1});
    // The rect hangs from the top left corner, covering 200 to 320 units below the top edge. "DBG"
    // is plain text rather than a key, so it reads correctly before any texts are loaded.
    uikit::ButtonParts button = uikit::AddButton(buttonRect, "DBG");
    button.face->SetColor(kBacking);
    button.label->SetColor(uikit::Color::white());
    button.label->SetFontSize(32);
    buttonRect->gameObject()->AddComponent<DebuggerButton>()->m_debuggerButton = button.button;
    // Must stay after the last field is set, since this is what wakes the controller and the
    // button.
    root->SetActive(true);
    return controller;
}

}  // namespace Quinterra::App
