/*
 * Drives the match service inside a running sandbox, partly over signed HTTP requests and partly
 * by calling the service object directly. The route tests share one signed session, two bots and a
 * clock that stands still until the test adds milliseconds to it. Requests that are meant to hang
 * run on a second thread, while the test thread watches the journal for their arrival, moves the
 * clock or clears a fault, and then collects the reply from a future. The remaining tests load
 * world files and listen on a realtime socket for the push a challenge sends.
 */
#include "sandbox/matches.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <thread>

#include "platform/base/date_time.h"
#include "sandbox/sandbox.h"
#include "sandbox/testing/sandbox_fixture.h"
#include "sandbox/testing/wss_client.h"

namespace orvel::testing {
namespace {

using namespace std::chrono_literals;
using sandbox::HostKind;

constexpr const char* kPlayer = "player-0001";
constexpr const char* kBot = "bot-ana-000001";

class MatchesTest : public SandboxTest {
protected:
    // Before "::" lookup considers only namespaces and types, so "sandbox" there is the namespace,
    // while "sandbox.Matches()" uses the fixture's member of the same name.
    sandbox::Matches& matches() { return sandbox.Matches(); }
};

// A signed player on a clock the test moves (milliseconds since the epoch), and two bots.
class MatchRoutesTest : public MatchesTest {
protected:
    void SetUp() override {
        MatchesTest::SetUp();
        // TicksPerSecond / 1000 is the number of ticks in a millisecond, so the clock reads as the
        // epoch's own ticks plus nowMs converted to ticks.
        sandbox.SetClock([this] {
            return base::DateTime::UnixEpochTicks + nowMs.load() * (base::TimeSpan::TicksPerSecond / 1000);
        });
        sandbox.Sessions().Add(session);
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with a bot
        // absent.
        ASSERT_TRUE(sandbox.Social().AddBot({.playerId = kBot, .nickname = "Ana", .country = "PT"}));
        ASSERT_TRUE(sandbox.Social().AddBot({.playerId = "bot-bea-000001", .nickname = "Bea", .country = "FR"}));
    }
    // Signs with the test's clock cut to whole seconds (1,800,000,000 at the start), so the
    // signature's time and the sandbox's clock move together. `path` is given without the "/v1/"
    // prefix.
    HttpReply Call(std::string method, const std::string& path, std::string body = {}) {
        return Signed(session, nowMs.load() / 1000, std::move(method), "/v1/" + path, {}, std::move(body));
    }
    nlohmann::json Bet(const std::string& bet) {
        // The status check is non-fatal because ASSERT_ cannot be used in a function that returns
        // a value; a body that is not JSON comes back as a discarded value instead of throwing.
        const HttpReply reply = Call("GET", "player/matches/bet/" + bet);
        EXPECT_EQ(reply.status, 200) << reply.body;
        return nlohmann::json::parse(reply.body, nullptr, false);
    }
    // The journal's latest entry for `path` still unanswered, once it has arrived.
    std::optional<sandbox::JournalEntry> Arrived(const std::string& path) {
        // Polls up to 500 times, 10 ms apart, so it gives up after roughly five seconds of real
        // time. Matching the end of the path lets callers leave out "/v1/".
        for (int i = 0; i < 500; ++i) {
            for (const sandbox::JournalEntry& e : sandbox.Journal().Snapshot(HostKind::Api))
                if (e.path.ends_with(path) && e.status == 0) return e;
            std::this_thread::sleep_for(10ms);
        }
        return std::nullopt;
    }

    sandbox::Session session{"AKID1", "secret", "token", kPlayer};
    // Atomic because a test adds to it while Call reads it on the thread of a pending request.
    std::atomic<std::int64_t> nowMs{1'800'000'000'000};
};

TEST_F(MatchRoutesTest, ABetNamesItsOwnBotOrLeavesThePlayerAlone) {
    std::string error;
    ASSERT_TRUE(matches().LoadWorld(
        R"({"bets": [{"id": "bet-bea", "total": 2, "botId": "bot-bea-000001"}, {"id": "bet-alone", "alone": true}]})", error))
        << error;
    matches().AddBet({.id = "bet-ghost", .name = "", .amount = 0, .total = 2, .botId = "bot-nobody-0001"});
    // With two bots taking turns, three matches in a row could not all get Bea, so the loop shows
    // that the bet's own bot overrides the turn.
    for (int i = 0; i < 3; ++i) {
        const nlohmann::json match = Bet("bet-bea");
        ASSERT_EQ(match["players"].size(), 2u);
        EXPECT_EQ(match["players"][1]["id"], "bot-bea-000001");
        EXPECT_EQ(match["players"][1]["country"], "FR");
    }
    const nlohmann::json alone = Bet("bet-alone");
    ASSERT_EQ(alone["players"].size(), 1u);
    EXPECT_EQ(alone["players"][0]["id"], kPlayer);
    // The bet names a bot that was never added: the route refuses instead of falling back to Ana
    // or Bea.
    EXPECT_EQ(Call("GET", "player/matches/bet/bet-ghost").status, 503);
}

// The reply waits on the sandbox's clock, not on real time.
TEST_F(MatchRoutesTest, ADelayedBetAnswersOnceItsClockHasMovedThatFar) {
    matches().AddBet({.id = "bet-slow", .name = "", .amount = 0, .total = 2, .replyDelay = 2300ms});
    auto reply = std::async(std::launch::async, [this] { return Call("GET", "player/matches/bet/bet-slow"); });
    // The clock may move only after the request has arrived, since the delay counts from the
    // request and an earlier jump would not shorten it.
    ASSERT_TRUE(Arrived("player/matches/bet/bet-slow"));
    nowMs += 2299;
    // At 2299 of 2300 ms the reply must still be held, however much real time passes; the next
    // millisecond releases it.
    EXPECT_EQ(reply.wait_for(100ms), std::future_status::timeout);
    nowMs += 1;
    ASSERT_EQ(reply.wait_for(10s), std::future_status::ready);
    EXPECT_EQ(reply.get().status, 200);
    // A delayed request still held when the sandbox stops ends without a match.
    auto held = std::async(std::launch::async, [this] { return Call("GET", "player/matches/bet/bet-slow"); });
    // Real time, not the test's clock: it gives the second request a chance to reach its wait
    // before the stop.
    std::this_thread::sleep_for(50ms);
    sandbox.Stop();
    ASSERT_EQ(held.wait_for(10s), std::future_status::ready);
    EXPECT_NE(held.get().status, 200);
    // The one match is from the answered bet; the request cut off by the stop left nothing behind.
    EXPECT_EQ(matches().MatchIds(kPlayer).size(), 1u);
}

// One switch on the event route for END alone: the partial scores still go through.
TEST_F(MatchRoutesTest, AnEventFaultWithABodyFilterHoldsForEndOnly) {
    matches().AddBet({.id = "bet-1", .name = "", .amount = 0, .total = 2});
    const std::string id = Bet("bet-1")["id"];
    const std::string event = "player/matches/" + id + "/event";
    const std::string score = R"({"type":"SCORE","score":10})";
    const std::string end = R"({"type":"END","score":20})";
    struct Case {
        const char* name;
        sandbox::Fault fault;
        long status;  // 0: no reply
    };
    for (const Case& c : {Case{"500", sandbox::Fault::Status(500, R"({"code":"END_FAILED"})"), 500},
                          Case{"malformed", sandbox::Fault::Malformed(), 200}, Case{"dropped", sandbox::Fault::Drop(), 0}}) {
        SCOPED_TRACE(c.name);
        // The filter text is spelled exactly as in `end`, with no space after the colon. The SCORE
        // body does not contain it and so reaches the route in each round.
        sandbox.SetFault(HostKind::Api, "POST", "player/matches/{id}/event", c.fault.WhenBodyHas(R"("type":"END")"));
        EXPECT_EQ(Call("POST", event, score).status, 200);
        const HttpReply ended = Call("POST", event, end);
        EXPECT_EQ(ended.status, c.status);
        if (c.status == 200) {
            // A malformed reply keeps its 200, so only a failed parse of the body gives it away.
            EXPECT_TRUE(nlohmann::json::parse(ended.body, nullptr, false).is_discarded());
        }
    }
    // One 10 for each of the three rounds; the 20 of the blocked ENDs never shows up among the
    // partial scores.
    EXPECT_EQ(matches().PartialScores(id), (std::vector<double>{10, 10, 10}));
    // Seeded counters count on from where the test put them.
    matches().SetCounters(kPlayer, {.matchesZB = 5, .wonZB = 3, .lostZB = 2});
    EXPECT_EQ((*matches().Match(id))["status"], "W");  // no END reached the route
    // A stalled END goes on once its switch is cleared.
    sandbox.SetFault(HostKind::Api, "POST", "player/matches/{id}/event", sandbox::Fault::Stall().WhenBodyHas(R"("type":"END")"));
    // Capturing by reference holds because a future from std::async waits for its thread when
    // destroyed, and this one is destroyed before `event` and `end`.
    auto stalled = std::async(std::launch::async, [&] { return Call("POST", event, end); });
    ASSERT_TRUE(Arrived(event));
    EXPECT_EQ(stalled.wait_for(100ms), std::future_status::timeout);
    ASSERT_TRUE(sandbox.ClearFault(HostKind::Api, "POST", "player/matches/{id}/event"));
    ASSERT_EQ(stalled.wait_for(10s), std::future_status::ready);
    const HttpReply ended = stalled.get();
    ASSERT_EQ(ended.status, 200);
    EXPECT_EQ((*matches().Match(id))["status"], "E");
    const nlohmann::json stats = nlohmann::json::parse(ended.body)["playerStats"];
    // Settling adds one match and one win to the seeded counters: 5 + 1 = 6 played, 3 + 1 = 4 won,
    // and the 2 lost stay.
    EXPECT_EQ(stats["noFtdMatchesZB"], 6);
    EXPECT_EQ(stats["noFtdWonMatchesZB"], 4);  // 20 against the bot's 0
    EXPECT_EQ(stats["noFtdLostMatchesZB"], 2);
}

TEST_F(MatchesTest, TheShippedWorldSeedsBetsAndABadOneAddsNothing) {
    std::string error;
    ASSERT_TRUE(matches().LoadWorld(sandbox::DefaultWorld(), error)) << error;
    ASSERT_TRUE(sandbox.Social().LoadWorld(sandbox::DefaultWorld(), kPlayer, error)) << error;
    // The first match deals from the world's seed, the next from its own.
    const std::optional<std::string> first = matches().BotChallenges("bot-lucia-00001", kPlayer, "bet-zb-100");
    const std::optional<std::string> second = matches().BotChallenges("bot-lucia-00001", kPlayer, "bet-zb-100");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(matches().Match(*first)->value("date", ""), "2026-12-01T10:00:00.000Z");
    EXPECT_NE(matches().Match(*second)->value("date", ""), "2026-12-01T10:00:00.000Z");
    // The match names its bet as the lobby does, so the result can show the title.
    EXPECT_EQ((*matches().Match(*first))["bet"]["title"][0].value("name", ""), "Practice 100");

    for (const char* world : {R"({"bets": {}})", R"({"nextMatch": "seed"})", R"({"nextMatch": {"date": "2026-01-01"}})",
                              R"({"bets": [{"id": "b1", "currency": "USD"}]})", R"({"bets": [{"currency": "ZB"}]})",
                              R"({"bets": [{"id": "b2"}], "botDelaySeconds": "x"})",
                              R"({"bets": [{"id": "b2", "replyDelayMs": -1}]})", R"({"bets": [{"id": "b2", "alone": "yes"}]})",
                              R"({"bets": [{"id": "b2", "botId": 7}]})", R"({"bets": [{"id": "b2", "title": "Practice"}]})"}) {
        SCOPED_TRACE(world);
        // Emptied each round, so that a message left by the previous world cannot satisfy the
        // check below.
        error.clear();
        EXPECT_FALSE(matches().LoadWorld(world, error));
        EXPECT_FALSE(error.empty());
    }
    // One of the rejected worlds held a well-formed "b2" beside a bad "botDelaySeconds". The bot
    // is known from the challenges above, so getting no match here means that the bet was not
    // kept.
    EXPECT_FALSE(matches().BotChallenges("bot-lucia-00001", kPlayer, "b2"));
}

TEST_F(MatchesTest, ABotsChallengeIsPushedToThePlayerAndWaitsForTheAnswer) {
    sandbox.Realtime().RequireSession(true);
    sandbox::Session session{"AKID1", "secret", "token", kPlayer};
    // Set before the session is added; the socket below presents the same token in its "Auth"
    // header.
    session.realtimeToken = "rt-1";
    sandbox.Sessions().Add(session);
    ASSERT_TRUE(sandbox.Social().AddBot({.playerId = kBot, .nickname = "Ana", .country = "PT"}));
    // Positional fields: fee 10, prize 18 and a bot score of 300, which the match must show at the
    // end.
    matches().AddBet({"bet-1", "ZB", "f", "ZB 10", 10, 18, 300});
    WssClient ws(sandbox.caFile());
    // Connect gives a false value on success, hence ASSERT_FALSE.
    ASSERT_FALSE(ws.Connect(sandbox.Port(HostKind::Realtime), "/sandbox", {{"Auth", "rt-1"}}));
    // The push goes out during BotChallenges, so the sandbox must have registered the connection
    // first.
    ASSERT_TRUE(sandbox.Realtime().WaitForConnections(1, 10s));

    EXPECT_FALSE(matches().BotChallenges("nobody-0000001", kPlayer, "bet-1"));
    const std::optional<std::string> id = matches().BotChallenges(kBot, kPlayer, "bet-1");
    ASSERT_TRUE(id);
    // The first push read belongs to the valid challenge, so the refused one before it sent
    // nothing.
    const nlohmann::json push = nlohmann::json::parse(ws.Read().text, nullptr, false);
    EXPECT_EQ(push["action"], "challenge");
    EXPECT_EQ(push["player"]["id"], kBot);
    EXPECT_EQ(push["player"]["nickname"], "Ana");
    const nlohmann::ordered_json match = *matches().Match(*id);
    // The bot has already played, so the match opens on the player's turn with the score at index
    // 1, the bot's side, filled in.
    EXPECT_EQ(match["status"], "T");
    EXPECT_TRUE(match["chl"].get<bool>());
    EXPECT_EQ(match["players"][1]["score"], 300);
}

}  // namespace
}  // namespace orvel::testing
