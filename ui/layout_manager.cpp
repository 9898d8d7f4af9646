/*
 * Creates the shell's items from their templates, wires them to buttons and UI events, and
 * switches their objects on and off. Deploy has to come before InitLayoutItems, because an item's
 * Init reaches the UI root through the manager that Deploy gave it. A tap on the bottom bar raises
 * the go-layout event and moves the highlight, while the player-data event refills the top bar and
 * refreshes the language in both bars. On the global unsubscribe the manager drops its items and
 * the items leave their events, after which an item's Init can run afresh. Items are held as
 * engine references and tested before use, as their objects may be gone.
 */
#include "ui/layout_manager.h"

#include <algorithm>

#include "core/analytics_properties.h"
#include "core/events_manager.h"
#include "core/log.h"
#include "core/manager_parts.h"
#include "core/onboarding_step.h"
#include "core/orvel_manager.h"
#include "core/localization_manager.h"
#include "core/ui_events.h"
#include "data/data_manager.h"
#include "data/image_cache.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/graphic.h"
#include "platform/uikit/rect_transform.h"
#include "platform/uikit/scroll_rect.h"
#include "platform/uikit/selectable.h"
#include "platform/uikit/text.h"
#include "ui/image_setter.h"
#include "ui/side_menu_manager.h"
#include "ui/ui_shell_root.h"
#include "ui/ui_utilities.h"
#include "ui/widgets.h"

namespace Quinterra {
namespace {

using Action = engine::Delegate<void()>;

void Missing(const engine::Component& item, std::string_view what) {
    Log::Show(std::string(what) + " missing on " + item.gameObject()->name(), Log::LogType::ERROR);
}

// Analytics of the shell go out only with a front and once the onboarding is done.
ORVELManager* AnalyticsManager() {
    ORVELManager* manager = ORVELManager::Instance();
    if (!manager || !manager->analytics || !manager->parts()) return nullptr;
    return manager->TutorialStep() == ONBOARDING_DONE ? manager : nullptr;
}

// The names analytics gets, by page index: page 0 is reported as Home although the constants call
// it games.
const char* ScreenName(int index) {
    static constexpr const char* kNames[] = {"Home", "Play", "Wallet", "League"};
    return index >= 0 && index < 4 ? kNames[index] : "UnKnown";
}

}  // namespace

// ---- LayoutManager ---------------------------------------------------------------------------

LayoutManager::LayoutManager(UIShellRoot& ui, const LayoutDatabase& db) : m_uiManager(&ui), m_layoutDatabase(&db) {
    m_events.Add(EventsManager::OnUnSubscribe, [this] { UnSuscribe(); });
    m_events.Add(UIEvents::OnLayoutHideFull, [this] { HideFull(); });
    m_events.Add(UIEvents::OnLayoutHideItems, [this](const std::vector<Type>& types) { HideItems(types); });
}

LayoutManager::~LayoutManager() = default;

void LayoutManager::Deploy() {
    uikit::RectTransform* layout = UIUtilities::CreateFullSizeContainer(m_uiManager->ShellDeployArea(), "Layout");
    UIEvents::Trigger_RootItemDeployed();
    for (const std::string& name : m_layoutDatabase->items) {
        engine::GameObject* object = engine::Object::Instantiate(name, layout ? static_cast<engine::Transform*>(layout) : nullptr);
        if (!object) continue;  // the registry logged the unknown template
        auto* item = object->GetComponent<LayoutItem>();
        if (!item) {
            Log::Show("Layout: the template " + name + " has no layout item", Log::LogType::ERROR);
            // A template without a layout item would otherwise stay under the container with
            // nothing in the list to show, hide or initialise it.
            engine::Object::Destroy(object);
            continue;
        }
        object->SetName(name);
        // The background leaves the container for the root and becomes its first child, so it
        // precedes the container and all it holds.
        if (item->itemType == Type::BACKGROUND) {
            object->transform()->SetParent(m_uiManager->ShellRootTransform(), false);
            object->transform()->SetAsFirstSibling();
        }
        // Set before the item joins the list, so whatever finds it there can already call Init on
        // it.
        item->SetLayoutManager(this);
        UIEvents::Trigger_ItemDeployed();
        m_itemsInLayout.emplace_back(item);
    }
    UIEvents::Trigger_ManagerDeployed();
    // Two raises are needed: the first asks for the page, the second moves the bottom-bar
    // highlight. A navigator hears the second only once its Init has subscribed it.
    UIEvents::Trigger_GoLayout(LAYOUT_PLAY);
    UIEvents::Trigger_LayoutItemShown(LAYOUT_PLAY);
    // Comes last, so the handlers of the raises above run before the items are switched off, and
    // the state ends as Hidden.
    HideAll();
}

void LayoutManager::InitLayoutItems() {
    // Walks a copy, because an item's Init may lead to code that changes the list, such as
    // UnSuscribe, and that would invalidate the iteration.
    for (const auto& item : std::vector(m_itemsInLayout))
        if (item) item->Init();
}

// Takes in the background too, so this also undoes HideFull.
void LayoutManager::ShowAll() {
    for (const auto& item : m_itemsInLayout)
        if (item) item->gameObject()->SetActive(true);
    m_layoutsState = LayoutState::Visible;
}

// The background stays as it is: after HideFull it remains off, since nothing here turns it back
// on.
void LayoutManager::HideAll() {
    for (const auto& item : m_itemsInLayout)
        if (item && item->itemType != Type::BACKGROUND) item->gameObject()->SetActive(false);
    m_layoutsState = LayoutState::Hidden;
}

void LayoutManager::HideFull() {
    for (const auto& item : m_itemsInLayout)
        if (item) item->gameObject()->SetActive(false);
    m_layoutsState = LayoutState::HidedFull;
}

void LayoutManager::HideItems(const std::vector<Type>& types) {
    // A kind with no live item is skipped, and a kind listed twice just hides the same item again.
    for (Type type : types)
        if (LayoutItem* item = FirstOfType(type)) item->gameObject()->SetActive(false);
}

void LayoutManager::UpdateLanguage() {
    for (const auto& item : std::vector(m_itemsInLayout))
        if (item) item->UpdateLanguage();
}

// Searches in deploy order and passes over destroyed items, so a second item of the same kind is
// found only once the first is gone.
LayoutItem* LayoutManager::FirstOfType(Type type) const {
    for (const auto& item : m_itemsInLayout)
        if (item && item->itemType == type) return item.Get();
    return nullptr;
}

// Null both when there is no top bar and when the item marked as one is of another class; callers
// must test it. The two getters below behave alike.
LayoutTopBar* LayoutManager::GetTopBar() const { return dynamic_cast<LayoutTopBar*>(FirstOfType(Type::TOPBAR)); }

LayoutNavigator* LayoutManager::GetNavigator() const {
    return dynamic_cast<LayoutNavigator*>(FirstOfType(Type::NAVIGATION));
}

LayoutBackground* LayoutManager::GetLayoutBackground() const {
    return dynamic_cast<LayoutBackground*>(FirstOfType(Type::BACKGROUND));
}

NavigationBarItem* LayoutManager::GetNavigationItem(int navIndex) const {
    LayoutNavigator* navigator = GetNavigator();
    if (!navigator || navIndex < LAYOUT_GAMES || navIndex > LAYOUT_LEAGUE) return nullptr;
    // The bar may hold fewer than four items, so the page range alone does not protect the access
    // below.
    if (navIndex >= static_cast<int>(navigator->navItem.size())) return nullptr;
    return navigator->navItem[navIndex].Get();
}

int LayoutManager::GetActiveLayoutIndex() const {
    switch (m_uiManager->ShownViewType()) {
        case ViewsManagerType::LAYOUT_GAMES: return LAYOUT_GAMES;
        case ViewsManagerType::LAYOUT_PLAY: return LAYOUT_PLAY;
        case ViewsManagerType::LAYOUT_WALLET: return LAYOUT_WALLET;
        default: return LAYOUT_LEAGUE;
    }
}

engine::GameObject* LayoutManager::GetActiveScrollLayoutItem() const { return m_uiManager->ShownViewObject(); }

engine::Transform* LayoutManager::LayoutParent() const { return m_uiManager->ShellRootTransform(); }

// Lets go of the references without destroying the objects. From here on the item getters return
// null and the show and hide calls change only the state.
void LayoutManager::UnSuscribe() {
    m_events.Clear();
    m_itemsInLayout.clear();
}

// ---- LayoutItem ------------------------------------------------------------------------------

void LayoutItem::Init() {
    // Guards only the base part. Derived Inits carry on with their own wiring after this returns,
    // so each must remove its earlier listeners before adding them again.
    if (m_initialised) return;
    m_initialised = true;
    m_baseEvents.Add(EventsManager::OnUnSubscribe, Action::From<&LayoutItem::UnSuscribe>(this));
    TakeServices(layoutManager ? layoutManager->uiManager() : nullptr);
    // Taken only when still unset, as UnSuscribe keeps this pointer for the next Init.
    if (uiManager && !sideMenuManager) sideMenuManager = uiManager->ShellSideMenuManager();
}

// Clearing the flag lets the next Init subscribe and take the services again; the layout manager
// is kept because that Init needs it to reach the root.
void LayoutItem::UnSuscribe() {
    m_baseEvents.Clear();
    m_initialised = false;
    DropServices();
    playerLanguage.clear();
}

void LayoutItem::UpdateLanguage() { playerLanguage = UIUtilities::PlayerLanguage(); }

// ---- LayoutNavigator -------------------------------------------------------------------------

void LayoutNavigator::Init() {
    LayoutItem::Init();
    ClearListeners();
    // Each Init binds the buttons anew, never twice. The handlers are the bar's own delegates,
    // not a Subscriptions: a button may go before the bar.
    for (std::size_t i = 0; i < m_clickHandlers.size() && i < navItem.size(); ++i)
        if (navItem[i] && navItem[i]->ButtonItem) navItem[i]->ButtonItem->onClick.RemoveListener(m_clickHandlers[i]);
    // Emptied only after the removal above, which needs the very delegates that were added.
    m_clickHandlers.clear();
    for (std::size_t i = 0; i < navItem.size(); ++i) {
        const int index = static_cast<int>(i);
        // A handler is stored even for a missing item, so that handler i always belongs to item i;
        // the removal loop pairs them by that index. The lambda copies the index, as the loop
        // variable is gone by the time of a click.
        m_clickHandlers.push_back(Action::Bind(this, [this, index] { NavItemClick(index); }));
        if (!navItem[i] || !navItem[i]->ButtonItem) {
            Missing(*this, "LayoutNavigator: bottom-bar item " + std::to_string(i));
            continue;
        }
        navItem[i]->ButtonItem->onClick.AddListener(m_clickHandlers[i]);
    }
    m_events.Add(EventsManager::OnUnSubscribe, Action::From<&LayoutNavigator::UnSubscribe>(this));
    m_events.Add(UIEvents::OnLayoutItemShown, engine::Delegate<void(int)>::From<&LayoutNavigator::LayoutItemShown>(this));
    m_events.Add(EventsManager::OnPlayerDataLoaded, Action::From<&LayoutNavigator::UpdateLanguage>(this));
}

// Leaves the events only. The click handlers stay on the buttons until the next Init takes them
// off.
void LayoutNavigator::UnSubscribe() { ClearListeners(); }

void LayoutNavigator::ClearListeners() { m_events.Clear(); }

void LayoutNavigator::UpdateLanguage() {
    LayoutItem::UpdateLanguage();
    Localize();
}

int LayoutNavigator::GetItemShown() const {
    for (std::size_t i = 0; i < navItem.size(); ++i)
        if (navItem[i] && navItem[i]->IsActive()) return static_cast<int>(i);
    return NONE_SHOWN;
}

void LayoutNavigator::LayoutItemShown(int index) {
    for (std::size_t i = 0; i < navItem.size(); ++i)
        if (navItem[i]) navItem[i]->SetActive(static_cast<int>(i) == index, AnimDuration);
}

void LayoutNavigator::NavItemClick(int index) {
    if (index < 0 || index >= static_cast<int>(navItem.size()) || !navItem[index]) return;
    // A tap on the page already highlighted ends here, so it raises no event and is not counted in
    // analytics.
    if (navItem[index]->IsActive()) return;
    UIEvents::Trigger_GoLayout(index);
    // The bar listens to the item-shown event, not to the go-layout one raised above, so it has to
    // move its own highlight.
    LayoutItemShown(index);
    if (ORVELManager* manager = AnalyticsManager()) {
        // A tap on page 3 sends two events: Layout with the screen League, then the league visit.
        manager->parts()->SendAnalyticsPropertiesEvent(*manager, "Layout", {{"screen", std::string(ScreenName(index))}});
        if (index == LayoutManager::LAYOUT_LEAGUE) manager->parts()->SendAnalyticsEvent(*manager, "2_League_EUR_Visit");
    }
}

// ---- LayoutTopBar ----------------------------------------------------------------------------

void LayoutTopBar::Init() {
    LayoutItem::Init();
    // Without this a second Init would bind each button twice, and one tap would open the profile
    // or the side menu two times.
    ClearListeners();
    if (profileButton) profileButton->onClick.AddListener(Action::From<&LayoutTopBar::GoProfile>(this));
    else Missing(*this, "LayoutTopBar: the profile button");
    if (sideMenuButton) sideMenuButton->onClick.AddListener(Action::From<&LayoutTopBar::OpenSideMenu>(this));
    else Missing(*this, "LayoutTopBar: the side-menu button");
    m_events.Clear();
    m_events.Add(EventsManager::OnUnSubscribe, Action::From<&LayoutTopBar::UnSubscribe>(this));
    m_events.Add(EventsManager::OnPlayerDataLoaded, Action::From<&LayoutTopBar::PopulatePlayerData>(this));
    m_events.Add(EventsManager::OnPlayerDataLoaded, Action::From<&LayoutTopBar::UpdateLanguage>(this));
}

// Unlike the navigator, the top bar frees its buttons here as well as its events.
void LayoutTopBar::UnSubscribe() {
    m_events.Clear();
    ClearListeners();
}

// Removes every listener on the two buttons, not just those Init added; code that binds its own
// must do so again after an Init.
void LayoutTopBar::ClearListeners() {
    if (profileButton) profileButton->onClick.RemoveAllListeners();
    if (sideMenuButton) sideMenuButton->onClick.RemoveAllListeners();
}

void LayoutTopBar::UpdateLanguage() {
    LayoutItem::UpdateLanguage();
    Localize();
}

void LayoutTopBar::PopulatePlayerData() {
    if (!dataManager) return;
    const PlayerData& player = dataManager->GetPlayerData();
    // Server text: shown as typed, never read as tags.
    if (userNameText) userNameText->SetText(uikit::EscapeRichText(player.nickname));
    // Player data can load again while an avatar is still on its way; the older download could
    // then finish late and cover the new picture.
    StopAvatarDownload();
    m_requestedAvatar.clear();
    ImageCache* images = dataManager->GetImageCache();
    if (!player.avatarUrl.empty() && avatarAddress && images && orvelManager && avatarImage) {
        m_requestedAvatar = avatarAddress(player.repoAvatar.small, player.avatarUrl);
        // The default picture stands in until the download comes (or for good if it fails).
        ShowDefaultAvatar();
        // Runs on the platform manager rather than on this bar, so it does not end with the bar;
        // OnDestroy has to stop it.
        avatarLoader = orvelManager->StartCoroutine(
            images->LoadImage(m_requestedAvatar, avatarImage, &ImageSetter::SetImageWithFadeIn));
    } else {
        // Having no avatar is a normal state and is not logged; having one that cannot be
        // requested is.
        if (!player.avatarUrl.empty()) Missing(*this, "LayoutTopBar: the avatar address");
        ShowDefaultAvatar();
    }
    if (countryFlag && localizationManager) countryFlag->SetSprite(localizationManager->GetCountryFlag(player.country));
}

void LayoutTopBar::ShowDefaultAvatar() {
    const AvatarPictures* avatars = uiManager ? uiManager->ShellAvatarDatabase() : nullptr;
    if (avatarImage && avatars) avatarImage->SetSprite(avatars->GetAvatar(0));
}

void LayoutTopBar::StopAvatarDownload() {
    if (orvelManager && avatarLoader.isRunning()) orvelManager->StopCoroutine(avatarLoader);
    // The emptied handle keeps a later call from stopping a coroutine that is no longer this
    // bar's.
    avatarLoader = {};
}

void LayoutTopBar::OnDestroy() {
    // Asks for the instance afresh, since UnSuscribe may already have dropped the bar's own
    // reference and the manager itself may be gone by now.
    if (ORVELManager::Instance() && avatarLoader.isRunning()) ORVELManager::Instance()->StopCoroutine(avatarLoader);
    avatarLoader = {};
}

void LayoutTopBar::GoProfile() {
    if (!uiManager || !dataManager) return;
    // The id travels in a std::any, so the receiving view must read it back as exactly the type of
    // playerId.
    uiManager->OpenViewAndPopulate(ViewsManagerType::MY_PROFILE, {std::any(dataManager->GetPlayerData().playerId)});
}

void LayoutTopBar::OpenSideMenu() {
    if (sideMenuManager) sideMenuManager->OpenSideMenu(SideMenuManager::Type::MAIN, false);
}

// Raises the highlight event as well, because this button is outside the bottom bar; no analytics
// go out on this path.
void LayoutTopBar::GoWallet() {
    UIEvents::Trigger_GoLayout(LayoutManager::LAYOUT_WALLET);
    UIEvents::Trigger_LayoutItemShown(LayoutManager::LAYOUT_WALLET);
}

void LayoutTopBar::SetSprite(std::shared_ptr<uikit::Sprite> sprite) {
    Log::Show(SET_SPRITE_LOG, Log::LogType::MESSAGE);
    if (avatarImage) avatarImage->SetSprite(std::move(sprite));
}

// ---- LayoutBackground ------------------------------------------------------------------------

void LayoutBackground::Init() {
    LayoutItem::Init();
    ResetBackgroundSprite();
}

uikit::Image* LayoutBackground::Background() {
    m_background = GetComponent<uikit::Image>();
    return m_background.Get();
}

void LayoutBackground::ResetBackgroundSprite() {
    uikit::Image* image = Background();
    ORVELManager* manager = ORVELManager::Instance();
    if (image && manager) image->SetSprite(manager->Settings().GetValue().LayoutBackground);
}

void LayoutBackground::PlaceTopBanner() {
    // The anchors are fractions of the parent: with a top anchor of 0.95 the banner fills the
    // strip from 0.95 to 1 over the full width, and with 1 it has no height.
    if (topBanner) topBanner->SetAnchors({0, SafeArea::GetTopAnchor()}, {1, 1});
}

// Puts both banners back to the default colour, so a colour set earlier by a view is lost.
void LayoutBackground::OnSafeAreaShowAll() {
    if (bottomBanner) bottomBanner->gameObject()->SetActive(true);
    PlaceTopBanner();
    // Mirrors the top banner: a bottom anchor of 0.04 gives the strip from 0 to 0.04.
    if (bottomBanner) bottomBanner->SetAnchors({0, 0}, {1, SafeArea::GetBottomAnchor()});
    ActivateExtendTopNavigationBar(true, defaultColor);
    ActivateExtendBottomNavigationBar(true, defaultColor);
}

// Leaves the bottom banner as it was; a caller wanting the top one alone also needs
// OnSafeAreaHideBottom.
void LayoutBackground::OnSafeAreaShowTop() {
    PlaceTopBanner();
    ActivateExtendTopNavigationBar(true, defaultColor);
}

void LayoutBackground::OnSafeAreaHideTop() {
    if (topBanner) topBanner->gameObject()->SetActive(false);
}

void LayoutBackground::OnSafeAreaHideBottom() {
    if (bottomBanner) bottomBanner->gameObject()->SetActive(false);
}

// The colour is applied even when the banner is being switched off, and banner and image are
// tested apart, so either may be absent.
void LayoutBackground::ActivateExtendTopNavigationBar(bool activate, uikit::Color color) {
    if (topBanner) topBanner->gameObject()->SetActive(activate);
    if (topImage) topImage->SetColor(color);
}

void LayoutBackground::ActivateExtendBottomNavigationBar(bool activate, uikit::Color color) {
    if (bottomBanner) bottomBanner->gameObject()->SetActive(activate);
    if (bottomImage) bottomImage->SetColor(color);
}

void LayoutBackground::SetTransparencySideMenu(bool active) {
    if (transparencySideMenu) transparencySideMenu->SetActive(active);
}

// ---- LayoutScrollController ------------------------------------------------------------------

void LayoutScrollController::Init() {
    LayoutItem::Init();
    scrollRect = GetComponent<uikit::ScrollRect>();
    if (scrollRect) {
        // Back to the first page before the scroll view is disabled; after that JumpTo moves it
        // from code.
        scrollRect->SetHorizontalNormalizedPosition(0);
        scrollRect->SetEnabled(false);
    } else {
        Missing(*this, "LayoutScrollController: the scroll view");
    }
    // Without a scroll view the position counts as 0, so page 0 is still the one left on.
    const int active = GetActiveItem();
    for (std::size_t i = 0; i < layOutItems.size(); ++i)
        if (layOutItems[i]) layOutItems[i]->gameObject()->SetActive(static_cast<int>(i) == active);
    m_events.Clear();
    m_events.Add(EventsManager::OnUnSubscribe, Action::From<&LayoutScrollController::UnsucribeAll>(this));
}

void LayoutScrollController::UnsucribeAll() { m_events.Clear(); }

// The scroll position is the sole record of the current page; no index is stored beside it.
int LayoutScrollController::GetActiveItem() const {
    return NormalizedToIndex(scrollRect ? scrollRect->horizontalNormalizedPosition() : 0.0f);
}

// Four equal bands, fixed whatever the number of pages. With four pages the snap points 0, 0.33,
// 0.67 and 1 fall in bands 0, 1, 2 and 3, so each point reads back as its own page.
int LayoutScrollController::NormalizedToIndex(float value) {
    if (value < 0.25f) return 0;
    if (value < 0.5f) return 1;
    if (value < 0.75f) return 2;
    return 3;
}

void LayoutScrollController::SetPointsAndStepSize() {
    const std::size_t n = layOutItems.size();
    points.assign(n, 0.0f);
    // The gaps number one less than the pages: four pages give a step of 1/3. The test avoids a
    // division by zero for a single page and a wrapped n - 1 for none.
    stepSize = n > 1 ? 1.0f / static_cast<float>(n - 1) : 0.0f;
    for (std::size_t i = 0; i < n; ++i) points[i] = static_cast<float>(i) * stepSize;
}

void LayoutScrollController::JumpTo(int pos) {
    if (pos < 0 || pos >= static_cast<int>(layOutItems.size())) {
        Log::Show("LayoutScrollController: no page " + std::to_string(pos), Log::LogType::WARNING);
        return;
    }
    // Read before the scroll moves, because it is derived from the position; read afterwards it
    // would name the new page and leave the old one on.
    const int active = GetActiveItem();
    if (active < static_cast<int>(layOutItems.size()) && layOutItems[active])
        layOutItems[active]->gameObject()->SetActive(false);
    // The points stay empty until SetPointsAndStepSize has run; before that the page objects are
    // switched but the position does not move.
    if (pos < static_cast<int>(points.size()) && scrollRect) scrollRect->SetHorizontalNormalizedPosition(points[pos]);
    // Switched on after the old page goes off, so a jump to the current page leaves it shown.
    if (layOutItems[pos]) layOutItems[pos]->gameObject()->SetActive(true);
}

}  // namespace Quinterra
