#pragma once
// The layout shell around the four home pages (0 games, 1 play, 2 wallet, 3 league): the
// background with its safe-area banners and the side-menu dimmer, the top bar, the bottom
// navigation bar and the page scroller. LayoutManager deploys them from the layout database,
// shows and hides them together and answers which page is active; LayoutItem is their base.
#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/ui_types.h"
#include "platform/engine/component.h"
#include "platform/engine/subscriptions.h"
#include "platform/uikit/color.h"
#include "ui/ui_shell_root.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace uikit {
class Button;
class Image;
class RectTransform;
class ScrollRect;
class Sprite;
class Text;
}  // namespace uikit

namespace Quinterra {

class LayoutBackground;
class LayoutItem;
class LayoutNavigator;
class LayoutTopBar;
class NavigationBarItem;
class SideMenuManager;

// The layout items' templates: `items` are deployed in order; `scrollItems` are only counted.
struct LayoutDatabase {
    std::vector<std::string> items;
    std::vector<std::string> scrollItems;

    int totalItems() const { return static_cast<int>(items.size() + scrollItems.size()); }
};

class LayoutManager {
public:
    using Type = LayoutManagerType;
    enum class LayoutState { Visible = 0, Hidden = 1, HidedFull = 2 };

    static constexpr int LAYOUT_GAMES = 0;
    static constexpr int LAYOUT_PLAY = 1;
    static constexpr int LAYOUT_WALLET = 2;
    static constexpr int LAYOUT_LEAGUE = 3;

    // Hidden; hears the global unsubscribe and the two hide events of the UI hub.
    LayoutManager(UIShellRoot& ui, const LayoutDatabase& db);
    ~LayoutManager();
    LayoutManager(const LayoutManager&) = delete;
    LayoutManager& operator=(const LayoutManager&) = delete;

    // "Layout" under the root's deploy area, the items (the background first under the root
    // itself), the manager-deployed raise (the root deploys the rest inside it), then the play
    // page highlighted and every item but the background hidden.
    void Deploy();
    // Init of every deployed item, in order.
    void InitLayoutItems();
    void ShowAll();
    void HideAll();
    void HideFull();
    // The first item of each listed kind hidden; the state stays.
    void HideItems(const std::vector<Type>& types);
    void UpdateLanguage();

    LayoutState LayoutsState() const { return m_layoutsState; }
    LayoutTopBar* GetTopBar() const;
    LayoutNavigator* GetNavigator() const;
    LayoutBackground* GetLayoutBackground() const;
    // The bottom-bar item of page 0 to 3; none for any other index or a missing item.
    NavigationBarItem* GetNavigationItem(int navIndex) const;
    // 0, 1, 2 for the games, play and wallet pages; 3 for every other view (callers rely on it).
    int GetActiveLayoutIndex() const;
    // The shown view's object.
    engine::GameObject* GetActiveScrollLayoutItem() const;
    engine::Transform* LayoutParent() const;
    UIShellRoot* uiManager() const { return m_uiManager; }
    const std::vector<engine::Ref<LayoutItem>>& items() const { return m_itemsInLayout; }

    // Leaves the three events and drops the items.
    void UnSuscribe();

private:
    LayoutItem* FirstOfType(Type type) const;

    UIShellRoot* m_uiManager;
    const LayoutDatabase* m_layoutDatabase;
    std::vector<engine::Ref<LayoutItem>> m_itemsInLayout;
    LayoutState m_layoutsState = LayoutState::Hidden;
    engine::Subscriptions m_events;
};

// Base of every layout item. Its references are taken on the first Init, from the platform
// manager and the root of the layout manager that deployed it.
class LayoutItem : public engine::Behaviour, protected ShellServices {
public:
    LayoutManager::Type itemType = LayoutManager::Type::BACKGROUND;

    virtual void Init();
    // Leaves the global event and drops the references but the layout and side-menu managers.
    virtual void UnSuscribe();
    virtual void Hidden(LayoutManager::Type type) {}
    virtual void Localize() {}
    virtual void ClearListeners() {}
    virtual void UpdateLanguage();

    // Set by the layout manager as it deploys the item.
    void SetLayoutManager(LayoutManager* manager) { layoutManager = manager; }
    const std::string& PlayerLanguage() const { return playerLanguage; }

protected:
    LayoutManager* layoutManager = nullptr;
    SideMenuManager* sideMenuManager = nullptr;

private:
    bool m_initialised = false;
    engine::Subscriptions m_baseEvents;
};

// The bottom navigation bar: one item per page, in page order.
class LayoutNavigator : public LayoutItem {
public:
    static constexpr int NONE_SHOWN = INT_MIN;

    std::vector<engine::Ref<NavigationBarItem>> navItem;
    float AnimDuration = 0.1f;

    void Init() override;
    void UnSubscribe();
    void ClearListeners() override;
    void UpdateLanguage() override;

    // The first highlighted item's index, or NONE_SHOWN.
    int GetItemShown() const;
    // Exactly that page's item highlighted; an index outside the bar un-highlights all.
    void LayoutItemShown(int index);
    // Nothing on the highlighted item; otherwise the page opens, its item is highlighted and
    // (once the onboarding is done, with an analytics front) the layout and league events go.
    void NavItemClick(int index);

private:
    engine::Subscriptions m_events;
    std::vector<engine::Delegate<void()>> m_clickHandlers;
};

// The top bar: nickname, avatar, country flag, the profile and side-menu buttons.
class LayoutTopBar : public LayoutItem {
public:
    static constexpr const char* SET_SPRITE_LOG = "SETEANDO EL SPRITE SELECCIONADO";

    engine::Ref<uikit::Text> userNameText;
    engine::Ref<uikit::Button> profileButton;
    engine::Ref<uikit::Button> sideMenuButton;
    engine::Ref<uikit::Image> avatarImage;
    engine::Ref<uikit::Image> countryFlag;
    // The avatar's address from the player's avatar repository and file (the template gives it).
    std::function<std::string(const std::string& repo, const std::string& file)> avatarAddress;

    void Init() override;
    void UnSubscribe();
    void ClearListeners() override;
    void UpdateLanguage() override;

    // Nickname (as plain text), avatar, flag.
    void PopulatePlayerData();
    void GoProfile();
    void OpenSideMenu();
    void GoWallet();
    void SetSprite(std::shared_ptr<uikit::Sprite> sprite);

    // The address the last populate asked the avatar from; "" when it showed the default.
    const std::string& requestedAvatar() const { return m_requestedAvatar; }

    void OnDestroy() override;

private:
    void StopAvatarDownload();
    void ShowDefaultAvatar();

    engine::Coroutine avatarLoader;
    std::string m_requestedAvatar;
    engine::Subscriptions m_events;
};

// The full-screen background, the two safe-area banners and the dimmer behind side menus.
class LayoutBackground : public LayoutItem {
public:
    engine::Ref<uikit::RectTransform> topBanner;
    engine::Ref<uikit::RectTransform> bottomBanner;
    engine::Ref<uikit::Image> topImage;
    engine::Ref<uikit::Image> bottomImage;
    uikit::Color defaultColor = uikit::Color::black();
    engine::Ref<engine::GameObject> transparencySideMenu;

    void Init() override;
    // Re-reads the item's own image.
    uikit::Image* Background();
    // The settings' layout background on the item's own image.
    void ResetBackgroundSprite();
    void OnSafeAreaShowAll();
    void OnSafeAreaShowTop();
    void OnSafeAreaHideTop();
    void OnSafeAreaHideBottom();
    void ActivateExtendTopNavigationBar(bool activate, uikit::Color color);
    void ActivateExtendBottomNavigationBar(bool activate, uikit::Color color);
    void SetTransparencySideMenu(bool active);

private:
    void PlaceTopBanner();

    engine::Ref<uikit::Image> m_background;
};

// The horizontal page scroller: one page rectangle shown at a time.
class LayoutScrollController : public LayoutItem {
public:
    std::vector<engine::Ref<uikit::RectTransform>> layOutItems;
    engine::Ref<uikit::ScrollRect> scrollRect;
    std::vector<float> points;
    float stepSize = 0;

    void Init() override;
    void UnsucribeAll();

    uikit::ScrollRect* scroll() const { return scrollRect.Get(); }
    int GetActiveItem() const;
    static int NormalizedToIndex(float value);
    // Evenly spread snap points over the pages; a single page gets the point 0.
    void SetPointsAndStepSize();
    // Shows page `pos` alone; an index outside the pages is logged and changes nothing.
    void JumpTo(int pos);
    void Go(int target) { JumpTo(target); }

private:
    engine::Subscriptions m_events;
};

}  // namespace Quinterra
