/*
 * Checks the state machine by itself, then the platform manager that drives states of its own.
 * Both halves work by recording: states append a word for each hook call to a shared trace, and
 * the manager's parts record the partial scores they receive, so a test compares one list to prove
 * both which calls happened and in what order. The manager tests build the state machine
 * explicitly, because one of them covers the manager before it has any.
 */
#include "core/finite_state_machine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/orvel_manager.h"
#include "core/orvel_states.h"
#include "app/testing/manager_fixture.h"
#include "core/testing/recording_parts.h"
#include "platform/engine/debug.h"

namespace Quinterra {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Trace = std::vector<std::string>;

// Writes each hook call as the id plus the hook's name, so one trace shared by several states
// shows the order of calls across them. The trace is held by reference and must outlive the state.
class TracedState : public IState {
public:
    TracedState(std::string id, Trace& trace) : m_id(std::move(id)), m_trace(trace) {}
    std::string GetID() override { return m_id; }
    void OnEnter() override { m_trace.push_back(m_id + ".enter"); }
    void OnUpdate() override { m_trace.push_back(m_id + ".update"); }
    void OnExit() override { m_trace.push_back(m_id + ".exit"); }

private:
    std::string m_id;
    Trace& m_trace;
};

// Turns the outcome of an action into text, so a test can check that it threw and with which
// message in one comparison. An action that completes gives "(no exception)", which then shows up
// in the failure output.
std::string MessageOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(no exception)";
}

class FiniteStateMachineTest : public ::testing::Test {
protected:
    // Declared ahead of the states that refer to it, so it is built before them and destroyed
    // after them.
    Trace trace;
    TracedState idle{"Idle", trace};
    TracedState play{"Play", trace};
    TracedState other{"Idle", trace};  // the same id as idle
};

TEST_F(FiniteStateMachineTest, ARepeatedIdIsAProgrammingError) {
    // The two states are different objects, so the refusal rests on the id alone. The constructor
    // adds through Add, hence the same message on both paths.
    EXPECT_EQ(MessageOf([&] { FiniteStateMachine({&idle, &other}); }), "State already added to the FMS");
    FiniteStateMachine machine({&idle});
    EXPECT_EQ(MessageOf([&] { machine.Add(&other); }), "State already added to the FMS");
}

TEST_F(FiniteStateMachineTest, TransitionsExitTheCurrentStateThenEnterTheNext) {
    FiniteStateMachine machine({&idle, &play});
    EXPECT_EQ(machine.Current(), nullptr);
    machine.Update();  // no current state: nothing
    EXPECT_THAT(trace, IsEmpty());

    // Nothing is current yet, so this adds only "Idle.enter"; the next call adds "Idle.exit" and
    // then "Play.enter".
    machine.SetState("Idle");
    machine.SetState("Play");
    machine.Update();
    machine.SetState("Play");  // the current one again: exit, then enter
    EXPECT_THAT(trace, ElementsAre("Idle.enter", "Idle.exit", "Play.enter", "Play.update", "Play.exit", "Play.enter"));
    EXPECT_EQ(machine.Current(), &play);
}

TEST_F(FiniteStateMachineTest, AnUnknownIdChangesNothing) {
    FiniteStateMachine machine({&idle, &play});
    machine.SetState("Play");
    // Drops the "Play.enter" of the set-up, so an empty trace below proves that the failed call
    // ran neither OnExit nor OnEnter.
    trace.clear();
    // Ids compare exactly: case matters.
    EXPECT_EQ(MessageOf([&] { machine.SetState("play"); }), "State: play not in the FMS");
    EXPECT_EQ(machine.Current(), &play);
    EXPECT_THAT(trace, IsEmpty());
}

TEST_F(FiniteStateMachineTest, GetStateLogsAMissingId) {
    engine::LogCapture log;
    FiniteStateMachine machine({&idle});
    EXPECT_EQ(machine.GetState("Idle"), &idle);
    EXPECT_EQ(machine.GetState("Lost"), nullptr);
    // One line for two lookups: the successful one logs nothing. ASSERT ends the test here on a
    // wrong count, before Lines()[0] could read past the end.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].type, engine::LogType::Log);
    EXPECT_EQ(log.Lines()[0].text, "Lost not found");
}

TEST_F(FiniteStateMachineTest, EnumeratesInAddingOrder) {
    std::list<std::unique_ptr<TracedState>> owned;
    std::list<IState*> states;
    // The ids are in neither alphabetical nor reverse order, so a machine that enumerated them
    // sorted would fail.
    for (const char* id : {"zeta", "alpha", "mid", "beta", "omega"}) {
        owned.push_back(std::make_unique<TracedState>(id, trace));
        states.push_back(owned.back().get());
    }
    // A std::list converts to neither a vector nor an initializer_list, so this call reaches the
    // template constructor.
    FiniteStateMachine machine(states);  // any range of states
    Trace ids;
    for (IState* state : machine) ids.push_back(state->GetID());
    EXPECT_THAT(ids, ElementsAre("zeta", "alpha", "mid", "beta", "omega"));
}

// A manager state that records the hooks the manager forwards.
class RecordingState : public OrvelBaseState {
public:
    static constexpr const char* ID = "Recording";
    RecordingState(Quinterra::ORVELManager* manager, Trace& trace) : OrvelBaseState(manager), m_trace(trace) {}
    std::string GetID() override { return ID; }
    void OnEnter() override { m_trace.push_back("enter"); }
    void OnExit() override { m_trace.push_back("exit"); }
    void OnUpdate() override {}
    void OnNetworkConnectionTurnedOn() override {}
    void OnNetworkConnectionTurnedOff() override {}
    void OnReloginSuccessCompleted() override { m_trace.push_back("relogin ok"); }
    void OnReloginErrorCompleted() override { m_trace.push_back("relogin error"); }
    void OnGameFinished() override { m_trace.push_back("game finished"); }
    // The cast drops the fraction, so 7.0 is recorded as "save 7", and 7.9 would be too.
    void SaveGameScore(float score) override { m_trace.push_back("save " + std::to_string(static_cast<int>(score))); }

private:
    Trace& m_trace;
};

// The manager with the app's parts, recording the partial scores they are handed.
class ManagerStatesTest : public orvel::testing::ManagerTest {
protected:
    // The test keeps its own shared pointer to the parts, so it can read what they recorded after
    // handing them to the manager.
    void SetUp() override { manager->SetParts(parts); }
    std::shared_ptr<orvel::testing::RecordingParts> parts = std::make_shared<orvel::testing::RecordingParts>();
};

TEST_F(ManagerStatesTest, WithoutAMachineTheOperationsDoNothing) {
    OrvelStateless idle(manager.get());
    EXPECT_EQ(manager->GetCurrentState(), nullptr);
    // Even a live state is not taken up while there is no machine: GetCurrentState stays null to
    // the end.
    manager->SetCurrentState(&idle);
    manager->GoToStateLess();
    manager->NotifyReloginSuccess();
    manager->NotifyReloginError();
    manager->OrvelLoaded();
    EXPECT_EQ(manager->GetCurrentState(), nullptr);
}

TEST_F(ManagerStatesTest, TheIdleStatePushesScoresAsPartialScores) {
    manager->BuildStateMachine();
    OrvelBaseState* idle = manager->GetCurrentState();
    ASSERT_NE(idle, nullptr);
    EXPECT_EQ(idle->GetID(), "OrvelStateless");
    idle->SaveGameScore(120.5f);
    // Leaving with a score also saves it, which is why 300 appears as a second partial score after
    // 120.5.
    idle->LeaveGameScene(300.0f);
    // The idle state ignores re-login results and the end of a game.
    manager->NotifyReloginSuccess();
    manager->NotifyReloginError();
    manager->OrvelLoaded();
    EXPECT_THAT(parts->pushedPartialScores, ElementsAre(120.5f, 300.0f));
}

TEST_F(ManagerStatesTest, TheManagerForwardsToTheCurrentState) {
    Trace trace;
    std::vector<std::unique_ptr<OrvelBaseState>> states;
    states.push_back(std::make_unique<RecordingState>(manager.get(), trace));
    // Taken before the move below hands the vector over. Moving the unique_ptr does not move the
    // state itself, so the pointer stays good.
    OrvelBaseState* recording = states.back().get();
    manager->BuildStateMachine(std::move(states));

    manager->SetCurrentState(recording);
    EXPECT_EQ(manager->GetCurrentState(), recording);
    manager->NotifyReloginSuccess();
    manager->NotifyReloginError();
    manager->OrvelLoaded();
    recording->LeaveGameScene(7.0f);  // through the state's own SaveGameScore
    // The list passed in held only the recording state, yet the idle state can still be reached.
    // The switch is what adds "exit" to the trace.
    manager->GoToStateLess();
    EXPECT_EQ(manager->GetCurrentState()->GetID(), OrvelStateless::ID);
    EXPECT_THAT(trace, ElementsAre("enter", "relogin ok", "relogin error", "game finished", "save 7", "exit"));
    // The recording state's SaveGameScore replaces the one that pushes to the parts, so the 7 ends
    // in the trace only.
    EXPECT_THAT(parts->pushedPartialScores, IsEmpty());
}

// Every game starts by emptying the stored score block and reporting 0, before any score.
TEST_F(ManagerStatesTest, AGameStartEmptiesTheScoreBlockThenReportsZero) {
    manager->BuildStateMachine();
    // Init subscribes it to OrvelEvents::OnStartGame (the start-up tests check the listener).
    manager->GameStarted();
    manager->GameSaveScore(40.0f);
    // The first push is the 0 sent by GameStarted and the second is the saved 40; the reset has to
    // precede both.
    EXPECT_THAT(parts->trace, ElementsAre("reset", "push", "push"));
    EXPECT_THAT(parts->pushedPartialScores, ElementsAre(0.0f, 40.0f));
}

TEST_F(ManagerStatesTest, TheEngagementModulesStartListenersRunOnceItHasStarted) {
    int early = 0;
    int late = 0;
    // Named delegates, because removing a listener needs one equal to the delegate that was added.
    const engine::Delegate<void()> earlyAction([&] { ++early; });
    const engine::Delegate<void()> removed([&] { ADD_FAILURE() << "a removed listener ran"; });
    manager->AddOnInitializedListenerCleverTap(earlyAction);
    manager->AddOnInitializedListenerCleverTap(removed);
    manager->RemoveInitializedListenerCleverTap(removed);
    EXPECT_FALSE(manager->hasCleverTap());
    EXPECT_EQ(early, 0);
    manager->SetInitializedCleverTap();
    EXPECT_TRUE(manager->hasCleverTap());
    EXPECT_EQ(early, 1);
    // After the start a listener runs at once and is not kept.
    manager->AddOnInitializedListenerCleverTap(engine::Delegate<void()>([&] { ++late; }));
    EXPECT_EQ(late, 1);
    // A repeated start runs the kept listener again, taking early from 1 to 2, while late stays at
    // 1 because its listener was never stored.
    manager->SetInitializedCleverTap();
    EXPECT_EQ(early, 2);
    EXPECT_EQ(late, 1);
}

}  // namespace
}  // namespace Quinterra
