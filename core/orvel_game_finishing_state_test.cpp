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
#include "platform/engine/application.h"
#include "platform/engine/screen.h"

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
    // No platform UI came back here: nothing to hide, and said so.
    EXPECT_TRUE(log.Contains("OrvelGameFinishingState: no UI root to hide"));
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

// The platform comes back in portrait: a landscape game on a phone waits for the turn before the
// reload and the check; elsewhere the reload follows at once.
TEST_F(FinishingStateTest, OnlyALandscapeGameOnAPhoneWaitsForPortraitBeforeTheReload) {
    struct Row {
        const char* name;
        Quinterra::ORIENTATION orientation;
        engine::RuntimePlatform platform;
        bool turns;
    };
    for (const Row& row : {Row{"phone", Quinterra::ORIENTATION::LANDSCAPE, engine::RuntimePlatform::Android, true},
                           Row{"portrait game", Quinterra::ORIENTATION::PORTRAIT, engine::RuntimePlatform::Android, false},
                           Row{"editor", Quinterra::ORIENTATION::LANDSCAPE, engine::RuntimePlatform::LinuxEditor, false}}) {
        SCOPED_TRACE(row.name);
        // The device held in landscape; a turn takes it five frames.
        engine::Screen::ResetForTests();
        engine::Screen::SetResolution(540, 1080);
        engine::Screen::SetRotationDelayFrames(0);
        engine::Screen::SetOrientation(engine::ScreenOrientation::LandscapeLeft);
        engine::Screen::SetRotationDelayFrames(5);
        engine::Application::SetPlatform(row.platform);
        manager->Settings().GetValue().GameOrientation = row.orientation;
        manager->SetCurrentState(state);
        const int checks = parts->checks;
        state->OnGameFinished();
        runtime.RunFrames(3);
        // Within three frames the reload has run, unless the turn is still under way.
        EXPECT_EQ(parts->checks == checks, row.turns);
        ASSERT_TRUE(runtime.RunUntil([&] { return parts->checks > checks; }, 5));
        EXPECT_EQ(engine::Screen::height() > engine::Screen::width(), row.turns);
    }
}

}  // namespace
}  // namespace orvel::testing
