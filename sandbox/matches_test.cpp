#include "sandbox/matches.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <string>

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
    sandbox::Matches& matches() { return sandbox.Matches(); }
};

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

    for (const char* world : {R"({"bets": {}})", R"({"nextMatch": "seed"})", R"({"nextMatch": {"date": "2026-01-01"}})", R"({"bets": [{"id": "b1", "currency": "USD"}]})",
                              R"({"bets": [{"currency": "ZB"}]})", R"({"bets": [{"id": "b2"}], "botDelaySeconds": "x"})"}) {
        SCOPED_TRACE(world);
        error.clear();
        EXPECT_FALSE(matches().LoadWorld(world, error));
        EXPECT_FALSE(error.empty());
    }
    EXPECT_FALSE(matches().BotChallenges("bot-lucia-00001", kPlayer, "b2"));
}

TEST_F(MatchesTest, ABotsChallengeIsPushedToThePlayerAndWaitsForTheAnswer) {
    sandbox.Realtime().RequireSession(true);
    sandbox::Session session{"AKID1", "secret", "token", kPlayer};
    session.realtimeToken = "rt-1";
    sandbox.Sessions().Add(session);
    ASSERT_TRUE(sandbox.Social().AddBot({.playerId = kBot, .nickname = "Ana", .country = "PT"}));
    matches().AddBet({"bet-1", "ZB", "f", "ZB 10", 10, 18, 300});
    WssClient ws(sandbox.caFile());
    ASSERT_FALSE(ws.Connect(sandbox.Port(HostKind::Realtime), "/sandbox", {{"Auth", "rt-1"}}));
    ASSERT_TRUE(sandbox.Realtime().WaitForConnections(1, 10s));

    EXPECT_FALSE(matches().BotChallenges("nobody-0000001", kPlayer, "bet-1"));
    const std::optional<std::string> id = matches().BotChallenges(kBot, kPlayer, "bet-1");
    ASSERT_TRUE(id);
    const nlohmann::json push = nlohmann::json::parse(ws.Read().text, nullptr, false);
    EXPECT_EQ(push["action"], "challenge");
    EXPECT_EQ(push["player"]["id"], kBot);
    EXPECT_EQ(push["player"]["nickname"], "Ana");
    const nlohmann::ordered_json match = *matches().Match(*id);
    EXPECT_EQ(match["status"], "T");
    EXPECT_TRUE(match["chl"].get<bool>());
    EXPECT_EQ(match["players"][1]["score"], 300);
}

}  // namespace
}  // namespace orvel::testing
