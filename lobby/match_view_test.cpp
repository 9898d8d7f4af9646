#include "lobby/match_view.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "account/social_facade.h"
#include "analytics/analytics_connector.h"
#include "app/testing/hub_fixture.h"
#include "core/error_manager.h"
#include "core/full_localized_error.h"
#include "core/localization.h"
#include "core/onboarding_step.h"
#include "core/orvel_events.h"
#include "core/ui_events.h"
#include "data/data_manager.h"
#include "data/local_data_manager.h"
#include "platform/engine/application.h"
#include "platform/engine/time.h"
#include "platform/uikit/selectable.h"
#include "platform/uikit/text.h"
#include "sandbox/matches.h"
#include "sandbox/social.h"
#include "ui/testing/screen_picture.h"
#include "ui/testing/ui_root_fixture.h"

namespace orvel::testing {
namespace {

using VType = ViewsManagerType;
constexpr const char* kPlayNow = "UIRoot/DeployArea/Views/MatchingView/PlayNowButton";
constexpr const char* kBack = "UIRoot/DeployArea/Views/MatchingView/BackButton";

class MatchViewTest : public WithUiRoot<SandboxHubTest> {
protected:
    void SetUp() override {
        engine::Application::SetSystemLanguage(engine::SystemLanguage::English);
        WithUiRoot<SandboxHubTest>::SetUp();
        StartHub();
        SignIn();
        checker->InjectDependencies(manager.get());
        manager->SetNetworkConnectionStatus(3);  // as the checker's last check left it
        sandbox.Social().AddBot({.playerId = "bot-player-0001", .nickname = "Rival<i>", .country = "FR"});
        sandbox.Matches().AddBet({.id = "bet-zb", .currency = "ZB", .type = "f", .name = "Duel", .amount = 1, .total = 2});
        frontObject = engine::GameObject::Create("Analytics");
        manager->analytics = frontObject->AddComponent<AnalyticsConnector>();
        hub->localDataManager->SetTutorialStep(ONBOARDING_DONE, false);
        m_started.Add(::OrvelEvents::OnStartGame, [this] { ++gameStarts; });
    }
    void TearDown() override {
        m_started.Clear();
        WithUiRoot<SandboxHubTest>::TearDown();
    }

    MatchView* Open(const std::string& bet = "bet-zb", bool fromLobby = true) {
        // A challenge keeps the friend chosen.
        views->OpenView(VType::MATCHING, true, !hub->IsChallengingFriend());
        auto* view = dynamic_cast<MatchView*>(views->current());
        if (!view) return nullptr;
        view->durationAnim = 1.0f;
        std::vector<Localization> title{{"en", "Duel Room"}, {"es", "Sala de duelo"}};
        view->Populate({std::any(bet), std::any(1.0f), std::any(2.0f), std::any(std::string("ZB")), std::any(fromLobby),
                        std::any(title), std::any()});
        return view;
    }
    std::vector<AnalyticsConnector::PropertiesEvent> MatchMaking() const {
        std::vector<AnalyticsConnector::PropertiesEvent> found;
        for (const auto& e : manager->analytics->sentPropertiesEvents())
            if (e.name == "MatchMaking") found.push_back(e);
        return found;
    }
    std::size_t BetRequests() {
        std::size_t n = 0;
        for (const sandbox::JournalEntry& e : sandbox.Journal().Snapshot(sandbox::HostKind::Api))
            n += e.method == "GET" && e.path.find("player/matches/bet/") != std::string::npos;
        return n;
    }
    static std::string Kind(const AnalyticsConnector::PropertiesEvent& e) {
        auto it = e.properties.find("matchMaking");
        return it == e.properties.end() ? "" : std::get<std::string>(it->second);
    }
    static std::int64_t PlayNowValue(const AnalyticsConnector::PropertiesEvent& e) {
        auto it = e.properties.find("playNow");
        return it == e.properties.end() ? -1 : std::get<std::int64_t>(it->second);
    }

    std::vector<sandbox::JournalEntry> Calls(const std::string& method, const std::string& part) {
        std::vector<sandbox::JournalEntry> found;
        for (const sandbox::JournalEntry& e : sandbox.Journal().Snapshot(sandbox::HostKind::Api))
            if (e.method == method && e.path.find(part) != std::string::npos) found.push_back(e);
        return found;
    }

    engine::GameObject* frontObject = nullptr;
    int gameStarts = 0;
    engine::Subscriptions m_started;
};

TEST_F(MatchViewTest, AnUntouchedCountdownRunsTenToOneThenMatchesAndLaunches) {
    MatchView* view = Open();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->m_header->text(), "Duel Room");
    EXPECT_EQ(view->oponentName->text(), "Looking for an opponent...");
    EXPECT_EQ(view->numPlayers->text(), "2 PLAYERS");
    EXPECT_TRUE(view->backButton->gameObject()->activeSelf());
    std::vector<std::string> shown;
    ASSERT_TRUE(runtime.RunUntil(
        [&] {
            const std::string t = view->timerText->text();
            if (shown.empty() || shown.back() != t) shown.push_back(t);
            return view->timerEnded();
        },
        20));
    EXPECT_EQ(shown, (std::vector<std::string>{"10", "9", "8", "7", "6", "5", "4", "3", "2", "1"}));
    ASSERT_TRUE(runtime.RunUntil([&] { return gameStarts > 0; }, 20));
    EXPECT_EQ(BetRequests(), 1u);
    const auto events = MatchMaking();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(Kind(events[0]), "Natural");
    EXPECT_EQ(PlayNowValue(events[0]), 10);
    EXPECT_EQ(std::get<std::string>(events[0].properties.at("matchName")), "duel room");
    EXPECT_EQ(std::get<std::string>(events[0].properties.at("type")), "practice");
    EXPECT_EQ(view->oponentName->text().empty(), false);
    ASSERT_NE(hub->GetMatchData(), nullptr);
}

TEST_F(MatchViewTest, PlayNowAtSevenSendsThreeAndNoNatural) {
    MatchView* view = Open();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(runtime.RunUntil([&] { return view->timerText->text() == "7"; }, 20));
    ASSERT_TRUE(driver.Press(kPlayNow));
    ASSERT_TRUE(runtime.RunUntil([&] { return gameStarts > 0; }, 20));
    const auto events = MatchMaking();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(Kind(events[0]), "playNow");
    EXPECT_EQ(PlayNowValue(events[0]), 3);
}

TEST_F(MatchViewTest, TheAnalyticsRuleNeedsAFrontAndAFinishedOnboarding) {
    hub->localDataManager->SetTutorialStep("FIRST_GAME", false);
    MatchView* view = Open();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(driver.Press(kPlayNow));
    ASSERT_TRUE(runtime.RunUntil([&] { return gameStarts > 0; }, 20));
    EXPECT_TRUE(MatchMaking().empty());
}

TEST_F(MatchViewTest, BackDuringTheCountdownShowsTheLobbyAndSendsAbandon) {
    MatchView* view = Open();
    ASSERT_NE(view, nullptr);
    manager->isOrvelGame = true;
    ASSERT_TRUE(runtime.RunUntil([&] { return view->currCountdownValue() == 8; }, 20));
    ASSERT_TRUE(driver.Press(kBack));
    runtime.RunFrames(5);
    runtime.RunUntil([] { return false; }, 12);
    EXPECT_EQ(BetRequests(), 0u);
    EXPECT_EQ(gameStarts, 0);
    EXPECT_FALSE(manager->isOrvelGame);
    const auto events = MatchMaking();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(Kind(events[0]), "Abandon");
    EXPECT_EQ(PlayNowValue(events[0]), 2);
    EXPECT_TRUE(events[0].properties.contains("playerID"));
}

// The name shown once the match is stored, then the launch.
class MatchOpponentTest : public MatchViewTest, public ::testing::WithParamInterface<bool> {};

TEST_P(MatchOpponentTest, TheOpponentComesFromTheMatchOrStaysSearchingWhenAlone) {
    const bool alone = GetParam();
    sandbox.Matches().AddBet({.id = "bet-side", .currency = "ZB", .type = "f", .amount = 1, .total = 2, .alone = alone});
    MatchView* view = Open("bet-side");
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(driver.Press(kPlayNow));
    ASSERT_TRUE(runtime.RunUntil([&] { return !view->IsMatching(); }, 20));
    EXPECT_EQ(view->oponentName->text(),
              alone ? std::string("Looking for an opponent...") : uikit::EscapeRichText("Rival<i>"));
    ASSERT_TRUE(runtime.RunUntil([&] { return gameStarts > 0; }, 20));
    const auto events = MatchMaking();
    ASSERT_EQ(events.size(), 1u);
    // The event went out at the press, before the match named its host.
    EXPECT_EQ(std::get<std::string>(events[0].properties.at("host")), "host");
}

INSTANTIATE_TEST_SUITE_P(AloneOrBot, MatchOpponentTest, ::testing::Bool());

TEST_F(MatchViewTest, AServerErrorOnTheBetAlertsAndItsOkGoesBack) {
    sandbox.SetFault(sandbox::HostKind::Api, "GET", "player/matches/bet/{bet}",
                     sandbox::Fault::Status(500, R"({"code":"MATCH_FAILED"})"));
    MatchView* view = Open();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(driver.Press(kPlayNow));
    ASSERT_TRUE(runtime.RunUntil([&] { return view->matchError() && pops->current() != nullptr; }, 20));
    EXPECT_EQ(gameStarts, 0);
    UIEvents::Trigger_AlertOK();
    runtime.RunFrames(5);
    EXPECT_FALSE(manager->isOrvelGame);
    EXPECT_EQ(gameStarts, 0);
    const auto events = MatchMaking();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(Kind(events.back()), "Abandon");
    EXPECT_FALSE(events.back().properties.contains("playerID"));
}

TEST_F(MatchViewTest, AFriendChallengeHasNoBackButtonAndNamesTheFriend) {
    hub->SocialFacade()->friends.push_back(
        FriendsData("f-1", "pl-friend", "Amiga<b>", 0, "", "ES", 1, 0, true));
    hub->StartNewChallengeProcess("pl-friend", "Stored");
    MatchView* view = Open("bet-zb", false);
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->backButton->gameObject()->activeSelf());
    EXPECT_EQ(view->m_header->text(), "A challenge");
    EXPECT_EQ(view->oponentName->text(), uikit::EscapeRichText("Amiga<b>"));
    view->GoBack();
    hub->StartNewChallengeProcess("pl-stranger", "Stored");
    view = Open("bet-zb", false);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->oponentName->text(), "Stored");
    view->GoBack();
}

TEST_F(MatchViewTest, TheGameStartsWithTheSeedOfTheMatchAfterTheVersusAnimation) {
    sandbox.Matches().SetNextMatchSeed("0123456789abcdef", "2026-12-29T10:00:00.000Z");
    MatchView* view = Open();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(driver.Press(kPlayNow));
    ASSERT_TRUE(runtime.RunUntil([&] { return view->timerEnded(); }, 20));
    EXPECT_FALSE(view->countdownPart->activeSelf());
    EXPECT_TRUE(view->versusPart->activeSelf());
    const double versusAt = engine::Time::time();
    ASSERT_TRUE(runtime.RunUntil([&] { return gameStarts > 0; }, 20));
    // The versus animation is shown for its whole length first.
    EXPECT_GE(engine::Time::time() - versusAt, 1.0 - 1e-3);
    const MatchBeginData* match = hub->GetMatchData();
    ASSERT_NE(match, nullptr);
    EXPECT_EQ(match->token, "0123456789abcdef");
    EXPECT_EQ(match->tokenDate, "20261229100000000");  // the date's digits
    EXPECT_TRUE(Calls("GET", "player/matches/bet/bet-zb").at(0).query.starts_with("tutorial=False"));
}

TEST_F(MatchViewTest, AcceptingAChallengeSendsTheAcceptanceAndStartsTheGame) {
    const std::optional<std::string> matchId = sandbox.Matches().BotChallenges("bot-player-0001", seeded.playerId, "bet-zb");
    ASSERT_TRUE(matchId);
    MatchBeginData challenge;
    challenge.id = *matchId;
    hub->SetMatchData(challenge, false);
    hub->StartResponseChallengeProcess("bot-player-0001", "Rival");
    MatchView* view = Open("bet-zb", false);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(driver.Press(kPlayNow));
    ASSERT_TRUE(runtime.RunUntil([&] { return gameStarts > 0; }, 20));
    const auto answers = Calls("PUT", "player/challenges/response");
    ASSERT_EQ(answers.size(), 1u);
    const auto body = nlohmann::json::parse(answers[0].body);
    EXPECT_EQ(body.at("matchId"), *matchId);
    EXPECT_EQ(body.at("action"), "A");
    EXPECT_TRUE(Calls("GET", "player/matches/bet/").empty());
}

TEST_F(MatchViewTest, AFailedAcceptanceAlertsAndItsOkGoesBack) {
    const std::optional<std::string> matchId = sandbox.Matches().BotChallenges("bot-player-0001", seeded.playerId, "bet-zb");
    ASSERT_TRUE(matchId);
    sandbox.SetFault(sandbox::HostKind::Api, "PUT", "player/challenges/response", sandbox::Fault::Status(500, R"({"code":"X"})"));
    MatchBeginData challenge;
    challenge.id = *matchId;
    hub->SetMatchData(challenge, false);
    hub->StartResponseChallengeProcess("bot-player-0001", "Rival");
    MatchView* view = Open("bet-zb", false);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(driver.Press(kPlayNow));
    ASSERT_TRUE(runtime.RunUntil([&] { return pops->current() != nullptr; }, 20));
    EXPECT_EQ(views->currentType(), VType::MATCHING);
    UIEvents::Trigger_AlertOK();
    runtime.RunFrames(5);
    EXPECT_NE(views->currentType(), VType::MATCHING);
    EXPECT_EQ(gameStarts, 0);
    EXPECT_FALSE(manager->isOrvelGame);
}

TEST_F(MatchViewTest, AFriendChallengeSendsTheChallengeAndGoesBackAtOnceOnFailure) {
    // The launch ends the visit, so the failure goes first.
    for (bool fails : {true, false}) {
        SCOPED_TRACE(fails);
        sandbox.SetFault(sandbox::HostKind::Api, "POST", "player/challenges",
                         fails ? sandbox::Fault::Status(500, R"({"code":"X"})") : sandbox::Fault{});
        hub->StartNewChallengeProcess("bot-player-0001", "Rival");
        MatchView* view = Open("bet-zb", false);
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(driver.Press(kPlayNow));
        if (!fails) {
            ASSERT_TRUE(runtime.RunUntil([&] { return gameStarts > 0; }, 20));
            const auto sent = Calls("POST", "player/challenges");
            ASSERT_EQ(sent.size(), 2u);
            const auto body = nlohmann::json::parse(sent[1].body);
            EXPECT_EQ(body.at("playerId"), "bot-player-0001");
            EXPECT_EQ(body.at("betId"), "bet-zb");
            return;
        }
        ASSERT_TRUE(runtime.RunUntil([&] { return views->currentType() != VType::MATCHING; }, 20));
        EXPECT_EQ(gameStarts, 0);
        EXPECT_FALSE(manager->isOrvelGame);
        // The error stays shown, with nothing waiting on its confirmation.
        ASSERT_NE(pops->current(), nullptr);
        pops->ForceClose();
        runtime.RunFrames(3);
    }
}

TEST_F(MatchViewTest, LosingTheConnectionDuringTheCountdownStopsEverythingAndFreesTheBackKey) {
    MatchView* view = Open();
    ASSERT_NE(view, nullptr);
    manager->isOrvelGame = true;
    ASSERT_TRUE(runtime.RunUntil([&] { return view->currCountdownValue() == 8; }, 20));
    // What the checker's report of a lost connection reaches through the UI root.
    manager->SetNetworkConnectionStatus(0);
    root->OnNetworkConnectionTurnedOff();
    runtime.RunUntil([] { return false; }, 12);
    EXPECT_FALSE(view->timerEnded());
    EXPECT_FALSE(view->versusRunning());
    EXPECT_TRUE(Calls("GET", "player/matches/bet/").empty());
    EXPECT_FALSE(manager->isOrvelGame);
    EXPECT_EQ(gameStarts, 0);
    // Its subscriptions are gone: a late server error opens nothing.
    ErrorManager::OnServerError(FullLocalizedError{"late", ""});
    EXPECT_EQ(pops->current(), nullptr);
}

TEST_F(MatchViewTest, NoConnectionAtTheLaunchCheckStartsNoGameAndClearsTheFlag) {
    MatchView* view = Open();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(driver.Press(kPlayNow));
    ASSERT_TRUE(runtime.RunUntil([&] { return !view->IsMatching(); }, 20));
    ASSERT_TRUE(manager->isOrvelGame);
    engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    runtime.RunUntil([] { return false; }, 5);
    EXPECT_EQ(gameStarts, 0);
    EXPECT_FALSE(manager->isOrvelGame);
    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
}

TEST_F(MatchViewTest, AMalformedBetReplyOpensOneAlertAndGoesBackOnOk) {
    sandbox.SetFault(sandbox::HostKind::Api, "GET", "player/matches/bet/{bet}", sandbox::Fault::Malformed());
    int errors = 0;
    engine::Subscriptions counted;
    counted.Add(ErrorManager::OnServerError, [&](const FullLocalizedError&) { ++errors; });
    MatchView* view = Open();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(driver.Press(kPlayNow));
    ASSERT_TRUE(runtime.RunUntil([&] { return pops->current() != nullptr; }, 25));
    runtime.RunFrames(10);
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(gameStarts, 0);
    UIEvents::Trigger_AlertOK();
    runtime.RunFrames(3);
    EXPECT_NE(views->currentType(), VType::MATCHING);
    EXPECT_FALSE(manager->isOrvelGame);
}

TEST_F(MatchViewTest, Picture) {
    MatchView* view = Open();
    ASSERT_NE(view, nullptr);
    runtime.RunFrames(2);
    EXPECT_TRUE(SaveScreenPicture(m_folder, "matching.png"));
    view->GoBack();
    hub->GetPlayerData().language = "es";
    view = Open();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->oponentName->text(), "Buscando rival...");
    EXPECT_EQ(view->m_header->text(), "Sala de duelo");
    ASSERT_TRUE(driver.Press(kPlayNow));
    ASSERT_TRUE(runtime.RunUntil([&] { return view->timerEnded(); }, 20));
    runtime.RunFrames(2);
    EXPECT_TRUE(SaveScreenPicture(m_folder, "matching_versus_es.png"));
}

}  // namespace
}  // namespace orvel::testing
