/*
 * Drives the match view against a sandbox server in simulated time, checking requests, analytics
 * events, the current view and the game start. The fixture signs a player in, adds a bet and a
 * rival bot, and subscribes to the request and start events to note their times. A test sets its
 * faults, scripted replies or challenge state first, then opens the view, because the view reads
 * that state as it opens or when its request goes out. It then presses a button or lets the
 * countdown run out. Ways out without a game end in a shared check that the back key is free and
 * no alert handler is left behind.
 */
#include "lobby/match_view.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <any>
#include <array>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "account/social_facade.h"
#include "analytics/analytics_connector.h"
#include "app/testing/hub_fixture.h"
#include "backend/testing/scripted_transport.h"
#include "core/error_manager.h"
#include "core/events_manager.h"
#include "core/full_localized_error.h"
#include "core/localization.h"
#include "core/localization_manager.h"
#include "core/onboarding_step.h"
#include "core/orvel_events.h"
#include "core/ui_events.h"
#include "data/data_manager.h"
#include "data/geo_localization.h"
#include "data/local_data_manager.h"
#include "platform/base/strings.h"
#include "platform/engine/application.h"
#include "platform/engine/time.h"
#include "platform/uikit/selectable.h"
#include "platform/uikit/text.h"
#include "sandbox/matches.h"
#include "sandbox/social.h"
#include "ui/common_popups.h"
#include "ui/testing/screen_picture.h"
#include "ui/testing/ui_root_fixture.h"

namespace orvel::testing {
namespace {

using VType = ViewsManagerType;
// The driver presses buttons by their path in the object tree, so renaming or moving an object
// there makes the press fail and the test stop at its assertion.
constexpr const char* kPlayNow = "UIRoot/DeployArea/Views/MatchingView/PlayNowButton";
constexpr const char* kBack = "UIRoot/DeployArea/Views/MatchingView/BackButton";
constexpr const char* kAlertOk = "UIRoot/DeployArea/Popups/AlertPopup/Panel/OkButton";
constexpr const char* kConfirm = "UIRoot/DeployArea/Popups/ConfirmPopup/Panel/ConfirmButton";

// Four distinct pictures, so a cycling opponent picture shows.
class FourAvatars : public AvatarPictures {
public:
    // Each slot gets a sprite object of its own, because the cycling test tells pictures apart by
    // pointer and not by content.
    FourAvatars() {
        for (auto& sprite : m_sprites)
            sprite = uikit::Sprite::Create(std::make_shared<uikit::Texture2D>(4, 4), {0, 0, 4, 4}, {0.5f, 0.5f});
    }
    // An index outside 0 to 3 gives the first picture, so both -1 and 4 return slot 0 and a caller
    // gets no null.
    std::shared_ptr<uikit::Sprite> GetAvatar(int index) const override {
        return m_sprites[index >= 0 && index < Lenght() ? index : 0];
    }
    int Lenght() const override { return static_cast<int>(m_sprites.size()); }

private:
    std::array<std::shared_ptr<uikit::Sprite>, 4> m_sprites;
};

// Signed-in hub with the UI root running, plus counters that the event handlers fill. Tests share
// its helpers for opening the view, reading the analytics and checking the way out.
class MatchViewTest : public WithUiRoot<SandboxHubTest> {
protected:
    void SetUp() override {
        // The language is set before the base fixture builds anything, since the expected texts
        // such as "2 PLAYERS" are the English ones.
        engine::Application::SetSystemLanguage(engine::SystemLanguage::English);
        WithUiRoot<SandboxHubTest>::SetUp();
        StartHub();
        SignIn();
        // The checker needs the manager in order to report a lost connection to it; the offline
        // tests read the status from the manager afterwards.
        checker->InjectDependencies(manager.get());
        manager->SetNetworkConnectionStatus(3);  // as the checker's last check left it
        // The nickname holds markup on purpose, so a name shown without escaping differs from the
        // expected text.
        sandbox.Social().AddBot({.playerId = "bot-player-0001", .nickname = "Rival<i>", .country = "FR"});
        // Amount 1 and total 2 equal the fee and prize that Open passes, and ExpectFilling looks
        // for the same two numbers in the event.
        sandbox.Matches().AddBet({.id = "bet-zb", .currency = "ZB", .type = "f", .name = "Duel", .amount = 1, .total = 2});
        // The test keeps its own pointer to the analytics object, so the sent events can still be
        // read after a test sets the manager's pointer to null.
        frontObject = engine::GameObject::Create("Analytics");
        manager->analytics = frontObject->AddComponent<AnalyticsConnector>();
        // With the onboarding unfinished no "MatchMaking" event goes out, so the tests that count
        // events need this step stored.
        hub->localDataManager->SetTutorialStep(ONBOARDING_DONE, false);
        m_started.Add(::OrvelEvents::OnStartGame, [this] {
            ++gameStarts;
            startedAt = engine::Time::time();
        });
        // Keeps the time of the latest request, so a test that opens the view twice measures from
        // the second one.
        m_started.Add(EventsManager::OnStartMatching, [this](const std::string&) { requestedAt = engine::Time::time(); });
        // Other parts may already listen for the alert's OK, so the number is taken before a view
        // opens and later compared with this base instead of zero.
        alertHandlers = UIEvents::OnAlertOk.size();
    }
    // The handlers capture the fixture, so they are removed before the base tears the hub down and
    // can no longer be reached by an event raised meanwhile.
    void TearDown() override {
        m_started.Clear();
        WithUiRoot<SandboxHubTest>::TearDown();
    }

    // Opens the view and fills it the way a bet choice does. It returns null if another view ended
    // up on top, so callers assert the pointer before using it. The fee is 1 and the prize 2
    // whatever the bet's own record says.
    MatchView* Open(const std::string& bet = "bet-zb", bool fromLobby = true, const std::string& currency = "ZB") {
        // A challenge keeps the friend chosen.
        views->OpenView(VType::MATCHING, true, !hub->IsChallengingFriend());
        auto* view = dynamic_cast<MatchView*>(views->current());
        if (!view) return nullptr;
        // Halves the default 2 seconds before the view is filled; the tests that time the versus
        // animation count on this 1 second.
        view->durationAnim = 1.0f;
        std::vector<Localization> title{{"en", "Duel Room"}, {"es", "Sala de duelo"}};
        // Populate reads these by position. std::any keeps the exact type, so the fee goes in as a
        // float and the bet as a std::string; a double or a character pointer would be another
        // type to the reader. The empty last entry means there is no bet record.
        view->Populate({std::any(bet), std::any(1.0f), std::any(2.0f), std::any(currency), std::any(fromLobby),
                        std::any(title), std::any()});
        return view;
    }
    // A bet reply as the server gives it, with the bot or the player alone.
    std::string BetReply(bool withBot) const {
        auto player = [](const std::string& id, const char* nickname, const char* country) {
            return nlohmann::json{{"id", id},       {"nickname", nickname}, {"avatarIdx", 0},
                                  {"avatar", ""},   {"avatarUrl", ""},      {"country", country}};
        };
        // json::array keeps the list an array whether it holds one player or two. The signed-in
        // player comes first and the bot, if wanted, second.
        nlohmann::json players = nlohmann::json::array({player(seeded.playerId, "Tester", "ES")});
        if (withBot) players.push_back(player("bot-player-0001", "Rival", "FR"));
        return nlohmann::json{{"id", "m-777"}, {"status", "W"}, {"gameId", "orvel-21"}, {"token", "feedc0de"},
                              {"date", "2026-12-29T10:00:00.000Z"}, {"players", players}, {"chl", false}}
            .dump();
    }
    // Every way out: the back key works again and nothing waits on an alert's OK.
    void ExpectLeftCleanly() const {
        // A flag left up would keep the back key blocked on the next screen, and a leftover
        // handler would answer an alert that belongs to something else.
        EXPECT_FALSE(manager->isOrvelGame);
        EXPECT_EQ(UIEvents::OnAlertOk.size(), alertHandlers);
    }
    // What the filling adds to the first event of a visit.
    void ExpectFilling(const AnalyticsConnector::PropertiesEvent& e, const std::string& host = "host") const {
        // The values are typed as the event stores them: a variant equals another one only if both
        // hold the same alternative, so the level must be a 64-bit integer and the amounts
        // doubles. The match name is the English title "Duel Room" in lower case.
        const std::vector<std::pair<std::string, AnalyticsValue>> expected{
            {"playerID", seeded.playerId},
            {"nickname", std::string("Tester")},
            {"level", static_cast<std::int64_t>(hub->GetPlayerData().level)},
            {"host", host},
            {"type", std::string("practice")},
            {"currency", std::string("ZB")},
            {"entryValue", 1.0},
            {"winValue", 2.0},
            {"matchName", std::string("duel room")},
            {"tutorial", false},
        };
        // Looks for the expected keys and ignores others, so "matchMaking" and "playNow" may sit
        // in the same map. Keys is the helper for an exact comparison.
        for (const auto& [key, value] : expected) {
            SCOPED_TRACE(key);
            auto it = e.properties.find(key);
            // A missing key ends this helper at once, since reading the value would go past the
            // end of the map. The calling test itself carries on.
            ASSERT_NE(it, e.properties.end());
            EXPECT_EQ(it->second, value);
        }
    }
    // Gives the keys in the map's own iteration order, and callers compare the whole vector, so an
    // extra key fails them as well as a missing one.
    static std::vector<std::string> Keys(const AnalyticsConnector::PropertiesEvent& e) {
        std::vector<std::string> keys;
        for (const auto& [key, value] : e.properties) keys.push_back(key);
        return keys;
    }
    // The error alert's OK leaves the view without a game.
    void ConfirmTheErrorAndExpectBack() {
        // Without this assertion a failed press would show up later as a view that did not go
        // back. The helper leaves early, but its caller continues.
        ASSERT_TRUE(driver.Press(kAlertOk));
        runtime.RunFrames(5);
        EXPECT_NE(views->currentType(), VType::MATCHING);
        EXPECT_EQ(gameStarts, 0);
        ExpectLeftCleanly();
    }
    // Null both when nothing is open and when the open popup is of another kind, so a wait for
    // non-null is a wait for an alert in particular.
    AlertPopup* Alert() const { return dynamic_cast<AlertPopup*>(pops->current()); }
    std::vector<AnalyticsConnector::PropertiesEvent> MatchMaking() const {
        std::vector<AnalyticsConnector::PropertiesEvent> found;
        for (const auto& e : frontObject->GetComponent<AnalyticsConnector>()->sentPropertiesEvents())
            if (e.name == "MatchMaking") found.push_back(e);
        return found;
    }
    // Counts the requests for a bet, whichever bet it is, from the sandbox's journal; a true
    // condition adds 1. The test that counts requests on a scripted transport asks that transport
    // instead.
    std::size_t BetRequests() {
        std::size_t n = 0;
        for (const sandbox::JournalEntry& e : sandbox.Journal().Snapshot(sandbox::HostKind::Api))
            n += e.method == "GET" && e.path.find("player/matches/bet/") != std::string::npos;
        return n;
    }
    // A missing key reads as an empty string, which matches none of the expected kinds, so the
    // comparison fails and the test does not crash.
    static std::string Kind(const AnalyticsConnector::PropertiesEvent& e) {
        auto it = e.properties.find("matchMaking");
        return it == e.properties.end() ? "" : std::get<std::string>(it->second);
    }
    // Missing is -1 because 0 is a real value: it is what a press sends before the countdown has
    // lost a second.
    static std::int64_t PlayNowValue(const AnalyticsConnector::PropertiesEvent& e) {
        auto it = e.properties.find("playNow");
        return it == e.properties.end() ? -1 : std::get<std::int64_t>(it->second);
    }

    // The path is matched by part, so "player/challenges" also fits "player/challenges/response".
    // The method keeps the two apart: a challenge is sent with POST and answered with PUT.
    std::vector<sandbox::JournalEntry> Calls(const std::string& method, const std::string& part) {
        std::vector<sandbox::JournalEntry> found;
        for (const sandbox::JournalEntry& e : sandbox.Journal().Snapshot(sandbox::HostKind::Api))
            if (e.method == method && e.path.find(part) != std::string::npos) found.push_back(e);
        return found;
    }

    engine::GameObject* frontObject = nullptr;
    int gameStarts = 0;
    // Simulated seconds, with -1 until the event has been heard.
    double startedAt = -1, requestedAt = -1;
    std::size_t alertHandlers = 0;
    engine::Subscriptions m_started;
};

TEST_F(MatchViewTest, AnUntouchedCountdownRunsTenToOneThenMatchesAndLaunches) {
    MatchView* view = Open();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->m_header->text(), "Duel Room");
    EXPECT_EQ(view->oponentName->text(), "Looking for an opponent...");
    EXPECT_EQ(view->numPlayers->text(), "2 PLAYERS");
    EXPECT_TRUE(view->backButton->gameObject()->activeSelf());
    const double openedAt = engine::Time::time();
    std::vector<std::string> shown;
    std::vector<double> shownAt;
    // The condition doubles as a recorder: it notes the label whenever it changes, with the time,
    // until the countdown reports its end. Labels that last shorter than the interval between two
    // checks would be missed.
    ASSERT_TRUE(runtime.RunUntil(
        [&] {
            const std::string t = view->timerText->text();
            if (shown.empty() || shown.back() != t) {
                shown.push_back(t);
                shownAt.push_back(engine::Time::time());
            }
            return view->timerEnded();
        },
        20));
    // The label stops at "1". Ten labels of one second each make the ten seconds checked below,
    // and a "0" would mean an eleventh step.
    EXPECT_EQ(shown, (std::vector<std::string>{"10", "9", "8", "7", "6", "5", "4", "3", "2", "1"}));
    const double frame = runtime.frameSeconds();
    // A change is noticed at a frame's edge, so a gap may be off by about a frame; one and a half
    // frames leaves room for that and still catches a skipped step.
    for (std::size_t i = 1; i < shownAt.size(); ++i) EXPECT_NEAR(shownAt[i] - shownAt[i - 1], 1.0, 1.5 * frame) << shown[i];
    EXPECT_NEAR(requestedAt - openedAt, 10.0, 2 * frame);
    ASSERT_TRUE(runtime.RunUntil([&] { return gameStarts > 0; }, 20));
    EXPECT_EQ(BetRequests(), 1u);
    const auto events = MatchMaking();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(Kind(events[0]), "Natural");
    // The value is the number of seconds used up: the full countdown gives 10 - 0 = 10.
    EXPECT_EQ(PlayNowValue(events[0]), 10);
    ExpectFilling(events[0]);
    EXPECT_EQ(view->oponentName->text().empty(), false);
    ASSERT_NE(hub->GetMatchData(), nullptr);
}

TEST_F(MatchViewTest, PlayNowAtSevenSendsThreeAndNoNatural) {
    MatchView* view = Open();
    ASSERT_NE(view, nullptr);
    // Waits for the label itself, so the press falls within the fourth second. The three labels
    // before it, 10, 9 and 8, give the expected value 10 - 7 = 3.
    ASSERT_TRUE(runtime.RunUntil([&] { return view->timerText->text() == "7"; }, 20));
    ASSERT_TRUE(driver.Press(kPlayNow));
    ASSERT_TRUE(runtime.RunUntil([&] { return gameStarts > 0; }, 20));
    const auto events = MatchMaking();
    // One event in total shows that the press took the place of the countdown's own "Natural" and
    // did not add to it.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(Kind(events[0]), "playNow");
    EXPECT_EQ(PlayNowValue(events[0]), 3);
}

// No "MatchMaking" without an analytics front or before the onboarding is done.
class MatchAnalyticsRuleTest : public MatchViewTest, public ::testing::WithParamInterface<bool> {};

TEST_P(MatchAnalyticsRuleTest, NoEventWithoutAFrontOrAFinishedOnboarding) {
    const bool front = GetParam();
    // Each run removes one of the two conditions and keeps the other, so neither can hide behind
    // the other.
    if (front) hub->localDataManager->SetTutorialStep("FIRST_GAME", false);
    else manager->analytics = nullptr;
    MatchView* view = Open();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(driver.Press(kPlayNow));
    ASSERT_TRUE(runtime.RunUntil([&] { return gameStarts > 0; }, 20));
    // Leaving is tried as well, because the way back has an event of its own, "Abandon", that has
    // to follow the same rule.
    view->GoBack();
    EXPECT_TRUE(MatchMaking().empty());
}

INSTANTIATE_TEST_SUITE_P(StepOrFront, MatchAnalyticsRuleTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "StepNotDone" : "NoFront"; });

TEST_F(MatchViewTest, BackDuringTheCountdownShowsTheLobbyAndSendsAbandon) {
    MatchView* view = Open();
    ASSERT_NE(view, nullptr);
    // Raised by hand, so that the later check for false shows the way out lowered it.
    manager->isOrvelGame = true;
    ASSERT_TRUE(runtime.RunUntil([&] { return view->currCountdownValue() == 8; }, 20));
    const int history = views->historyIndex;
    ASSERT_TRUE(driver.Press(kBack));
    runtime.RunFrames(5);
    // Opened from the lobby: the lobby comes back over the view, the history keeps its step.
    EXPECT_GE(views->historyIndex, history);
    EXPECT_NE(views->currentType(), VType::MATCHING);
    // A condition that stays false simply lets 12 seconds pass. That is longer than the whole
    // countdown, so one still running would have sent its request by now.
    runtime.RunUntil([] { return false; }, 12);
    EXPECT_EQ(BetRequests(), 0u);
    EXPECT_EQ(gameStarts, 0);
    ExpectLeftCleanly();
    const auto events = MatchMaking();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(Kind(events[0]), "Abandon");
    // The countdown stood at 8, so 10 - 8 = 2 seconds were used.
    EXPECT_EQ(PlayNowValue(events[0]), 2);
    ExpectFilling(events[0]);
}

// The name shown once the match is stored, then the launch.
class MatchOpponentTest : public MatchViewTest, public ::testing::WithParamInterface<bool> {};

TEST_P(MatchOpponentTest, TheOpponentComesFromTheMatchOrStaysSearchingWhenAlone) {
    const bool alone = GetParam();
    sandbox.Matches().AddBet({.id = "bet-side", .currency = "ZB", .type = "f", .name = "Side", .amount = 1, .total = 2, .alone = alone});
    MatchView* view = Open("bet-side");
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(driver.Press(kPlayNow));
    // The matching flag drops once the reply has been handled, which is before the launch, so the
    // name and flag are read while the view is still showing them.
    ASSERT_TRUE(runtime.RunUntil([&] { return !view->IsMatching(); }, 20));
    EXPECT_EQ(view->oponentName->text(),
              alone ? std::string("Looking for an opponent...") : uikit::EscapeRichText("Rival<i>"));
    // The flags are compared by pointer, so the expected sprite comes from the same localization
    // manager. The check for null matters: without it a missing flag could equal an empty image.
    const std::shared_ptr<uikit::Sprite> french = manager->localizationManager()->GetCountryFlag("FR");
    ASSERT_NE(french, nullptr);
    if (alone) EXPECT_EQ(view->flagOpponent->sprite(), nullptr);
    else EXPECT_EQ(view->flagOpponent->sprite(), french);
    ASSERT_TRUE(runtime.RunUntil([&] { return gameStarts > 0; }, 20));
    const auto events = MatchMaking();
    ASSERT_EQ(events.size(), 1u);
    // The event went out at the press, before the match named its host.
    EXPECT_EQ(std::get<std::string>(events[0].properties.at("host")), "host");
}

// A reply that lands inside the request (a reply with no wait) names the host before the
// countdown's "Natural" goes out.
TEST_F(MatchViewTest, AMatchStoredBeforeTheEventSendsTheRivalAsHost) {
    ScriptedTransport& fake = UseScripted(*hub->ServerManager());
    // The scripted transport takes the real path with the bet's id, unlike the sandbox's faults,
    // which take the route with its placeholder.
    fake.Answer("GET", "player/matches/bet/bet-zb", BetReply(true));
    MatchView* view = Open();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(runtime.RunUntil([&] { return gameStarts > 0; }, 20));
    const auto events = MatchMaking();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(Kind(events[0]), "Natural");
    // The reply names the bot "Rival", and the event carries it in lower case.
    ExpectFilling(events[0], "rival");
}

INSTANTIATE_TEST_SUITE_P(AloneOrBot, MatchOpponentTest, ::testing::Bool());

// A reply that lists no players at all reads as the player alone, not as a failure.
TEST_F(MatchViewTest, ABetReplyWithoutPlayersTakesTheOnePlayerPath) {
    // Starting from a valid reply and removing one key leaves the missing list as the sole
    // difference from a normal answer.
    nlohmann::json reply = nlohmann::json::parse(BetReply(false));
    reply.erase("players");
    sandbox.Reply("GET", "player/matches/bet/{bet}", reply.dump());
    MatchView* view = Open();
    ASSERT_NE(view, nullptr);
    // Nothing is pressed here, so the limit has to cover the ten seconds of countdown as well as
    // the request.
    ASSERT_TRUE(runtime.RunUntil([&] { return !view->IsMatching(); }, 25));
    EXPECT_FALSE(view->matchError());
    EXPECT_EQ(view->oponentName->text(), "Looking for an opponent...");
    EXPECT_EQ(view->flagOpponent->sprite(), nullptr);
    const MatchBeginData* match = hub->GetMatchData();
    ASSERT_NE(match, nullptr);
    EXPECT_EQ(match->id, "m-777");
    // The match is stored even with no players in it; the launch below relies on that stored
    // record and not on a rival being known.
    EXPECT_TRUE(match->players.empty());
    ASSERT_TRUE(runtime.RunUntil([&] { return gameStarts > 0; }, 20));
    EXPECT_EQ(pops->current(), nullptr);
    const auto events = MatchMaking();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(Kind(events[0]), "Natural");
    ExpectFilling(events[0], "host");
}

// After "playNow" or "Natural" the map is spent: the back from the alert carries its two keys alone.
TEST_F(MatchViewTest, AServerErrorOnTheBetAlertsAndItsOkGoesBack) {
    sandbox.SetFault(sandbox::HostKind::Api, "GET", "player/matches/bet/{bet}",
                     sandbox::Fault::Status(500, R"({"code":"MATCH_FAILED"})"));
    // Declared before the subscription that writes to it, so it is destroyed after the handler is
    // gone.
    FullLocalizedError expected;
    engine::Subscriptions heard;
    heard.Add(ErrorManager::OnServerError, [&](const FullLocalizedError& error) { expected = error; });
    for (const bool pressed : {true, false}) {
        SCOPED_TRACE(pressed ? "play now" : "natural");
        // Both passes share one analytics component, so this count is the offset at which the
        // pass's own two events begin.
        const std::size_t sent = MatchMaking().size();
        MatchView* view = Open();
        ASSERT_NE(view, nullptr);
        if (pressed) {
            ASSERT_TRUE(driver.Press(kPlayNow));
        }
        ASSERT_TRUE(runtime.RunUntil([&] { return view->matchError() && Alert() != nullptr; }, 20));
        EXPECT_EQ(Alert()->header->text(), "ERROR");
        // The alert shows the error's own description, and the general text when that is empty.
        // Listening to the same event gives the exact error the view was told about.
        EXPECT_EQ(Alert()->message->text(), expected.ErrorDescription.empty()
                                                ? manager->localizationManager()->GetLocalizedText("#ERROR_GENERAL")
                                                : expected.ErrorDescription);
        EXPECT_EQ(gameStarts, 0);
        ConfirmTheErrorAndExpectBack();
        const auto events = MatchMaking();
        ASSERT_EQ(events.size(), sent + 2);
        EXPECT_EQ(Kind(events[sent]), pressed ? "playNow" : "Natural");
        EXPECT_EQ(Kind(events.back()), "Abandon");
        EXPECT_EQ(Keys(events.back()), (std::vector<std::string>{"matchMaking", "playNow"}));
    }
}

// A failed bet request ends in the alert within the request's time-out, and every answer to
// the alert (OK, dropped unanswered, refused) goes back exactly once.
struct BetFailure {
    const char* name;
    // Stall gives no answer at all, so the request ends by its own time-out; the other two fail
    // through a fault set in the sandbox.
    enum class Request { Drop, Stall, Status500 } request;
    // Dropped closes the alert without its OK. Refused means that the alert cannot open, because
    // the no-network screen is up.
    enum class Answer { Ok, Dropped, Refused } answer;
};

class MatchBetFailureTest : public MatchViewTest, public ::testing::WithParamInterface<BetFailure> {};

TEST_P(MatchBetFailureTest, EndsInTheAlertAndGoesBackOnce) {
    const BetFailure& c = GetParam();
    const char* route = "player/matches/bet/{bet}";
    if (c.request == BetFailure::Request::Stall) UseScripted(*hub->ServerManager()).Stall("GET", "player/matches/bet/bet-zb");
    else if (c.request == BetFailure::Request::Drop) sandbox.SetFault(sandbox::HostKind::Api, "GET", route, sandbox::Fault::Drop());
    else sandbox.SetFault(sandbox::HostKind::Api, "GET", route, sandbox::Fault::Status(500, R"({"code":"MATCH_FAILED"})"));
    // Set before the view opens, so the screen is already there when the error arrives and the
    // alert is turned away.
    if (c.answer == BetFailure::Answer::Refused) root->SetNoNetworkShown(true);
    manager->isOrvelGame = true;
    MatchView* view = Open();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(driver.Press(kPlayNow));
    // The limit of 25 seconds must stay above the 20 that a stalled request may take, or the wait
    // would give up before the time-out.
    ASSERT_TRUE(runtime.RunUntil([&] { return view->matchError(); }, 25));
    EXPECT_LE(engine::Time::time() - requestedAt, 20.0 + 0.5);
    if (c.answer == BetFailure::Answer::Refused) {
        EXPECT_EQ(pops->current(), nullptr);
    } else {
        ASSERT_NE(Alert(), nullptr);
        if (c.answer == BetFailure::Answer::Ok) ASSERT_TRUE(driver.Press(kAlertOk));
        else pops->ForceClose();
    }
    runtime.RunFrames(5);
    EXPECT_NE(views->currentType(), VType::MATCHING);
    EXPECT_EQ(gameStarts, 0);
    ExpectLeftCleanly();
    std::size_t abandons = 0;
    // Adds 1 for each "Abandon". The total must be exactly one, since a second way back would send
    // a second event.
    for (const auto& e : MatchMaking()) abandons += Kind(e) == "Abandon";
    EXPECT_EQ(abandons, 1u);
    root->SetNoNetworkShown(false);
}

// Three of the nine combinations, picked so that each kind of failure and each kind of answer
// occurs once. The names become part of the test names, so they may hold just letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Ways, MatchBetFailureTest,
    ::testing::Values(BetFailure{"DroppedThenOk", BetFailure::Request::Drop, BetFailure::Answer::Ok},
                      BetFailure{"TimedOutThenDropped", BetFailure::Request::Stall, BetFailure::Answer::Dropped},
                      BetFailure{"ServerErrorAlertRefused", BetFailure::Request::Status500, BetFailure::Answer::Refused}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MatchViewTest, AFriendChallengeHasNoBackButtonAndNamesTheFriend) {
    hub->SocialFacade()->friends.push_back(
        FriendsData("f-1", "pl-friend", "Amiga<b>", 0, "", "ES", 1, 0, true));
    // The name given here differs from the one in the friends list on purpose: the view must show
    // the list's "Amiga<b>", not "Stored".
    hub->StartNewChallengeProcess("pl-friend", "Stored");
    MatchView* view = Open("bet-zb", false);
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->backButton->gameObject()->activeSelf());
    EXPECT_EQ(view->m_header->text(), "A challenge");
    EXPECT_EQ(view->oponentName->text(), uikit::EscapeRichText("Amiga<b>"));
    view->GoBack();
    // This player is not in the friends list, so the name given with the challenge is shown
    // instead.
    hub->StartNewChallengeProcess("pl-stranger", "Stored");
    view = Open("bet-zb", false);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->oponentName->text(), "Stored");
    view->GoBack();
}

// The opponent picture cycles through the table every half second, but not over a challenged
// friend.
TEST_F(MatchViewTest, TheRandomAvatarCyclesUnlessAFriendIsChallenged) {
    FourAvatars avatars;
    // The root keeps a plain pointer to this local object, so it is set back to null before the
    // test ends.
    root->avatarDatabase = &avatars;
    hub->SocialFacade()->friends.push_back(FriendsData("f-1", "pl-friend", "Amiga", 0, "", "ES", 1, 0, true));
    for (const bool challenge : {false, true}) {
        SCOPED_TRACE(challenge ? "friend challenge" : "random opponent");
        if (challenge) hub->StartNewChallengeProcess("pl-friend", "Amiga");
        MatchView* view = Open("bet-zb", !challenge);
        ASSERT_NE(view, nullptr);
        std::set<const uikit::Sprite*> seen;
        // Twelve samples half a second apart take 6 seconds, which stays inside the countdown, so
        // the picture is not yet replaced by a matched rival's.
        for (int step = 0; step < 12; ++step) {
            runtime.RunFor(0.5);
            seen.insert(view->oponentAvatar->sprite().get());
        }
        // A challenge must show one and the same picture in all samples. A random choice can
        // repeat itself, so the other case asks for more than one picture and not for all four.
        if (challenge) EXPECT_EQ(seen, (std::set<const uikit::Sprite*>{avatars.GetAvatar(0).get()}));
        else EXPECT_GT(seen.size(), 1u);
        view->GoBack();
        runtime.RunFrames(2);
    }
    root->avatarDatabase = nullptr;
}

TEST_F(MatchViewTest, TheGameStartsWithTheSeedOfTheMatchAfterTheVersusAnimation) {
    // The seed has to be in place before the request, because the match made by that request takes
    // it.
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
    // The token is stored as sent, while the date loses its separators and letters: 8 digits for
    // the day, 6 for the time and 3 for the milliseconds make 17.
    EXPECT_EQ(match->token, "0123456789abcdef");
    EXPECT_EQ(match->tokenDate, "20261229100000000");  // the date's digits
    EXPECT_TRUE(Calls("GET", "player/matches/bet/bet-zb").at(0).query.starts_with("tutorial=False"));
}

TEST_F(MatchViewTest, AcceptingAChallengeSendsTheAcceptanceAndStartsTheGame) {
    sandbox.Matches().SetNextMatchSeed("c0ffee0123456789", "2026-11-02T08:30:15.250Z");
    const std::optional<std::string> matchId = sandbox.Matches().BotChallenges("bot-player-0001", seeded.playerId, "bet-zb");
    ASSERT_TRUE(matchId);
    // Stored as the games page stores the challenge it accepts.
    const nlohmann::ordered_json record = *sandbox.Matches().Match(*matchId);
    MatchBeginData challenge;
    challenge.id = *matchId;
    challenge.token = record.at("token");
    // The date is cut down to its digits here, the form that the final comparison expects to find
    // unchanged.
    challenge.tokenDate = base::AsciiDigits(record.at("date").get<std::string>());
    challenge.chl = true;
    // The match is stored and the response process started before the view opens, so that pressing
    // play answers this match and does not ask for a new one.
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
    // Accepting uses the match that already exists. A bet request here would bring another match
    // with another seed, and the two players would not share one deal.
    EXPECT_TRUE(Calls("GET", "player/matches/bet/").empty());
    // The game deals from the challenge's own seed.
    const MatchBeginData* match = hub->GetMatchData();
    ASSERT_NE(match, nullptr);
    EXPECT_EQ(match->token, "c0ffee0123456789");
    EXPECT_EQ(match->tokenDate, "20261102083015250");
}

TEST_F(MatchViewTest, AFailedAcceptanceAlertsAndItsOkGoesBack) {
    const std::optional<std::string> matchId = sandbox.Matches().BotChallenges("bot-player-0001", seeded.playerId, "bet-zb");
    ASSERT_TRUE(matchId);
    // The fault sits on the answer route, so the challenge itself exists and only its acceptance
    // fails.
    sandbox.SetFault(sandbox::HostKind::Api, "PUT", "player/challenges/response", sandbox::Fault::Status(500, R"({"code":"X"})"));
    MatchBeginData challenge;
    challenge.id = *matchId;
    hub->SetMatchData(challenge, false);
    hub->StartResponseChallengeProcess("bot-player-0001", "Rival");
    MatchView* view = Open("bet-zb", false);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(driver.Press(kPlayNow));
    ASSERT_TRUE(runtime.RunUntil([&] { return pops->current() != nullptr; }, 20));
    // The view waits under the alert until it is confirmed. A failed challenge of one's own
    // behaves differently and goes back at once.
    EXPECT_EQ(views->currentType(), VType::MATCHING);
    UIEvents::Trigger_AlertOK();
    runtime.RunFrames(5);
    EXPECT_NE(views->currentType(), VType::MATCHING);
    EXPECT_EQ(gameStarts, 0);
    ExpectLeftCleanly();
}

TEST_F(MatchViewTest, AFriendChallengeSendsTheChallengeAndGoesBackAtOnceOnFailure) {
    struct Case {
        const char* name;
        sandbox::Fault fault;
        bool fails;
    };
    // The launch ends the visit, so the failures go first.
    const Case cases[] = {
        {"500", sandbox::Fault::Status(500, R"({"code":"X"})"), true},
        {"malformed start reply", sandbox::Fault::Malformed(), true},
        {"answered", sandbox::Fault{}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set again in each pass, so the last case's empty fault replaces the failure left by the
        // pass before it.
        sandbox.SetFault(sandbox::HostKind::Api, "POST", "player/challenges", c.fault);
        hub->StartNewChallengeProcess("bot-player-0001", "Rival");
        manager->isOrvelGame = true;
        MatchView* view = Open("bet-zb", false);
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(driver.Press(kPlayNow));
        if (!c.fails) {
            ASSERT_TRUE(runtime.RunUntil([&] { return gameStarts > 0; }, 20));
            const auto sent = Calls("POST", "player/challenges");
            // Failed posts are in the journal too, so by the third pass there are three entries,
            // and the last one belongs to this pass.
            ASSERT_EQ(sent.size(), std::size(cases));
            const auto body = nlohmann::json::parse(sent.back().body);
            EXPECT_EQ(body, (nlohmann::json{{"playerId", "bot-player-0001"}, {"betId", "bet-zb"}}));
            return;
        }
        ASSERT_TRUE(runtime.RunUntil([&] { return views->currentType() != VType::MATCHING; }, 20));
        EXPECT_EQ(gameStarts, 0);
        // An error stays shown, with nothing waiting on its confirmation.
        ExpectLeftCleanly();
        // The error popup outlives the view, so it is closed by hand to let the next pass begin
        // with no popup open.
        pops->ForceClose();
        runtime.RunFrames(3);
    }
}

TEST_F(MatchViewTest, LosingTheConnectionDuringTheCountdownStopsEverythingAndFreesTheBackKey) {
    MatchView* view = Open();
    ASSERT_NE(view, nullptr);
    manager->isOrvelGame = true;
    ASSERT_TRUE(runtime.RunUntil([&] { return view->currCountdownValue() == 8; }, 20));
    // The device goes offline and the next connectivity check (any call's) tells the manager,
    // which tells the UI root and its view before the no-network screen takes over.
    engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    checker->CheckStatusNetworkConnection(nullptr);
    ASSERT_EQ(manager->GetNetworkConnectionStatus(), 0);
    // Runs past the end of the ten seconds, so a countdown that had survived the loss would show
    // itself through a request or a game start.
    runtime.RunUntil([] { return false; }, 12);
    EXPECT_EQ(views->currentType(), VType::MATCHING);  // no back under the no-network screen
    ExpectLeftCleanly();
    EXPECT_FALSE(view->timerEnded());
    EXPECT_FALSE(view->versusRunning());
    EXPECT_TRUE(Calls("GET", "player/matches/bet/").empty());
    EXPECT_FALSE(manager->isOrvelGame);
    EXPECT_EQ(gameStarts, 0);
    // Its subscriptions are gone: a late server error opens nothing.
    ErrorManager::OnServerError(FullLocalizedError{"late", ""});
    EXPECT_EQ(pops->current(), nullptr);
    // Reachability is set on the application and not on the fixture, so it is put back for
    // whatever runs next.
    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
}

TEST_F(MatchViewTest, NoConnectionAtTheLaunchCheckStartsNoGameAndClearsTheFlag) {
    MatchView* view = Open();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(driver.Press(kPlayNow));
    // At this point the reply is in and the versus animation still runs, so the connection can be
    // cut between the match and the launch.
    ASSERT_TRUE(runtime.RunUntil([&] { return !view->IsMatching(); }, 20));
    // Shows that the flag was really up, so finding it false at the end means the refused launch
    // cleared it.
    ASSERT_TRUE(manager->isOrvelGame);
    engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    // Five seconds cover the 1 second animation and the check that follows it, so a game that was
    // going to start would have done so.
    runtime.RunUntil([] { return false; }, 5);
    EXPECT_EQ(gameStarts, 0);
    EXPECT_EQ(views->currentType(), VType::MATCHING);
    ExpectLeftCleanly();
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
    EXPECT_LE(engine::Time::time() - requestedAt, 20.0 + 0.5);
    // Gives a second report of the same bad reply time to arrive before the errors are counted.
    runtime.RunFrames(10);
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(gameStarts, 0);
    UIEvents::Trigger_AlertOK();
    runtime.RunFrames(3);
    EXPECT_NE(views->currentType(), VType::MATCHING);
    ExpectLeftCleanly();
}

// A depositor's real-money bet waits for the location answer before it counts.
TEST_F(MatchViewTest, ADepositorsRealBetAsksForTheLocationFirst) {
    sandbox.Matches().AddBet({.id = "bet-eur", .currency = "EUR", .type = "r", .name = "Real", .amount = 0, .total = 2});
    hub->GetPlayerData().depositDone = true;
    // The component may or may not exist already, so it is added and registered with the manager
    // when it is missing.
    GeoLocalization* geo = manager->geoLocalization.Get();
    if (!geo) {
        geo = manager->gameObject()->AddComponent<GeoLocalization>();
        manager->geoLocalization = geo;
    }

    // Refused: the redirect prompt, then back without a request.
    engine::Application::SetPlatform(engine::RuntimePlatform::IPhonePlayer);
    geo->locationService->SetEnabledByUser(false);
    manager->isOrvelGame = true;
    MatchView* view = Open("bet-eur", false, "EUR");
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(runtime.RunUntil([&] { return dynamic_cast<ConfirmPopup*>(pops->current()) != nullptr; }, 5));
    ASSERT_TRUE(driver.Press(kConfirm));
    runtime.RunFrames(5);
    EXPECT_NE(views->currentType(), VType::MATCHING);
    // The countdown must not have been left waiting behind the prompt, so its full length passes
    // before the requests are counted.
    runtime.RunUntil([] { return false; }, 12);
    EXPECT_EQ(BetRequests(), 0u);
    EXPECT_EQ(gameStarts, 0);
    ExpectLeftCleanly();

    // Granted with play now already pressed: the countdown has no wait at all.
    engine::Application::SetPlatform(engine::RuntimePlatform::Android);
    const double openedAt = engine::Time::time();
    view = Open("bet-eur", false, "EUR");
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(driver.Press(kPlayNow));
    ASSERT_TRUE(runtime.RunUntil([&] { return view->timerEnded(); }, 5));
    EXPECT_LT(engine::Time::time() - openedAt, 0.5);
    // The press came before the countdown started, so its value is still 10 and the event carries
    // 10 - 10 = 0.
    EXPECT_EQ(view->currCountdownValue(), MatchView::COUNTDOWN_START);
    ASSERT_TRUE(runtime.RunUntil([&] { return gameStarts > 0; }, 20));
    EXPECT_EQ(Calls("GET", "player/matches/bet/bet-eur").size(), 1u);
    const auto events = MatchMaking();
    ASSERT_EQ(events.size(), 2u);  // the refusal's "Abandon", then this press
    EXPECT_EQ(Kind(events[1]), "playNow");
    EXPECT_EQ(PlayNowValue(events[1]), 0);
    EXPECT_EQ(std::get<std::string>(events[1].properties.at("type")), "real");
}

// The reply lands 2.3 s after the request, later than the versus animation: the launch follows
// it at the next poll, once a connectivity check has said the device is online.
TEST_F(MatchViewTest, ADelayedReplyLaunchesWithinHalfASecondAfterAConnectivityCheck) {
    ScriptedTransport& fake = UseScripted(*hub->ServerManager());
    const std::string reply = BetReply(true);
    // Turns seconds into whole frames, rounded up so that the reply cannot land early: with frames
    // of 0.04 s, 2.3 / 0.04 = 57.5 becomes 58 frames, or 2.32 s.
    const int delay = static_cast<int>(std::ceil(2.3 / runtime.frameSeconds()));
    fake.Answer("GET", "player/matches/bet/bet-zb", reply).delayFrames = delay;
    for (const bool online : {false, true}) {
        SCOPED_TRACE(online ? "online" : "offline at the check");
        double readyAt = -1;
        // Lives for one pass and is destroyed before the time it writes to, so no handler from the
        // first pass touches the second.
        engine::Subscriptions ready;
        ready.Add(::OrvelEvents::OnMatchReady, [&](bool) {
            readyAt = engine::Time::time();
            // The connection is cut at the moment the match is ready: the reply has got through,
            // and it is the later check before the launch that finds the device offline.
            if (!online) engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
        });
        MatchView* view = Open();
        ASSERT_NE(view, nullptr);
        // Guards the premise of the test: the animation must be over while the reply is still on
        // its way.
        ASSERT_LT(view->durationAnim, 2.3f);
        ASSERT_TRUE(driver.Press(kPlayNow));
        ASSERT_TRUE(runtime.RunUntil([&] { return readyAt >= 0; }, 10));
        EXPECT_GE(readyAt - requestedAt, 2.3 - 1e-6);
        runtime.RunUntil([&] { return gameStarts > 0; }, 2);
        if (!online) {
            EXPECT_EQ(gameStarts, 0);
            // The manager heard of the lost connection (its no-network screen takes over); the
            // view does not go back under it.
            EXPECT_EQ(manager->GetNetworkConnectionStatus(), 0);
            EXPECT_EQ(views->currentType(), VType::MATCHING);
            ExpectLeftCleanly();
            engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
            // Restoring reachability alone does not tell the manager. This check does, so the
            // second pass does not begin with the status still at none.
            checker->CheckStatusNetworkConnection(nullptr);
            continue;
        }
        ASSERT_EQ(gameStarts, 1);
        EXPECT_GE(startedAt, readyAt);
        // The view polls for the match every half second, so a reply that just misses one poll
        // waits at most until the next.
        EXPECT_LE(startedAt - readyAt, 0.5 + 1e-6);
        // One request from the offline pass and one from this one, since the same transport serves
        // both.
        EXPECT_EQ(fake.SentTo("GET", "player/matches/bet/bet-zb").size(), 2u);
    }
}

TEST_F(MatchViewTest, AnotherCallsServerErrorStopsTheCountdownAtItsNextStep) {
    // The fault is on the player information route, so the error has nothing to do with the match
    // and reaches the view through the shared error event alone.
    sandbox.SetFault(sandbox::HostKind::Api, "GET", "player/info/{id}", sandbox::Fault::Status(500, R"({"code":"X"})"));
    MatchView* view = Open();
    ASSERT_NE(view, nullptr);
    manager->isOrvelGame = true;
    ASSERT_TRUE(runtime.RunUntil([&] { return view->currCountdownValue() == 8; }, 20));
    hub->GetAnyUserData("pl-someone");
    ASSERT_TRUE(runtime.RunUntil([&] { return Alert() != nullptr; }, 20));
    runtime.RunUntil([] { return false; }, 3);
    const int stoppedAt = view->currCountdownValue();
    // The error is raised at about 8 and takes effect at the next step, so a little delay in the
    // reply may cost one more second but not more.
    EXPECT_GE(stoppedAt, 6);
    runtime.RunUntil([] { return false; }, 12);
    EXPECT_EQ(view->currCountdownValue(), stoppedAt);
    EXPECT_FALSE(view->timerEnded());
    EXPECT_FALSE(view->versusRunning());
    EXPECT_EQ(BetRequests(), 0u);
    ConfirmTheErrorAndExpectBack();
    const auto events = MatchMaking();
    ASSERT_EQ(events.size(), 2u);
    // The stopped countdown still reports itself as "Natural", although no bet request went out.
    // If it stopped at 7, the value is 10 - 7 = 3.
    EXPECT_EQ(Kind(events[0]), "Natural");
    EXPECT_EQ(PlayNowValue(events[0]), 10 - stoppedAt);
    // The "Natural" event took the filling with it, which leaves these two keys for the "Abandon"
    // that follows.
    EXPECT_EQ(Keys(events[1]), (std::vector<std::string>{"matchMaking", "playNow"}));
}

// Offline when the request goes: with the status already none the view hears the empty match
// and goes back; a status that turns none at the request's check brings the no-network screen.
TEST_F(MatchViewTest, OfflineAtTheRequestGoesBackOnlyWhenTheStatusWasAlreadyNone) {
    for (const bool alreadyNone : {true, false}) {
        SCOPED_TRACE(alreadyNone ? "already none" : "turning none");
        engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
        if (alreadyNone) {
            // Both the checker and the manager hold a status, and both are set, so that neither
            // still claims a connection when the view asks.
            checker->SetConnectionStatus(checker->NoneStatus());
            manager->SetNetworkConnectionStatus(0);
        }
        manager->isOrvelGame = true;
        MatchView* view = Open();
        ASSERT_NE(view, nullptr);
        // With the status already at none nothing is pressed, and the countdown still ends within
        // the 3 seconds below, well before its ten are over.
        if (!alreadyNone) {
            ASSERT_TRUE(driver.Press(kPlayNow));
        }
        runtime.RunUntil([] { return false; }, 3);
        EXPECT_TRUE(view->timerEnded());
        EXPECT_EQ(BetRequests(), 0u);
        EXPECT_EQ(gameStarts, 0);
        EXPECT_EQ(manager->GetNetworkConnectionStatus(), 0);
        if (alreadyNone) EXPECT_NE(views->currentType(), VType::MATCHING);
        else EXPECT_EQ(views->currentType(), VType::MATCHING);
        ExpectLeftCleanly();
        engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        // Undoes both stored statuses along with the reachability, so the second pass begins
        // online and loses the connection at the request itself.
        checker->ResetConnectionStatus();
        manager->SetNetworkConnectionStatus(3);
    }
}

TEST_F(MatchViewTest, Picture) {
    MatchView* view = Open();
    ASSERT_NE(view, nullptr);
    runtime.RunFrames(2);
    EXPECT_TRUE(SaveScreenPicture(m_folder, "matching.png"));
    view->GoBack();
    // The language changes between two visits, and the second one must pick it up for its own
    // texts as well as for the title's Spanish entry.
    hub->GetPlayerData().language = "es";
    view = Open();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->oponentName->text(), "Buscando rival...");
    EXPECT_EQ(view->m_header->text(), "Sala de duelo");
    ASSERT_TRUE(driver.Press(kPlayNow));
    // Waits for the countdown's end so that the second picture shows the versus part; the two
    // extra frames let it be drawn first.
    ASSERT_TRUE(runtime.RunUntil([&] { return view->timerEnded(); }, 20));
    runtime.RunFrames(2);
    EXPECT_TRUE(SaveScreenPicture(m_folder, "matching_versus_es.png"));
}

}  // namespace
}  // namespace orvel::testing
