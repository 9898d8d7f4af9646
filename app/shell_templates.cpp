#include "app/shell_templates.h"

#include "account/avatar_database.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/graphic.h"
#include "platform/uikit/rect_transform.h"
#include "platform/uikit/selectable.h"
#include "platform/uikit/text.h"
#include "platform/uikit/view_kit.h"
#include "ui/ui_utilities.h"
#include "ui/widgets.h"

namespace Quinterra::App {
namespace {

using Action = engine::Delegate<void()>;
using uikit::TextStyle;

constexpr uikit::Color kNavIdle{0.2f, 0.22f, 0.29f, 1.0f};
constexpr uikit::Color kNavHighlighted{0.12f, 0.32f, 0.62f, 1.0f};

// The template's root as a rectangle over its parent.
uikit::RectTransform* FullRect(engine::GameObject& root) {
    // Anchors on the parent's corners with a zero size delta make the rectangle follow the
    // parent's size exactly.
    auto* rect = root.AddComponent<uikit::RectTransform>();
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetSizeDelta({0, 0});
    return rect;
}

// Images ignore presses unless asked, so that a decorative one does not swallow a press meant for
// something beneath it.
uikit::Image* AddImage(uikit::RectTransform* rect, uikit::Color color, bool takesPresses = false) {
    auto* image = rect->gameObject()->AddComponent<uikit::Image>();
    image->SetColor(color);
    image->SetRaycastTarget(takesPresses);
    return image;
}

// A label that shows its object's name localized: before sign-in and at every sign-in.
void AddSelfLocalizedLabel(uikit::RectTransform* rect, TextStyle style) {
    // The filler takes the text key from the object's name, so the caller must name the object by
    // its key.
    uikit::Text* label = uikit::AddLabel(rect, style);
    auto* filler = rect->gameObject()->AddComponent<SelfLocalizedTextFiller>();
    filler->localizedText = label;
    filler->isBeforeLoginText = true;
}

const char* TypeName(SideMenuManager::Type type) {
    switch (type) {
        case SideMenuManager::Type::MAIN: return "MAIN";
        case SideMenuManager::Type::ACCOUNT: return "ACCOUNT";
        case SideMenuManager::Type::CLOSE: return "CLOSE";
        case SideMenuManager::Type::LANGUAGE: return "LANGUAGE";
    }
    // Reached only by a value outside the four enumerators; the empty title is then harmless.
    return "";
}

// The menu's type is what it is shown as, switchTo is where its button leads, and switchKey
// becomes the name of the caption's object, which serves as its text key.
void BuildPlaceholderMenu(engine::GameObject& root, SideMenuManager::Type type, SideMenuManager::Type switchTo,
                          const char* switchKey) {
    const uikit::Theme& theme = uikit::DefaultTheme();
    uikit::RectTransform* rect = FullRect(root);
    auto* menu = root.AddComponent<PlaceholderSideMenu>();
    menu->type = type;
    menu->switchTo = switchTo;
    // The left part stays open: presses there reach the catcher under the menu.
    uikit::RectTransform* panel = uikit::Band("Panel", rect, {0.2f, 0}, {1, 1});
    // The panel covers the right 80 percent and takes presses, so a tap beside the button does not
    // fall through to the catcher.
    AddImage(panel, theme.panel, true);
    menu->m_title = uikit::AddLabel(uikit::Band("Title", panel, {0, 0.85f}, {1, 0.95f}, theme.margin), TextStyle::Title,
                                    TypeName(type));
    uikit::RectTransform* switchRect = uikit::Band("Switch", panel, {0.1f, 0.7f}, {0.9f, 0.78f});
    // The caption starts empty, as the filler below supplies it.
    uikit::ButtonParts button = uikit::AddButton(switchRect, {});
    menu->m_switchButton = button.button;
    // The caption localizes itself by its object's name.
    button.label->gameObject()->SetName(switchKey);
    auto* filler = button.label->gameObject()->AddComponent<SelfLocalizedTextFiller>();
    filler->localizedText = button.label;
    filler->isBeforeLoginText = true;
}

}  // namespace

// ---- PlaceholderSideMenu ---------------------------------------------------------------------

void PlaceholderSideMenu::Init() {
    // The base class sets itself up first. The count goes up on each call, even for a menu without
    // a button.
    SideMenu::Init();
    ++m_initCount;
    if (!m_switchButton) return;
    // Init may run more than once on the same menu. Removing the listener before adding it leaves
    // exactly one, so a press calls Switch once.
    m_switchButton->onClick.RemoveListener(Action::From<&PlaceholderSideMenu::Switch>(this));
    m_switchButton->onClick.AddListener(Action::From<&PlaceholderSideMenu::Switch>(this));
}

void PlaceholderSideMenu::Close() {
    // Passes true for the fast hide, while Switch passes false to get the slide whose end it
    // needs.
    if (sideMenuManager) sideMenuManager->HideView(true);
}

void PlaceholderSideMenu::Switch() {
    // A second press during the slide out is ignored, so the hide is not started twice.
    if (!sideMenuManager || m_isSwitching) return;
    m_isSwitching = true;
    sideMenuManager->HideView(false);
}

// Called at the end of a show as well as a hide; only a hide begun by Switch goes on. From the
// main menu: Switch sets the flag and hides, then this sets the manager's type to LANGUAGE and
// shows that menu.
void PlaceholderSideMenu::AnimationFinished(bool showing) {
    SideMenu::AnimationFinished(showing);
    if (!m_isSwitching || !sideMenuManager) return;
    // Cleared before ShowView, so that the end of the next animation is not taken for another
    // switch.
    m_isSwitching = false;
    // The type has to be set before ShowView, which is given no type of its own.
    sideMenuManager->type = switchTo;
    sideMenuManager->ShowView(false);
}

// ---- the layout items ------------------------------------------------------------------------

void BuildLayoutBackground(engine::GameObject& root) {
    const uikit::Theme& theme = uikit::DefaultTheme();
    uikit::RectTransform* rect = FullRect(root);
    auto* background = root.AddComponent<LayoutBackground>();
    background->itemType = LayoutManager::Type::BACKGROUND;
    AddImage(rect, uikit::Color(0.16f, 0.18f, 0.24f));
    background->defaultColor = theme.panel;
    // Both vertical anchors lie on the top edge, so they give the banner no height of their own;
    // the bottom banner does the same at the lower edge.
    uikit::RectTransform* top = uikit::Band("TopBanner", rect, {0, 1}, {1, 1});
    background->topBanner = top;
    background->topImage = AddImage(top, theme.panel);
    uikit::RectTransform* bottom = uikit::Band("BottomBanner", rect, {0, 0}, {1, 0});
    background->bottomBanner = bottom;
    background->bottomImage = AddImage(bottom, theme.panel);
    uikit::RectTransform* dimmer = uikit::Stretch("SideMenuDimmer", rect);
    AddImage(dimmer, theme.dimmer);
    // Starts hidden; the background keeps a reference so that it can be turned on later.
    dimmer->gameObject()->SetActive(false);
    background->transparencySideMenu = dimmer->gameObject();
}

void BuildMatchingView(engine::GameObject& root) {
    // The view builds itself first, because the component that takes the avatar address exists
    // only afterwards.
    MatchView::BuildTemplate(root);
    if (auto* view = root.GetComponent<MatchView>())
        view->avatarAddress = [](const std::string& repo, const std::string& file) { return AvatarAddress(repo, file); };
}

void BuildLayoutTopBar(engine::GameObject& root) {
    const uikit::Theme& theme = uikit::DefaultTheme();
    FullRect(root);
    // The bar keeps to the safe area under a notch.
    root.AddComponent<SafeArea>();
    auto* bar = root.AddComponent<LayoutTopBar>();
    bar->itemType = LayoutManager::Type::TOPBAR;
    bar->avatarAddress = [](const std::string& repo, const std::string& file) { return AvatarAddress(repo, file); };
    // The bar takes the top 8 percent of the root. The bands inside it are fractions of the bar:
    // the avatar's 0.02 to 0.14 is of its width.
    uikit::RectTransform* band = uikit::Band("Bar", root.transform(), {0, 0.92f}, {1, 1});
    AddImage(band, theme.panel, true);
    uikit::RectTransform* avatar = uikit::Band("Avatar", band, {0.02f, 0.1f}, {0.14f, 0.9f});
    // Takes presses because the profile button is added to this same object.
    bar->avatarImage = AddImage(avatar, uikit::Color::white(), true);
    bar->profileButton = avatar->gameObject()->AddComponent<uikit::Button>();
    bar->userNameText = uikit::AddLabel(uikit::Band("Nickname", band, {0.16f, 0}, {0.66f, 1}), TextStyle::Body);
    bar->userNameText->SetAlignment(uikit::TextAnchor::MiddleLeft);
    bar->countryFlag = AddImage(uikit::Band("Flag", band, {0.68f, 0.25f}, {0.78f, 0.75f}), uikit::Color::white());
    uikit::RectTransform* menu = uikit::Band("SideMenuButton", band, {0.84f, 0.15f}, {0.98f, 0.85f});
    // The caption is the sign with three stacked lines, so it needs no translation.
    bar->sideMenuButton = uikit::AddButton(menu, "\u2261").button;
}

void BuildLayoutNavigator(engine::GameObject& root) {
    // Each entry is both the label object's name and its text key, so renaming one changes which
    // text is looked up.
    static constexpr const char* kPages[] = {"#HOME", "#PLAY", "#WALLET", "#LEAGUE"};
    const uikit::Theme& theme = uikit::DefaultTheme();
    uikit::RectTransform* rect = FullRect(root);
    root.AddComponent<SafeArea>();
    auto* navigator = root.AddComponent<LayoutNavigator>();
    navigator->itemType = LayoutManager::Type::NAVIGATION;
    uikit::RectTransform* band = uikit::Band("Bar", rect, {0, 0}, {1, 0.08f});
    AddImage(band, theme.panel, true);
    for (int i = 0; i < 4; ++i) {
        uikit::RectTransform* itemRect = uikit::Band(std::string("Item") + std::to_string(i), band,
                                                     {i * 0.25f, 0}, {(i + 1) * 0.25f, 1}, 8);
        engine::GameObject* object = itemRect->gameObject();
        auto* item = object->AddComponent<NavigationBarItem>();
        // Both shades keep the caption's light text readable.
        item->m_itemImage = AddImage(itemRect, kNavIdle, true);
        item->m_enabledColor = kNavHighlighted;
        item->m_disabledColor = kNavIdle;
        item->ButtonItem = object->AddComponent<uikit::Button>();
        uikit::RectTransform* labelRect = uikit::Stretch(kPages[i], itemRect);
        AddSelfLocalizedLabel(labelRect, TextStyle::Caption);
        // The helper returns nothing, so the label is fetched from its object to set the
        // alignment.
        labelRect->gameObject()->GetComponent<uikit::Text>()->SetAlignment(uikit::TextAnchor::MiddleCenter);
        // Appended from left to right, so an index in navItem matches the order of kPages.
        navigator->navItem.emplace_back(item);
    }
}

// ---- the side menus --------------------------------------------------------------------------

void BuildMainSideMenu(engine::GameObject& root) {
    BuildPlaceholderMenu(root, SideMenuManager::Type::MAIN, SideMenuManager::Type::LANGUAGE,
                         "#POP_LATERAL_MENU_LANGUAGE_BUTTON_TEXT");
}

void BuildAccountSideMenu(engine::GameObject& root) {
    // Leads to the main menu, but no button leads back: the main menu switches to the language
    // menu only.
    BuildPlaceholderMenu(root, SideMenuManager::Type::ACCOUNT, SideMenuManager::Type::MAIN, "#BACK");
}

void BuildLanguageSideMenu(engine::GameObject& root) {
    BuildPlaceholderMenu(root, SideMenuManager::Type::LANGUAGE, SideMenuManager::Type::MAIN, "#BACK");
}

void BuildSideMenuCatcher(engine::GameObject& root) {
    uikit::RectTransform* rect = FullRect(root);
    // A plain SideMenu, as it has neither a title nor a switch. Its type CLOSE tells it apart from
    // the menus that show content.
    auto* catcher = root.AddComponent<SideMenu>();
    catcher->type = SideMenuManager::Type::CLOSE;
    // Fully transparent yet a press target: without an image that takes presses the button would
    // have no area to hit.
    AddImage(rect, uikit::Color(0, 0, 0, 0), true);
    root.AddComponent<uikit::Button>();
}

const LayoutDatabase& ShellLayoutDatabase() {
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    // The names come from the template handles, which keeps them equal to the registered ones; the
    // second list is left empty.
    static const LayoutDatabase database{
        {std::string(LayoutBackgroundTemplate.name), std::string(LayoutTopBarTemplate.name),
         std::string(LayoutNavigatorTemplate.name)},
        {}};
    return database;
}

const SideMenuDatabase& ShellSideMenuDatabase() {
    // Also built once. The catcher is listed among the menus because it is instantiated by name
    // like them; a new menu needs its template's name here too.
    static const SideMenuDatabase database{
        {std::string(MainSideMenuTemplate.name), std::string(AccountSideMenuTemplate.name),
         std::string(SideMenuCatcherTemplate.name), std::string(LanguageSideMenuTemplate.name)}};
    return database;
}

}  // namespace Quinterra::App
