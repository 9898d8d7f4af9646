// The finishing state's way back with the data hub and the restorers replaced by recording
// parts: the report now or after a re-login, once per game, and a sign-out dropping it.
#include "core/orvel_game_finishing_state.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/testing/manager_fixture.h"
#include "core/events_manager.h"
#include "core/orvel_manager.h"
#include "core/testing/recording_parts.h"

namespace orvel::testing {
namespace {

class CountingRestorer : public Quinterra::ResultRestorer {
public:
    explicit CountingRestorer(int* cleared) : m_cleared(cleared) {}
    void ClearEvents() override { ++*m_cleared; }

private:
    int* m_cleared;
};

class FinishingParts : public RecordingParts {
public:
    void CheckConnectionAfterGame(Quinterra::ORVELManager&, std::function<void(int)> answer) override {
        ++checks;
        answer(status);
    }
    Quinterra::Owned<Quinterra::ResultRestorer> MakeRestorer(Quinterra::ORVELManager&) override {
        ++restorers;
        return std::make_unique<CountingRestorer>(&cleared);
    }
    void ReportGameEnd(Quinterra::ORVELManager&, float score) override { reported.push_back(score); }

    int status = 3;
    int checks = 0;
    int restorers = 0;
    int cleared = 0;
    std::vector<float> reported;
};

class FinishingStateTest : public ManagerTest {
protected:
    void SetUp() override {
        manager->SetParts(parts);
        std::vector<std::unique_ptr<Quinterra::OrvelBaseState>> states;
        states.push_back(std::make_unique<Quinterra::OrvelGameFinishingState>(manager.get()));
        state = static_cast<Quinterra::OrvelGameFinishingState*>(states.back().get());
        manager->BuildStateMachine(std::move(states));
        manager->SetCurrentState(state);
    }
    std::string Current() const { return manager->GetCurrentState()->GetID(); }

    std::shared_ptr<FinishingParts> parts = std::make_shared<FinishingParts>();
    Quinterra::OrvelGameFinishingState* state = nullptr;
};

TEST_F(FinishingStateTest, OnlineTheFinalScoreIsReportedOnceAndTheIdleStateFollows) {
    state->SaveGameScore(10);
    state->LeaveGameScene(42);
    state->FinishGameEnds();
    EXPECT_EQ(parts->reported, std::vector<float>{42});
    EXPECT_EQ(parts->restorers, 1);
    EXPECT_EQ(Current(), Quinterra::OrvelStateless::ID);
    EXPECT_EQ(manager->Settings().GetValue().action, Quinterra::LaunchAction::None);
}

TEST_F(FinishingStateTest, OfflineTheReportWaitsForOneReLoginAndASecondRunsNothing) {
    parts->status = 0;
    state->LeaveGameScene(42);
    state->FinishGameEnds();
    EXPECT_TRUE(parts->reported.empty());
    EXPECT_EQ(Current(), Quinterra::OrvelGameFinishingState::ID);
    ASSERT_TRUE(state->connectionEstablishedPending());
    manager->NotifyReloginSuccess();
    EXPECT_EQ(parts->reported, std::vector<float>{42});
    EXPECT_FALSE(state->connectionEstablishedPending());
    manager->SetCurrentState(state);  // even while it is current again
    state->OnReloginSuccessCompleted();
    EXPECT_EQ(parts->reported.size(), 1u);
    EXPECT_EQ(parts->restorers, 1);
}

TEST_F(FinishingStateTest, ASignOutBeforeTheReLoginDropsTheHeldReport) {
    parts->status = 0;
    state->LeaveGameScene(42);
    state->FinishGameEnds();
    Quinterra::EventsManager::UserLoggedOut();
    manager->NotifyReloginSuccess();
    EXPECT_TRUE(parts->reported.empty());
    EXPECT_EQ(parts->restorers, 0);
}

TEST_F(FinishingStateTest, ANewGameClearsTheEarlierRestorerBeforeMakingItsOwn) {
    for (int game = 0; game < 3; ++game) {
        manager->SetCurrentState(state);
        state->LeaveGameScene(static_cast<float>(game));
        state->FinishGameEnds();
    }
    EXPECT_EQ(parts->restorers, 3);
    EXPECT_EQ(parts->cleared, 2);
}

}  // namespace
}  // namespace orvel::testing
