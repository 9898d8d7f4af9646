/*
 * Tests the connectivity checker against a simulated device and scene clock. The fixture supplies
 * one controller with a listener and a manager that write into the same journal; a test sets the
 * reachability, moves the clock with AdvanceTo and runs a check, then compares the answered code
 * and the journal. The clock must move more than 200 ms past the start of the window before a new
 * reachability shows, unless a reset or a scene load comes between.
 */
#include "data/network_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/application.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/time.h"
#include "platform/engine/testing/runtime_fixture.h"

namespace Quinterra {
namespace {

using engine::NetworkReachability;

// Writes every call into one shared journal, so the order across parties shows.
class Recorder : public INotifyNetworkConnectionStatus {
public:
    Recorder(std::string name, std::vector<std::string>& journal) : m_name(std::move(name)), m_journal(journal) {}

    void OnNetworkConnectionTurnedOn() override { m_journal.push_back(m_name + " on"); }
    void OnNetworkConnectionTurnedOff() override { m_journal.push_back(m_name + " off"); }
    std::int32_t GetNetworkConnectionStatus() const override { return m_status; }
    void SetNetworkConnectionStatus(std::int32_t status) override {
        m_status = status;
        m_journal.push_back(m_name + " = " + std::to_string(status));
    }

private:
    std::string m_name;
    std::vector<std::string>& m_journal;
    // Neither status object writes -1, so this value means that no code has arrived.
    std::int32_t m_status = -1;
};

class NetworkControllerTest : public orvel::testing::RuntimeTest {
protected:
    NetworkControllerTest() : listener("listener", journal), manager("manager", journal) {
        engine::Application::SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
        engine::Time::SetMaximumDeltaTime(60);  // frames of any length move the scene clock
        auto* object = engine::GameObject::Create("NetworkController");
        controller = object->AddComponent<NetworkController>();
        controller->Initialize();
        controller->InjectDependencies(&manager);
        // The controller's last check time is still 0, so at 1000 ms the first check of a test
        // finds the window expired and reads the device.
        AdvanceTo(1000);
    }
    ~NetworkControllerTest() override { engine::Application::ResetForTests(); }

    // Moves the scene clock to exactly `ms` milliseconds in one frame.
    void AdvanceTo(std::int64_t ms) {
        const double now = engine::Time::timeSinceLevelLoad();
        // The frame lasts exactly the missing time: from 1000 to 1150 it is 0.15 s. The target
        // must not lie before the current reading.
        runtime.SetFrameSeconds(static_cast<double>(ms) / 1000.0 - now);
        runtime.RunFrame();
        // The window tests turn on single milliseconds (1200 against 1201), so a rounding error in
        // the clock has to show here.
        ASSERT_EQ(NetworkController::CheckClockMilliseconds(), ms);
    }

    // One check with the listener; the code it answered.
    std::int32_t Check(bool skip = false) {
        std::int32_t answer = -1;
        controller->StartCoroutine(
            controller->CheckNetworkConnection(&listener, [&](std::int32_t code) { answer = code; }, skip));
        return answer;
    }

    void SetOnline(bool online) {
        // The controller compares with NotReachable alone, so the carrier network counts as online
        // just like the local network set in the constructor.
        engine::Application::SetInternetReachability(online ? NetworkReachability::ReachableViaCarrierDataNetwork
                                                            : NetworkReachability::NotReachable);
    }

    // Declared before the recorders, which keep references to it; members are destroyed in reverse
    // order, so it outlives them.
    std::vector<std::string> journal;
    Recorder listener;
    Recorder manager;
    NetworkController* controller = nullptr;
};

TEST_F(NetworkControllerTest, ChecksWithinTheWindowReuseTheLastStatus) {
    EXPECT_EQ(Check(), 3);  // a real check at 1000 ms
    // From here the device and the stored status differ, so an answer of 3 proves reuse and 0
    // proves a reading.
    SetOnline(false);
    struct Step {
        std::int64_t at;
        std::int32_t expected;
        const char* why;
    };
    // The steps build on one another: 1150 and 1200 do not move the window opened at 1000, while
    // the read at 1201 opens the one that covers 1350.
    for (const Step& step : std::initializer_list<Step>{
             {1150, 3, "150 ms after the last real check: reused"},
             {1200, 3, "exactly 200 ms after it: reused"},
             {1201, 0, "201 ms after it: the device is read"},
             {1350, 0, "150 ms after that: reused"},
         }) {
        AdvanceTo(step.at);
        EXPECT_EQ(Check(), step.expected) << step.why;
    }
}

TEST_F(NetworkControllerTest, GoingOfflineTellsTheListenerThenTheManagerOnce) {
    SetOnline(false);
    // No check has run yet, so 1300 - 0 exceeds 200 and the device is read; the change from 3 to 0
    // then reaches both parties.
    AdvanceTo(1300);
    EXPECT_EQ(Check(), 0);
    EXPECT_EQ(journal, (std::vector<std::string>{"listener = 0", "listener off", "manager = 0", "manager off"}));
    EXPECT_EQ(controller->GetConnectionType(), NetworkConnection::NetworkStatus::NONE);

    journal.clear();
    AdvanceTo(1600);
    EXPECT_EQ(Check(), 0);  // still offline: the code is written, nobody is told
    EXPECT_EQ(journal, (std::vector<std::string>{"listener = 0", "manager = 0"}));

    journal.clear();
    SetOnline(true);
    AdvanceTo(1900);
    EXPECT_EQ(Check(), 3);
    EXPECT_EQ(journal, (std::vector<std::string>{"listener = 3", "listener on", "manager = 3", "manager on"}));
}

// The status is active from Initialize on, so an online reading is no change and just the code is
// written.
TEST_F(NetworkControllerTest, OnlineAtStartTellsNobody) {
    AdvanceTo(1500);
    EXPECT_EQ(Check(), 3);
    EXPECT_EQ(journal, (std::vector<std::string>{"listener = 3", "manager = 3"}));
}

// The new checker's last check time is 0 and the clock reads under 200 ms, so the difference stays
// inside the window and the offline device is not consulted.
TEST_F(NetworkControllerTest, FirstCheckEarlyInTheSceneReusesTheActiveStatus) {
    auto* object = engine::GameObject::Create("Fresh");
    auto* fresh = object->AddComponent<NetworkController>();
    fresh->Initialize();
    fresh->InjectDependencies(&manager);
    SetOnline(false);
    // Within 200 ms of a scene load a checker that has never checked reuses its status.
    engine::SceneRegistry::Register("Next", [](engine::Scene) {});
    // The additive load starts the scene clock over and leaves the existing controllers in place;
    // two frames of 50 ms keep it under 200.
    engine::SceneManager::LoadSceneAsync("Next", engine::LoadSceneMode::Additive);
    runtime.SetFrameSeconds(0.05);
    runtime.RunFrames(2);
    ASSERT_LT(NetworkController::CheckClockMilliseconds(), 200);
    std::int32_t answer = -1;
    fresh->StartCoroutine(fresh->CheckNetworkConnection([&](std::int32_t code) { answer = code; }, false));
    EXPECT_EQ(answer, 3);
    EXPECT_EQ(journal, std::vector<std::string>{"manager = 3"});
    engine::SceneRegistry::Unregister("Next");
}

// The difference at 1500 is 500, so the skipped check moves the window's start there: 1650 is 150
// later and reuses, 1701 is 201 later and reads.
TEST_F(NetworkControllerTest, SkippedCheckRestartsAnExpiredWindow) {
    EXPECT_EQ(Check(), 3);
    SetOnline(false);
    AdvanceTo(1500);
    EXPECT_EQ(Check(true), 3);  // skipped: the device is not read, but the window restarts
    AdvanceTo(1650);
    EXPECT_EQ(Check(), 3);      // within 200 ms of the skipped check
    AdvanceTo(1701);
    EXPECT_EQ(Check(), 0);
}

TEST_F(NetworkControllerTest, AfterAResetAnOfflineCheckNotifies) {
    SetOnline(false);
    AdvanceTo(1300);
    ASSERT_EQ(Check(), 0);
    controller->ResetConnectionStatus();
    EXPECT_EQ(controller->GetConnectionType(), NetworkConnection::NetworkStatus::ACTIVE);
    journal.clear();
    // This is 50 ms after the read at 1300, which would mean reuse without the reset. Because the
    // reset made the status active, the offline reading counts as a change.
    AdvanceTo(1350);
    EXPECT_EQ(Check(), 0);
    EXPECT_EQ(journal, (std::vector<std::string>{"listener = 0", "listener off", "manager = 0", "manager off"}));

    // Also right after a scene load, when the clock still reads less than the window.
    engine::SceneRegistry::Register("Next", [](engine::Scene) {});
    engine::SceneManager::LoadSceneAsync("Next", engine::LoadSceneMode::Additive);
    runtime.SetFrameSeconds(0.05);
    runtime.RunFrames(2);
    ASSERT_LT(NetworkController::CheckClockMilliseconds(), 200);
    // The last check time becomes 0 and the clock is below 200, so it is the cleared-window flag
    // that forces the read.
    controller->ResetConnectionStatus();
    journal.clear();
    EXPECT_EQ(Check(), 0);
    EXPECT_EQ(journal.at(1), "listener off");
    engine::SceneRegistry::Unregister("Next");
}

// The stored time is 5000 while the restarted clock reads far less. Without the comparison for a
// smaller reading, 3 would be reused until the clock passed 5200.
TEST_F(NetworkControllerTest, AfterASceneLoadTheNextCheckReadsTheDevice) {
    AdvanceTo(5000);
    ASSERT_EQ(Check(), 3);
    SetOnline(false);
    engine::SceneRegistry::Register("Next", [](engine::Scene) {});
    engine::SceneManager::LoadSceneAsync("Next", engine::LoadSceneMode::Additive);
    runtime.SetFrameSeconds(1.0 / 60);
    runtime.RunFrames(3);
    ASSERT_LT(NetworkController::CheckClockMilliseconds(), 5000);
    journal.clear();
    EXPECT_EQ(Check(), 0);
    EXPECT_EQ(journal.at(1), "listener off");
    engine::SceneRegistry::Unregister("Next");
}

TEST_F(NetworkControllerTest, StatusCheckAnswersBeforeItReturns) {
    SetOnline(false);
    AdvanceTo(1300);
    std::int32_t answer = -1;
    controller->CheckStatusNetworkConnection([&](std::int32_t code) { answer = code; });
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(manager.GetNetworkConnectionStatus(), 0);
    controller->CheckStatusNetworkConnection(nullptr);  // no response: nothing to call
}

TEST_F(NetworkControllerTest, AwaitingACheckThenReadingTheListener) {
    SetOnline(false);
    AdvanceTo(1300);
    bool done = false;
    // Everything comes in as a parameter because the coroutine frame copies parameters, whereas
    // captures stay in the lambda object and die with it.
    auto request = [](NetworkController* checker, Recorder* caller, bool* finished) -> engine::Routine {
        co_await checker->CheckNetworkConnection(caller, nullptr, false);
        *finished = caller->GetNetworkConnectionStatus() == 0;
    };
    engine::Runtime::StartCoroutine(request(controller, &listener, &done));
    EXPECT_TRUE(done);
}

TEST_F(NetworkControllerTest, UntilActiveReportsReachabilityOnly) {
    SetOnline(false);
    std::vector<bool> answers;
    auto coroutine = controller->StartCoroutine(
        controller->CheckNetworkUntilActiveStatus([&](bool reachable) { answers.push_back(reachable); }));
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_TRUE(coroutine.isRunning());  // it waits one frame, then ends
    runtime.RunFrame();
    EXPECT_FALSE(coroutine.isRunning());
    SetOnline(true);
    controller->StartCoroutine(
        controller->CheckNetworkUntilActiveStatus([&](bool reachable) { answers.push_back(reachable); }));
    EXPECT_EQ(answers, (std::vector<bool>{false, true}));
    // The offline answer did not touch the stored status, which is still the one set by
    // Initialize.
    EXPECT_EQ(controller->GetConnectionType(), NetworkConnection::NetworkStatus::ACTIVE);
    EXPECT_TRUE(journal.empty());
}

TEST_F(NetworkControllerTest, SettingTheSameCodeChangesNothing) {
    EXPECT_FALSE(controller->SetConnectionStatus(controller->ActiveStatus()));
    // This sets the status without telling anyone; the returned true is what makes
    // OnChangeConnectionStatus notify.
    EXPECT_TRUE(controller->SetConnectionStatus(controller->NoneStatus()));
    EXPECT_EQ(controller->GetConnectionType(), NetworkConnection::NetworkStatus::NONE);
    EXPECT_FALSE(controller->SetConnectionStatus(controller->NoneStatus()));
}

TEST_F(NetworkControllerTest, StatusObjectsWriteThenTell) {
    ConnectionActiveStatus active(controller);
    ConnectionNoneStatus none(controller);
    EXPECT_EQ(active.NetworkConnection(), controller);
    EXPECT_EQ(active.GetStatusType(), 3);
    EXPECT_EQ(none.GetStatusType(), 0);
    // Called directly, a status object does not ask whether anything changed: active tells the
    // listener although the controller was already active.
    active.OnChangeConnectionStatus(&listener);
    none.UpdateConnectionStatus(&listener);
    none.OnChangeConnectionStatus(nullptr);  // an absent listener is skipped
    EXPECT_EQ(journal, (std::vector<std::string>{"listener = 3", "listener on", "listener = 0"}));
    EXPECT_EQ(NetworkStatus().UpdateStatus(), NetworkStatus::Status::WIFI);
}

TEST_F(NetworkControllerTest, CheckerWithoutManagerStillAnswers) {
    // InjectDependencies is left out, so the manager pointer stays null and the status objects
    // skip it.
    auto* fresh = engine::GameObject::Create("Lonely")->AddComponent<NetworkController>();
    fresh->Initialize();
    SetOnline(false);
    std::int32_t answer = -1;
    fresh->StartCoroutine(fresh->CheckNetworkConnection(&listener, [&](std::int32_t c) { answer = c; }, false));
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(journal, (std::vector<std::string>{"listener = 0", "listener off"}));
}

TEST_F(NetworkControllerTest, StopDebugRecordsAndLogs) {
    Stopwatch watch = Stopwatch::StartNew();
    controller->StopDebug(watch, controller->CheckNetworkConnectionMethodOne, "CheckNetworkConnection");
    ASSERT_EQ(controller->CheckNetworkConnectionMethodOne.size(), 1u);
    const auto elapsed = controller->CheckNetworkConnectionMethodOne[0].executionTime;
    // The duration varies from run to run, so the recorded value builds the expected text.
    EXPECT_TRUE(log.Contains("Execution Time (CheckNetworkConnection): " + std::to_string(elapsed) + " ms"));
    EXPECT_EQ(log.Lines().back().type, engine::LogType::Error);
    EXPECT_TRUE(controller->CheckNetworkConnectionMethodTwo.empty());
    controller->InjectDependencies(&manager);
    EXPECT_TRUE(controller->CheckNetworkConnectionMethodOne.empty());
}

}  // namespace
}  // namespace Quinterra
