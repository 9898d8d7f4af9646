// The manager's start-up, lifetime and services, on the app's own manager template and parts.
#include "core/orvel_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "account/maintenance_popup.h"
#include "backend/testing/scripted_transport.h"
#include "analytics/analytics_connector.h"
#include "backend/realtime/websockets_wrapper.h"
#include "backend/server_misc_calls.h"
#include "core/app_settings.h"
#include "core/error_manager.h"
#include "core/events_manager.h"
#include "core/finite_state_machine.h"
#include "core/orvel_events.h"
#include "core/orvel_game_finishing_state.h"
#include "core/orvel_states.h"
#include "app/testing/manager_fixture.h"
#include "core/testing/startup_fixture.h"
#include "core/version_updater.h"
#include "data/data_manager.h"
#include "data/geo_localization.h"
#include "data/network_controller.h"
#include "lobby/validator.h"
#include "platform/engine/application.h"
#include "platform/engine/input.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/template_registry.h"
#include "platform/engine/time.h"
#include "platform/uikit/event_system.h"
#include "platform/uikit/text.h"

namespace Quinterra {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using orvel::testing::Events;
using orvel::testing::RecordingTutorial;
using orvel::testing::RecordingUIManager;
using orvel::testing::StartupTest;

// A state that records the connectivity changes it hears.
class RecordingState : public OrvelBaseState {
public:
    using OrvelBaseState::OrvelBaseState;
    std::string GetID() override { return "RecordingState"; }
    // Entering, leaving and updating record nothing, so the shared event list holds just the
    // connectivity entries, in the order in which they were heard.
    void OnEnter() override {}
    void OnExit() override {}
    void OnUpdate() override {}
    void OnNetworkConnectionTurnedOn() override { Events().push_back("state on"); }
    void OnNetworkConnectionTurnedOff() override { Events().push_back("state off"); }
};

// A realtime wrapper that tells each Disconnect and Connect ("connect <Auth>") as it happens.
class RecordingWrapper : public WebSockets::WebsocketsWrapper {
public:
    // Must be set before the first Connect or Disconnect: both call it unconditionally, and
    // calling an empty std::function throws std::bad_function_call.
    std::function<void(const std::string&)> record;
    void Connect(Headers headers) override {
        // The token is read before the headers are moved into the base call below, because their
        // content can't be relied on after the move.
        record("connect " + headers["Auth"]);
        WebsocketsWrapper::Connect(std::move(headers));
    }
    void Disconnect() override {
        // Recorded before the base class acts, so the entry stands ahead of anything that the real
        // disconnect sets off.
        record("disconnect");
        WebsocketsWrapper::Disconnect();
    }
};

// Adds an analytics template and helpers for sessions, awards and scenes to the start-up fixture.
// The template is registered for each test, but a manager makes use of it when its
// AnalyticsConnector field names it, so a test that calls plain StartManager() runs without
// analytics.
class ManagerStartupTest : public StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        engine::TemplateRegistry::Register("AnalyticsFront",
                                           [](engine::GameObject& root) { root.AddComponent<AnalyticsConnector>(); });
    }
    void TearDown() override {
        // The registry is reached through static calls and outlives the test object, so the entry
        // is taken out again here. The order mirrors SetUp: what was added last goes first, then
        // the base fixture is torn down.
        engine::TemplateRegistry::Unregister("AnalyticsFront");
        StartupTest::TearDown();
    }

    ORVELManager* StartWithAnalytics() {
        // The name is set through the start-up callback because Init reads it in its fifteenth
        // step; setting it on a manager that has already started would leave analytics empty.
        return StartManager([](ORVELManager& m) { m.AnalyticsConnector = "AnalyticsFront"; });
    }

    // Signed in with a session whose realtime token is `auth`.
    static void SignIn(ORVELManager* manager, const std::string& auth) {
        auto session = std::make_shared<ServerSessionData>();
        session->Auth = auth;
        manager->dataManager->SetServerSessionData(session);
        // The flag is written directly and no event is raised. A test that wants the manager to
        // react calls EventsManager::UserLogged() afterwards, and it can change the session first
        // without setting anything off.
        manager->dataManager->userIsLogged = true;
    }

    // The type has no meaning to the tests beyond its text: it comes back in the recorded entry,
    // so Award("r", 5) shows up as "populate r 5".
    static RankingResultsData Award(const std::string& type, float amount) {
        RankingResultsData result;
        result.type = type;
        result.amount = amount;
        return result;
    }

    // "orVelUI" with a plain first root and the recording UI root second.
    void RegisterUIScene() {
        RegisterScene("orVelUI", [](engine::GameObject&) {
            // The root handed to the callback gets no component, so a lookup that stopped at the
            // scene's first root would miss the UI manager.
            engine::GameObject::Create("UIRoot")->AddComponent<RecordingUIManager>();
        });
    }
    void LoadScene(const std::string& name) {
        // Additive keeps the scenes that are already loaded, the test's own included. The load is
        // asynchronous, hence the two frames before the helper returns.
        engine::SceneManager::LoadSceneAsync(name, engine::LoadSceneMode::Additive);
        runtime.RunFrames(2);
    }
};

TEST_F(ManagerStartupTest, ADuplicateDestroysItselfAndItsInitDoesNothing) {
    ORVELManager* first = StartManager();
    ASSERT_NE(first, nullptr);
    // Held through a Ref and not a raw pointer, because the object is destroyed during the test
    // and the Ref can then be asked whether it still exists.
    engine::Ref<ORVELManager> duplicate = MakeManager();
    ASSERT_TRUE(duplicate);
    duplicate->Init();
    // Null services and no child objects show that Init returned before its first building step. A
    // started manager would have at least the network checker as a child.
    EXPECT_EQ(duplicate->dataManager, nullptr);
    EXPECT_EQ(duplicate->errorManager, nullptr);
    EXPECT_EQ(duplicate->gameObject()->transform()->childCount(), 0);
    // Destruction takes effect with the frame: the duplicate could still be used above, and its
    // Ref turns false after this call.
    runtime.RunFrame();
    EXPECT_FALSE(duplicate);
    EXPECT_EQ(ORVELManager::Instance(), first);
    // Kept across loads: a single load of another scene leaves the manager.
    RegisterScene("Other");
    engine::SceneManager::LoadSceneAsync("Other", engine::LoadSceneMode::Single);
    runtime.RunFrames(2);
    EXPECT_EQ(ORVELManager::Instance(), first);
}

// The holder belongs to the scene and goes with it on the Single load. A manager left beneath it
// would be destroyed as well, so the move to the root is what lets it live on; the test checks
// both the move and the survival.
TEST_F(ManagerStartupTest, AManagerMadeUnderAParentMovesToTheRootAndIsKeptAcrossLoads) {
    engine::Ref<engine::GameObject> holder(engine::GameObject::Create("LauncherHolder"));
    engine::Ref<ORVELManager> manager = MakeManager(holder->transform());
    ASSERT_TRUE(manager);
    EXPECT_EQ(manager->transform()->parent(), nullptr);
    EXPECT_EQ(holder->transform()->childCount(), 0);
    EXPECT_TRUE(log.Contains("made under \"LauncherHolder\"; moved to the scene root"));
    RegisterScene("Other");
    engine::SceneManager::LoadSceneAsync("Other", engine::LoadSceneMode::Single);
    runtime.RunFrames(2);
    EXPECT_FALSE(holder);
    ASSERT_TRUE(manager);
    EXPECT_EQ(ORVELManager::Instance(), manager.Get());
}

TEST_F(ManagerStartupTest, InitBuildsTheServicesAndWiresTheChecker) {
    ORVELManager* manager = StartManager();
    ASSERT_NE(manager, nullptr);
    engine::GameObject* checkerObject = engine::GameObject::Find("NetworkController");
    ASSERT_NE(checkerObject, nullptr);
    EXPECT_EQ(checkerObject->transform()->parent(), manager->transform());
    EXPECT_EQ(manager->NetworkController.Get(), checkerObject->GetComponent<NetworkController>());
    ASSERT_NE(manager->errorManager, nullptr);
    ASSERT_NE(manager->WebsocketsWrapper(), nullptr);
    EXPECT_EQ(manager->WebsocketsWrapper()->Manager(), nullptr);  // nobody signed in: no channel
    ASSERT_NE(manager->dataManager, nullptr);
    EXPECT_NE(manager->dataManager->localDataManager, nullptr);
    // The hub's parts from the features, as the app gives them.
    EXPECT_NE(manager->dataManager->SocialFacade(), nullptr);
    EXPECT_NE(manager->dataManager->GamesFacade(), nullptr);
    EXPECT_EQ(manager->geoLocalization.Get(), manager->GetComponent<GeoLocalization>());
    EXPECT_FALSE(manager->isOrvelGame);
    EXPECT_NE(manager->versionUpdater(), nullptr);
    EXPECT_NE(manager->mediador(), nullptr);
    EXPECT_FALSE(manager->analytics);  // no analytics template
    engine::GameObject* input = engine::GameObject::Find("EventSystem");
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->transform()->parent(), manager->transform());
    EXPECT_NE(input->GetComponent<uikit::EventSystem>(), nullptr);
    ASSERT_NE(manager->GetCurrentState(), nullptr);
    EXPECT_EQ(manager->GetCurrentState()->GetID(), "OrvelStateless");
    EXPECT_EQ(manager->networStatus(), 2);
    // The data hub downloaded the configuration once, for the settings' game and environment.
    const auto requests = sandbox.Journal().Snapshot(sandbox::HostKind::ContentHost);
    // Exactly one request: a second one here would mean that two start-up steps each asked for the
    // configuration.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].path, "/games/zb21/conf/sand_box/config.json");
    EXPECT_FALSE(manager->dataManager->GetConfig().marketsURL.ios.empty());

    // The checker tells the manager: going offline writes 0 and reaches the data hub.
    SetTutorialStep(manager, "DONE");
    // Set to true first so that the change to false can be seen; on a fresh manager the last check
    // would prove nothing.
    manager->dataManager->userIsLogged = true;
    engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    manager->NetworkController->ResetConnectionStatus();
    manager->NetworkController->CheckStatusNetworkConnection(nullptr);
    EXPECT_EQ(manager->NetworkConnectionStatus, 0);
    EXPECT_FALSE(manager->dataManager->userIsLogged);

    // The exit event hides the platform for ExitOrvel.
    ::OrvelEvents::OrvelExit();
    EXPECT_EQ(record().action, LaunchAction::ExitOrvel);
}

// What Init has built so far, as names of its effects.
std::vector<std::string> InitEffects(ORVELManager& m, std::size_t signInBefore) {
    // Each entry is a probe of the manager's present state, not a log of calls, so the function
    // can be run after any step and repeats the effects of earlier ones. The probes stand in the
    // order of Init's steps, and the ordered comparison in the test below depends on that.
    std::vector<std::string> effects;
    auto add = [&](bool present, const char* name) {
        if (present) effects.push_back(name);
    };
    add(!engine::Debug::IsEnabled(), "logging off");
    // The parent is checked as well as the pointer, so a checker made outside the manager's own
    // object would not count as built.
    add(m.NetworkController && m.NetworkController->transform()->parent() == m.transform(), "checker");
    add(m.errorManager != nullptr, "errors");
    add(m.network != nullptr, "status");
    add(m.WebsocketsWrapper() != nullptr, "wrapper");
    add(m.dataManager && m.dataManager->localDataManager, "data hub");
    add(static_cast<bool>(m.geoLocalization), "location");
    add(!m.isOrvelGame, "not in game");
    add(!ErrorManager::OnServerError.empty(), "error listener");
    add(m.versionUpdater() != nullptr, "updater");
    add(!::OrvelEvents::OnOrvelExit.empty() && !::OrvelEvents::OnStartGame.empty(), "exit and start listeners");
    // The data hub adds its own sign-in listener and its notification list's; the manager adds
    // two.
    add(EventsManager::OnUserLogged.size() == signInBefore + 4, "sign-in listeners");
    add(engine::Object::FindObjectOfType<uikit::EventSystem>(true) != nullptr, "event system");
    add(static_cast<bool>(m.analytics), "analytics");
    // Once the data hub has reported, its event may be empty again, so the second half keeps the
    // effect present after the listener has done its work.
    add(m.dataManager && (!m.dataManager->OnInitialized.empty() || ORVELManager::IsInitialized()), "initialised listener");
    // There is no machine until the last step. From then on the entry lists the states in the
    // machine's own order and names the current one, which is read without a null check: a machine
    // without a current state would crash here.
    if (const FiniteStateMachine* machine = m.stateMachine()) {
        std::string states = "states";
        for (IState* state : *machine) states += " " + state->GetID();
        effects.push_back(states + ", in " + m.GetCurrentState()->GetID());
    }
    return effects;
}

// Runs Init with a hook that is called after each step and compares which effects are new at that
// point. Moving a step, or making an effect appear earlier or later, changes the trace.
TEST_F(ManagerStartupTest, InitRunsItsStepsInOrder) {
    // Logging goes off for production outside the editor, so the platform and the environment are
    // both set before Init; otherwise step 2 would show no effect.
    engine::Application::SetPlatform(engine::RuntimePlatform::Android);
    record().Environment = ENVIRONMENT::PRODUCTION;
    // A listener left behind by something else would make "error listener" appear at step 1 and
    // spoil the trace.
    ASSERT_TRUE(ErrorManager::OnServerError.empty());
    ORVELManager* manager = MakeManager();
    // Counted once the template is built: its localization listens to sign-ins itself.
    const std::size_t signInBefore = EventsManager::OnUserLogged.size();
    manager->AnalyticsConnector = "AnalyticsFront";
    // Starts as true so that Init's clearing of it is visible as a step of its own.
    manager->isOrvelGame = true;
    // Each step adds the effects that were not there after the step before.
    std::vector<std::string> trace;
    std::vector<std::string> seen;
    // After step 3, for example, InitEffects gives "logging off" and "checker"; the first is
    // already in seen, so the line becomes "3: checker". Step 1 changes nothing that is probed and
    // leaves the bare "1:".
    parts->onInitStep = [&](int step) {
        std::string line = std::to_string(step) + ":";
        for (const std::string& effect : InitEffects(*manager, signInBefore)) {
            if (std::find(seen.begin(), seen.end(), effect) != seen.end()) continue;
            seen.push_back(effect);
            line += " " + effect;
        }
        trace.push_back(line);
    };
    manager->Init();
    // Taken before logging is switched on again in the next line, since "logging off" would
    // otherwise be missing from this list.
    const std::vector<std::string> after = InitEffects(*manager, signInBefore);
    engine::Debug::SetEnabled(true);
    EXPECT_THAT(trace, ElementsAre("1:", "2: logging off", "3: checker", "4: errors", "5: status", "6: wrapper",
                                   "7: data hub", "8: location", "9: not in game", "10: error listener",
                                   "11: updater", "12: exit and start listeners", "13: sign-in listeners",
                                   "14: event system", "15: analytics", "16: initialised listener",
                                   "17: states OrvelStateless OrvelGameFinishingState, in OrvelStateless"));
    EXPECT_EQ(after, seen);  // every effect stayed once it appeared

    // A duplicate's Init reports no step at all.
    int duplicateSteps = 0;
    // The first manager is still alive, which is what makes this one a duplicate.
    ORVELManager* duplicate = MakeManager();
    parts->onInitStep = [&](int) { ++duplicateSteps; };
    duplicate->Init();
    EXPECT_EQ(duplicateSteps, 0);
}

TEST_F(ManagerStartupTest, AnEventSystemAlreadyPresentIsUsedAndNoneIsMade) {
    // Has to exist before the manager starts, because Init looks for an event system in one of its
    // steps and makes its own when it finds none.
    engine::GameObject* existing = engine::GameObject::Create("SceneInput");
    existing->AddComponent<uikit::EventSystem>();
    ORVELManager* manager = StartManager();
    EXPECT_EQ(engine::Object::FindObjectsOfType<uikit::EventSystem>(true).size(), 1u);
    EXPECT_EQ(engine::GameObject::Find("EventSystem"), nullptr);
    // With an event system of its own the manager would have two children.
    EXPECT_EQ(manager->transform()->childCount(), 1);  // the checker only
}

// Runs three managers one after another. Logging goes off in one case, production on a device;
// production in the editor and beta on a device both leave it on.
TEST_F(ManagerStartupTest, ProductionSwitchesLoggingOffOutsideTheEditor) {
    struct Row {
        ENVIRONMENT environment;
        bool editor;
        bool logging;
    };
    for (const Row& row : {Row{ENVIRONMENT::PRODUCTION, false, false}, Row{ENVIRONMENT::PRODUCTION, true, true},
                           Row{ENVIRONMENT::BETA, false, true}}) {
        // The first row leaves logging off, so it is switched on again before each manager starts;
        // the later rows would otherwise begin from the wrong state.
        engine::Debug::SetEnabled(true);
        engine::Application::SetPlatform(row.editor ? engine::RuntimePlatform::LinuxEditor
                                                    : engine::RuntimePlatform::Android);
        record().Environment = row.environment;
        ORVELManager* manager = MakeManager();
        manager->Init();
        EXPECT_EQ(engine::Debug::IsEnabled(), row.logging) << ToString(row.environment) << " editor " << row.editor;
        // The old manager must be gone and the static state reset before the next row. If not, the
        // next manager would be a duplicate whose Init does nothing, and the row would test
        // nothing.
        engine::Object::DestroyImmediate(manager->gameObject());
        ORVELManager::ResetForTests();
    }
    // The logging switch is global, so it is left on for whatever runs next.
    engine::Debug::SetEnabled(true);
}

TEST_F(ManagerStartupTest, TheInitialisedReportComesOnceAndLateListenersRunAtOnce) {
    // Registered before any manager exists: the listener list is static and waits for the first
    // start-up.
    ORVELManager::AddOnORVELManagerInitializedOneShootListener([] { Events().push_back("early"); });
    ORVELManager* manager = StartManager();
    EXPECT_THAT(Events(), ElementsAre("early"));
    EXPECT_EQ(log.Count("ORVELManager initialized"), 1u);

    // The report has already been given, so the listener is run inside this call and not stored.
    ORVELManager::AddOnORVELManagerInitializedOneShootListener([] { Events().push_back("late"); });
    EXPECT_THAT(Events(), ElementsAre("early", "late"));

    // The maintenance path downloads the configuration again: the data hub reports again, the
    // manager does not, and the late listener was never added to the event.
    manager->dataManager->OnGotS3Config(false, ServerMiscCalls::DOWNLOAD_ERROR);
    ORVELManager::NotifyAddOnORVELManagerInitialized();
    EXPECT_THAT(Events(), ElementsAre("early", "late"));
    EXPECT_EQ(log.Count("ORVELManager initialized"), 1u);
}

TEST_F(ManagerStartupTest, AListenerAddedDuringTheReportRunsAtOnce) {
    ORVELManager::AddOnORVELManagerInitializedOneShootListener([] {
        Events().push_back("first");
        // Added while the event is still being raised. It runs at once, so the manager must count
        // as initialised before it calls its listeners; a listener merely appended to an event in
        // the middle of its round could be missed.
        ORVELManager::AddOnORVELManagerInitializedOneShootListener([] { Events().push_back("added while raised"); });
    });
    StartManager();
    EXPECT_THAT(Events(), ElementsAre("first", "added while raised"));
}

TEST_F(ManagerStartupTest, MaintenanceShowsANoticeEachTimeAndDownloadsTheConfigurationAgain) {
    ORVELManager* manager = StartManager();
    ConfigData config;
    config.setup.maintenance = true;
    config.setup.maintenanceMessage = std::vector<Localization>{{"en", "Back at <b>noon</b>"}};
    manager->dataManager->SetConfig(config);
    // Swapped in after start-up, so the download made by Init is not in its list and the count
    // below starts at zero.
    orvel::testing::ScriptedTransport& content = orvel::testing::UseScripted(*manager->dataManager->ServerManager());
    // Each download answers the maintenance again.
    content.Answer("GET", "config.json", config);
    auto downloads = [&] { return content.SentTo("GET", "config.json").size(); };
    // Runs immediately, as the manager has started, and its entry is cleared on the next line. It
    // would leave a second entry only if it had been stored and the report were raised again.
    ORVELManager::AddOnORVELManagerInitializedOneShootListener([] { Events().push_back("initialised"); });
    Events().clear();

    manager->ShowOrvel();
    // Kept in a Ref so that the first notice can be shown to be still alive, and a different
    // object, after the second one opens.
    engine::Ref<MaintenancePopup> first = manager->maintenancePopup();
    manager->ShowOrvel();
    engine::Ref<MaintenancePopup> second = manager->maintenancePopup();
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    EXPECT_NE(first.Get(), second.Get());
    EXPECT_EQ(second->m_title->text(), "#MAINTENANCE");
    EXPECT_EQ(second->m_acceptLabel->text(), "#ACCEPT");
    // One download for each of the two ShowOrvel calls.
    EXPECT_EQ(downloads(), 2u);
    // The requested action stays None, so nothing asks for the launcher scene while maintenance is
    // on.
    EXPECT_EQ(record().action, LaunchAction::None);
    EXPECT_THAT(Events(), IsEmpty());  // the manager's report is not raised again
    runtime.RunFrames(2);
    EXPECT_FALSE(IsLoaded("Launcher"));

    // Once the flag is gone the platform opens.
    manager->dataManager->SetConfig(ConfigData{});
    manager->ShowOrvel();
    EXPECT_EQ(record().action, LaunchAction::EnterOrvel);
}

TEST_F(ManagerStartupTest, FirstOpenIsSentOnEveryShowWhileTheOnboardingIsUnfinished) {
    RegisterScene("Launcher");
    ORVELManager* manager = StartWithAnalytics();
    ASSERT_TRUE(manager->analytics);
    // The launcher scene is unloaded after each show because a further switch waits for as long as
    // it is loaded.
    auto showAndUnload = [&] {
        manager->ShowOrvel();
        runtime.RunFrames(2);
        EXPECT_TRUE(IsLoaded("Launcher"));
        engine::SceneManager::UnloadSceneAsync("Launcher");
        runtime.RunFrames(2);
    };
    showAndUnload();
    SetTutorialStep(manager, "STEP_2");
    showAndUnload();
    // The two entries come from the show before any step was set and the one at "STEP_2". The
    // third show, at "DONE", adds none, so the count stays at two.
    EXPECT_THAT(manager->analytics->sentEvents(), ElementsAre("1_First_Open", "1_First_Open"));
    SetTutorialStep(manager, "DONE");
    showAndUnload();
    EXPECT_EQ(manager->analytics->sentEvents().size(), 2u);
}

TEST_F(ManagerStartupTest, HideOrvelClosesThePlatformAndAsksForTheAction) {
    RegisterUIScene();
    RegisterScene("Launcher");
    ORVELManager* manager = StartManager();
    LoadScene("orVelUI");
    manager->InstantiateUI();
    ASSERT_TRUE(manager->isOrvelOpen());
    ASSERT_NE(manager->validator, nullptr);
    EventsManager::OnUnSubscribe += [] { Events().push_back("unsubscribe"); };
    // Opening the UI has recorded entries of its own; they are dropped so that what remains comes
    // from HideOrvel.
    Events().clear();

    manager->HideOrvel(LaunchAction::EnterGame);
    EXPECT_FALSE(manager->isOrvelOpen());
    // Opening the platform turned multi-touch off, and closing it has to give it back to the game.
    EXPECT_TRUE(engine::Input::multiTouchEnabled());
    EXPECT_THAT(Events(), ElementsAre("unsubscribe"));
    EXPECT_EQ(manager->validator, nullptr);
    EXPECT_EQ(record().action, LaunchAction::EnterGame);
    runtime.RunFrames(2);
    EXPECT_TRUE(IsLoaded("Launcher"));
}

// Three switches are asked for in one frame, but the action record has room for one. The first is
// carried out and the other two queue, each waiting until the launcher scene of the one before has
// been unloaded.
TEST_F(ManagerStartupTest, ASwitchWaitsWhileLauncherIsLoadedAndEachRunsOnceInOrder) {
    // A "Launcher" without a scene launcher stays loaded until the test unloads it.
    RegisterScene("Launcher");
    ORVELManager* manager = StartManager();
    std::vector<std::string> launches;
    engine::SceneManager::sceneLoaded += [&](engine::Scene scene, engine::LoadSceneMode) {
        // Reads the action at the moment the scene arrives, so the list shows what each launch was
        // told to do and not just that it happened.
        if (scene.name() == "Launcher") launches.push_back(std::string(ToString(record().action)));
    };

    manager->ShowOrvel();
    manager->HideOrvel(LaunchAction::ExitOrvel);  // same frame: the first load is not done yet
    manager->HideOrvel(LaunchAction::EnterGame);
    // The waiting requests have not touched the record. Overwriting it now would make the scene
    // that is still loading act on a later request.
    EXPECT_EQ(record().action, LaunchAction::EnterOrvel);
    runtime.RunFrames(5);
    EXPECT_EQ(engine::SceneManager::sceneCount(), 2);  // the kept objects' scene aside: one "Launcher"
    EXPECT_THAT(launches, ElementsAre("EnterOrvel"));
    EXPECT_EQ(record().action, LaunchAction::EnterOrvel);
    EXPECT_TRUE(log.Contains("ExitOrvel waits until it is unloaded"));

    // Each unload releases one waiting switch: the list grows from one entry to two, then to
    // three.
    for (int i = 0; i < 2; ++i) {
        engine::SceneManager::UnloadSceneAsync("Launcher");
        runtime.RunFrames(4);
    }
    EXPECT_THAT(launches, ElementsAre("EnterOrvel", "ExitOrvel", "EnterGame"));
    // The queue is empty by now, so this unload brings no further launch and the scene stays away.
    engine::SceneManager::UnloadSceneAsync("Launcher");
    runtime.RunFrames(4);
    EXPECT_FALSE(IsLoaded("Launcher"));
    EXPECT_EQ(launches.size(), 3u);
}

TEST_F(ManagerStartupTest, TheUIRootIsTakenLaunchedAndCleaned) {
    RegisterUIScene();
    ORVELManager* manager = StartManager();
    LoadScene("orVelUI");
    ::OrvelEvents::OnOrvelMode += [] { Events().push_back("orvel mode"); };
    // Both settings start at values that opening the platform must change, so the checks below
    // can't pass by accident.
    engine::Time::SetTimeScale(0.5f);
    engine::Input::SetMultiTouchEnabled(true);

    manager->InstantiateUI();
    ASSERT_NE(manager->uIManager(), nullptr);
    EXPECT_EQ(manager->uIManager()->gameObject()->name(), "UIRoot");
    // The UI root is initialised before the mode event goes out, so a listener of that event
    // already finds the UI ready.
    EXPECT_THAT(Events(), ElementsAre("ui init", "orvel mode"));
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(engine::Input::multiTouchEnabled());
    EXPECT_TRUE(manager->isOrvelOpen());
    ASSERT_NE(manager->validator, nullptr);
    EXPECT_EQ(manager->validator->manager(), manager);

    engine::Ref<UIManager> root = manager->uIManager();
    manager->Clean();
    // The manager drops its pointer within Clean, while the object itself lasts until the frame
    // has run, which is why the Ref is tested after it.
    EXPECT_EQ(manager->uIManager(), nullptr);
    EXPECT_TRUE(log.Contains("UI Manager destroid"));
    runtime.RunFrame();
    EXPECT_FALSE(root);
}

// A missing UI root is logged but doesn't stop the opening: time scale, touch, the open flag and
// the event all follow as usual. The validator alone is left out.
TEST_F(ManagerStartupTest, WithoutAUIRootLaunchUIStillOpensThePlatformButMakesNoGate) {
    ORVELManager* manager = StartManager();
    ::OrvelEvents::OnOrvelMode += [] { Events().push_back("orvel mode"); };
    engine::Time::SetTimeScale(0);

    manager->SetUI();  // no "orVelUI": the previous value (none) stays
    manager->LaunchUI();
    EXPECT_EQ(manager->uIManager(), nullptr);
    EXPECT_TRUE(log.Contains("no UI root to launch"));
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(engine::Input::multiTouchEnabled());
    EXPECT_TRUE(manager->isOrvelOpen());
    EXPECT_THAT(Events(), ElementsAre("orvel mode"));
    EXPECT_EQ(manager->validator, nullptr);
}

TEST_F(ManagerStartupTest, SeasonEndAwardsOpenRealFirstAndOnlyAboveZero) {
    RegisterUIScene();
    ORVELManager* manager = StartManager();
    LoadScene("orVelUI");
    // Sets the UI root without launching it, which is enough for awards to open straight away.
    manager->SetUI();
    struct Row {
        std::optional<RankingResultsData> real;
        std::optional<RankingResultsData> fake;
        std::vector<std::string> expected;
    };
    const std::vector<Row> rows = {
        {Award("r", 5), Award("f", 3), {"open popup 23 new", "populate r 5", "open popup 24 new", "populate f 3"}},
        {Award("r", 0), Award("f", 0), {}},
        {std::nullopt, Award("f", 2), {"open popup 24 new", "populate f 2"}},
        {Award("r", 1.5f), std::nullopt, {"open popup 23 new", "populate r 1.5"}},
    };
    // The real result goes to popup 23 and the fake one to popup 24, in that order. An amount must
    // be above zero, so Award("r", 0) opens nothing, while 1.5 does; a missing result is passed
    // over without affecting the other.
    for (const Row& row : rows) {
        Events().clear();
        manager->RankingEndResult(RankingEndData{row.real, row.fake});
        EXPECT_EQ(Events(), row.expected);
    }
    Events().clear();
    manager->RankingEndResult(std::nullopt);
    EXPECT_THAT(Events(), IsEmpty());
}

TEST_F(ManagerStartupTest, AnAwardDuringAGameWaitsForTheNextPlatformWithAUIRoot) {
    RegisterUIScene();
    ORVELManager* manager = StartManager();
    // No UI root has been taken yet, so the award is put aside and logged in place of opening a
    // popup.
    manager->RankingEndResult(RankingEndData{Award("r", 5), std::nullopt});
    EXPECT_THAT(Events(), IsEmpty());
    EXPECT_TRUE(log.Contains("the season-end award is shown when the platform opens"));

    manager->LaunchUI();  // still no UI root: it keeps waiting
    EXPECT_THAT(Events(), IsEmpty());
    // A second season's reply while the first still waits: both are kept.
    manager->RankingEndResult(RankingEndData{Award("r2", 7), Award("f2", 2)});
    manager->RankingEndResult(RankingEndData{Award("r3", 0), Award("f3", 0)});  // nothing to show
    LoadScene("orVelUI");
    manager->InstantiateUI();
    // The waiting awards come out oldest reply first, and real before fake within a reply. The r3
    // and f3 results were zero and left no trace.
    EXPECT_THAT(Events(), ElementsAre("ui init", "open popup 23 new", "populate r 5", "open popup 23 new",
                                      "populate r2 7", "open popup 24 new", "populate f2 2"));
    Events().clear();
    // A second launch shows no award: the waiting list was emptied when it was shown.
    manager->LaunchUI();
    EXPECT_THAT(Events(), ElementsAre("ui init"));
}

TEST_F(ManagerStartupTest, EachSignInReconnectsTheRealtimeChannelWithItsToken) {
    ORVELManager* manager = StartManager();
    WebSockets::WebsocketsWrapper* wrapper = manager->WebsocketsWrapper();
    // The data hub listens from its Init on; the manager adds its own once.
    const std::size_t connectedBefore = wrapper->SocketConnected.size();
    const std::size_t reconnectedBefore = wrapper->SocketReconnected.size();
    EventsManager::UserLogged();  // not signed in: nothing
    EXPECT_EQ(wrapper->Manager(), nullptr);

    SignIn(manager, "rt-1");
    EventsManager::UserLogged();
    ASSERT_TRUE(runtime.RunUntil([&] { return sandbox.Realtime().Connections().size() == 1; }, 10));
    SignIn(manager, "rt-2");
    EventsManager::UserLogged();
    // The list keeps closed connections, so it holds two entries after the second sign-in. The
    // wait ends when the first is closed and the wrapper reports the second as open, so the checks
    // below don't run in the middle of the change.
    ASSERT_TRUE(runtime.RunUntil(
        [&] {
            const auto all = sandbox.Realtime().Connections();
            return all.size() == 2 && !all[0].open && !wrapper->IsClosed();
        },
        10));
    const auto connections = sandbox.Realtime().Connections();
    EXPECT_EQ(sandbox::FindHeader(connections[0].headers, "Auth"), "rt-1");
    EXPECT_EQ(sandbox::FindHeader(connections[1].headers, "Auth"), "rt-2");
    EXPECT_TRUE(connections[1].open);  // one live connection
    EXPECT_EQ(wrapper->SocketConnected.size(), connectedBefore + 1);
    EXPECT_EQ(wrapper->SocketReconnected.size(), reconnectedBefore + 1);
}

TEST_F(ManagerStartupTest, EachSignInDisconnectsThenConnectsThenAsksForTheSeasonEnd) {
    ORVELManager* manager = StartManager();
    auto wrapper = std::make_unique<RecordingWrapper>();
    // Each channel call notes how many season-end answers had arrived by then.
    wrapper->record = [this](const std::string& what) {
        Events().push_back(what + " after " + std::to_string(log.Count("no season-end results")) + " answers");
    };
    // Replaces the wrapper made by Init, which the assignment destroys. The recorder is set
    // beforehand because the next sign-in calls it.
    manager->websocketsWrapper = std::move(wrapper);
    Events().clear();

    SignIn(manager, "rt-1");
    EventsManager::UserLogged();
    SignIn(manager, "rt-2");
    EventsManager::UserLogged();
    // Disconnect and connect of the first sign-in both see 0 answers, so the season-end request
    // comes after them. The second sign-in sees 1, the answer of the first, and again none of its
    // own.
    EXPECT_THAT(Events(), ElementsAre("disconnect after 0 answers", "connect rt-1 after 0 answers",
                                      "disconnect after 1 answers", "connect rt-2 after 1 answers"));
    EXPECT_EQ(log.Count("no season-end results"), 2u);  // the data hub's "no data", once per sign-in
}

TEST_F(ManagerStartupTest, ResumeReconnectsOnlyAClosedChannelThatIsNotOpeningWhileSignedIn) {
    ORVELManager* manager = StartManager();
    enum class Channel { Closed, Opening, Open };
    struct Row {
        Channel channel;
        bool signedIn;
        bool reconnects;
    };
    const Row rows[] = {{Channel::Closed, true, true},
                        {Channel::Opening, true, false},
                        {Channel::Open, true, false},
                        {Channel::Closed, false, false}};
    for (const Row& row : rows) {
        // A new wrapper for each row, so that no row inherits the channel state of the one before.
        manager->websocketsWrapper = std::make_unique<WebSockets::WebsocketsWrapper>();
        WebSockets::WebsocketsWrapper* wrapper = manager->websocketsWrapper.get();
        SignIn(manager, "rt");
        // Connect alone leaves the channel opening; it becomes open only when frames are run, as
        // the Open row does below.
        if (row.channel != Channel::Closed) wrapper->Connect({{"Auth", "rt"}});
        if (row.channel == Channel::Open) {
            ASSERT_TRUE(runtime.RunUntil([&] { return !wrapper->IsClosed(); }, 10));
        }
        if (row.channel == Channel::Opening) {
            ASSERT_TRUE(wrapper->IsOpenning());
        }
        int openings = 0;
        // Attached after the row's own Connect, so that opening isn't counted and any further one
        // comes from the manager.
        wrapper->SocketConnecting += [&openings] { ++openings; };
        // Overrides the flag that SignIn set. The session itself stays, so the last row is refused
        // for the flag and not for want of a token.
        manager->dataManager->userIsLogged = row.signedIn;
        engine::Runtime::SendApplicationPause(true);
        // Going into the background opens nothing; the decision is made on the way back.
        EXPECT_EQ(openings, 0);
        engine::Runtime::SendApplicationPause(false);
        EXPECT_EQ(openings, row.reconnects ? 1 : 0) << static_cast<int>(row.channel) << row.signedIn;
        wrapper->Disconnect();
    }
}

TEST_F(ManagerStartupTest, ConnectivityReachesOnlyTheTutorialUntilTheOnboardingIsDone) {
    RegisterUIScene();
    ORVELManager* manager = StartManager();
    LoadScene("orVelUI");
    manager->SetUI();
    std::vector<std::unique_ptr<OrvelBaseState>> states;
    states.push_back(std::make_unique<RecordingState>(manager));
    // The raw pointer is taken before the vector is moved away. Moving a unique_ptr doesn't move
    // the object it owns, so the pointer stays good once the state machine has the list.
    OrvelBaseState* recording = states.back().get();
    manager->BuildStateMachine(std::move(states));
    manager->SetCurrentState(recording);

    auto both = [&] {
        Events().clear();
        // Set again on each pass, since a drop that reaches the data hub clears it.
        manager->dataManager->userIsLogged = true;
        manager->OnNetworkConnectionTurnedOn();
        manager->OnNetworkConnectionTurnedOff();
        return Events();
    };
    EXPECT_THAT(both(), IsEmpty());  // no "TutorialManager": nothing at all
    EXPECT_TRUE(manager->dataManager->userIsLogged);

    engine::GameObject* host = engine::GameObject::Create("TutorialManager");
    // The tutorial sits on a child of the named object, so the lookup has to search below
    // "TutorialManager" and not just on it.
    engine::GameObject::Create("Steps", host->transform())->AddComponent<RecordingTutorial>();
    EXPECT_THAT(both(), ElementsAre("tutorial on", "tutorial off"));
    EXPECT_TRUE(manager->dataManager->userIsLogged);

    SetTutorialStep(manager, "DONE");
    // With the onboarding done the tutorial hears nothing more, although its object still exists.
    // The current state is told before the UI in both directions.
    EXPECT_THAT(both(), ElementsAre("state on", "ui on", "state off", "ui off"));
    EXPECT_FALSE(manager->dataManager->userIsLogged);  // the data hub heard the drop
}

TEST_F(ManagerStartupTest, QuitSendsTheEventStopsReconnectingAndLetsTheUpdaterAct) {
    ORVELManager* manager = StartWithAnalytics();
    // A notice only held (no platform UI was open) opens no store page, and the quit drops it.
    manager->ShowError(FullLocalizedError{"Update", R"({"code":"update_required"})"});
    ASSERT_TRUE(manager->versionUpdater()->held());
    engine::Runtime::SendApplicationQuit();
    EXPECT_THAT(manager->analytics->sentEvents(), ElementsAre("X_App_Closed"));
    EXPECT_FALSE(manager->versionUpdater()->held());
    EXPECT_THAT(engine::Application::openedURLs(), IsEmpty());
    // A sign-in after the quit would normally open a channel; Manager() staying null shows that
    // the reconnecting has been switched off.
    SignIn(manager, "rt");
    EventsManager::UserLogged();
    EXPECT_EQ(manager->WebsocketsWrapper()->Manager(), nullptr);
}

TEST_F(ManagerStartupTest, ServerErrorsAreLoggedMaskedAndCode400AsksForTheUpdate) {
    ORVELManager* manager = StartManager();
    // Start-up writes lines of its own, and the checks below count lines and address them by
    // index.
    log.Clear();
    ErrorManager::OnServerError(
        FullLocalizedError{"Try again", R"({"code":"busy","SessionToken":"tok-secret","Authorization":"AWS4 sig"})"});
    std::vector<std::string> lines;
    for (const auto& line : log.Lines()) lines.push_back(line.text);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Error = Try again");
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The harmless "busy" code must survive the masking, while the two values checked below must
    // not.
    EXPECT_EQ(lines[1].rfind("Error Full Data = {\"code\":\"busy\"", 0), 0u) << lines[1];
    EXPECT_EQ(lines[1].find("tok-secret"), std::string::npos);
    EXPECT_EQ(lines[1].find("AWS4 sig"), std::string::npos);
    EXPECT_EQ(log.Lines()[1].type, engine::LogType::Error);
    EXPECT_FALSE(manager->versionUpdater()->held());

    // Without an open platform the notice waits for the next deploy; nothing quits before it.
    manager->ShowError(FullLocalizedError{"Update", R"({"code":"update_required"})"});
    // Held and armed are separate stages: the notice is stored for later, but nothing has been
    // prepared that would act at quit.
    EXPECT_TRUE(manager->versionUpdater()->held());
    EXPECT_FALSE(manager->versionUpdater()->armed());
}

TEST_F(ManagerStartupTest, GoTocOpensOnlyAnHttpsSite) {
    ORVELManager* manager = StartManager();
    manager->GoToc();
    EXPECT_THAT(engine::Application::openedURLs(), ElementsAre("https://www.orvel.example/legal"));
    // None of these sites starts with https, so each call is refused with one log line and the
    // list of opened addresses keeps its single entry from the call above.
    for (const char* site : {"http://www.orvel.example", "javascript:alert(1)//", ""}) {
        AppSettings::Shared().Set("web.site", site);
        manager->GoToc();
    }
    EXPECT_EQ(engine::Application::openedURLs().size(), 1u);
    EXPECT_EQ(log.Count("Link refused"), 3u);
}

// A manager whose template gave no parts still starts, opens and hears the device, as if it had
// no data hub; it never reports itself initialised, since no data hub does.
TEST_F(ManagerStartupTest, WithoutPartsInitBuildsOnlyWhatCoreHolds) {
    orvel::testing::ScopedManager bare;
    bare->AnalyticsConnector = "AnalyticsFront";
    bare->Init();
    EXPECT_NE(bare->errorManager, nullptr);
    EXPECT_NE(bare->versionUpdater(), nullptr);
    ASSERT_NE(bare->stateMachine(), nullptr);
    EXPECT_FALSE(bare->NetworkController);
    EXPECT_EQ(bare->WebsocketsWrapper(), nullptr);
    EXPECT_EQ(bare->dataManager, nullptr);
    EXPECT_EQ(bare->mediador(), nullptr);
    // A template is named here, so the empty analytics is accompanied by a log line.
    EXPECT_FALSE(bare->analytics);
    EXPECT_TRUE(log.Contains("the analytics template has no analytics front"));

    // Most of these calls have no check of their own. The test passes if they return without
    // touching the parts that are absent, such as the data hub, the channel and the checker.
    bare->ShowOrvel();
    bare->LaunchUI();
    EXPECT_TRUE(bare->isOrvelOpen());
    EXPECT_EQ(bare->validator, nullptr);
    bare->OnNetworkConnectionTurnedOff();
    engine::Runtime::SendApplicationPause(false);
    EventsManager::UserLogged();
    bare->GamePushPartialScoreToServer(5);
    runtime.RunFrames(3);
    EXPECT_FALSE(ORVELManager::IsInitialized());
}

TEST_F(ManagerStartupTest, AccessorsAnswerWithoutADataHub) {
    {
        // The inner block destroys this manager before StartManager runs below; with both alive
        // the second would be a duplicate and have no data hub.
        orvel::testing::ScopedManager bare;
        EXPECT_EQ(bare->GetLocalPlayerId(), "");
        EXPECT_FALSE(bare->IsMaintenanceServerStatus());
        EXPECT_EQ(bare->Language(), "");
        EXPECT_EQ(bare->Customization(), nullptr);
    }
    EXPECT_EQ(std::string(ORVELManager::ORVEL_VERSION_4_SERVER), "3.5.2");

    ORVELManager* manager = StartManager();
    manager->dataManager->localDataManager->SetPlayerId("p-42", true);
    EXPECT_EQ(manager->GetLocalPlayerId(), "p-42");
}

TEST_F(ManagerStartupTest, TheQuickTutorialIsAvailableOnceWhenTheGameHasRules) {
    ORVELManager* manager = StartManager();
    record().GameRulesScene = "";
    EXPECT_FALSE(manager->HasGamesRulesAvailable());
    EXPECT_FALSE(manager->QuickTutorialAvailable());
    record().GameRulesScene = "ZB21Rules";
    EXPECT_TRUE(manager->QuickTutorialAvailable());
    // Seeing the tutorial uses it up, and the data hub keeps that fact. The rules themselves stay
    // available, so a player can still open them later.
    manager->SetSeenQuickTutorial();
    EXPECT_FALSE(manager->QuickTutorialAvailable());
    EXPECT_TRUE(manager->dataManager->IsQTShown());
    EXPECT_TRUE(manager->HasGamesRulesAvailable());
}

TEST_F(ManagerStartupTest, TheRulesOpenOverTheGameOnceUnlessForcedAndNotWhileLauncherIsLoaded) {
    RegisterScene("Launcher");
    ORVELManager* manager = StartManager();
    record().GameRulesScene = "ZB21Rules";
    std::vector<std::string> launches;
    engine::SceneManager::sceneLoaded += [&](engine::Scene scene, engine::LoadSceneMode) {
        if (scene.name() == "Launcher") launches.push_back(std::string(ToString(record().action)));
    };
    manager->ShowQuickTutorial(false);
    runtime.RunFrames(3);
    EXPECT_THAT(launches, ElementsAre("OpenQT"));
    EXPECT_TRUE(manager->dataManager->IsQTShown());
    // Clears the way for the next call, so that its silence is due to the rules having been seen
    // and not to a loaded launcher.
    engine::SceneManager::UnloadSceneAsync("Launcher");
    runtime.RunFrames(3);
    manager->ShowQuickTutorial(false);  // seen already
    runtime.RunFrames(3);
    EXPECT_EQ(launches.size(), 1u);
    // Closing goes through the same scene as opening, with its own action. The scene is left
    // loaded on purpose for the forced call that follows.
    manager->HideQuickTutorial();
    runtime.RunFrames(3);
    EXPECT_THAT(launches, ElementsAre("OpenQT", "CloseQT"));
    // With "Launcher" loaded, forcing only marks the rules seen.
    manager->dataManager->SetQTShown(false);
    manager->ShowQuickTutorial(true);
    runtime.RunFrames(3);
    EXPECT_EQ(launches.size(), 2u);
    EXPECT_TRUE(manager->dataManager->IsQTShown());
}

TEST_F(ManagerStartupTest, ScoresGoToTheCurrentStateAndTheEndToTheFinishingState) {
    RegisterScene("Launcher");
    ORVELManager* manager = StartManager();
    // The stateless state is still current afterwards: saving a score doesn't change the state,
    // whereas GameEnds does.
    manager->GameSaveScore(120);
    ASSERT_NE(manager->GetCurrentState(), nullptr);
    EXPECT_EQ(manager->GetCurrentState()->GetID(), OrvelStateless::ID);
    manager->GameEnds(3125);
    auto* finishing = dynamic_cast<OrvelGameFinishingState*>(manager->GetCurrentState());
    ASSERT_NE(finishing, nullptr);
    // The whole-number score is held as a float, and the finishing state already has it when it
    // becomes current.
    EXPECT_EQ(finishing->score(), 3125.0f);
    EXPECT_EQ(record().action, LaunchAction::ExitGame);
    manager->GameSaveScore(10);  // kept by the state as well
    // The later score replaces 3125; it is neither added to it nor ignored for being lower.
    EXPECT_EQ(finishing->score(), 10.0f);
}

TEST_F(ManagerStartupTest, WithoutSeedDataTheSeedStaysAsItWas) {
    ORVELManager* manager = StartManager();
    manager->SetSeedDataAccessor([] { return SeedData{"tok-314159", "2024-02-29T23:59:58Z"}; });
    const int seed = manager->GetASeed(false);
    EXPECT_EQ(manager->CurrentSeed, seed);
    manager->SetSeedDataAccessor([] { return SeedData{}; });
    // With no seed data the call returns the earlier seed and leaves CurrentSeed alone, and it
    // logs the reason.
    EXPECT_EQ(manager->GetASeed(false), seed);
    EXPECT_EQ(manager->CurrentSeed, seed);
    EXPECT_TRUE(log.Contains("no seed data for the current match"));
}

}  // namespace
}  // namespace Quinterra
