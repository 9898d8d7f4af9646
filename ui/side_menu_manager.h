#pragma once
// Side menus: panels that slide in from the right edge over the current screen (main, account,
// language), one at a time, with a full-screen catcher behind the open one (a tap outside the
// menu closes it) and the layout background's dimmer. SideMenuManager pools them and slides
// them; SideMenu is their base.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math_types.h"
#include "platform/engine/subscriptions.h"
#include "ui/ui_shell_root.h"

namespace uikit {
class Button;
class RectTransform;
}  // namespace uikit

namespace Quinterra {

class SideMenu;

// The side menus' templates, the catcher's included.
struct SideMenuDatabase {
    std::vector<std::string> items;

    int totalItems() const { return static_cast<int>(items.size()); }
};

class SideMenuManager {
public:
    enum class Type : std::int32_t { MAIN = 0, ACCOUNT = 1, CLOSE = 2, LANGUAGE = 3 };

    // Progress per second of a slide: opening takes 0.2 s, closing about 0.167 s, each plus a frame.
    static constexpr float OPEN_SPEED = 5.0f;
    static constexpr float CLOSE_SPEED = 6.0f;

    SideMenuManager(UIShellRoot& ui, const SideMenuDatabase& db);
    ~SideMenuManager();
    SideMenuManager(const SideMenuManager&) = delete;
    SideMenuManager& operator=(const SideMenuManager&) = delete;

    // The active and the pool containers, every template pooled, then the manager-deployed raise.
    void Deploy();
    void OpenSideMenu(Type menuType, bool fast);
    // Shows the menu of `type` (sliding in unless fast) above the catcher, with the dimmer. A
    // type without a pooled menu shows nothing (logged).
    void ShowView(bool fast);
    // Fast: menu, catcher and dimmer go at once. Otherwise the menu slides out and its
    // AnimationFinished decides what follows.
    void HideView(bool fast);
    // The shown menu back in the pool, none current, catcher and dimmer away (a menu switched to
    // right after puts them back in the same call).
    void HideViewAnimationFinished();
    SideMenu* GetSideMenu(Type menuType) const;
    void ShowCloseMenu();
    void HideCloseMenu();
    // The catcher's click closes the current menu; both act only with a catcher and a menu.
    void AddCloseListener();
    void RemoveCloseListener();
    void OnNetworkConnectionTurnedOn();
    void OnNetworkConnectionTurnedOff();

    float OffScreenX() const;
    SideMenu* currentSideMenu() const { return m_currentSideMenu.Get(); }
    uikit::RectTransform* activeSideMenuRT() const { return m_activeSideMenuRT.Get(); }
    uikit::RectTransform* sideMenuPoolRT() const { return m_sideMenuPoolRT.Get(); }
    UIShellRoot* uiManager() const { return m_uiManager; }

    // The menu asked for last; the concrete menus set it before ShowView to switch.
    Type type = Type::MAIN;

private:
    void CloseCurrent();
    void SetDimmer(bool active);

    UIShellRoot* m_uiManager;
    const SideMenuDatabase* m_database;
    engine::Ref<uikit::RectTransform> m_activeSideMenuRT;
    engine::Ref<uikit::RectTransform> m_sideMenuPoolRT;
    engine::Ref<SideMenu> m_currentSideMenu;
    std::vector<engine::Ref<SideMenu>> m_sideMenusInPool;
    engine::Ref<SideMenu> m_closeMenu;
    engine::Ref<uikit::Button> m_closeButton;
    bool m_closeListening = false;
};

// Base of every side menu and of the catcher. References are taken on the first Init, from the
// platform manager and the root of the side-menu manager that pooled it.
class SideMenu : public engine::Behaviour, protected ShellServices {
public:
    SideMenuManager::Type type = SideMenuManager::Type::MAIN;

    virtual void Init();
    virtual void Hidden(SideMenuManager::Type menuType) {}
    virtual void Localize() {}
    virtual void ClearListeners() {}
    virtual void Close() {}
    // After a slide out the base parks the menu in the pool.
    virtual void AnimationFinished(bool showing);
    virtual void OnNetworkConnectionTurnedOn() {}
    // Losing the connection closes the menu.
    virtual void OnNetworkConnectionTurnedOff() { Close(); }
    // Leaves the global event and drops the references but the side-menu manager.
    void UnSuscribe();

    // Slides from `start` to `target` (canvas reference units) at `speed` progress a second.
    void Deploy(engine::Vector2 target, engine::Vector2 start, float speed) { Slide(target, start, speed, true); }
    void Hide(engine::Vector2 target, engine::Vector2 start, float speed) { Slide(target, start, speed, false); }
    // Ends a running slide where it is, without its AnimationFinished.
    void StopSlide();
    bool sliding() const { return m_slide.isRunning(); }

    void SetSideMenuManager(SideMenuManager* manager) { sideMenuManager = manager; }
    const std::string& PlayerLanguage() const { return playerLanguage; }

protected:
    SideMenuManager* sideMenuManager = nullptr;

private:
    void Slide(engine::Vector2 target, engine::Vector2 start, float speed, bool showing);
    engine::Routine Sliding(engine::Vector2 target, engine::Vector2 start, float speed, bool showing);

    bool m_initialised = false;
    engine::Coroutine m_slide;
    engine::Subscriptions m_baseEvents;
};

}  // namespace Quinterra
