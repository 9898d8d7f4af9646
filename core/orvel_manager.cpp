/*
 * Keeps one manager alive across scene loads and runs the platform around a hosted game. Init
 * builds the services in numbered steps, and the hub's callback later marks the manager
 * initialized. Moves between platform and game write an action into the settings record and load
 * the "Launcher" scene, one at a time, with later requests queued. A small state machine receives
 * scores, the end of a game and re-login results. Work on the hub, realtime and analytics goes
 * through m_parts, which may be null, and the instance pointer and initialized flag are static,
 * shared by all managers.
 */
#include "core/orvel_manager.h"

#include <fstream>
#include <iterator>

#include "core/app_settings.h"
#include "core/error_manager.h"
#include "core/error_translator.h"
#include "core/events_manager.h"
#include "core/finite_state_machine.h"
#include "core/localization_manager.h"
#include "core/log.h"
#include "core/log_masking.h"
#include "core/onboarding_step.h"
#include "core/orvel_crypto.h"
#include "core/orvel_events.h"
#include "core/orvel_game_finishing_state.h"
#include "core/orvel_states.h"
#include "core/safe_links.h"
#include "core/scene_routines.h"
#include "core/version_updater.h"
#include "platform/engine/application.h"
#include "platform/engine/debug.h"
#include "platform/engine/game_object.h"
#include "platform/engine/input.h"
#include "platform/engine/time.h"
#include "platform/uikit/event_system.h"

namespace Quinterra {

namespace {

using ManagerAction = engine::Delegate<void()>;

}  // namespace

ORVELManager* ORVELManager::s_instance = nullptr;
bool ORVELManager::m_initialized = false;
// Exists for its initializer, which registers the reset during static initialization.
const bool kResetRegistered = engine::OnProcessReset(&ORVELManager::ResetForTests);

// A function-local static is built on first use, so a listener added from another file's static
// initializer finds the event ready.
engine::Event<>& ORVELManager::InitializedEvent() {
    static engine::Event<> event;
    return event;
}

ORVELManager::ORVELManager() = default;

// The first manager to wake becomes the instance. A later one is marked m_destroying, which makes
// its Init return at once and keeps SetLocalizationManager from enabling anything through it.
void ORVELManager::Awake() {
    if (!s_instance) {
        s_instance = this;
        KeepAcrossLoads();
        // The template's assets are shared: only the surviving manager enables them.
        EnableLocalization();
    } else if (s_instance != this) {
        // A duplicate touches nothing shared: it only goes.
        m_destroying = true;
        engine::Object::Destroy(gameObject());
    }
}

void ORVELManager::KeepAcrossLoads() {
    engine::GameObject* object = gameObject();
    if (!object) return;
    // The engine keeps only root objects: a manager made under a parent leaves it first.
    if (object->parentObject()) {
        Log::Show("ORVELManager: made under \"" + object->parentObject()->name() +
                  "\"; moved to the scene root to be kept across scene loads", Log::LogType::WARNING);
        object->transform()->SetParent(nullptr);
    }
    engine::Object::DontDestroyOnLoad(object);
}

// The flag pairs each OnEnable with one OnDisable. Awake and SetLocalizationManager both call
// this, and whichever comes when both the surviving manager and its localization are known does
// the work.
void ORVELManager::EnableLocalization() {
    if (m_localizationEnabled || !m_localizationManager) return;
    m_localizationEnabled = true;
    m_localizationManager->OnEnable();
}

void ORVELManager::DisableLocalization() {
    if (!m_localizationEnabled) return;
    m_localizationEnabled = false;
    if (m_localizationManager) m_localizationManager->OnDisable();
}

// Runs from OnDestroy and again from the destructor; the second run finds nothing left to do. The
// instance pointer is cleared only by its owner, so a duplicate that goes does not unseat the
// surviving manager.
void ORVELManager::Release() {
    DisableLocalization();
    if (s_instance == this) s_instance = nullptr;
}

void ORVELManager::OnDestroy() { Release(); }

ORVELManager::~ORVELManager() {
    Release();
    // The hub's parts drop their realtime listeners when they go: the wrapper must still be
    // there, and members go in reverse order.
    dataManager.reset();
}

ORVELManager* ORVELManager::Instance() { return s_instance; }

void ORVELManager::MakeMediador() {
    if (m_parts) m_mediador = m_parts->MakeMediador();
}

// Clears the listeners as well, because the event outlives every manager and would otherwise call
// into objects of an earlier run.
void ORVELManager::ResetForTests() {
    s_instance = nullptr;
    m_initialized = false;
    InitializedEvent().Clear();
}

// Goes on after a first failure, so one call logs both a bad key file and missing default digits.
// It returns true only when the file could be opened and the digits are set.
bool ORVELManager::LoadKeyMaterial(const AppSettings& settings) {
    bool ok = true;
    // Emptied first, so a failed load leaves no key rather than an earlier one, and a seed asked
    // for afterwards is 0.
    QRIcon.clear();
    const auto keyFile = settings.GetPath("seed.key-file");
    if (keyFile.empty()) {
        Log::Show("ORVELManager: the seed key file is not set", Log::LogType::ERROR);
        ok = false;
    } else if (std::ifstream in(keyFile, std::ios::binary); !in) {
        Log::Show("ORVELManager: the seed key file cannot be read", Log::LogType::ERROR);
        ok = false;
    } else {
        // Stream buffer iterators copy every byte; formatted reading would skip bytes that happen
        // to be whitespace.
        QRIcon.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    seedDefaultDigits = settings.GetString("seed.default-digits");
    if (seedDefaultDigits.empty()) {
        Log::Show("ORVELManager: the seed default digits are not set", Log::LogType::ERROR);
        ok = false;
    }
    return ok;
}

void ORVELManager::SetLocalizationManager(LocalizationManager* manager) {
    if (manager == m_localizationManager) return;
    // Must come before the pointer changes, since OnDisable is called through it and has to reach
    // the old manager.
    DisableLocalization();
    m_localizationManager = manager;
    // A template sets it before the manager knows whether it survives; Awake enables it then.
    if (s_instance == this && !m_destroying) EnableLocalization();
}

// ---- start-up

void ORVELManager::Init() {
    // The steps depend on their order: later ones use the objects that earlier ones made. After
    // each step its number, 1 to 17, is reported to the parts.
    if (m_destroying) return;
    InitStepDone(1);

    // Both conditions are needed: in the editor, engine::Debug stays as it is even with production
    // settings.
    if (!engine::Application::isEditor() && Settings().GetValue().Environment == ENVIRONMENT::PRODUCTION)
        engine::Debug::SetEnabled(false);
    InitStepDone(2);

    MakeFromParts(&ManagerParts::MakeChecker);
    InitStepDone(3);

    errorManager = std::make_unique<ErrorManager>(errorDatabase, errorTranslator);
    InitStepDone(4);
    network = std::make_unique<Quinterra::NetworkStatus>();
    InitStepDone(5);
    MakeFromParts(&ManagerParts::MakeRealtime);
    InitStepDone(6);

    MakeFromParts(&ManagerParts::MakeDataHub);
    InitStepDone(7);

    MakeFromParts(&ManagerParts::MakeLocation);
    InitStepDone(8);
    isOrvelGame = false;
    InitStepDone(9);

    m_subscriptions.Add(ErrorManager::OnServerError, ErrorManager::OnServerCallError::From<&ORVELManager::ShowError>(this));
    InitStepDone(10);
    // Receives plain pointers to the hub and the parts, so it has to follow MakeDataHub; made
    // earlier, it would hold a null hub.
    m_versionUpdater = std::make_unique<Quinterra::VersionUpdater>(dataManager.get(), m_parts.get());
    MakeMediador();
    InitStepDone(11);

    m_subscriptions.Add(::OrvelEvents::OnOrvelExit, ManagerAction::From<&ORVELManager::OrvelClosed>(this));
    m_subscriptions.Add(::OrvelEvents::OnStartGame, ManagerAction::From<&ORVELManager::GameStarted>(this));
    InitStepDone(12);

    // A login has two separate effects: the realtime connection is opened and the season-end
    // results are fetched.
    m_subscriptions.Add(EventsManager::OnUserLogged, ManagerAction::From<&ORVELManager::InitWebSocket>(this));
    m_subscriptions.Add(EventsManager::OnUserLogged, ManagerAction::From<&ORVELManager::LoadRankingEnd>(this));
    InitStepDone(13);

    // The toolkit's event system reads the engine's input itself: no separate input module.
    if (!engine::Object::FindObjectOfType<uikit::EventSystem>(true))
        engine::GameObject::Create("EventSystem", transform())->AddComponent<uikit::EventSystem>();
    InitStepDone(14);

    if (!AnalyticsConnector.empty()) {
        engine::GameObject* front = engine::Object::Instantiate(AnalyticsConnector, transform());
        // One message covers three cases: the template could not be instantiated, there are no
        // parts, or the parts found no front in it.
        if (!front || !m_parts || !m_parts->TakeAnalytics(*this, *front))
            Log::Show("ORVELManager: the analytics template has no analytics front", Log::LogType::ERROR);
    }
    InitStepDone(15);

    // Init itself does not mark the manager initialized; that waits for the hub to call
    // FinishInitialization.
    if (m_parts) m_parts->AddOnHubInitialized(*this, ManagerAction::From<&ORVELManager::FinishInitialization>(this));
    InitStepDone(16);

    // The machine holds plain pointers to the states, so it goes before the states it points to
    // are replaced.
    m_stateMachine.reset();
    m_orvelStateless = std::make_unique<OrvelStateless>(this);
    m_otherStates.clear();
    m_otherStates.push_back(std::make_unique<OrvelGameFinishingState>(this));
    InstallStateMachine();
    InitStepDone(17);
}

void ORVELManager::InitStepDone(int step) {
    if (m_parts) m_parts->InitStepDone(*this, step);
}

void ORVELManager::MakeFromParts(void (ManagerParts::*make)(ORVELManager&)) {
    if (m_parts) (m_parts.get()->*make)(*this);
}

// Runs the action at once if initialization is over, otherwise keeps it for the event. The flag
// lets the event be raised once, so a kept action runs once, and a caller need not know which case
// applies.
void ORVELManager::AddOnORVELManagerInitializedOneShootListener(Action action) {
    if (m_initialized) {
        if (action) action();
        return;
    }
    InitializedEvent() += std::move(action);
}

void ORVELManager::RemoveOnORVELManagerInitializedListener(const Action& action) { InitializedEvent() -= action; }

void ORVELManager::NotifyAddOnORVELManagerInitialized() {
    if (m_initialized) return;
    // The flag first: a listener added while the event is raised runs at once.
    m_initialized = true;
    Log::Show("ORVELManager initialized");
    InitializedEvent()();
}

bool ORVELManager::IsInitialized() { return m_initialized; }

void ORVELManager::FinishInitialization() {
    // The delegate is built anew from the same method and object, which makes it equal to the one
    // Init added and lets it be found and removed.
    if (m_parts)
        m_parts->RemoveOnHubInitialized(*this, ManagerAction::From<&ORVELManager::FinishInitialization>(this));
    NotifyAddOnORVELManagerInitialized();
}

// ---- the platform UI

void ORVELManager::ShowOrvel() {
    // During maintenance a notice takes the place of the platform, and the configuration is
    // downloaded again. The test is true only when there are parts, so m_parts is used in this
    // branch without a check of its own.
    if (IsMaintenanceServerStatus()) {
        m_maintenancePopup.Reset();
        if (!m_maintenancePopupTemplate.empty())
            m_maintenancePopup = m_parts->ShowMaintenanceNotice(*this, m_maintenancePopupTemplate, transform()->parent());
        if (!m_maintenancePopup) Log::Show("ORVELManager: no maintenance notice to show", Log::LogType::ERROR);
        m_parts->DownloadConfig(*this);
        return;
    }
    if (m_parts && TutorialStep() != ONBOARDING_DONE) m_parts->SendAnalyticsEvent(*this, "1_First_Open");
    RequestLaunch(LaunchAction::EnterOrvel);
}

// Undoes what LaunchUI set up: multi-touch comes back on for the game, and the validator goes
// until the next LaunchUI makes another. Listeners are told to unsubscribe before the launch is
// requested, while the platform's scene is still there.
void ORVELManager::HideOrvel(LaunchAction action) {
    orvelIsOpen = false;
    engine::Input::SetMultiTouchEnabled(true);
    EventsManager::Trigger_Unsuscribe();
    validator.reset();
    RequestLaunch(action);
}

void ORVELManager::OrvelClosed() { HideOrvel(LaunchAction::ExitOrvel); }

// The action travels in the settings record, not as an argument of the scene load. A second write
// before the first was used would replace it, which is why RequestLaunch queues.
void ORVELManager::SetLaunchAction(LaunchAction action) {
    QuinterraSettings& record = Settings().GetValue();
    record.action = action;
    Settings().SetValue(record);
}

// Two tests cover the whole stay of the scene: the counter from the request until the load has
// finished, and isLoaded from then until it is unloaded.
bool ORVELManager::LauncherBusy() const {
    return m_launcherLoads > 0 || engine::SceneManager::GetSceneByName(LAUNCHER_SCENE).isLoaded();
}

void ORVELManager::RequestLaunch(LaunchAction action) {
    // The queue is tested as well as the scene, so a new request cannot overtake one already
    // waiting in the moment after "Launcher" is unloaded.
    if (m_pendingLaunches.empty() && !LauncherBusy()) {
        WriteAndLoadLauncher(action);
        return;
    }
    Log::Show(std::string("ORVELManager: \"Launcher\" is in use; ") + std::string(ToString(action)) +
              " waits until it is unloaded");
    m_pendingLaunches.push_back(action);
    if (!m_waitingForLauncher) {
        // Set before the coroutine starts: if the routine ran straight to its end, setting the
        // flag afterwards would leave it true and later requests would find no waiter.
        m_waitingForLauncher = true;
        StartCoroutine(WaitForLauncher());
    }
}

void ORVELManager::WriteAndLoadLauncher(LaunchAction action) {
    SetLaunchAction(action);
    // Counted before the coroutine starts, so a second request in the same frame already sees the
    // launcher as busy. The finish callback takes the count back.
    ++m_launcherLoads;
    StartCoroutine(LoadAsyncScene(LAUNCHER_SCENE, engine::LoadSceneMode::Additive, [this] { --m_launcherLoads; }));
}

engine::Routine ORVELManager::WaitForLauncher() {
    // One routine serves the whole queue, including requests added while it waits. Each launch
    // makes LauncherBusy true again, so the next action waits for that launch to load and unload.
    while (!m_pendingLaunches.empty()) {
        co_await engine::WaitWhile([this] { return LauncherBusy(); });
        const LaunchAction next = m_pendingLaunches.front();
        // There is no suspension between leaving the wait and WriteAndLoadLauncher, so no other
        // request can slip in once the entry is removed.
        m_pendingLaunches.pop_front();
        WriteAndLoadLauncher(next);
    }
    m_waitingForLauncher = false;
}

void ORVELManager::InstantiateUI() {
    SetUI();
    LaunchUI();
}

// Takes the first root object of the UI scene that carries a PlatformUIRoot. If the scene is not
// loaded or has no such object, m_uIManager keeps its earlier value.
void ORVELManager::SetUI() {
    const engine::Scene scene = engine::SceneManager::GetSceneByName(UI_SCENE);
    if (!scene.isLoaded()) return;
    for (engine::GameObject* root : scene.GetRootGameObjects()) {
        if (PlatformUIRoot* found = root->GetComponent<PlatformUIRoot>()) {
            m_uIManager = found;
            return;
        }
    }
}

void ORVELManager::LaunchUI() {
    if (m_uIManager) m_uIManager->Init();
    else Log::Show("ORVELManager: no UI root to launch; the platform opens without one", Log::LogType::WARNING);
    // A game may have changed the time scale, so the platform puts it back to normal speed.
    engine::Time::SetTimeScale(1);
    engine::Input::SetMultiTouchEnabled(false);
    orvelIsOpen = true;
    ::OrvelEvents::OrvelMode();
    // Without a UI root the platform still counts as open and OrvelMode has been raised; only the
    // validator and the waiting awards are left out, and the awards stay queued.
    if (!m_uIManager) return;
    MakeFromParts(&ManagerParts::MakeValidator);
    OpenPendingRankingEnds();
}

void ORVELManager::Clean() {
    if (m_uIManager) engine::Object::Destroy(m_uIManager.Get());
    m_uIManager.Reset();
    Log::Show("UI Manager destroid");
}

engine::Routine ORVELManager::LoadAsyncScene(std::string sceneName, engine::LoadSceneMode mode,
                                             std::function<void()> finished) {
    return LoadSceneRoutine(std::move(sceneName), mode, std::move(finished));
}

engine::Routine ORVELManager::UnloadAsyncScene(std::string sceneName, std::function<void()> finished) {
    return UnloadSceneRoutine(std::move(sceneName), std::move(finished));
}

// ---- realtime and season end

void ORVELManager::InitWebSocket() {
    // Reached from a login and from a resume, so it tests for a logged-in user itself rather than
    // rely on the caller.
    if (!m_parts || !m_parts->UserIsLogged(*this)) return;
    m_parts->ConnectRealtime(*this, ManagerAction::From<&ORVELManager::OnWebSocketConnected>(this));
}

void ORVELManager::LoadRankingEnd() {
    if (!m_parts) return;
    // The answer may arrive after this manager is destroyed. The reference then tests false and
    // the result is dropped, where a captured this would dangle.
    engine::Ref<ORVELManager> self(this);
    m_parts->LoadEndRanking(*this, [self](const std::optional<RankingEndData>& data) {
        if (self) self->RankingEndResult(data);
    });
}

void ORVELManager::RankingEndResult(const std::optional<RankingEndData>& data) {
    if (!data) {
        Log::Show("ORVELManager: no season-end results");
        return;
    }
    // The two prizes are independent and either may be absent. An amount of 0 or less counts as no
    // prize, and with neither there is nothing to show or to queue.
    const bool real = data->real && data->real->amount > 0;
    const bool fake = data->fake && data->fake->amount > 0;
    if (!real && !fake) return;
    if (!m_uIManager || !m_uIManager->popsManager()) {
        // During a game the platform UI is gone: the award waits for the platform's return,
        // behind any that came before it.
        Log::Show("ORVELManager: no UI root; the season-end award is shown when the platform opens");
        m_pendingRankingEnds.push_back(*data);
        return;
    }
    // Awards that were waiting open first, so they appear in the order in which they arrived.
    OpenPendingRankingEnds();
    OpenRankingEndPopups(*data);
}

void ORVELManager::OpenPendingRankingEnds() {
    if (!m_uIManager || !m_uIManager->popsManager()) return;
    while (!m_pendingRankingEnds.empty()) {
        // Taken out of the queue before its popups open, so a call that leads back here while they
        // open cannot show the same award twice.
        const RankingEndData award = std::move(m_pendingRankingEnds.front());
        m_pendingRankingEnds.pop_front();
        OpenRankingEndPopups(award);
    }
}

// The caller must have checked that the UI root and its popup opener exist. One award can open two
// popups, the real prize first.
void ORVELManager::OpenRankingEndPopups(const RankingEndData& data) {
    PopupOpener* pops = m_uIManager->popsManager();
    if (data.real && data.real->amount > 0) pops->OpenAndPopulate(PopupOpener::Type::END_SEASON_REAL, {*data.real});
    if (data.fake && data.fake->amount > 0) pops->OpenAndPopulate(PopupOpener::Type::END_SEASON_FAKE, {*data.fake});
}

// ---- connectivity

std::string ORVELManager::TutorialStep() const { return m_parts ? m_parts->TutorialStep(*this) : std::string(); }

namespace {

// Finds the host by its object name, so renaming that object in the scene would cut the tutorial
// off from connectivity changes. Gives null without a host or a tutorial beneath it.
OnboardingTutorial* FindTutorial() {
    engine::GameObject* host = engine::GameObject::Find("TutorialManager");
    return host ? host->GetComponentInChildren<OnboardingTutorial>() : nullptr;
}

}  // namespace

void ORVELManager::OnNetworkConnectionTurnedOn() {
    // Until onboarding is done only the tutorial hears of the change; the current state, the UI
    // and the hub are left out. Afterwards those three are told, in that order.
    if (TutorialStep() != ONBOARDING_DONE) {
        if (OnboardingTutorial* tutorial = FindTutorial()) tutorial->OnNetworkConnectionTurnedOn();
        return;
    }
    if (OrvelBaseState* state = GetCurrentState()) state->OnNetworkConnectionTurnedOn();
    if (m_uIManager) m_uIManager->OnNetworkConnectionTurnedOn();
    if (m_parts) m_parts->HubConnectivity(*this, true);
}

void ORVELManager::OnNetworkConnectionTurnedOff() {
    if (TutorialStep() != ONBOARDING_DONE) {
        if (OnboardingTutorial* tutorial = FindTutorial()) tutorial->OnNetworkConnectionTurnedOff();
        return;
    }
    // Same order as for the connection coming back, with the hub told last.
    if (OrvelBaseState* state = GetCurrentState()) state->OnNetworkConnectionTurnedOff();
    if (m_uIManager) m_uIManager->OnNetworkConnectionTurnedOff();
    if (m_parts) m_parts->HubConnectivity(*this, false);
}

// ---- pause and quit

void ORVELManager::OnApplicationPause(bool paused) {
    if (!m_parts) return;
    // The hub hears of both pause and resume; the reconnection below belongs to a resume only.
    m_parts->HubPause(*this, paused);
    if (paused) return;
    // Reconnects only when the connection was really lost, so a short pause does not open a second
    // one over a live connection.
    if (m_parts->RealtimeDown(*this) && m_parts->UserIsLogged(*this)) InitWebSocket();
}

void ORVELManager::OnApplicationQuit() {
    if (m_parts) m_parts->SendAnalyticsEvent(*this, "X_App_Closed");
    // Removed by hand so that a login completing during shutdown does not open a realtime
    // connection.
    EventsManager::OnUserLogged -= ManagerAction::From<&ORVELManager::InitWebSocket>(this);
    if (m_versionUpdater) m_versionUpdater->OnAppQuit();
}

// ---- services and accessors

void ORVELManager::ShowError(const FullLocalizedError& e) {
    Log::Show("Error = " + e.ErrorDescription, Log::LogType::ERROR);
    // The extra data goes through MaskSecrets before it is logged, while the code test below reads
    // the unmasked text.
    Log::Show("Error Full Data = " + MaskSecrets(e.ExtraInfo), Log::LogType::ERROR);
    // Error codes are compared as text. Code "400" also opens the version updater's notice, if
    // Init has made the updater.
    if (errorTranslator && errorTranslator->GetErrorCode(e.ExtraInfo) == "400" && m_versionUpdater)
        m_versionUpdater->Show();
}

void ORVELManager::GoToc() { OpenSafeLink(AppSettings::Shared().GetString("web.site") + "/legal"); }

bool ORVELManager::IsMaintenanceServerStatus() const {
    return m_parts && m_parts->IsMaintenance(*this);
}

std::string ORVELManager::GetLocalPlayerId() const {
    return m_parts ? m_parts->LocalPlayerId(*this) : std::string();
}

std::string ORVELManager::Language() const {
    return m_localizationManager ? m_localizationManager->GetPlayerLanguageCode() : std::string();
}

std::string ORVELManager::GetSystemLanguageCode() const {
    return m_localizationManager ? m_localizationManager->GetSystemLanguageCode() : std::string();
}

// The listener is held by the localization manager set at the time of the call; without one the
// call does nothing.
void ORVELManager::AddOnPlayerLanguageChanged(const Action& action) {
    if (m_localizationManager) m_localizationManager->OnPlayerLanguageChanged += action;
}

void ORVELManager::RemoveOnPlayerLanguageChanged(const Action& action) {
    if (m_localizationManager) m_localizationManager->OnPlayerLanguageChanged -= action;
}

std::int32_t ORVELManager::networStatus() const {
    // Before Init there is no network object, so a temporary one answers and callers get a status
    // at any time.
    return static_cast<std::int32_t>(network ? network->UpdateStatus() : Quinterra::NetworkStatus().UpdateStatus());
}

// ---- game bridge

void ORVELManager::SetSeedDataAccessor(SeedDataAccessor accessor) { m_seedData = std::move(accessor); }

int ORVELManager::GetASeed(bool force) {
    SeedData data;
    if (m_seedData) data = m_seedData();
    else Log::Show("ORVELManager: no seed data source", Log::LogType::ERROR);
    // No match record: the last seed stays, the deal does not come from an empty key.
    if (data.token.empty() && data.tokenDate.empty()) {
        Log::Show("ORVELManager: no seed data for the current match; the seed stays " + std::to_string(CurrentSeed),
                  Log::LogType::ERROR);
        return CurrentSeed;
    }
    // Destroys the old object before the new one is built; assignment alone would have both alive
    // for a moment.
    orvelCrypto.reset();
    orvelCrypto = std::make_unique<ORVELCrypto>(data.token, data.tokenDate);
    // Without key material GetSeed returns 0, and that 0 replaces the earlier seed, unlike the
    // case of missing match data above.
    CurrentSeed = orvelCrypto->GetSeed();
    return CurrentSeed;
}

void ORVELManager::GamePushPartialScoreToServer(float score) {
    if (m_parts) m_parts->PushPartialScore(*this, score);
}

void ORVELManager::GameStarted() {
    // The old match data is reset first, so the opening score of 0 is pushed for the new match and
    // not for the last one.
    if (m_parts) m_parts->ResetPlayerMatchData(*this);
    GamePushPartialScoreToServer(0);
}

void ORVELManager::SetIdFA(const std::string& id) {
    if (m_parts) m_parts->StoreTrackerId(*this, ManagerParts::TrackerId::IdFA, id);
}

void ORVELManager::SetGps_Adid(const std::string& id) {
    if (m_parts) m_parts->StoreTrackerId(*this, ManagerParts::TrackerId::GpsAdid, id);
}

void ORVELManager::SetAdid(const std::string& id) {
    if (m_parts) m_parts->StoreTrackerId(*this, ManagerParts::TrackerId::Adid, id);
}

void ORVELManager::AddOnInitializedListenerCleverTap(const engine::Delegate<void()>& action) {
    // Once initialized, the action runs at once and is not stored, so there is nothing to remove
    // later.
    if (m_hasCleverTap) {
        action();
        return;
    }
    OnCleverTapInitialized += action;
}

void ORVELManager::RemoveInitializedListenerCleverTap(const engine::Delegate<void()>& action) {
    OnCleverTapInitialized -= action;
}

void ORVELManager::SetInitializedCleverTap() {
    // Set before the event is raised, so a listener added by another listener runs at once instead
    // of waiting.
    m_hasCleverTap = true;
    OnCleverTapInitialized();
}

// The score goes to whichever state is current; without a state machine it is dropped.
void ORVELManager::GameSaveScore(float score) {
    if (OrvelBaseState* state = GetCurrentState()) state->SaveGameScore(score);
}

void ORVELManager::GameEnds(float score) {
    if (!m_stateMachine) return;
    // Entered before LeaveGameScene, so that the finishing state is the one that gets the final
    // score and asks for ExitGame. If no such state was installed, the current state gets the
    // call.
    if (m_orvelGameFinishingState) SetCurrentState(m_orvelGameFinishingState);
    if (OrvelBaseState* state = GetCurrentState()) state->LeaveGameScene(score);
}

void ORVELManager::ShowQuickTutorial(bool force) {
    // With force the tutorial opens even if it was seen before or the game has no rules.
    if (!QuickTutorialAvailable() && !force) return;
    SetSeenQuickTutorial();
    // While "Launcher" is loaded the request is dropped rather than queued, so the tutorial does
    // not appear later, after another transition.
    if (engine::SceneManager::GetSceneByName(LAUNCHER_SCENE).isLoaded()) return;
    RequestLaunch(LaunchAction::OpenQT);
}

void ORVELManager::HideQuickTutorial() { RequestLaunch(LaunchAction::CloseQT); }

bool ORVELManager::HasGamesRulesAvailable() const { return Settings().GetValue().HasGameRules(); }

bool ORVELManager::QuickTutorialAvailable() const {
    // Without parts nothing remembers that the tutorial was shown, so it counts as not yet seen.
    return HasGamesRulesAvailable() && !(m_parts && m_parts->IsQTShown(*this));
}

void ORVELManager::SetSeenQuickTutorial() {
    if (m_parts) m_parts->SetQTShown(*this, true);
}

// ---- the manager's states

OrvelBaseState* ORVELManager::GetCurrentState() const {
    // The machine works with IState, so the cast recovers the manager's own state type. Callers
    // must expect null, which also stands for no machine.
    return m_stateMachine ? dynamic_cast<OrvelBaseState*>(m_stateMachine->Current()) : nullptr;
}

void ORVELManager::SetCurrentState(OrvelBaseState* state) {
    if (!m_stateMachine) return;
    if (!state) {
        Log::Show("ORVELManager: no state to set", Log::LogType::ERROR);
        return;
    }
    // Only the ID is handed on, so the states in one machine need distinct IDs.
    m_stateMachine->SetState(state->GetID());
}

void ORVELManager::GoToStateLess() {
    if (m_stateMachine) m_stateMachine->SetState(OrvelStateless::ID);
}

void ORVELManager::NotifyReloginSuccess() {
    if (OrvelBaseState* state = GetCurrentState()) state->OnReloginSuccessCompleted();
}

void ORVELManager::NotifyReloginError() {
    if (OrvelBaseState* state = GetCurrentState()) state->OnReloginErrorCompleted();
}

void ORVELManager::OrvelLoaded() {
    // The finishing state answers this by starting its return to the platform: portrait first,
    // then the UI scene again.
    if (OrvelBaseState* state = GetCurrentState()) state->OnGameFinished();
}

void ORVELManager::BuildStateMachine() { BuildStateMachine({}); }

void ORVELManager::BuildStateMachine(std::vector<std::unique_ptr<OrvelBaseState>> states) {
    // The machine goes first because it holds plain pointers into the two owners that are replaced
    // next.
    m_stateMachine.reset();
    m_orvelStateless = std::make_unique<OrvelStateless>(this);
    m_otherStates = std::move(states);
    InstallStateMachine();
}

void ORVELManager::InstallStateMachine() {
    // Cleared first, since it may point to a state that has just been destroyed; GameEnds tests it
    // for null.
    m_orvelGameFinishingState = nullptr;
    std::vector<IState*> all{m_orvelStateless.get()};
    for (const auto& state : m_otherStates) {
        all.push_back(state.get());
        // The first finishing state in the list becomes the target of GameEnds; any further one is
        // still installed but not chosen.
        if (!m_orvelGameFinishingState) m_orvelGameFinishingState = dynamic_cast<OrvelGameFinishingState*>(state.get());
    }
    m_stateMachine = std::make_unique<FiniteStateMachine>(all);
    // Every new machine starts in the idle state, the one state that is present even when the list
    // of others is empty.
    m_stateMachine->SetState(m_orvelStateless->GetID());
}

}  // namespace Quinterra
