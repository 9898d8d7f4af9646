#pragma once
// The layout shell's and the side menus' templates and databases: the background, top bar and
// bottom bar; the stand-in main, account and language menus (each shows its type name; the
// main and language menus switch to each other after a slide out) and the tap catcher.
#include <string>

#include "platform/engine/template_registry.h"
#include "lobby/match_view.h"
#include "ui/layout_manager.h"
#include "ui/side_menu_manager.h"

namespace Quinterra::App {

// A side menu until its own view lands: its type name, a button that switches to `switchTo`
// (slide out, then the other menu slides in), and Close as the fast hide.
class PlaceholderSideMenu : public SideMenu {
public:
    SideMenuManager::Type switchTo = SideMenuManager::Type::MAIN;
    engine::Ref<uikit::Text> m_title;
    engine::Ref<uikit::Button> m_switchButton;

    void Init() override;
    void Close() override;
    void AnimationFinished(bool showing) override;
    void Switch();

    int initCount() const { return m_initCount; }

private:
    bool m_isSwitching = false;
    int m_initCount = 0;
};

void BuildLayoutBackground(engine::GameObject& root);
void BuildLayoutTopBar(engine::GameObject& root);
void BuildLayoutNavigator(engine::GameObject& root);
void BuildMainSideMenu(engine::GameObject& root);
void BuildAccountSideMenu(engine::GameObject& root);
void BuildLanguageSideMenu(engine::GameObject& root);
void BuildSideMenuCatcher(engine::GameObject& root);
// The matchmaking view with the app's avatar address.
void BuildMatchingView(engine::GameObject& root);

inline constexpr engine::TemplateHandle<LayoutBackground> LayoutBackgroundTemplate{"LayoutBackground",
                                                                                   &BuildLayoutBackground};
inline constexpr engine::TemplateHandle<LayoutTopBar> LayoutTopBarTemplate{"LayoutTopBar", &BuildLayoutTopBar};
inline constexpr engine::TemplateHandle<LayoutNavigator> LayoutNavigatorTemplate{"LayoutNavigator",
                                                                                 &BuildLayoutNavigator};
inline constexpr engine::TemplateHandle<PlaceholderSideMenu> MainSideMenuTemplate{"SideMenuMain", &BuildMainSideMenu};
inline constexpr engine::TemplateHandle<PlaceholderSideMenu> AccountSideMenuTemplate{"SideMenuAccount",
                                                                                     &BuildAccountSideMenu};
inline constexpr engine::TemplateHandle<PlaceholderSideMenu> LanguageSideMenuTemplate{"SideMenuLanguage",
                                                                                      &BuildLanguageSideMenu};
inline constexpr engine::TemplateHandle<SideMenu> SideMenuCatcherTemplate{"SideMenuClose", &BuildSideMenuCatcher};

// The app's layout and side-menu databases.
const LayoutDatabase& ShellLayoutDatabase();
const SideMenuDatabase& ShellSideMenuDatabase();

inline constexpr engine::TemplateHandle<MatchView> MatchingViewTemplate{"MatchingView", &BuildMatchingView};

}  // namespace Quinterra::App
