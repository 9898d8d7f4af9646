/*
 * Checks the social state from two sides. The push tests run a whole sandbox with a player
 * connected over the realtime channel and read what a bot's actions send there. The world tests
 * use a bare Social that was never installed, so only its own containers matter. In the push tests
 * messages are read in sequence, so each action that pushes needs its own Next() before the
 * following one is checked.
 */
#include "sandbox/social.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <memory>

#include "sandbox/sandbox.h"
#include "sandbox/testing/sandbox_fixture.h"
#include "sandbox/testing/wss_client.h"

namespace orvel::testing {
namespace {

using namespace std::chrono_literals;
using sandbox::BotPlayer;
using sandbox::HostKind;
using sandbox::Session;

constexpr const char* kPlayer = "player-0001";
// 14 characters, which is above the limit AddBot enforces.
constexpr const char* kBot = "bot-ana-000001";

// The player's realtime channel open, one bot known.
class SocialPushTest : public SandboxTest {
protected:
    void SetUp() override {
        SandboxTest::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone, so without this
        // check the setup would go on with a sandbox that did not start.
        if (HasFatalFailure()) return;
        sandbox.Realtime().RequireSession(true);
        Session session{"AKID1", "secret", "token", kPlayer};
        // Must equal the "Auth" value sent on connecting below; the session is what links that
        // channel to kPlayer.
        session.realtimeToken = "rt-1";
        sandbox.Sessions().Add(session);
        ASSERT_TRUE(sandbox.Social().AddBot({.playerId = kBot, .nickname = "Ana", .country = "PT"}));
        ws = std::make_unique<WssClient>(sandbox.caFile());
        ASSERT_FALSE(ws->Connect(sandbox.Port(HostKind::Realtime), "/sandbox", {{"Auth", "rt-1"}}));
        // Waits until the server side counts the connection, so that a push made right at the
        // start of a test has a channel to go to.
        ASSERT_TRUE(sandbox.Realtime().WaitForConnections(1, 10s));
    }

    // Text that is not JSON comes back as a discarded value instead of throwing inside the parse.
    nlohmann::json Next() {
        auto received = ws->Read();
        return nlohmann::json::parse(received.text, nullptr, false);
    }

    // As a member of the derived fixture it is destroyed before the base fixture's members.
    std::unique_ptr<WssClient> ws;
};

// Tries both sides of the limit, 10 and 11 characters. The middle case has a good length and fails
// because SetUp already added that id.
TEST_F(SocialPushTest, BotsIdsAreLongerThanTenCharacters) {
    EXPECT_FALSE(sandbox.Social().AddBot({.playerId = "0123456789", .nickname = "Short"}));
    EXPECT_FALSE(sandbox.Social().AddBot({.playerId = kBot, .nickname = "Again"}));
    EXPECT_TRUE(sandbox.Social().AddBot({.playerId = "01234567890", .nickname = "Long"}));
}

TEST_F(SocialPushTest, ABotsRequestAndAnswersArePushedToThePlayer) {
    ASSERT_TRUE(sandbox.Social().BotSendsRequest(kBot, kPlayer));
    nlohmann::json request = Next();
    EXPECT_EQ(request["action"], "friendRequest");
    EXPECT_EQ(request["playerId"], kBot);
    EXPECT_EQ(request["player"]["nickname"], "Ana");
    EXPECT_EQ(request["player"]["country"], "PT");
    EXPECT_TRUE(sandbox.Social().HasRequest(kBot, kPlayer));

    // Answers need the player's own request first.
    EXPECT_FALSE(sandbox.Social().BotRejectsRequest(kBot, kPlayer));
    // Makes the player a receiver of the bot's online changes. Neither this nor the refused answer
    // above pushes, so the next message read is "connect".
    sandbox.Social().MakeFriends(kPlayer, kBot);
    sandbox.Social().SetBotOnline(kBot, true);
    nlohmann::json online = Next();
    EXPECT_EQ(online["action"], "connect");
    EXPECT_EQ(online["playerId"], kBot);
    // The bot starts offline, so both calls really change the flag; repeating a value would push
    // nothing and leave Next() without its message.
    sandbox.Social().SetBotOnline(kBot, false);
    EXPECT_EQ(Next()["action"], "disconnect");
}

TEST_F(SocialPushTest, ABotAcceptsOrRejectsThePlayersRequest) {
    struct Row {
        const char* action;
        const char* bot;
        // A member pointer lets both answers run through the same steps.
        bool (sandbox::Social::*answer)(std::string_view, std::string_view);
        bool friends;
    };
    // Each row has a bot of its own, so the friendship made by the first cannot affect the second.
    for (const Row& row : {Row{"friendRequestAccept", "bot-bo-0000001", &sandbox::Social::BotAcceptsRequest, true},
                           Row{"friendRequestReject", "bot-cy-0000001", &sandbox::Social::BotRejectsRequest, false}}) {
        SCOPED_TRACE(row.action);
        ASSERT_TRUE(sandbox.Social().AddBot({.playerId = row.bot, .nickname = row.bot}));
        ASSERT_FALSE((sandbox.Social().*row.answer)(row.bot, kPlayer));  // nothing asked yet
        // Seeds the request directly, which pushes nothing.
        sandbox.Social().AddRequest(kPlayer, row.bot);
        ASSERT_TRUE((sandbox.Social().*row.answer)(row.bot, kPlayer));
        nlohmann::json pushed = Next();
        EXPECT_EQ(pushed["action"], row.action);
        EXPECT_EQ(pushed["playerId"], row.bot);
        // Either answer uses the request up; only accepting leaves a friendship.
        EXPECT_FALSE(sandbox.Social().HasRequest(kPlayer, row.bot));
        EXPECT_EQ(sandbox.Social().AreFriends(kPlayer, row.bot), row.friends);
    }
}

TEST(SocialWorldTest, AWorldFileSeedsBotsAndThePlayersStateOrAddsNothing) {
    sandbox::Social social;
    std::string error;
    struct Bad {
        const char* json;
        const char* reason;
    };
    // Each row stops at a different check. The last one pairs a valid bot with a bad history,
    // which shows that bots are not added before the whole file has been checked.
    for (const Bad& bad : {Bad{"[]", "not a JSON object"}, Bad{R"({"bots":{}})", "not a list"},
                           Bad{R"({"bots":[{"playerId":"short"}]})", "10 characters or fewer"},
                           Bad{R"({"bots":[{"playerId":"bot-ana-000001"}],"history":[1]})", "holds objects"}}) {
        SCOPED_TRACE(bad.json);
        EXPECT_FALSE(social.LoadWorld(bad.json, kPlayer, error));
        EXPECT_THAT(error, ::testing::HasSubstr(bad.reason));
        EXPECT_FALSE(social.FindBot("bot-ana-000001"));
    }
    ASSERT_TRUE(social.LoadWorld(
        R"({"bots":[{"playerId":"bot-ana-000001","nickname":"Ana","online":true}],"friends":["bot-ana-000001"],
            "notifications":[{"id":"n1","type":"MATCH_FINISHED"}]})",
        kPlayer, error))
        << error;
    ASSERT_TRUE(social.FindBot("bot-ana-000001"));
    EXPECT_TRUE(social.FindBot("bot-ana-000001")->online);
    EXPECT_TRUE(social.AreFriends(kPlayer, "bot-ana-000001"));
    // The notice has no "read" key, so it is stored as unread and counted.
    EXPECT_EQ(social.UnreadCount(kPlayer), 1u);
}

TEST(SocialWorldTest, TheShippedWorldFileLoads) {
    sandbox::Social social;
    std::string error;
    ASSERT_TRUE(social.LoadWorld(sandbox::DefaultWorld(), kPlayer, error)) << error;
    // Needed besides the load itself, because the "{}" used for an unreadable file would also
    // load.
    EXPECT_TRUE(social.FindBot("bot-lucia-00001"));
}

}  // namespace
}  // namespace orvel::testing
