#include "ui/ui_manager.h"

#include <algorithm>

#include "core/events_manager.h"
#include "core/localization_manager.h"
#include "core/log.h"
#include "core/onboarding_step.h"
#include "core/orvel_events.h"
#include "core/orvel_manager.h"
#include "core/scene_launcher.h"
#include "core/ui_events.h"
#include "data/data_manager.h"
#include "data/local_data_manager.h"
#include "platform/engine/application.h"
#include "platform/engine/game_object.h"
#include "platform/engine/input.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/screen.h"
#include "platform/engine/time.h"
#include "platform/uikit/canvas.h"
#include "platform/uikit/rect_transform.h"
#include "ui/layout_manager.h"
#include "ui/loading.h"
#include "ui/side_menu_manager.h"

namespace Quinterra {
namespace {

bool OnPhone() {
    const engine::RuntimePlatform platform = engine::Application::platform();
    return platform == engine::RuntimePlatform::Android || platform == engine::RuntimePlatform::IPhonePlayer;
}

// What the views manager asks of the root's own layout shell.
class ShellLayoutLink : public LayoutLink {
public:
    explicit ShellLayoutLink(LayoutManager& layout) : m_layout(layout) {}

    void ShowAll() override { m_layout.ShowAll(); }
    int GetItemShown() const override {
        LayoutNavigator* navigator = m_layout.GetNavigator();
        return navigator ? navigator->GetItemShown() : NONE_SHOWN;
    }
    void OnSafeAreaShowTop() override {
        if (LayoutBackground* background = m_layout.GetLayoutBackground()) background->OnSafeAreaShowTop();
    }
    void OnSafeAreaShowAll() override {
        if (LayoutBackground* background = m_layout.GetLayoutBackground()) background->OnSafeAreaShowAll();
    }
    void OnSafeAreaHideBottom() override {
        if (LayoutBackground* background = m_layout.GetLayoutBackground()) background->OnSafeAreaHideBottom();
    }
    void ActivateExtendTopNavigationBar(bool activate, uikit::Color color) override {
        if (LayoutBackground* background = m_layout.GetLayoutBackground())
            background->ActivateExtendTopNavigationBar(activate, color);
    }
    void ActivateExtendBottomNavigationBar(bool activate, uikit::Color color) override {
        if (LayoutBackground* background = m_layout.GetLayoutBackground())
            background->ActivateExtendBottomNavigationBar(activate, color);
    }
    uikit::Color defaultColor() const override {
        LayoutBackground* background = m_layout.GetLayoutBackground();
        return background ? background->defaultColor : uikit::Color::black();
    }

private:
    LayoutManager& m_layout;
};

}  // namespace

void GlobalMethods::BackButtonAction() {
    switch (engine::Application::platform()) {
        case engine::RuntimePlatform::Android:
            // The app stays alive behind the home screen; the engine has no task to move, so
            // nothing more happens here.
            break;
        case engine::RuntimePlatform::IPhonePlayer:
        case engine::RuntimePlatform::WindowsPlayer:
        case engine::RuntimePlatform::OSXPlayer:
        case engine::RuntimePlatform::LinuxPlayer:
            engine::Application::Quit();
            break;
        default:
            break;
    }
}

UIManager::~UIManager() = default;

void UIManager::Init() {
    if (!initialized) {
        initialized = true;
        if (!m_viewManager) {
            if (layoutDatabase) m_layoutManager = std::make_unique<LayoutManager>(*this, *layoutDatabase);
            m_viewManager = std::make_unique<ViewsManager>(this, viewsDatabase);
            if (sideMenuDatabase) m_sideMenuManager = std::make_unique<SideMenuManager>(*this, *sideMenuDatabase);
            m_popsManager = std::make_unique<Quinterra::PopsManager>(this, popUpsDatabase);
            if (m_layoutManager && !layoutLink) {
                m_shellLink = std::make_unique<ShellLayoutLink>(*m_layoutManager);
                layoutLink = m_shellLink.get();
            }
        }
        m_propertiesSet = true;
        m_canvas = gameObject()->GetComponent<uikit::Canvas>();
        m_canvasScaler = gameObject()->GetComponent<uikit::CanvasScaler>();
        ORVELManager* manager = ORVELManager::Instance();
        localizationManager = manager ? manager->localizationManager() : nullptr;
        m_events.Clear();
        m_events.Add(::OrvelEvents::OnOrvelMode, engine::Delegate<void()>::From<&UIManager::ShowUI>(this));
        m_events.Add(EventsManager::OnUnSubscribe, engine::Delegate<void()>::From<&UIManager::UnsucribeAll>(this));
    }
    m_endRankingListener.reset();
    ORVELManager* manager = ORVELManager::Instance();
    if (manager && manager->WebsocketsWrapper())
        m_endRankingListener = std::make_unique<EndRankingListener>(*manager->WebsocketsWrapper());
}

void UIManager::OnDestroy() {
    m_events.Clear();
    m_deploy.Clear();
    m_alertOk.Clear();
    m_endRankingListener.reset();
    // The popups first: their end notices reach views that are still there.
    m_popsManager.reset();
    m_sideMenuManager.reset();
    m_viewManager.reset();
    if (layoutLink == m_shellLink.get()) layoutLink = nullptr;
    m_shellLink.reset();
    m_layoutManager.reset();
}

DataManager* UIManager::dataManager() {
    if (!m_dataManager) {
        ORVELManager* manager = ORVELManager::Instance();
        m_dataManager = manager ? manager->dataManager.get() : nullptr;
    }
    return m_dataManager;
}

std::string UIManager::Localized(const char* key, bool upper) const {
    return localizationManager ? localizationManager->GetLocalizedText(key, upper) : std::string(key);
}

Loading* UIManager::loadingLayer() const { return loading ? loading->gameObject()->GetComponent<Loading>() : nullptr; }

// ---- showing and the deploy chain

void UIManager::ShowUI() {
    engine::Application::SetTargetFrameRate(TARGET_FRAME_RATE);
    DataManager* data = dataManager();
    if (data && data->userIsLogged && data->GetPlayerData().language == "ES") {
        PlayerData profile = data->GetPlayerData();
        profile.language = "es_ES";
        data->SetPlayerData(profile, false);
        data->UpdatePlayerData(false);
    }
    if (deployArea) deployArea->gameObject()->SetActive(true);
    if (m_allDeployed) SelectStartingView();
    else if (!m_deploying) DeployAll();
}

void UIManager::DeployAll() {
    m_deploying = true;
    m_deployManagerCount = 0;
    if (!loadingTemplate.empty() && deployArea) {
        if (engine::GameObject* object = engine::Object::Instantiate(loadingTemplate, deployArea.Get())) {
            object->SetName("Loading");
            loading = object->GetComponent<uikit::RectTransform>();
            if (Loading* layer = object->GetComponent<Loading>()) layer->Init();
            else Log::Show("UIManager: the loading template " + loadingTemplate + " has no loading layer", Log::LogType::ERROR);
        }
    }
    m_deploy.Clear();
    m_deploy.Add(UIEvents::OnRootEventDeployed, engine::Delegate<void()>::From<&UIManager::UpdateLoadingLayer>(this));
    m_deploy.Add(UIEvents::OnManagerDeployed, engine::Delegate<void()>::From<&UIManager::ManagerDeployed>(this));
    m_deploy.Add(UIEvents::OnItemDeploy, [this] { ++m_deployItemCount; });
    UIEvents::Trigger_ShowLoading();
    DeployAManager();
}

void UIManager::DeployAManager() {
    switch (m_deployManagerCount) {
        case 0:
            if (m_layoutManager) return m_layoutManager->Deploy();
            break;
        case 1:
            if (m_viewManager) return m_viewManager->Deploy();
            break;
        case 2:
            if (m_sideMenuManager) return m_sideMenuManager->Deploy();
            break;
        case 3:
            if (m_popsManager) return m_popsManager->Deploy();
            break;
        default:
            return;
    }
    // A manager the scene gave no database: the chain goes on without it.
    Log::Show("UIManager: manager " + std::to_string(m_deployManagerCount) + " has nothing to deploy",
              Log::LogType::WARNING);
    ManagerDeployed();
}

void UIManager::ManagerDeployed() {
    if (!m_deploying) return;
    ++m_deployManagerCount;
    if (m_deployManagerCount < 4) return DeployAManager();
    if (m_layoutManager) m_layoutManager->InitLayoutItems();
    FinishDeploy();
}

void UIManager::UpdateLoadingLayer() {
    if (loading) loading->SetAsLastSibling();
}

void UIManager::FinishDeploy() {
    m_deploy.Clear();
    m_deploying = false;
    UIEvents::Trigger_HideLoading(false);
    m_allDeployed = true;
    UIEvents::Trigger_UIDeployed();
    SelectStartingView();
}

void UIManager::ShowAllUI() {
    if (LayoutManager* layout = layoutManager()) layout->ShowAll();
    if (ViewsManager* views = viewManager()) views->ShowAll();
}

void UIManager::HideAllUI() {
    if (LayoutManager* layout = layoutManager()) layout->HideAll();
    if (ViewsManager* views = viewManager()) views->ForceClose();
}

// ---- the start choice

void UIManager::SelectStartingView() {
    DataManager* data = dataManager();
    if (!data) {
        Log::Show("UIManager: no data hub; no start screen chosen", Log::LogType::ERROR);
        return;
    }
    LocalDataManager* local = data->localDataManager.get();
    const bool tutorialDone = local && local->GetTutorialStep() == ONBOARDING_DONE;
    if (!tutorialDone) {
        LoadTutorial();
    } else if (!data->userIsLogged) {
        if (data->hasPlayerId()) {
            if (LayoutManager* layout = layoutManager()) layout->HideAll();
            engine::Ref<UIManager> self(this);
            m_startLoginPending = true;
            data->LoginAuto([self](bool success) {
                if (self) self->OnLoginAuto(success);
            });
        } else {
            ClearLocalData();
            LoadTutorial();
        }
    }
    if (tutorialDone && local) local->DeleteTransparentSignUp(true);
}

void UIManager::LoadTutorial() {
    ORVELManager* manager = ORVELManager::Instance();
    if (!manager) return;
    // One show, one hide once the scene is there.
    UIEvents::Trigger_ShowLoading();
    manager->StartCoroutine(manager->LoadAsyncScene(SceneLauncher::TUTORIAL_SCENE, engine::LoadSceneMode::Additive,
                                                    [] { UIEvents::Trigger_HideLoading(false); }));
}

bool UIManager::ValidateStartingView() {
    DataManager* data = dataManager();
    ViewsManager* views = viewManager();
    if (!data || !views) return true;
    const PlayerBalance* balance = data->GetBalance();
    const float real = balance ? balance->GetOnlyRealMoney() : 0;
    if (real > 0 && !data->IsRegisteredUser() && !data->hasPendingConfirm()) {
        HideAllUI();
        if (View* view = views->GetView(ViewsManagerType::REGISTER))
            view->SetOwner(views->GetView(ViewsManagerType::WALLET));
        views->OpenView(ViewsManagerType::REGISTER, true, true);
        return false;
    }
    if (data->hasPendingConfirm()) {
        HideAllUI();
        views->OpenView(ViewsManagerType::LOGIN, true, true);
        if (View* view = views->current()) view->Populate({std::any(true)});
        return false;
    }
    return true;
}

void UIManager::OnLoginAuto(bool success) {
    m_startLoginPending = false;
    engine::Ref<UIManager> self(this);
    AutoLoginAnswered(success);
    if (!self) return;
    ORVELManager* manager = ORVELManager::Instance();
    if (success) {
        m_reLoginWait = 0;
        OnUserAutoLogged();
        if (manager) manager->NotifyReloginSuccess();
        return;
    }
    DataManager* data = dataManager();
    switch (data ? data->lastLoginFailure : LoginFailure::REFUSED) {
        case LoginFailure::REPLACED:
            // A newer sign-in took over; its own answer decides.
            return;
        case LoginFailure::REFUSED:
            AutoLoginError();
            break;
        default:
            // Offline or unanswered: the stored session stays for the next try.
            m_reLoginWait = m_reLoginWait <= 0 ? RELOGIN_FIRST_WAIT : std::min(m_reLoginWait * 2, RELOGIN_MAX_WAIT);
            WarningNetwork();
            break;
    }
    if (manager) manager->NotifyReloginError();
}

void UIManager::OnUserAutoLogged() {
    if (ORVELManager* manager = ORVELManager::Instance()) {
        manager->playedTime = engine::Time::time();
        manager->timeWarningShown = false;
    }
    if (!ValidateStartingView()) return;
    ShowAllUI();
    if (LayoutManager* layout = layoutManager()) UIEvents::Trigger_LayoutItemShown(layout->GetActiveLayoutIndex());
    ShowPreNotificationPopup();
}

void UIManager::AutoLoginError() {
    if (DataManager* data = dataManager()) data->LogOut();
    ::OrvelEvents::OrvelExit();
}

void UIManager::ClearLocalData() {
    DataManager* data = dataManager();
    if (!data) return;
    data->SetRandomNickname("");
    data->SetRefreshToken("");
    data->SetLocalPlayerId("", true);
    data->SetQTShown(false);
    data->SaveTutorialData("");
    data->DeletePendingConfirm();
}

void UIManager::ReLogin() {
    if (LayoutManager* layout = layoutManager()) layout->HideAll();
    DataManager* data = dataManager();
    if (!data) return;
    engine::Ref<UIManager> self(this);
    data->LoginAuto([self](bool success) {
        if (self) self->OnLoginAuto(success);
    });
}

engine::Routine UIManager::ReLoginAfterBackOff() {
    engine::Ref<UIManager> self(this);
    if (m_reLoginWait > 0) co_await engine::WaitForSeconds(m_reLoginWait);
    if (self) self->ReLogin();
}

void UIManager::ShowPreNotificationPopup() {
    if (engine::Application::platform() != engine::RuntimePlatform::IPhonePlayer) return;
    DataManager* data = dataManager();
    LocalDataManager* local = data ? data->localDataManager.get() : nullptr;
    Quinterra::PopsManager* pops = popsManager();
    if (!local || !pops || local->GetNotificationPermissionAsked()) return;
    pops->OpenAndPopulate(PopupOpener::Type::PRE_PUSH_NOTIFICATIONS, {});
}

// ---- the connection

void UIManager::OnNetworkConnectionTurnedOff() {
    if (ViewsManager* views = viewManager()) views->OnNetworkConnectionTurnedOff();
    if (SideMenuManager* menus = sideMenuManager()) menus->OnNetworkConnectionTurnedOff();
    WarningNetwork();
}

void UIManager::OnNetworkConnectionTurnedOn() {
    if (ViewsManager* views = viewManager()) views->OnNetworkConnectionTurnedOn();
    if (SideMenuManager* menus = sideMenuManager()) menus->OnNetworkConnectionTurnedOn();
    // Back before the screen turned: no alert at all.
    if (m_portraitWait.isRunning()) StopCoroutine(m_portraitWait);
    m_portraitWait = {};
    noNetworkAlertShown = false;
}

void UIManager::WarningNetwork() {
    ViewsManager* views = viewManager();
    if (views && views->currentType() == ViewsManagerType::NO_NETWORK && views->current()) {
        views->current()->FastInit();
        return;
    }
    ORVELManager* manager = ORVELManager::Instance();
    if (noNetworkAlertShown || !manager || !manager->isOrvelOpen()) return;
    if (m_portraitWait.isRunning()) return;
    if (Quinterra::PopsManager* pops = popsManager()) pops->ForceClose();
    if (OnPhone()) {
        engine::Screen::SetOrientation(engine::ScreenOrientation::Portrait);
        m_portraitWait = StartCoroutine(WaitingForRotateToPortrait());
    } else {
        OpenNoNetworkPopupForNonetworkView();
    }
}

engine::Routine UIManager::WaitingForRotateToPortrait() {
    engine::Ref<UIManager> self(this);
    while (engine::Screen::height() < engine::Screen::width()) {
        co_await engine::WaitForEndOfFrame{};
        if (!self) co_return;
    }
    self->m_portraitWait = {};
    self->OpenNoNetworkPopupForNonetworkView();
}

void UIManager::OpenNoNetworkPopupForNonetworkView() {
    LeaveNoNetworkAlert();
    m_alertOk.Add(UIEvents::OnAlertOk, engine::Delegate<void()>::From<&UIManager::NoNetworkOK>(this));
    if (!OpenNoNetworkPopup()) {
        LeaveNoNetworkAlert();
        return;
    }
    Quinterra::PopsManager* pops = popsManager();
    m_noNetworkAlert = pops ? pops->current() : nullptr;
    if (m_noNetworkAlert)
        m_alertOk.Add(m_noNetworkAlert->OnDropped, engine::Delegate<void()>::From<&UIManager::LeaveNoNetworkAlert>(this));
    noNetworkAlertShown = true;
}

bool UIManager::OpenNoNetworkPopup() {
    Quinterra::PopsManager* pops = popsManager();
    if (!pops || !pops->OpenPopup(PopupOpener::Type::ALERT, true)) return false;
    pops->Populate({std::any(Localized("#OPS", true)), std::any(Localized("#NOT_NETWORK", false))});
    return true;
}

void UIManager::LeaveNoNetworkAlert() {
    m_alertOk.Clear();
    m_noNetworkAlert.Reset();
}

void UIManager::NoNetworkOK() {
    LeaveNoNetworkAlert();
    ViewsManager* views = viewManager();
    if (!views) return;
    if (views->currentType() == ViewsManagerType::REGISTER) {
        if (View* screen = views->GetView(ViewsManagerType::NO_NETWORK)) screen->SetOwner(views->current());
    }
    views->OpenView(ViewsManagerType::NO_NETWORK, true, true);
}

void UIManager::UnsucribeAll() {
    m_events.Clear();
    m_deploy.Clear();
    m_deploying = false;
    LeaveNoNetworkAlert();
    if (m_viewManager) m_viewManager->UnsuscribeAll();
    initialized = false;
    m_propertiesSet = false;
}

// ---- each frame

void UIManager::Update() {
    ORVELManager* manager = ORVELManager::Instance();
    if (!manager) return;
    if (engine::Input::GetKey(engine::KeyCode::Escape) && !manager->isOrvelGame) GlobalMethods::BackButtonAction();
    CheckPlayingTime();
}

void UIManager::CheckPlayingTime() {
    ORVELManager* manager = ORVELManager::Instance();
    ViewsManager* views = viewManager();
    if (!manager || !views || manager->timeWarningShown) return;
    const float now = engine::Time::time();
    if (now - manager->playedTime <= WARNING_PLAYING_TIME) return;
    const ViewsManagerType shown = views->currentType();
    if (shown == ViewsManagerType::PAYPAL || shown == ViewsManagerType::CREDITCARD) return;
    if (engine::Screen::height() <= engine::Screen::width()) return;
    Quinterra::PopsManager* pops = popsManager();
    if (!pops) return;
    manager->timeWarningShown = true;
    manager->playedTime = now;
    pops->OpenAndPopulate(PopupOpener::Type::ALERT,
                          {std::any(Localized("#VIEW_LOGIN_ERROR0", true)), std::any(Localized("#TIME_WARNING", false))});
}

// ---- the shell's root

engine::Transform* UIManager::ShellRootTransform() { return transform(); }

float UIManager::ShellReferenceWidth() const {
    return m_canvasScaler ? m_canvasScaler->referenceResolution().x : 1080.0f;
}

ViewsManagerType UIManager::ShownViewType() const {
    ViewsManager* views = viewManager();
    return views ? views->currentType() : ViewsManagerType::NONE;
}

engine::GameObject* UIManager::ShownViewObject() const {
    ViewsManager* views = viewManager();
    View* view = views ? views->current() : nullptr;
    return view ? view->gameObject() : nullptr;
}

void UIManager::OpenViewAndPopulate(ViewsManagerType type, std::vector<std::any> args) {
    ViewsManager* views = viewManager();
    if (!views) return;
    views->OpenView(type, true, true);
    if (View* view = views->current(); view && views->currentType() == type) view->Populate(std::move(args));
}

}  // namespace Quinterra
