// The way back from a versus game on the app's own scenes, the real UI root and the sandbox's
// matches: the end reported now or after the automatic re-login that follows an offline
// return, once per game, held on disk across a sign-out, and one restorer listening per game.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/app_settings.h"
#include "core/events_manager.h"
#include "core/localization_manager.h"
#include "core/orvel_events.h"
#include "core/orvel_game_finishing_state.h"
#include "core/orvel_states.h"
#include "core/testing/first_scene_fixture.h"
#include "core/ui_events.h"
#include "core/version_updater.h"
#include "data/data_manager.h"
#include "data/local_data_manager.h"
#include "data/play_records.h"
#include "data/score_records.h"
#include "data/testing/score_on_disk.h"
#include "data/testing/shipped_tables.h"
#include "platform/engine/application.h"
#include "platform/engine/subscriptions.h"
#include "sandbox/matches.h"
#include "sandbox/social.h"
#include "sandbox/wallet.h"
#include "ui/common_popups.h"
#include "ui/loading.h"
#include "ui/pops_manager.h"
#include "ui/views_manager.h"

namespace orvel::testing {
namespace {

using ::testing::ElementsAre;
using Json = nlohmann::json;
using VType = ViewsManager::Type;

constexpr const char* kEmail = "ana@example.com";
constexpr const char* kPassword = "Secret-1";
constexpr const char* kBet = "bet-zb-100";
constexpr const char* kEventRoute = "player/matches/{id}/event";
constexpr const char* kOkButton = "orVelUI/DeployArea/Popups/AlertPopup/Panel/OkButton";

class GameReturnTest : public FirstSceneTest {
protected:
    void SetUp() override {
        FirstSceneTest::SetUp();
        if (HasFatalFailure()) return;
        record().EnterOrvelAutomatically = false;
        AppSettings& settings = AppSettings::Shared();
        settings.Set("hosts.sand_box.api", sandbox.Authority(sandbox::HostKind::Api));
        settings.Set("hosts.sand_box.bucket", sandbox.Authority(sandbox::HostKind::ObjectStore));
        sandbox.SetClock([] { return engine::Runtime::UtcTicksNow(); });
        engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        player = sandbox.Accounts().AddEmailAccount({.email = kEmail, .password = kPassword});
        ASSERT_TRUE(sandbox.Social().AddBot({.playerId = "bot-lucia-00001", .nickname = "Lucia21", .country = "ES"}));
        sandbox.Matches().AddBet({kBet, "ZB", "f", "ZB 100", 100, 180, 2100});
        sandbox.Wallets().SetBalance(player, {0, 1000, 0});
        heard.Add(EventsManager::OnMatchFinished, [this](const MatchEndData* end) { matchEnds.push_back(end != nullptr); });
    }

    DataManager* hub() const { return manager ? manager->dataManager.get() : nullptr; }
    UIManager* Root() const { return manager ? manager->uIManager<UIManager>() : nullptr; }
    ViewsManager* Views() const { return Root() ? Root()->viewManager() : nullptr; }
    OrvelGameFinishingState* Finishing() const { return dynamic_cast<OrvelGameFinishingState*>(manager->GetCurrentState()); }

    // The manager started, the player signed in on the sandbox (the session and its refresh
    // token stored) and the platform open on its pages.
    void Start() {
        manager = StartManager();
        ASSERT_NE(manager, nullptr);
        SetTutorialStep(manager, "DONE");
        ASSERT_TRUE(SignIn());
        ASSERT_NE(OpenPlatform(*manager), nullptr);
        runtime.RunFor(1);
    }
    bool SignIn() {
        std::optional<bool> answer;
        hub()->Login(kEmail, kPassword, [&](bool ok) { answer = ok; });
        return runtime.RunUntil([&] { return answer.has_value(); }, 30) && *answer;
    }
    // A match of the bet opened on the sandbox and its game started from the platform, which
    // sends the start's 0; then `partial`.
    void EnterGame(float partial, bool answered = true) {
        hub()->NewMatch(kBet);
        ASSERT_TRUE(runtime.RunUntil([&] { return hub()->GetMatchData() != nullptr; }, 10));
        auto play = std::make_shared<PlayBaseModeData>();
        play->id = kBet;
        hub()->playData.Set(play);
        manager->isOrvelGame = true;
        manager->SetSeenQuickTutorial();  // no rules scene over the game
        OrvelEvents::GameStart();
        ASSERT_TRUE(RunUntilLauncherGone());
        ASSERT_TRUE(IsLoaded(record().GameScene));
        manager->GameSaveScore(partial);
        if (!answered) return;
        ASSERT_TRUE(runtime.RunUntil([&] { return Scores("SCORE").size() == scoresBefore + 2; }, 10));
        scoresBefore += 2;
    }
    // The game's end and the way back until the platform has deployed and "Launcher" is gone.
    void EndGame(float score) {
        manager->GameEnds(score);
        ASSERT_TRUE(runtime.RunUntil([&] {
            return !IsLoaded(SceneLauncher::LAUNCHER_SCENE) && !IsLoaded(record().GameScene) && Root() &&
                   Root()->allDeployed();
        }, 10));
        runtime.RunFrames(5);
    }
    // The scores of the match events of one type the sandbox got, in order.
    std::vector<float> Scores(const std::string& type) {
        std::vector<float> scores;
        for (const auto& entry : sandbox.Journal().Snapshot(sandbox::HostKind::Api)) {
            if (entry.method != "POST" || entry.path.find("/event") == std::string::npos) continue;
            const Json body = Json::parse(entry.body, nullptr, false);
            if (body.is_object() && body.value("type", "") == type) scores.push_back(body["score"].get<float>());
        }
        return scores;
    }
    void SetOnline(bool online) {
        engine::Application::SetInternetReachability(online ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                                                            : engine::NetworkReachability::NotReachable);
    }
    // The app started again over the same data folder, signed in anew on the platform.
    void Restart() {
        engine::Object::DestroyImmediate(manager->gameObject());
        ORVELManager::ResetForTests();
        manager = nullptr;
        Start();
    }
    bool NoticeUp() const {
        PopsManager* pops = Root() ? Root()->popsManager() : nullptr;
        auto* alert = pops && pops->currentType() == PopupOpener::Type::ALERT ? dynamic_cast<AlertPopup*>(pops->current())
                                                                                : nullptr;
        return alert && alert->header->text() == manager->localizationManager()->GetLocalizedText("#UPDATE_AVAILABLE", true);
    }
    bool ShowsResult() const { return Views() && Views()->currentType() == VType::MATCH_RESULT; }

    ORVELManager* manager = nullptr;
    std::string player;
    std::size_t scoresBefore = 0;
    std::vector<bool> matchEnds;
    engine::Subscriptions heard;
};

TEST_F(GameReturnTest, OnlineTheEndCarriesTheFinalScoreThePlayDataComesBackAndTheResultOpens) {
    Start();
    EnterGame(10);
    // A sign-out handler or the like drops the hub's play data during the game.
    hub()->playData.Clear();
    EndGame(42);
    ASSERT_TRUE(runtime.RunUntil([&] { return ShowsResult(); }, 10));
    EXPECT_THAT(Scores("SCORE"), ElementsAre(0, 10));
    EXPECT_THAT(Scores("END"), ElementsAre(42));
    EXPECT_THAT(matchEnds, ElementsAre(true));
    ASSERT_NE(hub()->playData.Get(), nullptr);
    EXPECT_EQ(hub()->playData.Get()->id, kBet);
    EXPECT_EQ(manager->GetCurrentState()->GetID(), OrvelStateless::ID);
    EXPECT_EQ(manager->Settings().GetValue().action, LaunchAction::None);
    ASSERT_TRUE(runtime.RunUntil([&] { return Root()->loadingLayer()->queue() == 0; }, 5));
}

TEST_F(GameReturnTest, OfflineTheEndWaitsForTheAutomaticReLoginAndASecondReLoginSendsNothing) {
    Start();
    EnterGame(10);
    SetOnline(false);
    EndGame(42);
    runtime.RunFor(2);
    // Nothing reported, no result: the no-network alert over the pages, the block on disk.
    EXPECT_TRUE(Scores("END").empty());
    EXPECT_TRUE(matchEnds.empty());
    EXPECT_FALSE(ShowsResult());
    EXPECT_FALSE(IsLoaded(SceneLauncher::LAUNCHER_SCENE));
    EXPECT_EQ(manager->Settings().GetValue().action, LaunchAction::None);
    OrvelGameFinishingState* finishing = Finishing();
    ASSERT_NE(finishing, nullptr);
    EXPECT_TRUE(finishing->connectionEstablishedPending());
    ASSERT_FALSE(ScoreBlockOnDisk().Scores.empty());
    EXPECT_EQ(ScoreBlockOnDisk().Scores.back().S, 42.0f);
    ASSERT_TRUE(Root()->NoNetworkShown());

    // Its OK opens the no-network screen, which signs in again once the device is back.
    ASSERT_TRUE(driver.Press(kOkButton));
    ASSERT_EQ(Views()->currentType(), VType::NO_NETWORK);
    SetOnline(true);
    ASSERT_TRUE(runtime.RunUntil([&] { return ShowsResult(); }, 30));
    runtime.RunFor(2);
    EXPECT_THAT(Scores("END"), ElementsAre(42));
    EXPECT_THAT(matchEnds, ElementsAre(true));
    EXPECT_EQ(manager->GetCurrentState()->GetID(), OrvelStateless::ID);
    ResultRestorer* restorer = finishing->restorer();
    EXPECT_NE(restorer, nullptr);

    // A second re-login, even with the finishing state current again, reports nothing.
    manager->SetCurrentState(finishing);
    Root()->ReLogin();
    runtime.RunFor(3);
    EXPECT_THAT(Scores("END"), ElementsAre(42));
    EXPECT_THAT(matchEnds, ElementsAre(true));
    EXPECT_EQ(finishing->restorer(), restorer);
}

// The end refused or its connection dropped: the result view's error form over whatever the
// broadcast opened; its OK closes every popup and leaves no loading.
TEST_F(GameReturnTest, AFailedEndShowsTheErrorFormWhoseOkClosesEveryPopupWithNoLoadingLeft) {
    for (bool dropped : {false, true}) {
        SCOPED_TRACE(dropped ? "dropped" : "500");
        if (!manager) Start();
        EnterGame(10);
        sandbox.SetFault(sandbox::HostKind::Api, "POST", kEventRoute,
                         dropped ? sandbox::Fault::Drop() : sandbox::Fault::Status(500, R"({"code":"boom"})"));
        EndGame(42);
        ASSERT_TRUE(runtime.RunUntil([&] { return !matchEnds.empty(); }, 25));
        EXPECT_THAT(matchEnds, ElementsAre(false));
        PopsManager* pops = Root()->popsManager();
        ASSERT_TRUE(runtime.RunUntil([&] {
            auto* alert = dynamic_cast<AlertPopup*>(pops->current());
            return alert && alert->message->text() == manager->localizationManager()->GetLocalizedText("#CRITICAL_ERROR");
        }, 5));
        EXPECT_EQ(dynamic_cast<AlertPopup*>(pops->current())->header->text(),
                  manager->localizationManager()->GetLocalizedText("#OPS", true));
        ASSERT_TRUE(driver.Press(kOkButton));
        runtime.RunFrames(3);
        EXPECT_EQ(pops->currentType(), std::nullopt);
        EXPECT_EQ(Root()->loadingLayer()->queue(), 0);
        sandbox.ClearFaults();
        hub()->ResetPlayerMatchData();  // no retry of this end in the next
        matchEnds.clear();
    }
}

// The held end belongs to the player who played: a sign-out keeps it on disk for that player's
// next start, and nothing of it goes in this run.
TEST_F(GameReturnTest, ASignOutBeforeTheReLoginSendsNothingAndTheNextStartsSignInSendsTheEnd) {
    Start();
    EnterGame(10);
    const std::string matchId = hub()->GetMatchData()->id;
    SetOnline(false);
    EndGame(42);
    ASSERT_TRUE(Root()->NoNetworkShown());
    hub()->LogOut();
    SetOnline(true);
    // With nothing left to sign in with, the no-network screen closes the platform.
    ASSERT_TRUE(driver.Press(kOkButton));
    runtime.RunFor(5);
    EXPECT_FALSE(IsLoaded(SceneLauncher::UI_SCENE));
    EXPECT_TRUE(Scores("END").empty());
    EXPECT_TRUE(matchEnds.empty());
    ASSERT_FALSE(ScoreBlockOnDisk().Scores.empty());
    EXPECT_EQ(ScoreBlockOnDisk().Scores.back().S, 42.0f);
    EXPECT_EQ(ScoreBlockOnDisk().MatchId, matchId);

    Restart();
    ASSERT_TRUE(runtime.RunUntil([&] { return !Scores("END").empty() && ScoreBlockOnDisk().Scores.empty(); }, 10));
    EXPECT_THAT(Scores("END"), ElementsAre(42));
    EXPECT_EQ((*sandbox.Matches().Match(matchId))["status"], "E");
}

// Ends still unanswered when the next game ends: each new restorer takes the place of the last.
TEST_F(GameReturnTest, ThreeGamesInARowLeaveOnlyTheLastRestorersListeners) {
    Start();
    EnterGame(10);
    // With the play facade's own listener, which each game's start replaces.
    const std::size_t before = EventsManager::OnMatchFinished.size();
    sandbox.SetFault(sandbox::HostKind::Api, "POST", kEventRoute, sandbox::Fault::Stall());
    for (int game = 0; game < 3; ++game) {
        SCOPED_TRACE(game);
        if (game > 0) EnterGame(10, false);
        EndGame(static_cast<float>(40 + game));
        EXPECT_EQ(EventsManager::OnMatchFinished.size(), before + 1);
        EXPECT_EQ(manager->GetCurrentState()->GetID(), OrvelStateless::ID);
    }
    EXPECT_TRUE(matchEnds.empty());
    EXPECT_FALSE(ShowsResult());
}

// The forced update announced by the answer to the game's first score, with the platform hidden:
// held through the game, opened by the reloaded platform once it has deployed, and kept above
// the result view, whose own error alert (the end is refused too) yields to it.
TEST_F(GameReturnTest, AnUpdateAnsweringTheStartsScoreWaitsForTheReturnAndStaysAboveTheResult) {
    Start();
    sandbox.SetFault(sandbox::HostKind::Api, "POST", kEventRoute,
                     sandbox::Fault::Status(400, R"({"code":"update_required"})"));
    EnterGame(10, false);
    ASSERT_TRUE(runtime.RunUntil([&] {
        const auto api = sandbox.Journal().Snapshot(sandbox::HostKind::Api);
        return !api.empty() && api.back().status == 400;
    }, 10));
    runtime.RunFrames(3);
    VersionUpdater* updater = manager->versionUpdater();
    EXPECT_FALSE(updater->armed());
    EXPECT_TRUE(updater->held());
    EXPECT_EQ(Root(), nullptr);
    UIEvents::Trigger_AlertOK();
    runtime.RunFrames(2);
    EXPECT_FALSE(engine::Application::quitRequested());

    std::vector<bool> noticeAtOrvelMode;
    heard.Add(::OrvelEvents::OnOrvelMode, [&] { noticeAtOrvelMode.push_back(NoticeUp()); });
    EndGame(42);
    EXPECT_THAT(noticeAtOrvelMode, ElementsAre(false));
    ASSERT_TRUE(NoticeUp());
    ASSERT_TRUE(runtime.RunUntil([&] { return !matchEnds.empty(); }, 10));
    EXPECT_THAT(Scores("END"), ElementsAre(42));
    EXPECT_THAT(matchEnds, ElementsAre(false));
    runtime.RunFrames(10);
    // The restored result view's error form found the notice up and left it there.
    EXPECT_TRUE(log.Contains("the update notice is shown; no error alert over it"));
    EXPECT_TRUE(NoticeUp());
    ASSERT_TRUE(driver.Press(kOkButton));
    runtime.Run(5);
    EXPECT_EQ(engine::Application::quitCount(), 1);
}

}  // namespace
}  // namespace orvel::testing
