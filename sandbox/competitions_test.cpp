/*
 * Plays tournaments and brackets through the sandbox's HTTP routes and checks the replies, the
 * wallet, the notices and the realtime pushes they cause. The first fixture signs a player in,
 * seeds a wallet of 1000 and one running tournament, and opens a realtime channel before the test
 * body runs. Time stands still until a test moves `now`, which both the sandbox's clock and the
 * signed calls read. Pushes arrive on that one channel, so the order of the Read calls is part of
 * what is checked. The second fixture has none of these seeds and loads world files instead.
 */
#include "sandbox/competitions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>

#include "sandbox/sandbox.h"
#include "sandbox/testing/sandbox_fixture.h"
#include "sandbox/testing/wss_client.h"

namespace orvel::testing {
namespace {

using ::testing::HasSubstr;

using Json = nlohmann::ordered_json;

constexpr const char* kPlayer = "player-0001";
// 2027-01-15T08:00:00Z in Unix seconds, the same instant as the date sent when the turn is started
// below.
constexpr std::int64_t kStart = 1'800'000'000;

// Turns a body that is not JSON into null instead of throwing, so that a test's contains() check
// fails and prints what came.
Json Parse(const HttpReply& reply) {
    Json json = Json::parse(reply.body, nullptr, false);
    return json.is_discarded() ? Json() : json;
}

// The competition routes for one signed-in player on a clock the test moves, with the player's
// realtime channel open.
class CompetitionsTest : public SandboxTest {
protected:
    // The order matters: the realtime token is set before the session is added, and the session is
    // added before the channel connects with that token. A failed ASSERT here keeps the test body
    // from running.
    void SetUp() override {
        SandboxTest::SetUp();
        sandbox.SetClock([this] { return base::DateTime::UnixEpochTicks + now.load() * base::TimeSpan::TicksPerSecond; });
        session.realtimeToken = "rt-1";
        sandbox.Sessions().Add(session);
        ASSERT_TRUE(sandbox.Social().AddBot({.playerId = "bot-ana-000001", .nickname = "Ana"}));
        sandbox.Wallets().SetBalance(kPlayer, {0, 1000, 0});
        // The clock starts 60 seconds into a run of 600. One bot already holds 2000 points, and
        // only position 1 pays: 100 for a fee of 10.
        sandbox.Competitions().AddTournament({.id = "t-1", .fee = 10, .rewards = {100}, .start = kStart,
                                              .end = kStart + 600, .botScores = {{"bot-ana-000001", 2000}}});
        ws = std::make_unique<WssClient>(sandbox.caFile());
        const auto failed = ws->Connect(sandbox.Port(HostKind::Realtime), "/sandbox", {{"Auth", "rt-1"}});
        ASSERT_FALSE(failed) << failed.message();
        // Connect returning shows only the client's side; the server must have counted the
        // connection too before the first push is due.
        ASSERT_TRUE(sandbox.Realtime().WaitForConnections(1, std::chrono::seconds(5)));
    }
    HttpReply Call(std::string method, std::string path, std::string body = {}) {
        return Signed(session, now.load(), std::move(method), "/v1/" + path, {}, std::move(body));
    }

    std::atomic<std::int64_t> now{kStart + 60};
    sandbox::Session session{"AKID1", "secret", "token", kPlayer};
    std::unique_ptr<WssClient> ws;
};

// The wallet follows the turn: 1000 - 10 = 990 after the fee, still 990 once the turn has ended,
// and 990 + 100 = 1090 only after the tournament's end date.
TEST_F(CompetitionsTest, ATurnIsPlayedOnceAndTheEndDatePaysWithNoticesAndAPush) {
    const Json turn = Parse(Call("POST", "game/tourns/t-1/turn", "{}"));
    ASSERT_TRUE(turn.contains("id")) << turn.dump();
    // The fee is a wallet move, pushed as such.
    EXPECT_THAT(ws->Read().text, HasSubstr(R"("fake":990.0)"));
    // The player's tournaments changed.
    EXPECT_THAT(ws->Read().text, HasSubstr(R"("action":"onPlayerTournChange")"));
    const std::string base = "player/tourns/t-1/turns/" + turn["id"].get<std::string>();
    // Scores before the start, and a start without its date, are refused.
    EXPECT_EQ(Call("POST", base + "/score/10", R"({"date":"x"})").status, 409);
    EXPECT_EQ(Call("POST", base + "/start", "{}").status, 400);
    EXPECT_EQ(Call("POST", base + "/start", R"({"date":"2027-01-15T08:00:00.0000000Z"})").status, 200);
    EXPECT_EQ(Call("POST", base + "/score/abc", R"({"date":"x"})").status, 400);
    EXPECT_EQ(Call("POST", base + "/end/2500", R"({"date":"x"})").status, 200);
    EXPECT_EQ(Call("POST", base + "/end/2600", R"({"date":"x"})").status, 409);

    const Json ranking = Parse(Call("GET", "game/tourns/t-1/players"));
    ASSERT_EQ(ranking["items"].size(), 2u);
    // 2500 beats the bot's 2000, so the player's ended turn ranks first.
    EXPECT_EQ(ranking["items"][0]["playerId"], kPlayer);
    EXPECT_EQ(ranking["items"][1]["nickname"], "Ana");
    EXPECT_DOUBLE_EQ(sandbox.Wallets().Balance(kPlayer).fake, 990);

    // A tournament added by its code is filed by the client itself: no push.
    sandbox.Competitions().AddTournament(
        {.id = "t-code", .start = kStart, .end = kStart + 6000, .code = "abc"});
    // The next push read below must be the reward's; one sent by this call would be read in its
    // place and fail the test.
    EXPECT_EQ(Call("GET", "player/tourns/code/add/abc").status, 200);

    // One second past the end of t-1, while t-code runs until second 6000. The actives call
    // settles t-1 before it answers, so the wallet and notices can be checked right after the
    // reply.
    now = kStart + 601;
    // The ended one goes; the one added by its code stays listed for the player.
    const Json actives = Parse(Call("GET", "game/tourns/actives"));
    ASSERT_EQ(actives["items"].size(), 1u);
    EXPECT_EQ(actives["items"][0]["id"], "t-code");
    EXPECT_TRUE(sandbox.Competitions().Settled("t-1"));
    EXPECT_DOUBLE_EQ(sandbox.Wallets().Balance(kPlayer).fake, 1090);
    EXPECT_EQ(sandbox.Social().UnreadCount(kPlayer), 2u);
    // The reward's balance change, then the end of the tournament.
    EXPECT_THAT(ws->Read().text, HasSubstr("playerFakeBalanceChange"));
    EXPECT_THAT(ws->Read().text, HasSubstr(R"("action":"tournEnd")"));
    EXPECT_THAT(ws->Read().text, HasSubstr(R"("action":"onPlayerTournChange")"));
    // Settled once; an ended tournament takes no new turn.
    sandbox.Competitions().SettleEnded();
    EXPECT_DOUBLE_EQ(sandbox.Wallets().Balance(kPlayer).fake, 1090);
    EXPECT_EQ(Call("POST", "game/tourns/t-1/turn", "{}").status, 409);
}

TEST_F(CompetitionsTest, AnEntryCodeInEitherCaseAddsItsPrivateTournamentForThatPlayerOnly) {
    sandbox.Competitions().AddTournament(
        {.id = "t-xmas", .start = kStart, .end = kStart + 6000, .code = "Xmas 24/B"});
    sandbox.Competitions().AddTournament(
        {.id = "e-live", .type = "event", .start = kStart, .end = kStart + 6000, .code = "live7"});
    sandbox.Competitions().AddTournament({.id = "t-over", .start = kStart - 600, .end = kStart, .code = "over"});
    auto listed = [&](const sandbox::Session& who) {
        std::vector<std::string> ids;
        const Json reply = Parse(Signed(who, now.load(), "GET", "/v1/game/tourns/actives"));
        for (const Json& item : reply["items"]) ids.push_back(item["id"]);
        return ids;
    };
    EXPECT_THAT(listed(session), ::testing::ElementsAre("t-1"));

    struct Case {
        const char* path;
        int status;
        const char* id;
    };
    // The first path decodes to `xmas 24/b`: the escaped slash stays part of the code instead of
    // splitting the path, and the case differs from the stored `Xmas 24/B`. `over` is a real code,
    // but its tournament ended 60 seconds ago and gets the same 404 as an unknown one.
    for (const Case& c : {Case{"xmas%2024%2fb", 200, "t-xmas"}, Case{"LIVE7", 200, "e-live"},
                          Case{"nope", 404, ""}, Case{"over", 404, ""}}) {
        SCOPED_TRACE(c.path);
        const HttpReply reply = Call("GET", std::string("player/tourns/code/add/") + c.path);
        EXPECT_EQ(reply.status, c.status);
        if (c.status == 200) EXPECT_EQ(Parse(reply)["id"], c.id);
        else EXPECT_EQ(Parse(reply)["code"], "NotFound");
    }
    EXPECT_THAT(listed(session), ::testing::UnorderedElementsAre("t-1", "t-xmas", "e-live"));
    // Another player has added nothing.
    sandbox::Session other{"AKID2", "secret2", "token2", "player-0002"};
    sandbox.Sessions().Add(other);
    EXPECT_THAT(listed(other), ::testing::ElementsAre("t-1"));
    // Adding by code pushes nothing: the client files the tournament from the reply.
    sandbox.Realtime().PushTo(kPlayer, R"({"action":"probe"})");
    // The probe is the first message read, which shows that the two adds queued nothing ahead of
    // it.
    EXPECT_THAT(ws->Read().text, HasSubstr("probe"));
}

// Two entries make a single round, so one win ends the bracket. The player ties the bot at 1000,
// replays at table 1 and wins with 1500; with no fee set, the wallet ends at 1000 + 50 = 1050.
TEST_F(CompetitionsTest, ATiedBracketMatchIsPlayedAgainAtTheSameTable) {
    sandbox.Competitions().AddBracketConfig({.id = "c-2", .numFees = 2, .rewards = {0, 50}, .botScores = {1000}});
    const Json entry = Parse(Call("POST", "brackets", R"({"configId":"c-2","bracketId":"","matchId":""})"));
    ASSERT_TRUE(entry.contains("matchId")) << entry.dump();
    const std::string bracketId = entry["bracketId"], matchId = entry["matchId"];
    auto report = [&](const std::string& match, double score) {
        return Call("PUT", "brackets",
                    Json{{"type", "f"}, {"matchId", match}, {"bracketId", bracketId}, {"score", score}}.dump());
    };
    const Json tied = Parse(report(matchId, 1000));
    ASSERT_EQ(tied["matches"].size(), 2u);
    EXPECT_EQ(tied["matches"][0]["players"][0]["state"], "T");
    EXPECT_EQ(tied["matches"][1]["table"], 1);
    EXPECT_EQ(tied["matches"][1]["players"][0]["state"], "PP");
    // The finished match takes no second score.
    EXPECT_EQ(report(matchId, 2000).status, 409);

    const std::string replay = tied["matches"][1]["id"];
    const Json again = Parse(Call("POST", "brackets", Json{{"configId", ""}, {"bracketId", bracketId}, {"matchId", ""}}.dump()));
    // An entry that names the bracket but no match leads back to the match still to be played,
    // here the replay.
    EXPECT_EQ(again["matchId"], replay);
    const Json won = Parse(report(replay, 1500));
    EXPECT_EQ(won["state"], "E");
    EXPECT_DOUBLE_EQ(sandbox.Wallets().Balance(kPlayer).fake, 1050);
}

class CompetitionsWorldTest : public SandboxTest {};

TEST_F(CompetitionsWorldTest, TheShippedWorldGivesTheSeededPlayerAWalletAndAnOpenBracket) {
    const std::string world = sandbox::DefaultWorld();
    std::string error;
    ASSERT_TRUE(sandbox.Social().LoadWorld(world, kPlayer, error)) << error;
    ASSERT_TRUE(sandbox.Wallets().LoadWorld(world, kPlayer, error)) << error;
    ASSERT_TRUE(sandbox.Competitions().LoadWorld(world, kPlayer, error)) << error;
    EXPECT_DOUBLE_EQ(sandbox.Wallets().Balance(kPlayer).fake, 1500);
    const nlohmann::ordered_json bracket = sandbox.Competitions().Bracket("bracket-open-1");
    ASSERT_FALSE(bracket.is_null());
    EXPECT_EQ(bracket["state"], "O");
    EXPECT_EQ(bracket["config"]["numFees"], 4);
    EXPECT_EQ(bracket["config"]["type"], "bracket");
    EXPECT_FALSE(sandbox.Competitions().Settled("tourn-daily-zb"));
}

// Loading is all or nothing. Only the last case carries the bracket b-1, valid with its config
// c-1, beside a config of size 3; finding no b-1 afterwards shows that the good parts were left
// out as well.
TEST_F(CompetitionsWorldTest, AWorldThatDoesNotReadAddsNothing) {
    const std::string bracket = R"({"id":"b-1","configId":"c-1"})";
    const std::string config = R"({"id":"c-1","numFees":4})";
    struct Case {
        const char* name;
        std::string json;
        const char* reason;
    };
    for (const Case& c : {
             Case{"not an object", "[]", "not a JSON object"},
             Case{"tournaments not a list", R"({"tournaments":{}})", "is not a list"},
             Case{"a tournament without id", R"({"tournaments":[{"title":"x"}]})", "with a text \"id\""},
             Case{"a size that is no power of two",
                  R"({"bracketConfigs":[)" + config + R"(,{"id":"c-3","numFees":3}],"brackets":[)" + bracket + "]}",
                  "power of two"},
         }) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(sandbox.Competitions().LoadWorld(c.json, kPlayer, error));
        EXPECT_THAT(error, HasSubstr(c.reason));
        EXPECT_TRUE(sandbox.Competitions().Bracket("b-1").is_null());
    }
    // The same config and bracket load once the one of size 3 is gone, so that one alone caused
    // the refusal above.
    std::string error;
    ASSERT_TRUE(sandbox.Competitions().LoadWorld(
        R"({"bracketConfigs":[)" + config + R"(],"brackets":[)" + bracket + "]}", kPlayer, error))
        << error;
    EXPECT_FALSE(sandbox.Competitions().Bracket("b-1").is_null());
}

}  // namespace
}  // namespace orvel::testing
