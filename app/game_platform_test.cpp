// The card game started from the platform: a versus match got from the sandbox, the manager's
// game start, the scene launcher's sequences and the data hub sending the scores.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/app_scenes.h"
#include "app/game_players.h"
#include "app/platform_templates.h"
#include "app/testing/game_helpers.h"
#include "app/testing/hub_fixture.h"
#include "core/app_settings.h"
#include "core/orvel_crypto.h"
#include "core/orvel_events.h"
#include "core/orvel_game_finishing_state.h"
#include "core/scene_launcher.h"
#include "data/play_records.h"
#include "game/game_over_controller.h"
#include "platform/engine/player_prefs.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/screen.h"
#include "platform/engine/testing/temp_dir.h"
#include "platform/uikit/event_system.h"

namespace orvel::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using Quinterra::App::GameAction;
using Quinterra::App::ScriptedPlayer;
using K = GameAction::Kind;
using Json = nlohmann::json;

constexpr const char* kFirstScene = "ZB21";
constexpr const char* kGameScene = "ZB21Game";
constexpr const char* kRulesScene = "ZB21Rules";

bool Loaded(const char* scene) { return engine::SceneManager::GetSceneByName(scene).isLoaded(); }

// A signed-in hub on the sandbox holding a versus match, and a manager set up as its Init leaves
// it for a game: the scenes under the shipped names, the finishing state, the platform's event
// system and the game-start listener.
class PlatformGameTest : public SandboxHubTest {
protected:
    void SetUp() override {
        SandboxHubTest::SetUp();
        // The seed's key material as the app's start-up reads it (the digits are a secret setting).
        AppSettings::Shared().Set("seed.default-digits", "12345678", true);
        ASSERT_TRUE(manager->LoadKeyMaterial(AppSettings::Shared()));
        engine::Screen::SetResolution(540, 1080);
        engine::PlayerPrefs::ResetForTests(prefsFolder / "playerprefs.json");
        for (Quinterra::QuinterraSettings* record : {&Quinterra::SettingsAsset().GetValue(), &manager->Settings().GetValue()}) {
            record->InitialScene = kFirstScene;
            record->GameScene = kGameScene;
            record->GameRulesScene = kRulesScene;
        }
        // Registered again under the names just set; the first scene would make a second launcher.
        Quinterra::App::RegisterScenesAndTemplates();
        app.OverrideScene(kFirstScene, [](engine::Scene) { engine::GameObject::Create("FirstScene"); });

        std::vector<std::unique_ptr<Quinterra::OrvelBaseState>> states;
        states.push_back(std::make_unique<Quinterra::OrvelGameFinishingState>(manager.get()));
        manager->BuildStateMachine(std::move(states));
        // What Init's steps 12 and 14 give: the game-start listener and the one event system.
        OrvelEvents::OnStartGame += [this] { manager->GameStarted(); };
        engine::GameObject::Create("EventSystem", manager->transform())->AddComponent<uikit::EventSystem>();
        launchedToken = Quinterra::SceneLauncher::OnLaunched += [this](Quinterra::LaunchAction action) {
            launched.push_back(std::string(ToString(action)));
        };

        StartSignedIn();
        hub->userIsLogged = true;
        events = sandbox.Reply("POST", "player/matches/{id}/event", R"({"id":"m-1","status":"P"})");
    }
    void TearDown() override {
        Quinterra::SceneLauncher::OnLaunched -= launchedToken;
        SandboxHubTest::TearDown();
        Quinterra::SettingsAsset().GetValue() = kept;
    }

    // The match of a bet, as the server hands it out, held by the hub.
    void HoldMatch() {
        sandbox.Reply("GET", "player/matches/bet/{bet}",
                      R"({"id":"m-1","status":"W","token":"tok-9","date":"2026-12-29T10:00:00Z","players":[]})");
        hub->NewMatch("bet-1");
        ASSERT_TRUE(runtime.RunUntil([&] { return hub->GetMatchData() != nullptr; }, 10));
    }
    // The platform's game start, the game dealt and the rules placeholder over it closed.
    void EnterGame() {
        OrvelEvents::GameStart();
        ASSERT_TRUE(runtime.RunUntil([] { return Loaded(kRulesScene) && game(); }, 20));
        ASSERT_TRUE(player.WaitForInput());
        ASSERT_TRUE(driver.Press("ZB21Rules/CloseButton"));
        ASSERT_TRUE(runtime.RunUntil([] { return !Loaded(kRulesScene) && !Loaded("Launcher"); }, 20));
        ASSERT_TRUE(player.WaitForInput());
    }
    // The game scene alone, without the platform's start, dealt.
    void LoadGame() {
        engine::SceneManager::LoadScene(kGameScene);
        ASSERT_TRUE(runtime.RunUntil([] { return game() != nullptr; }, 5));
        ASSERT_TRUE(player.WaitForInput());
    }
    // The SCORE events the match route got, in order.
    std::vector<float> SentScores() const {
        std::vector<float> scores;
        for (const auto& request : events->Requests()) {
            const Json body = Json::parse(request.body);
            EXPECT_EQ(body["type"], "SCORE");
            EXPECT_EQ(body["seed"], manager->CurrentSeed);
            scores.push_back(body["score"].get<float>());
        }
        return scores;
    }
    bool UntilSent(std::size_t count) {
        return runtime.RunUntil([&] { return events->Size() >= count; }, 10);
    }
    // One action played once input is back, then a second of play.
    bool Act(const GameAction& action) {
        if (!player.Play({action})) return false;
        if (!player.WaitForInput()) return false;
        runtime.RunFor(1.0);
        return true;
    }

    Quinterra::QuinterraSettings kept = Quinterra::SettingsAsset().GetValue();
    TempDir prefsFolder;
    ScriptedPlayer player{runtime};
    std::shared_ptr<sandbox::RouteJournal> events;
    std::vector<std::string> launched;
    engine::DelegateToken launchedToken = 0;
};

TEST_F(PlatformGameTest, AMatchGameDealsFromTheMatchSeedSendsEachScoreAndLeavesWithTheTotal) {
    HoldMatch();
    auto play = std::make_shared<Quinterra::PlayBaseModeData>();
    play->id = "bet-1";
    hub->playData.Set(play);
    manager->isOrvelGame = true;
    EnterGame();
    // EnterGame opens the rules itself; their close is a launch of its own.
    EXPECT_THAT(launched, ElementsAre("EnterGame", "CloseQT"));

    // The seed comes from the hub's match record.
    const Quinterra::SeedData seedData = hub->GetSeedData();
    EXPECT_EQ(seedData.token, "tok-9");
    EXPECT_EQ(manager->CurrentSeed, Quinterra::ORVELCrypto(seedData.token, seedData.tokenDate).GetSeed());
    EXPECT_NE(manager->CurrentSeed, 0);  // derived from the key, not the fallback
    const std::vector<PokerCard> dealt = DealtOrder();
    EXPECT_THAT(dealt, ElementsAreArray(PlayOrder(static_cast<std::uint32_t>(manager->CurrentSeed))));

    // The start's 0 goes first.
    ASSERT_TRUE(UntilSent(1));
    std::vector<float> expected{0.0f};
    BuildColumn(0, {Card(13)});
    BuildColumn(1, {Card(10), Card(9)});
    BuildColumn(2, {Card(10), Card(1, PokerSuit::SPADES)});
    current()->SetCard(Card(1));
    SetNextDraws({Card(12, PokerSuit::HEARTS), Card(5)});
    ASSERT_TRUE(player.WaitForInput());

    ASSERT_TRUE(Act(GameAction::Place(0)));  // K + A: closes
    expected.push_back(static_cast<float>(game()->GetPoints()));
    ASSERT_TRUE(UntilSent(expected.size()));
    ASSERT_TRUE(Act(GameAction::Place(1)));  // Q on 10 + 9: a bust
    ASSERT_TRUE(Act(GameAction::Of(K::Undo)));
    EXPECT_EQ(events->Size(), expected.size());
    ASSERT_TRUE(Act(GameAction::Place(2)));  // Q on 10 + A: closes
    expected.push_back(static_cast<float>(game()->GetPoints()));
    EXPECT_GT(expected.back(), expected[1]);
    ASSERT_TRUE(UntilSent(expected.size()));

    ASSERT_TRUE(player.Play({GameAction::Of(K::Pause), GameAction::Of(K::Leave)}));
    ASSERT_TRUE(player.WaitForEndPanel());
    ASSERT_TRUE(player.WaitForEndPanelAnimation());
    const int total = game()->m_gameOverController->totalPoints();
    expected.push_back(static_cast<float>(total));
    ASSERT_TRUE(UntilSent(expected.size()));
    EXPECT_THAT(SentScores(), ElementsAreArray(expected));

    ASSERT_TRUE(player.Play({GameAction::Of(K::EndPanelContinue)}));
    ASSERT_TRUE(runtime.RunUntil([] { return !Loaded(kGameScene) && Loaded(kFirstScene); }, 20));
    EXPECT_THAT(launched, ElementsAre("EnterGame", "CloseQT", "ExitGame"));
    auto* finishing = dynamic_cast<Quinterra::OrvelGameFinishingState*>(manager->GetCurrentState());
    ASSERT_NE(finishing, nullptr);
    EXPECT_EQ(finishing->GetID(), "OrvelGameFinishingState");
    EXPECT_EQ(finishing->score(), static_cast<float>(total));
    // Kept as it was, whatever the hub does with its own.
    hub->playData.Clear();
    ASSERT_NE(finishing->currentPlayData(), nullptr);
    EXPECT_EQ(finishing->currentPlayData()->id, "bet-1");
    // The total is in the stored block and was sent once, as the last partial score.
    ASSERT_FALSE(hub->StoredScore()->Scores.empty());
    EXPECT_EQ(hub->StoredScore()->Scores.back().S, static_cast<float>(total));
    EXPECT_EQ(hub->StoredScore()->MatchId, "m-1");
    // Back on the platform the end goes once, with the panel's total, after the scores.
    runtime.RunFor(2.0);
    ASSERT_EQ(events->Size(), expected.size() + 1);
    const Json end = Json::parse(events->Requests().back().body);
    EXPECT_EQ(end["type"], "END");
    EXPECT_EQ(end["score"].get<float>(), static_cast<float>(total));
}

TEST_F(PlatformGameTest, OutsideAMatchTheGameSendsNothingAndTwoGamesDealDifferently) {
    HoldMatch();
    ASSERT_FALSE(manager->isOrvelGame);
    Quinterra::OrvelRandom::InitState(99);
    LoadGame();
    const std::vector<PokerCard> first = DealtOrder();
    BuildColumn(0, {Card(13)});
    current()->SetCard(Card(1));
    ASSERT_TRUE(Act(GameAction::Place(0)));
    EXPECT_EQ(game()->GetPoints(), 400);
    LoadGame();
    EXPECT_NE(DealtOrder(), first);
    runtime.RunFor(2.0);
    EXPECT_EQ(events->Size(), 0u);
    EXPECT_TRUE(hub->StoredScore()->Scores.empty());
    EXPECT_EQ(first, PlayOrder(99));
}

TEST_F(PlatformGameTest, WithoutAMatchRecordTheSeedStaysAndTheGameDealsFromIt) {
    manager->CurrentSeed = 4242;
    manager->isOrvelGame = true;
    EXPECT_EQ(manager->GetASeed(false), 4242);
    EXPECT_TRUE(log.Contains("No match held: no seed data for the versus game"));
    EXPECT_TRUE(log.Contains("no seed data for the current match; the seed stays 4242"));
    EnterGame();
    EXPECT_EQ(manager->CurrentSeed, 4242);
    EXPECT_THAT(DealtOrder(), ElementsAreArray(PlayOrder(4242)));
    // A match held afterwards gives its own.
    HoldMatch();
    EXPECT_NE(manager->GetASeed(false), 4242);
}

}  // namespace
}  // namespace orvel::testing
