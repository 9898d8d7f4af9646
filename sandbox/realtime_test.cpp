/*
 * Drives the sandbox's realtime host over TLS WebSocket connections and checks both ends of each
 * exchange. A test opens a WssClient on the port the sandbox listens on, acts through
 * sandbox.Realtime() to push, close or set faults, and reads the outcome on the client or in the
 * channel's records. The server side runs on the sandbox's own threads, so a test waits for a
 * count, a close or a reply before it looks at a record. Connections and frames add up over a
 * test, so the counts waited for include earlier clients.
 */
#include "sandbox/realtime.h"
#include "sandbox/sandbox.h"
#include "sandbox/testing/sandbox_fixture.h"
#include "sandbox/testing/wss_client.h"

#include <boost/beast/websocket/error.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace sandbox {
namespace {

using namespace std::chrono_literals;
using orvel::testing::WssClient;
using ::testing::HasSubstr;
namespace websocket = boost::beast::websocket;

class RealtimeTest : public orvel::testing::SandboxTest {
protected:
    // Read anew on each call: the port is assigned when the sandbox starts and goes back to 0 when
    // it stops.
    std::uint16_t Port() const { return sandbox.Port(HostKind::Realtime); }

    // The id of the connection opened as the `count`-th.
    int AwaitConnection(std::size_t count) {
        // Counts start at 1: the second connection is read from index 1. If the wait times out,
        // the expectation has already failed the test, and the size check below returns 0 rather
        // than index past the end.
        EXPECT_TRUE(sandbox.Realtime().WaitForConnections(count, 10s));
        auto all = sandbox.Realtime().Connections();
        return all.size() >= count ? all[count - 1].id : 0;
    }
};

// Handshake headers and query recorded, deflate negotiated, a ping answered, a pushed frame
// delivered, a close by the server seen with its code and reason.
TEST_F(RealtimeTest, RoundTrip) {
    WssClient ws(sandbox.caFile());
    // Connect returns an error code, so ASSERT_FALSE means the handshake succeeded.
    ASSERT_FALSE(ws.Connect(Port(), "/sandbox?playerId=p1&v=3", {{"Auth", "secret"},
                                                          {"Cache-Control", "no-cache"}}));
    auto extensions = ws.HandshakeResponse()[boost::beast::http::field::sec_websocket_extensions];
    EXPECT_THAT(std::string(extensions), HasSubstr("permessage-deflate"));

    int id = AwaitConnection(1);
    auto info = sandbox.Realtime().Connection(id);
    ASSERT_TRUE(info);
    EXPECT_TRUE(info->open);
    EXPECT_TRUE(info->deflate);
    EXPECT_EQ(info->path, "/sandbox");
    EXPECT_EQ(info->query, "playerId=p1&v=3");
    EXPECT_EQ(FindHeader(info->headers, "Auth"), "secret");
    EXPECT_EQ(FindHeader(info->headers, "Cache-Control"), "no-cache");
    auto journal = sandbox.Journal().Snapshot(HostKind::Realtime);
    ASSERT_EQ(journal.size(), 1u);
    // An accepted handshake is journalled like any request, with the 101 it was answered with.
    EXPECT_EQ(journal[0].status, 101);

    ASSERT_FALSE(ws.Send(R"({"action":"ping","t":1})"));
    auto pong = ws.Read();
    ASSERT_FALSE(pong.error) << pong.error.message();
    EXPECT_THAT(pong.text, ::testing::StartsWith(R"({"action":"pong","timeStamp":)"));

    ASSERT_FALSE(ws.Send(R"({"action":"chat","text":"hi"})"));
    // Frames() holds what clients sent, the answered ping included, so the chat is the second
    // frame and the wait is for 2.
    ASSERT_TRUE(sandbox.Realtime().WaitForFrames(2, 10s));
    auto frames = sandbox.Realtime().Frames();
    EXPECT_EQ(frames[0].data, R"({"action":"ping","t":1})");
    EXPECT_EQ(frames[1].data, R"({"action":"chat","text":"hi"})");
    EXPECT_EQ(frames[1].connection, id);

    // More than 10,000 bytes on a connection that negotiated deflate must come out of a single
    // Read unchanged.
    std::string big(10000, 'x');
    EXPECT_TRUE(sandbox.Realtime().Push(id, R"({"event":"match","pad":")" + big + "\"}"));
    EXPECT_EQ(ws.Read().text, R"({"event":"match","pad":")" + big + "\"}");

    EXPECT_TRUE(sandbox.Realtime().Close(id, 4001, "replaced"));
    auto end = ws.Read();
    EXPECT_EQ(end.error, websocket::error::closed);
    EXPECT_EQ(ws.CloseReason().code, 4001);
    EXPECT_EQ(ws.CloseReason().reason, "replaced");
    // The client may see the close before the channel has recorded it, so wait before expecting a
    // push to this id to return false.
    ASSERT_TRUE(sandbox.Realtime().WaitForClosed(id, 10s));
    EXPECT_FALSE(sandbox.Realtime().Push(id, "{}"));
}

TEST_F(RealtimeTest, PushAllReachesEveryOpenConnectionAndClientCloseIsRecorded) {
    // One client offers deflate and the other does not, so the same push is checked on both kinds
    // of connection.
    WssClient a(sandbox.caFile()), b(sandbox.caFile(), /*offerDeflate=*/false);
    ASSERT_FALSE(a.Connect(Port(), "/sandbox"));
    ASSERT_FALSE(b.Connect(Port(), "/sandbox"));
    // a had finished connecting before b began, so the first id is taken as a's and the second as
    // b's.
    int idA = AwaitConnection(1);
    int idB = AwaitConnection(2);
    EXPECT_FALSE(sandbox.Realtime().Connection(idB)->deflate);

    // The result is the number of connections reached: 2 while both are open, 1 once a has closed,
    // although a's record can still be read.
    EXPECT_EQ(sandbox.Realtime().PushAll(R"({"event":"all"})"), 2u);
    EXPECT_EQ(a.Read().text, R"({"event":"all"})");
    EXPECT_EQ(b.Read().text, R"({"event":"all"})");

    ASSERT_FALSE(a.Close(1000, "bye"));
    ASSERT_TRUE(sandbox.Realtime().WaitForClosed(idA, 10s));
    auto closed = sandbox.Realtime().Connection(idA);
    EXPECT_EQ(closed->closeCode, 1000);
    EXPECT_EQ(closed->closeReason, "bye");
    EXPECT_EQ(sandbox.Realtime().PushAll("{}"), 1u);
}

TEST_F(RealtimeTest, RequiredAuthAndRefusalTurnTheHandshakeAway) {
    // The token stays required for the whole test, so the last client sends the right one and its
    // 503 can come only from the fault.
    sandbox.Realtime().RequireAuth("token-1");
    {
        WssClient ws(sandbox.caFile());
        EXPECT_EQ(ws.Connect(Port(), "/sandbox", {{"Auth", "wrong"}}), websocket::error::upgrade_declined);
        EXPECT_EQ(ws.HandshakeResponse().result_int(), 401);
    }
    {
        WssClient ws(sandbox.caFile());
        EXPECT_FALSE(ws.Connect(Port(), "/sandbox", {{"Auth", "token-1"}}));
    }
    sandbox.Realtime().SetFault(RealtimeFault::Refuse(503, R"({"message":"Service Unavailable"})"));
    {
        WssClient ws(sandbox.caFile());
        EXPECT_EQ(ws.Connect(Port(), "/sandbox", {{"Auth", "token-1"}}),
                  websocket::error::upgrade_declined);
        EXPECT_EQ(ws.HandshakeResponse().result_int(), 503);
        EXPECT_EQ(ws.HandshakeResponse().body(), R"({"message":"Service Unavailable"})");
    }
    // The handshakes turned away with 401 and 503 leave no connection record, while the accepted
    // one stays listed after its client has gone out of scope.
    EXPECT_EQ(sandbox.Realtime().Connections().size(), 1u);
}

TEST_F(RealtimeTest, CloseAfterOpenAndSilentSwitches) {
    sandbox.Realtime().SetFault(RealtimeFault::CloseAfterOpen(1011, "going away"));
    {
        WssClient ws(sandbox.caFile());
        ASSERT_FALSE(ws.Connect(Port(), "/sandbox"));
        EXPECT_EQ(ws.Read().error, websocket::error::closed);
        EXPECT_EQ(ws.CloseReason().code, 1011);
    }

    sandbox.Realtime().SetFault(RealtimeFault::Silent());
    WssClient ws(sandbox.caFile());
    ASSERT_FALSE(ws.Connect(Port(), "/sandbox"));
    // The client closed by the first fault still counts, which makes this connection the second.
    // It sent no frames, though, so the ping below is frame 1.
    int id = AwaitConnection(2);
    ASSERT_FALSE(ws.Send(R"({"action":"ping"})"));
    ASSERT_TRUE(sandbox.Realtime().WaitForFrames(1, 10s));
    // The ping was handled before this push, so a pong would have come first.
    sandbox.Realtime().Push(id, R"({"marker":1})");
    EXPECT_EQ(ws.Read().text, R"({"marker":1})");

    // Clearing the fault also takes effect on a connection that is already open: the same client
    // gets its pong.
    sandbox.Realtime().ClearFault();
    ASSERT_FALSE(ws.Send(R"({"action":"ping"})"));
    EXPECT_THAT(ws.Read().text, ::testing::StartsWith(R"({"action":"pong","timeStamp":)"));
}

TEST_F(RealtimeTest, TlsFailsWithoutTheCaAndStopEndsOpenConnections) {
    {
        WssClient untrusting("");
        auto ec = untrusting.Connect(Port(), "/sandbox");
        EXPECT_TRUE(ec);
        // The category tells a failed TLS handshake from a refused or broken socket, which would
        // also give an error.
        EXPECT_EQ(ec.category(), boost::asio::error::get_ssl_category()) << ec.message();
    }
    WssClient ws(sandbox.caFile());
    ASSERT_FALSE(ws.Connect(Port(), "/sandbox"));
    // Waits until the server has the connection on record, so that Stop meets an open one; the id
    // itself is not needed.
    AwaitConnection(1);
    sandbox.Stop();
    EXPECT_TRUE(ws.Read().error);
}

TEST_F(RealtimeTest, PlainRequestsOnTheRealtimePortAskForAnUpgrade) {
    // A WebSocket handshake for "/" gets 404, as the next test shows; the same path without
    // upgrade headers gets 426.
    auto reply = client->Get("https://" + sandbox.Authority(HostKind::Realtime) + "/");
    EXPECT_EQ(reply.status, 426) << reply.error;
}

TEST_F(RealtimeTest, OnlyTheStagePathsUpgradeWhateverTheQuery) {
    // The query is cut off before the path is compared, so "/prod?x=1" counts as "/prod". The
    // comparison is exact: a longer path or another letter case gets 404.
    for (const char* path : {"/sandbox", "/prod?x=1", "/beta", "/server?EIO=4&transport=websocket"}) {
        WssClient ws(sandbox.caFile());
        EXPECT_FALSE(ws.Connect(Port(), path)) << path;
    }
    for (const char* path : {"/", "/sandbox/x", "/Sandbox", "/dev"}) {
        WssClient ws(sandbox.caFile());
        EXPECT_EQ(ws.Connect(Port(), path), websocket::error::upgrade_declined) << path;
        EXPECT_EQ(ws.HandshakeResponse().result_int(), 404) << path;
    }
}

TEST_F(RealtimeTest, SessionTokensBindTheConnectionToThePlayerAndUnknownOnesAreRefused) {
    sandbox.Realtime().RequireSession(true);
    Session session{"AKID1", "secret", "token", "player-7"};
    // This is the value the "Auth" header must carry; the session has to be added before the
    // client connects with it.
    session.realtimeToken = "rt-7";
    sandbox.Sessions().Add(session);
    {
        WssClient ws(sandbox.caFile());
        EXPECT_EQ(ws.Connect(Port(), "/sandbox", {{"Auth", "rt-unknown"}}), websocket::error::upgrade_declined);
        EXPECT_EQ(ws.HandshakeResponse().result_int(), 401);
    }
    WssClient ws(sandbox.caFile());
    ASSERT_FALSE(ws.Connect(Port(), "/sandbox", {{"Auth", "rt-7"}}));
    int id = AwaitConnection(1);
    EXPECT_EQ(sandbox.Realtime().Connection(id)->playerId, "player-7");
    EXPECT_EQ(sandbox.Realtime().PushTo("player-8", "{}"), 0u);
    EXPECT_EQ(sandbox.Realtime().PushTo("player-7", R"({"action":"tournEnd"})"), 1u);
    // Had the push for player-8 reached this connection, "{}" would have been read here first.
    EXPECT_EQ(ws.Read().text, R"({"action":"tournEnd"})");
}

// Pongs carry the sandbox clock's 64-bit milliseconds; frames their arrival time.
TEST_F(RealtimeTest, PongsAreStampedAndFramesTimedOnTheSandboxClock) {
    const std::int64_t ticks = 638000000000000000LL;  // 2022, far beyond 32-bit milliseconds
    // Fixed before the client connects, because openedAt is compared exactly as well.
    sandbox.SetClock([ticks] { return ticks; });
    // (638000000000000000 - 621355968000000000) / 10000 = 1664403200000, far above the 4294967295
    // that 32 bits can hold, so a value narrowed on its way would not compare equal.
    const std::int64_t ms = (ticks - 621355968000000000LL) / 10000;
    WssClient ws(sandbox.caFile());
    ASSERT_FALSE(ws.Connect(Port(), "/sandbox"));
    ASSERT_FALSE(ws.Send(R"({"action":"ping","timeStamp":0})"));
    EXPECT_EQ(ws.Read().text, R"({"action":"pong","timeStamp":)" + std::to_string(ms) + "}");
    EXPECT_EQ(sandbox.Realtime().Frames().at(0).arrivedAt, ms);
    EXPECT_EQ(sandbox.Realtime().Connections().at(0).openedAt, ms);
}

TEST_F(RealtimeTest, PerConnectionSwitchesSilentAfterPongsDelayedPongsAndADrop) {
    WssClient a(sandbox.caFile()), b(sandbox.caFile());
    ASSERT_FALSE(a.Connect(Port(), "/sandbox"));
    ASSERT_FALSE(b.Connect(Port(), "/sandbox"));
    int idA = AwaitConnection(1);
    int idB = AwaitConnection(2);
    // Each fault is tied to one id: a gets one pong and then silence, while b still gets its
    // pongs, 50 ms late.
    sandbox.Realtime().SetConnectionFault(idA, RealtimeFault::SilentAfter(1));
    sandbox.Realtime().SetConnectionFault(idB, RealtimeFault::DelayPongs(50));

    ASSERT_FALSE(a.Send(R"({"action":"ping"})"));
    EXPECT_THAT(a.Read().text, ::testing::StartsWith(R"({"action":"pong")"));
    ASSERT_FALSE(a.Send(R"({"action":"ping"})"));
    // Only a has sent anything so far, so two frames mean that its second ping has arrived.
    ASSERT_TRUE(sandbox.Realtime().WaitForFrames(2, 10s));
    sandbox.Realtime().Push(idA, R"({"marker":1})");
    EXPECT_EQ(a.Read().text, R"({"marker":1})");  // the second ping went unanswered

    // Taken before the send, so the measured span covers the server's whole delay and cannot come
    // out too short.
    const auto sent = std::chrono::steady_clock::now();
    ASSERT_FALSE(b.Send(R"({"action":"ping"})"));
    EXPECT_THAT(b.Read().text, ::testing::StartsWith(R"({"action":"pong")"));
    EXPECT_GE(std::chrono::steady_clock::now() - sent, 50ms);

    EXPECT_TRUE(sandbox.Realtime().Drop(idB));
    EXPECT_TRUE(b.Read().error);
    ASSERT_TRUE(sandbox.Realtime().WaitForClosed(idB, 10s));
    EXPECT_EQ(sandbox.Realtime().Connection(idB)->closeCode, 0);  // no close frame
}

// The "Auth" of a sign-in the sandbox answered opens the channel bound to that player.
TEST_F(RealtimeTest, TheTokenOfAnAnsweredSignInOpensTheChannelForItsPlayer) {
    sandbox.Realtime().RequireSession(true);
    // The returned player id links the steps: the account signs in over the API, its token is
    // looked up by this id, and the connection must carry the id. No session is added by hand
    // here.
    const std::string player = sandbox.Accounts().AddEmailAccount({.email = "ana@example.com", .password = "Secret-1"});
    ASSERT_FALSE(player.empty());
    auto reply = client->Send({"POST", sandbox.BaseUrl(HostKind::Api) + "v1/auth/quinterra/sign-in",
                               {{"Content-Type", "application/json"}},
                               R"({"username":"ana@example.com","password":"Secret-1"})"});
    ASSERT_EQ(reply.status, 200) << reply.body;
    const auto tokens = sandbox.Accounts().AuthTokens(player);
    ASSERT_EQ(tokens.size(), 1u);
    WssClient ws(sandbox.caFile());
    ASSERT_FALSE(ws.Connect(Port(), "/sandbox", {{"Auth", tokens[0]}}));
    EXPECT_EQ(sandbox.Realtime().Connection(AwaitConnection(1))->playerId, player);
}

}  // namespace
}  // namespace sandbox
