/*
 * Moves pooled side menus between a pool container and an active one and animates them in and out.
 * ShowView places the catcher, then the menu above it, and starts the slide; HideView starts the
 * way back. The slide itself is a coroutine on the menu, whose AnimationFinished leads back to the
 * manager, and only then is the menu parked and no longer current. Deploy has to come first, since
 * it creates the containers and hands each menu the manager it later takes its services from.
 */
#include "ui/side_menu_manager.h"

#include "core/events_manager.h"
#include "core/log.h"
#include "core/orvel_manager.h"
#include "core/ui_events.h"
#include "data/data_manager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/uikit/rect_transform.h"
#include "platform/uikit/selectable.h"
#include "ui/layout_manager.h"
#include "ui/ui_shell_root.h"
#include "ui/ui_utilities.h"

namespace Quinterra {
namespace {

using Action = engine::Delegate<void()>;

void Place(SideMenu& menu, float x) {
    menu.transform()->SetLocalPosition({x, 0, 0});
}

// A zero size delta takes effect only on a RectTransform; a component on another kind of transform
// is left as it is.
void FitToParent(engine::Component& component) {
    if (auto* rect = dynamic_cast<uikit::RectTransform*>(component.transform())) rect->SetSizeDelta({0, 0});
}

}  // namespace

// ---- SideMenuManager -------------------------------------------------------------------------

SideMenuManager::SideMenuManager(UIShellRoot& ui, const SideMenuDatabase& db) : m_uiManager(&ui), m_database(&db) {}

SideMenuManager::~SideMenuManager() = default;

void SideMenuManager::Deploy() {
    m_activeSideMenuRT = UIUtilities::CreateFullSizeContainer(m_uiManager->ShellDeployArea(), "SideMenu");
    m_sideMenuPoolRT = UIUtilities::CreateFullSizeContainer(m_uiManager->ShellPoolDeployArea(), "SideMenu");
    UIEvents::Trigger_RootItemDeployed();
    m_sideMenusInPool.clear();
    m_sideMenusInPool.reserve(m_database->items.size());
    for (const std::string& name : m_database->items) {
        engine::GameObject* object = engine::Object::Instantiate(name, m_sideMenuPoolRT.Get());
        if (!object) continue;  // the registry logged the unknown template
        auto* menu = object->GetComponent<SideMenu>();
        if (!menu) {
            Log::Show("SideMenu: the template " + name + " has no side menu", Log::LogType::ERROR);
            // An instance without a SideMenu is destroyed so that it does not linger in the pool
            // container, where nothing could find it.
            engine::Object::Destroy(object);
            continue;
        }
        object->SetName(name);
        menu->SetSideMenuManager(this);
        m_sideMenusInPool.emplace_back(menu);
        UIEvents::Trigger_ItemDeployed();
    }
    // The catcher is itself a pooled menu, found by its type. Without one, or without a button on
    // it, the listener methods do nothing and menus still open.
    m_closeMenu = GetSideMenu(Type::CLOSE);
    m_closeButton = m_closeMenu ? m_closeMenu->GetComponent<uikit::Button>() : nullptr;
    UIEvents::Trigger_ManagerDeployed();
}

float SideMenuManager::OffScreenX() const { return m_uiManager->ShellReferenceWidth(); }

void SideMenuManager::OpenSideMenu(Type menuType, bool fast) {
    type = menuType;
    ShowView(fast);
}

void SideMenuManager::ShowView(bool fast) {
    SideMenu* menu = GetSideMenu(type);
    // Catcher and dimmer alone would block the screen with nothing to close.
    if (!menu) {
        Log::Show("SideMenu: no menu of type " + std::to_string(static_cast<int>(type)), Log::LogType::ERROR);
        return;
    }
    ShowCloseMenu();
    // A menu reopened while it is sliding out would otherwise finish that slide and be parked
    // right after being shown.
    menu->StopSlide();
    menu->transform()->SetParent(m_activeSideMenuRT.Get(), false);
    // The catcher was put in the container just before; being the last sibling keeps the menu
    // above it, so that taps on the menu reach the menu.
    menu->transform()->SetAsLastSibling();
    Place(*menu, OffScreenX());
    if (fast) Place(*menu, 0);
    else menu->Deploy({0, 0}, {OffScreenX(), 0}, OPEN_SPEED);
    // Removal and adding both need a current menu, so the old listener goes before the new menu is
    // stored and the new one comes after.
    RemoveCloseListener();
    m_currentSideMenu = menu;
    FitToParent(*menu);
    menu->transform()->SetLocalScale(engine::Vector3::one());
    if (m_closeMenu) m_closeMenu->transform()->SetLocalScale(engine::Vector3::one());
    AddCloseListener();
    menu->Init();
    SetDimmer(true);
}

void SideMenuManager::HideView(bool fast) {
    SideMenu* menu = m_currentSideMenu.Get();
    if (!menu) return;
    // The listener goes before the slide starts, so further taps on the catcher cannot close the
    // menu a second time on its way out.
    RemoveCloseListener();
    if (fast) {
        // A slide still running would move the parked menu and finish it later.
        menu->StopSlide();
        menu->transform()->SetParent(m_sideMenuPoolRT.Get(), false);
        m_currentSideMenu = nullptr;
        HideCloseMenu();
        SetDimmer(false);
        return;
    }
    // The menu stays current during the slide; HideViewAnimationFinished needs it to know which
    // one to park.
    menu->Hide({OffScreenX(), 0}, {0, 0}, CLOSE_SPEED);
}

void SideMenuManager::HideViewAnimationFinished() {
    if (SideMenu* menu = m_currentSideMenu.Get()) menu->transform()->SetParent(m_sideMenuPoolRT.Get(), false);
    m_currentSideMenu = nullptr;
    // A menu switched to puts them back in the same call; with none they would block the screen.
    HideCloseMenu();
    SetDimmer(false);
}

SideMenu* SideMenuManager::GetSideMenu(Type menuType) const {
    for (const auto& menu : m_sideMenusInPool)
        if (menu && menu->type == menuType) return menu.Get();
    return nullptr;
}

void SideMenuManager::ShowCloseMenu() {
    if (!m_closeMenu) return;
    m_closeMenu->transform()->SetParent(m_activeSideMenuRT.Get(), false);
    m_closeMenu->transform()->SetLocalPosition(engine::Vector3::zero());
    FitToParent(*m_closeMenu);
}

void SideMenuManager::HideCloseMenu() {
    if (m_closeMenu) m_closeMenu->transform()->SetParent(m_sideMenuPoolRT.Get(), false);
}

void SideMenuManager::AddCloseListener() {
    // The flag keeps a repeated call from stacking a second listener, which would close the menu
    // twice for one tap.
    if (!m_closeButton || !m_currentSideMenu || m_closeListening) return;
    m_closeButton->onClick.AddListener(Action::Bind(m_closeButton.Get(), [this] { CloseCurrent(); }));
    m_closeListening = true;
}

void SideMenuManager::RemoveCloseListener() {
    if (!m_closeButton || !m_currentSideMenu) return;
    m_closeButton->onClick.RemoveAllListeners();
    m_closeListening = false;
}

void SideMenuManager::CloseCurrent() {
    // Close is virtual and empty in the base, so the concrete menu decides how it goes away.
    if (SideMenu* menu = m_currentSideMenu.Get()) menu->Close();
}

void SideMenuManager::SetDimmer(bool active) {
    LayoutManager* layout = m_uiManager->ShellLayoutManager();
    if (LayoutBackground* background = layout ? layout->GetLayoutBackground() : nullptr)
        background->SetTransparencySideMenu(active);
}

void SideMenuManager::OnNetworkConnectionTurnedOn() {
    if (SideMenu* menu = m_currentSideMenu.Get()) menu->OnNetworkConnectionTurnedOn();
}

void SideMenuManager::OnNetworkConnectionTurnedOff() {
    if (SideMenu* menu = m_currentSideMenu.Get()) menu->OnNetworkConnectionTurnedOff();
}

// ---- SideMenu --------------------------------------------------------------------------------

void SideMenu::Init() {
    if (m_initialised) {
        playerLanguage = dataManager ? dataManager->GetPlayerData().language : std::string();
        return;
    }
    m_initialised = true;
    // After the global unsubscribe m_initialised is false again, so the next Init subscribes anew
    // and takes the services again.
    m_baseEvents.Add(EventsManager::OnUnSubscribe, Action::From<&SideMenu::UnSuscribe>(this));
    TakeServices(sideMenuManager ? sideMenuManager->uiManager() : nullptr);
}

void SideMenu::UnSuscribe() {
    m_baseEvents.Clear();
    m_initialised = false;
    DropServices();
}

void SideMenu::AnimationFinished(bool showing) {
    // Only a finished slide out concerns the manager; after a slide in the menu simply stays.
    if (!showing && sideMenuManager) sideMenuManager->HideViewAnimationFinished();
}

void SideMenu::StopSlide() {
    if (m_slide.isRunning()) StopCoroutine(m_slide);
    m_slide = {};
}

void SideMenu::Slide(engine::Vector2 target, engine::Vector2 start, float speed, bool showing) {
    // A menu has one slide at a time; two running together would both write its position every
    // frame.
    StopSlide();
    if (!isActiveAndEnabled()) {
        // Nothing steps a routine here: land at once.
        transform()->SetLocalPosition({target.x, target.y, 0});
        AnimationFinished(showing);
        return;
    }
    m_slide = StartCoroutine(Sliding(target, start, speed, showing));
}

// Progress runs from 0 to 1 by speed times frame time. Opening from x = 1000 at speed 5 with
// frames of 0.03 s adds 0.15 each: the positions are 1000, 850 and so on down to 100 at 0.9, then
// 1.05 ends the loop.
engine::Routine SideMenu::Sliding(engine::Vector2 target, engine::Vector2 start, float speed, bool showing) {
    float progress = 0;
    while (progress <= 1) {
        const engine::Vector2 at = start + (target - start) * progress;
        progress += speed * engine::Time::deltaTime();
        transform()->SetLocalPosition({at.x, at.y, 0});
        co_await engine::WaitForEndOfFrame();
    }
    // The loop rarely hits 1 exactly, so the target is set outright; in the example this covers
    // the last 100 units.
    transform()->SetLocalPosition({target.x, target.y, 0});
    co_await engine::NextFrame();
    // The handle is cleared first because AnimationFinished may start another slide, whose
    // StopSlide would otherwise stop the routine that is still running here.
    m_slide = {};
    AnimationFinished(showing);
}

}  // namespace Quinterra
