/*
 * Plays versus matches and challenges end to end against a local sandbox server, then checks three
 * sides of each call: what was sent, what the sandbox did to match and balance, and what the
 * client raised. The fixture signs a player in, seeds one bot and one bet, and collects hub events
 * into lists the tests compare. Calls answer through callbacks or events while the engine runs
 * frames, so a test starts a call, waits with a condition, and then asserts. Where nothing should
 * happen, time is advanced first, so a late request or a second answer would show. The last test
 * needs no server, as it converts a reply directly.
 */
#include "backend/server_match_calls.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cctype>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/realtime/messages.h"
#include "backend/realtime/testing/channel_wait.h"
#include "backend/realtime/websockets_wrapper.h"
#include "backend/server_notifications_calls.h"
#include "backend/testing/transport_fixture.h"
#include "core/error_manager.h"
#include "core/events_manager.h"
#include "core/orvel_events.h"
#include "core/orvel_manager.h"
#include "data/data_manager.h"
#include "data/notification_manager.h"
#include "history/games_facade.h"
#include "platform/engine/scene_manager.h"

namespace orvel::testing {
using namespace ::Quinterra;

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::MatchesRegex;
using ::testing::SizeIs;
using ::testing::StartsWith;

constexpr const char* kBot = "bot-lucia-00001";
constexpr const char* kBet = "bet-zb-100";

// Rebuilds the expected token date from the served date by dropping whatever is not a digit. The
// cast is needed because isdigit is undefined for a negative char.
std::string Digits(const std::string& text) {
    std::string out;
    for (char c : text)
        if (std::isdigit(static_cast<unsigned char>(c))) out.push_back(c);
    return out;
}

// The match calls against the sandbox's bets and bot: 1000 ZB, a 100 ZB bet paying 180, a bot
// scoring 2100. What the hubs raised is kept.
class MatchCallsTest : public TransportTest {
protected:
    void SetUp() override {
        // Set ahead of the base SetUp, so the flag is in place while that builds the fixture.
        withHubParts = true;
        TransportTest::SetUp();
        // A failed ASSERT in the base SetUp leaves only that function, so without this check the
        // lines below would run on a half-built fixture.
        if (HasFatalFailure()) return;
        SignIn();
        calls = transport->matchCalls();
        ASSERT_TRUE(sandbox.Social().AddBot({.playerId = kBot, .nickname = "Lucia21", .country = "ES"}));
        // The numbers behind the balances below: the fee takes 1000 to 900, and a score of 2400
        // beats the bot's 2100, so the 180 prize brings it to 1080.
        sandbox.Matches().AddBet({kBet, "ZB", "f", "ZB 100", 100, 180, 2100});
        // The middle amount is the one Zb() reads as `fake`.
        sandbox.Wallets().SetBalance(session.playerId, {0, 1000, 0});
        m_subscriptions.Add(OrvelEvents::OnMatchReady, [this](bool found) { matchReady.push_back(found); });
        // A match end without data arrives as null and is kept as nullopt, so a failed END still
        // counts as an entry. The data is copied because the tests read it after the event is
        // over.
        m_subscriptions.Add(EventsManager::OnMatchFinished, [this](const MatchEndData* end) {
            ends.push_back(end ? std::optional<MatchEndData>(*end) : std::nullopt);
        });
        m_subscriptions.Add(EventsManager::OnChallengeResponseSent, [this](bool accepted) { responses.push_back(accepted); });
        m_subscriptions.Add(EventsManager::OnVideoSent, [this] { ++videosSent; });
    }
    void TearDown() override {
        // The handlers capture this fixture, so they are dropped before anything else is taken
        // down.
        m_subscriptions.Clear();
        if (wrapper) wrapper->Disconnect();
        wrapper.reset();
        TransportTest::TearDown();
    }

    // Runs frames until the condition holds or the seconds are used up. Callers assert the result,
    // as the checks after it rely on the condition.
    bool Until(const std::function<bool()>& done, double seconds = 10) { return runtime.RunUntil(done, seconds); }
    double Zb() { return sandbox.Wallets().Balance(session.playerId).fake; }
    // A match of the seeded bet, stored in the hub.
    std::string StartMatch(const char* bet = kBet) {
        // The list keeps growing over a test, so the wait is for one entry more than before. A
        // failed GetMatch raises no such event: the wait would then time out, and the id returned
        // would be that of a match stored earlier.
        const std::size_t before = matchReady.size();
        calls->GetMatch(bet);
        EXPECT_TRUE(Until([&] { return matchReady.size() > before; }));
        return data->GetMatchData() ? data->GetMatchData()->id : std::string();
    }
    // The live END; the callback's answers.
    std::vector<bool> End(float score) {
        std::vector<bool> answers;
        const std::size_t before = ends.size();
        calls->LocalGameEnds(score, [&](bool ok) { answers.push_back(ok); });
        // Waits for both the event and the callback, whichever comes first. It serves failures
        // too, since a failed END raises a match end without data. Returning the whole list lets a
        // caller see a doubled answer.
        EXPECT_TRUE(Until([&] { return ends.size() > before && !answers.empty(); }));
        return answers;
    }
    // Counts API traffic only; uploads are looked up separately under HostKind::ObjectStore.
    std::size_t ApiRequests() { return Requests().size(); }

    ServerMatchCalls* calls = nullptr;
    std::vector<bool> matchReady;
    std::vector<std::optional<MatchEndData>> ends;
    std::vector<bool> responses;
    int videosSent = 0;
    std::unique_ptr<WebSockets::WebsocketsWrapper> wrapper;

private:
    engine::Subscriptions m_subscriptions;
};

TEST_F(MatchCallsTest, AVersusMatchIsPairedPaidSettledAndEndsOnce) {
    const std::string id = StartMatch();
    ASSERT_FALSE(id.empty());
    EXPECT_THAT(matchReady, ElementsAre(true));
    ASSERT_EQ(ApiRequests(), 1u);
    EXPECT_EQ(Requests()[0].path, "/v1/player/matches/bet/bet-zb-100");
    EXPECT_THAT(Requests()[0].query, StartsWith("tutorial=False"));
    const MatchBeginData& match = *data->GetMatchData();
    const nlohmann::ordered_json served = *sandbox.Matches().Match(id);
    EXPECT_EQ(match.tokenDate, Digits(served["date"].get<std::string>()));
    // The served date carries a fraction of a second, so the comparison above also covers those
    // digits.
    EXPECT_THAT(served["date"].get<std::string>(), MatchesRegex(R"(.*\.[0-9]+Z)"));
    EXPECT_EQ(match.token, served["token"]);
    EXPECT_FALSE(match.chl);
    ASSERT_THAT(match.players, SizeIs(2));
    EXPECT_EQ(match.players[0].playerId, session.playerId);
    EXPECT_EQ(match.players[1].playerId, kBot);
    EXPECT_EQ(match.players[1].nickname, "Lucia21");
    EXPECT_EQ(match.players[1].country, "ES");
    EXPECT_DOUBLE_EQ(Zb(), 900);
    EXPECT_TRUE(calls->matchIsOpen);

    // The live END takes its seed from here; the request body checked below must carry the same
    // number.
    manager->CurrentSeed = 424242;
    manager->preferenceData = &preferences;
    // Starts as true so that the END has something to turn off.
    preferences.SetBool("showAd", true);
    EXPECT_THAT(End(2400), ElementsAre(true));
    ASSERT_THAT(ends, SizeIs(1));
    ASSERT_TRUE(ends[0]);
    EXPECT_EQ(ends[0]->status, "E");
    EXPECT_EQ(ends[0]->result, "W");
    EXPECT_EQ(ends[0]->winner, session.playerId);
    EXPECT_DOUBLE_EQ(Zb(), 1080);
    // One entry for the fee and one for the prize.
    EXPECT_THAT(sandbox.Wallets().Transactions(session.playerId), SizeIs(2));
    ASSERT_TRUE(data->PlayerStats());
    EXPECT_EQ(data->PlayerStats()->GetTotalZBMatchesWin(), 1);
    // The default passed is true, so false can only come from a stored value.
    EXPECT_FALSE(preferences.GetBool("showAd", true));
    EXPECT_THAT(LogLines("Total Matches ZBs: 1 Total Matches ZB Win: 1"), SizeIs(1));
    EXPECT_EQ(loadingShown, 1);
    EXPECT_EQ(loadingHidden, 1);
    const sandbox::JournalEntry end = Requests().back();
    EXPECT_EQ(end.path, "/v1/player/matches/" + id + "/event");
    // The score may be written as 2400 or 2400.0, while the date must have exactly seven
    // fractional digits and end in Z.
    EXPECT_THAT(end.body, MatchesRegex(R"(\{"type":"END","score":2400(\.0)?,"date":"[0-9-]+T[0-9:]+\.[0-9]{7}Z","seed":424242\})"));

    // The second END: nothing sent, answered before the call returns.
    const std::size_t sent = ApiRequests();
    std::vector<bool> again;
    calls->LocalGameEnds(2500, [&](bool ok) { again.push_back(ok); });
    EXPECT_THAT(again, ElementsAre(false));
    ASSERT_THAT(ends, SizeIs(2));
    EXPECT_FALSE(ends[1]);
    // Gives a request that was wrongly queued the time to reach the sandbox before the count is
    // compared.
    Advance(1);
    EXPECT_EQ(ApiRequests(), sent);
    // Still the one from the first END: a refused END does not show the loading screen.
    EXPECT_EQ(loadingShown, 1);
    EXPECT_THAT(broadcasts, IsEmpty());
}

TEST_F(MatchCallsTest, TheTutorialSceneAsksForATutorialMatchAndSignOutClosesTheMatch) {
    // An empty scene is enough, as only the active scene's name matters to the query. It has to be
    // loaded and active before the match is requested.
    engine::SceneRegistry::Register("Tutorial", [](engine::Scene) {});
    engine::SceneManager::LoadScene("Tutorial", engine::LoadSceneMode::Additive);
    ASSERT_TRUE(Until([] { return engine::SceneManager::GetSceneByName("Tutorial").isLoaded(); }));
    ASSERT_TRUE(engine::SceneManager::SetActiveScene(engine::SceneManager::GetSceneByName("Tutorial")));
    StartMatch();
    // The registry is static, so the entry would otherwise outlast this test.
    engine::SceneRegistry::Unregister("Tutorial");
    ASSERT_EQ(ApiRequests(), 1u);
    EXPECT_THAT(Requests()[0].query, StartsWith("tutorial=True"));

    ASSERT_TRUE(calls->matchIsOpen);
    data->LogOut();
    EXPECT_FALSE(calls->matchIsOpen);
    // Signed in again so that the refusal below comes from the closed match and not from a missing
    // session.
    SignIn();
    const std::size_t sent = ApiRequests();
    std::vector<bool> answers;
    calls->LocalGameEnds(2400, [&](bool ok) { answers.push_back(ok); });
    EXPECT_THAT(answers, ElementsAre(false));
    Advance(1);
    EXPECT_EQ(ApiRequests(), sent);
}

TEST_F(MatchCallsTest, ADelayedBotSettlesLaterWithAPushAndOneMatchNotice) {
    sandbox.Realtime().RequireSession(true);
    wrapper = std::make_unique<WebSockets::WebsocketsWrapper>();
    std::vector<std::string> pushedMatches;
    // Kept in a variable because the same callback is handed to RemoveListener at the end; it
    // writes to a local list and must not stay registered.
    const WebSockets::MessageCallback onEnd = [&](WebSockets::IMessage& message) {
        if (auto* end = dynamic_cast<WebSockets::EndMatchMessage*>(&message)) pushedMatches.push_back(end->match.status);
    };
    wrapper->Connect({{"Auth", session.realtimeToken}});
    // The channel has to be open before the match is played, or the push could be missed.
    ASSERT_TRUE(RunFramesUntil(runtime, [&] { return ChannelOpen(*wrapper); }));
    wrapper->AddListener(WebSockets::MessageType::matchEnd, onEnd);

    // Set before the match starts, so the END finds no bot score yet: it answers with status "M",
    // and the balance stays at 900 with only the fee taken.
    sandbox.Matches().SetBotDelay(30);
    const std::string id = StartMatch();
    EXPECT_THAT(End(2400), ElementsAre(true));
    ASSERT_TRUE(ends.back());
    EXPECT_EQ(ends.back()->status, "M");
    EXPECT_DOUBLE_EQ(Zb(), 900);

    // The sandbox settles on its own thread, on the engine's clock.
    Advance(31);
    ASSERT_TRUE(RunFramesUntil(runtime, [&] { return !pushedMatches.empty(); }));
    EXPECT_THAT(pushedMatches, ElementsAre("E"));
    EXPECT_EQ(sandbox.Matches().Match(id)->at("result"), "W");
    EXPECT_DOUBLE_EQ(Zb(), 1080);
    wrapper->RemoveListener(WebSockets::MessageType::matchEnd, onEnd);

    ServerNotificationsCalls* notices = transport->notificationsCalls();
    NotificationManager* store = data->NotificationManager();
    // An ASSERT inside the lambda leaves only the lambda, so the test itself goes on after a
    // failed fetch.
    auto fetch = [&] {
        std::vector<bool> answers;
        notices->UpdateNotifications([&](bool ok) { answers.push_back(ok); });
        ASSERT_TRUE(Until([&] { return !answers.empty(); }));
        EXPECT_THAT(answers, ElementsAre(true));
    };
    fetch();
    ASSERT_TRUE(store->GetNotifications().items);
    ASSERT_THAT(*store->GetNotifications().items, SizeIs(1));
    // A copy, so the id can still be compared after the stored list has been marked as read.
    const NotificationData notice = store->GetNotifications().items->front();
    EXPECT_EQ(notice.type, NotificationData::Type::MATCH);
    EXPECT_EQ(notice.matchId, id);

    notices->SetAllNotificationsAsRead();
    ASSERT_TRUE(Until([&] { return !sandbox.Social().ReadMarks(session.playerId).empty(); }));
    // One request with one id in it: the outer list holds the requests, the inner one the notices
    // each marked.
    EXPECT_THAT(sandbox.Social().ReadMarks(session.playerId), ElementsAre(ElementsAre(notice.id)));
    fetch();
    // No list and an empty list both mean that nothing is left unread.
    EXPECT_TRUE(!store->GetNotifications().items || store->GetNotifications().items->empty());
}

TEST_F(MatchCallsTest, ChallengesStartAnswerAndListTheTurns) {
    calls->ChallengeStart(kBot, kBet);
    ASSERT_TRUE(Until([&] { return !matchReady.empty(); }));
    EXPECT_THAT(matchReady, ElementsAre(true));
    ASSERT_TRUE(data->GetMatchData());
    EXPECT_TRUE(data->GetMatchData()->chl);
    // The body is compared as exact text, so the field order of the record counts too.
    EXPECT_EQ(Requests().back().body, R"({"playerId":"bot-lucia-00001","betId":"bet-zb-100"})");
    EXPECT_DOUBLE_EQ(Zb(), 900);

    // A bot's challenge is a pending turn until it is answered.
    const std::optional<std::string> received = sandbox.Matches().BotChallenges(kBot, session.playerId, kBet);
    ASSERT_TRUE(received);
    std::vector<std::string> loaded;
    // The id passed in comes back with the answer, which lets one callback serve several loads.
    calls->GetTurnsChallenge([&](bool ok, const std::string& id) { loaded.push_back((ok ? "ok " : "failed ") + id); },
                             "challengeTurns", false);
    ASSERT_TRUE(Until([&] { return !loaded.empty(); }));
    EXPECT_THAT(loaded, ElementsAre("ok challengeTurns"));
    // Only the challenge received from the bot is listed, not the one this player started above.
    ASSERT_THAT(data->GamesFacade()->ChallengeData().items, SizeIs(1));
    EXPECT_EQ(data->GamesFacade()->ChallengeData().items[0].id, *received);

    // The start above left the flag open; it is reset by hand to show that the response sets it,
    // and does so before the call returns.
    calls->matchIsOpen = false;
    calls->SendChallengeResponse(*received, false);
    EXPECT_TRUE(calls->matchIsOpen);  // a rejection opens it too
    ASSERT_TRUE(Until([&] { return !responses.empty(); }));
    EXPECT_THAT(responses, ElementsAre(false));
    EXPECT_EQ(Requests().back().body, R"({"matchId":")" + *received + R"(","action":"R"})");
    EXPECT_EQ(sandbox.Matches().Match(*received)->at("status"), "C");

    // An accepted challenge takes the fee.
    const std::optional<std::string> accepted = sandbox.Matches().BotChallenges(kBot, session.playerId, kBet);
    ASSERT_TRUE(accepted);
    calls->SendChallengeResponse(*accepted, true);
    ASSERT_TRUE(Until([&] { return responses.size() == 2; }));
    EXPECT_THAT(responses, ElementsAre(false, true));
    // 900 less the fee of 100. The rejection before it cost nothing.
    EXPECT_DOUBLE_EQ(Zb(), 800);
    EXPECT_EQ(sandbox.Matches().Match(*accepted)->at("status"), "W");

    // A refused start clears the stored match.
    calls->ChallengeStart(kBot, "no-such-bet");
    ASSERT_TRUE(Until([&] { return matchReady.size() == 2; }));
    EXPECT_THAT(matchReady, ElementsAre(true, false));
    // Unlike a failed GetMatch, which keeps the match stored before it.
    EXPECT_FALSE(data->GetMatchData());
    EXPECT_THAT(LogLines("ERROR STARTING CHALLENGE MATCH!!!"), SizeIs(1));
}

TEST_F(MatchCallsTest, PartialScoresGoToTheStoredMatchOnly) {
    std::vector<bool> answers;
    calls->PushPartialScore(120, [&](bool ok) { answers.push_back(ok); });
    EXPECT_THAT(answers, ElementsAre(false));
    // Without a stored match the answer came before any frame ran, and no request was made.
    EXPECT_EQ(ApiRequests(), 0u);

    const std::string id = StartMatch();
    calls->PushPartialScore(120, [&](bool ok) { answers.push_back(ok); });
    ASSERT_TRUE(Until([&] { return answers.size() == 2; }));
    EXPECT_THAT(answers, ElementsAre(false, true));
    EXPECT_THAT(sandbox.Matches().PartialScores(id), ElementsAre(120));
    EXPECT_THAT(Requests().back().body, StartsWith(R"({"type":"SCORE","score":120)"));
    // Partial scores go out during play, so they must not bring up the loading screen.
    EXPECT_EQ(loadingShown, 0);

    // The restored END leaves the statistics, the events and the open match alone.
    answers.clear();
    // This overload takes the seed and the match id as arguments instead of reading the current
    // seed and the stored match.
    calls->LocalGameEnds(2400, 77, id, [&](bool ok) { answers.push_back(ok); });
    ASSERT_TRUE(Until([&] { return !answers.empty(); }));
    EXPECT_THAT(answers, ElementsAre(true));
    EXPECT_THAT(Requests().back().body, HasSubstr(R"("seed":77})"));
    EXPECT_THAT(ends, IsEmpty());
    // The live END can therefore still be sent for this match.
    EXPECT_TRUE(calls->matchIsOpen);
    EXPECT_EQ(loadingShown, 1);
    EXPECT_EQ(loadingHidden, 1);
}

TEST_F(MatchCallsTest, TheScoreFileAndTheVideoGoUnderTheMatchsKeys) {
    PlayerMatchScore record;
    // The file key drops the first ten characters of the player id, so these sixteen leave
    // "5f6g7h".
    record.PlayerId = "0a1b2c3d4e5f6g7h";
    // The space and the colon test the escaping: in the request path they become "+" and "%3a".
    // The store turns "%3a" back into a colon but keeps the plus, so the stored key reads "t+7:x".
    record.MatchId = "t 7:x";
    record.AddScore(2400);
    // Filled in to show that the file leaves it out; only T and S are written.
    record.Scores[0].P = "kept out of the file";
    std::vector<bool> answers;
    calls->SendFullScore(record, [&](bool ok) { answers.push_back(ok); });
    ASSERT_TRUE(Until([&] { return !answers.empty(); }));
    EXPECT_THAT(answers, ElementsAre(true));
    ASSERT_THAT(Requests(HostKind::ObjectStore), SizeIs(1));
    EXPECT_EQ(Requests(HostKind::ObjectStore)[0].path, "/games/zb21/matches/t+7%3ax/players/5f6g7h/score.json");
    std::optional<sandbox::StoredObject> file = sandbox.Store().Get("games/zb21/matches/t+7:x/players/5f6g7h/score.json");
    ASSERT_TRUE(file);
    EXPECT_EQ(file->body, R"({"S":[{"T":")" + record.Scores[0].T + R"(","S":2400.0}]})");

    // The player's video of a real match: public, and the match's player points at it.
    const std::string id = StartMatch();
    bool done = false;
    // `done` takes the answer itself, so a failed upload makes the wait below fail.
    calls->SendGameVideo({'m', 'p', '4'}, id, session.playerId, [&](bool ok) { done = ok; });
    ASSERT_TRUE(Until([&] { return done; }));
    EXPECT_EQ(videosSent, 1);
    // The signed-in player's id has eleven characters, one over the limit, so a single "1" is left
    // as the folder.
    const std::string key = "games/zb21/matches/" + id + "/players/1/video.mp4";
    std::optional<sandbox::StoredObject> video = sandbox.Store().Get(key);
    ASSERT_TRUE(video);
    EXPECT_EQ(video->contentType, "video/mp4");
    EXPECT_EQ(video->acl, "public-read");
    calls->GetMatchResults(id);
    ASSERT_TRUE(Until([&] { return !ends.empty(); }));
    ASSERT_TRUE(ends[0] && ends[0]->players);
    EXPECT_EQ((*ends[0]->players)[0].video, sandbox.BaseUrl(HostKind::ObjectStore) + key);
}

TEST_F(MatchCallsTest, UploadsWithoutAKeySendNothingAndAnswerFalseOnce) {
    struct Row {
        const char* name;
        const char* playerId;
        const char* gameId;
    };
    // Ten characters is the edge case: dropping the first ten would leave an empty folder name.
    for (const Row& row : {Row{"9-character id", "012345678", "zb21"}, Row{"10-character id", "0123456789", "zb21"},
                           Row{"empty player id", "", "zb21"}, Row{"empty game id", "0a1b2c3d4e5f6g7h", ""}}) {
        SCOPED_TRACE(row.name);
        manager->Settings().GetValue().GameID = row.gameId;
        // The log is kept across rows, so each row is measured against the count before it.
        const std::size_t logged = LogLines("No score file key").size();
        PlayerMatchScore record;
        record.PlayerId = row.playerId;
        record.MatchId = "m1";
        std::vector<bool> answers;
        calls->SendFullScore(record, [&](bool ok) { answers.push_back(ok); });
        // Starts as true, so the false checked below must come from the callback.
        bool video = true;
        calls->SendGameVideo({'x'}, "m1", row.playerId, [&](bool ok) { video = ok; });
        Advance(1);
        EXPECT_THAT(answers, ElementsAre(false));
        EXPECT_FALSE(video);
        // One line more, although two calls were refused: the video's refusal does not log this
        // text.
        EXPECT_EQ(LogLines("No score file key").size(), logged + 1);
    }
    // With a valid game id and player id again, the empty match id is the only reason left to
    // refuse.
    manager->Settings().GetValue().GameID = "zb21";
    bool video = true;
    calls->SendGameVideo({'x'}, "", "0a1b2c3d4e5f6g7h", [&](bool ok) { video = ok; });
    EXPECT_FALSE(video);
    EXPECT_THAT(Requests(HostKind::ObjectStore), IsEmpty());
    EXPECT_EQ(videosSent, 0);
}

TEST_F(MatchCallsTest, SilentCallsReleaseOneErrorOfferingNoneTwice) {
    const std::string id = StartMatch();
    ASSERT_FALSE(id.empty());
    // A copy to compare with, since the calls below could replace the match in the hub.
    const MatchBeginData stored = *data->GetMatchData();
    const ErrorManager& errors = *manager->errorManager;

    // A server failure is the transport's release; a body that does not read is the call's (the
    // challenge answer reads none).
    struct Row {
        const char* name;
        sandbox::Fault fault;
        // Empty where only the number of errors is checked, not their text.
        std::optional<FullLocalizedError> released;
    };
    const sandbox::Fault malformed = sandbox::Fault::Malformed();
    for (const Row& row : {Row{"500", sandbox::Fault::Status(500, R"({"code":"InternalError"})"), std::nullopt},
                           Row{"malformed", malformed, errors.GetError(malformed.body)}}) {
        SCOPED_TRACE(row.name);
        broadcasts.clear();
        sandbox.SetFault(HostKind::Api, "GET", "player/matches/bet/{bet}", row.fault);
        sandbox.SetFault(HostKind::Api, "GET", "player/matches/{id}", row.fault);
        calls->GetMatch(kBet);
        calls->GetMatchResults(id);
        std::size_t expected = 2;
        if (!row.released) {
            sandbox.SetFault(HostKind::Api, "PUT", "player/challenges/response", row.fault);
            calls->SendChallengeResponse(id, true);
            expected = 3;
        }
        ASSERT_TRUE(Until([&] { return broadcasts.size() >= expected; }));
        // The wait stops at the expected number; the extra second would let a second release of
        // the same error show up.
        Advance(1);
        EXPECT_THAT(broadcasts, SizeIs(expected));
        if (row.released) {
            for (const FullLocalizedError& e : broadcasts) {
                EXPECT_EQ(e.ExtraInfo, row.released->ExtraInfo);
            }
        }
        EXPECT_EQ(data->GetMatchData()->id, stored.id);
        EXPECT_EQ(data->GetMatchData()->token, stored.token);
        // The single entry is from StartMatch, so the failed GetMatch calls raised nothing.
        EXPECT_THAT(matchReady, SizeIs(1));
        EXPECT_THAT(ends, IsEmpty());
        EXPECT_THAT(responses, IsEmpty());
    }
    sandbox.ClearFaults();
    // One for each row, whereas the challenge response fails in the first row only.
    EXPECT_THAT(LogLines("ERROR GETTING MATCH RESULT"), SizeIs(2));
    EXPECT_THAT(LogLines("ERROR SENDING CHALLENGE RESPONSE"), SizeIs(1));

    for (const UnsentMode& mode : UnsentModes()) {
        SCOPED_TRACE(mode.name);
        mode.arrange();
        // Cleared after the mode is arranged, so that anything raised or sent while arranging is
        // not counted.
        broadcasts.clear();
        sandbox.Journal().Clear();
        calls->GetMatch(kBet);
        calls->GetMatchResults(id);
        calls->SendChallengeResponse(id, true);
        Advance(1);
        EXPECT_THAT(broadcasts, SizeIs(3));
        for (const FullLocalizedError& e : broadcasts) EXPECT_EQ(e.ExtraInfo, mode.error.ExtraInfo);
        EXPECT_EQ(ApiRequests(), 0u);
    }
}

TEST_F(MatchCallsTest, AFailedEndAnswersNoneOnceAndHidesWhatItShowed) {
    // The POST's failures are the transport's broadcast; a reply that does not read is the
    // callback's alone.
    struct Row {
        const char* name;
        sandbox::Fault fault;
        std::size_t broadcast;
    };
    for (const Row& row : {Row{"500", sandbox::Fault::Status(500), 1}, Row{"malformed", sandbox::Fault::Malformed(), 0},
                           Row{"dropped", sandbox::Fault::Drop(), 1}}) {
        SCOPED_TRACE(row.name);
        ends.clear();
        broadcasts.clear();
        loadingShown = loadingHidden = 0;
        // Each row needs its own match, since an END closes the open one even when it fails.
        StartMatch();
        sandbox.SetFault(HostKind::Api, "POST", "player/matches/{id}/event", row.fault);
        // Read after the fee is taken: 900, 800 and 700 over the three rows. A failed END neither
        // pays the prize nor gives the fee back.
        const double balance = Zb();
        EXPECT_THAT(End(2400), ElementsAre(false));
        Advance(1);
        ASSERT_THAT(ends, SizeIs(1));
        EXPECT_FALSE(ends[0]);
        EXPECT_EQ(loadingShown, 1);
        EXPECT_EQ(loadingHidden, 1);
        EXPECT_THAT(broadcasts, SizeIs(row.broadcast));
        EXPECT_FALSE(calls->matchIsOpen);
        EXPECT_DOUBLE_EQ(Zb(), balance);
        sandbox.ClearFaults();
    }
    EXPECT_THAT(LogLines("ERROR ENDING MATCH!!!"), SizeIs(3));
}

TEST_F(MatchCallsTest, ABetTheLobbyListsCanBePlayed) {
    sandbox.Accounts().AddQuickAccount({.playerId = session.playerId, .nickname = "Me"});
    // This bet comes only from the account's own lobby data; it is not added through AddBet like
    // the one in SetUp.
    ASSERT_TRUE(sandbox.Accounts().MergeUserGame(
        session.playerId,
        R"({"fake":1000,"fakeBets":[{"id":"lobby-zb-50","currency":"ZB","type":"f","name":"ZB 50","amount":50,"total":90}]})"));
    // Sets the starting sum again after the account data was merged, so the fee of 50 must leave
    // 950.
    sandbox.Wallets().SetBalance(session.playerId, {0, 1000, 0});
    ASSERT_FALSE(StartMatch("lobby-zb-50").empty());
    EXPECT_THAT(matchReady, ElementsAre(true));
    EXPECT_EQ(data->GetMatchData()->players[0].nickname, "Me");
    EXPECT_DOUBLE_EQ(Zb(), 950);
    calls->GetMatch("not-listed");
    ASSERT_TRUE(Until([&] { return !broadcasts.empty(); }));
    // An unknown bet releases an error and raises no match event, so the count stays at one.
    EXPECT_THAT(matchReady, SizeIs(1));
}

TEST_F(MatchCallsTest, IdsAreOnePathSegmentEach) {
    // No such match exists in the sandbox; only the path is checked. An unescaped slash would
    // split the id into two segments and reach another route.
    calls->GetMatchResults("u/9");
    Advance(1);
    ASSERT_THAT(Requests(), SizeIs(1));
    EXPECT_EQ(Requests()[0].path, "/v1/player/matches/u%2F9");
}

TEST(MatchRecord, TheTokenDateIsTheDigitsOfTheDateAndPlayersKeepTheirOrder) {
    ServerMatchCalls::MatchResponse reply;
    reply.id = "m1";
    reply.token = "tok";
    reply.date = "2026-03-05T14:07:09.125Z";
    reply.chl = true;
    // The values follow the field order of PlayerFromMatch, so the URL is the fifth and the
    // country the last.
    reply.players = {{"p-000000001", "Ana", 3, "", "https://a/x.png", "", "PT"}, {"bot-00000001", "Bo", 0, "", "", "", "ES"}};
    MatchBeginData match = ServerMatchCalls::MatchFromReply(reply);
    // The milliseconds are kept: 2026 03 05, 14 07 09 and 125 make seventeen digits.
    EXPECT_EQ(match.tokenDate, "20260305140709125");
    EXPECT_TRUE(match.chl);
    ASSERT_THAT(match.players, SizeIs(2));
    EXPECT_EQ(match.players[0].avatarUrl, "https://a/x.png");
    EXPECT_EQ(match.players[0].country, "PT");
    EXPECT_EQ(match.players[1].nickname, "Bo");

    // A date without digits gives an empty token date, not an error.
    reply.date = "soon";
    reply.players.clear();
    match = ServerMatchCalls::MatchFromReply(reply);
    EXPECT_EQ(match.tokenDate, "");
    EXPECT_THAT(match.players, IsEmpty());
}

}  // namespace
}  // namespace orvel::testing
