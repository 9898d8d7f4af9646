#include "platform/net/websocket.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>

#include "platform/engine/main_thread_dispatcher.h"
#include "platform/engine/time.h"
#include "platform/engine/runtime.h"
#include "platform/net/testing/net_fixture.h"
#include "platform/net/testing/websocket_recorder.h"
#include "sandbox/realtime.h"

namespace net {
namespace {

using namespace std::chrono_literals;
using orvel::testing::HostKind;
using orvel::testing::IoOutstanding;
using orvel::testing::LoopbackPort;
using orvel::testing::RecordRelay;
using Recorder = orvel::testing::SocketRecorder;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

class WebSocketTest : public orvel::testing::NetTest {
protected:
    std::string ChannelUrl() const { return Url(HostKind::Realtime, "sandbox?EIO=4&transport=websocket"); }

    bool RunUntil(const std::function<bool()>& done, double seconds = 30) { return runtime.RunUntil(done, seconds); }

    sandbox::RealtimeChannel& channel() { return sandbox.Realtime(); }
};

// The whole round: handshake headers seen by the server, deflate negotiated, a ping answered,
// a pushed message and a binary frame delivered, a close by the server noticed with its code
// and reason. Frames wait for the network while the handshake or an awaited reply is
// outstanding, and only then.
TEST_F(WebSocketTest, RoundTrip) {
    WebSocket socket(ChannelUrl(), {{"Auth", "realtime-token"}});
    socket.SetNoCache(true);
    Recorder rec(socket);
    EXPECT_FALSE(socket.SendText("too early"));
    EXPECT_FALSE(IoOutstanding(runtime));
    socket.Connect();
    EXPECT_EQ(socket.state(), WebSocketState::Connecting);
    EXPECT_TRUE(IoOutstanding(runtime));
    ASSERT_TRUE(RunUntil([&] { return rec.Saw("open"); }));
    EXPECT_EQ(socket.state(), WebSocketState::Open);
    EXPECT_EQ(socket.handshakeStatus(), 101);
    EXPECT_TRUE(socket.permessageDeflate());
    EXPECT_FALSE(IoOutstanding(runtime));  // an idle open channel
    const auto accepted = FindHeader(socket.handshakeResponseHeaders(), "Sec-WebSocket-Extensions");
    ASSERT_TRUE(accepted);
    EXPECT_THAT(std::string(*accepted), HasSubstr("permessage-deflate"));
    EXPECT_THAT(std::string(*accepted), Not(HasSubstr("no_context_takeover")));

    ASSERT_TRUE(channel().WaitForConnections(1, 10s));  // it records the link after its 101 went
    auto connections = channel().Connections();
    ASSERT_EQ(connections.size(), 1u);
    const auto& info = connections[0];
    EXPECT_TRUE(info.deflate);
    EXPECT_EQ(info.path, "/sandbox");
    EXPECT_EQ(info.query, "EIO=4&transport=websocket");
    sandbox::Headers extra;
    for (const auto& [name, value] : info.headers) {
        if (name == "Auth" || name == "Cache-Control" || name == "Pragma") extra.emplace_back(name, value);
    }
    EXPECT_THAT(extra, ElementsAre(sandbox::Header{"Auth", "realtime-token"}, sandbox::Header{"Cache-Control", "no-cache"},
                                   sandbox::Header{"Pragma", "no-cache"}));
    // Window bits 15 both ways, context takeover kept both ways (no "no_context_takeover").
    EXPECT_EQ(sandbox::FindHeader(info.headers, "Sec-WebSocket-Extensions"),
              "permessage-deflate; server_max_window_bits=15; client_max_window_bits=15");
    EXPECT_EQ(sandbox::FindHeader(info.headers, "Host"), sandbox.Authority(HostKind::Realtime));

    // The ping awaits its pong: frames wait for it.
    socket.SetAwaitingReply(true);
    ASSERT_TRUE(socket.SendText(R"({"action":"ping","timeStamp":0})"));
    EXPECT_TRUE(IoOutstanding(runtime));
    ASSERT_TRUE(RunUntil([&] { return !rec.texts.empty(); }));
    socket.SetAwaitingReply(false);
    EXPECT_FALSE(IoOutstanding(runtime));
    EXPECT_THAT(rec.texts[0], ::testing::StartsWith(R"({"action":"pong","timeStamp":)"));

    socket.SetAwaitingReply(true);
    ASSERT_TRUE(channel().Push(info.id, R"({"action":"balance","amount":25.1})"));
    ASSERT_TRUE(RunUntil([&] { return rec.texts.size() == 2; }));
    EXPECT_EQ(rec.texts[1], R"({"action":"balance","amount":25.1})");

    const std::string bytes("\x00\xff\x80{\x00}", 6);  // not text: a zero byte, invalid UTF-8
    ASSERT_TRUE(channel().PushBinary(info.id, bytes));
    ASSERT_TRUE(RunUntil([&] { return !rec.binaries.empty(); }));
    EXPECT_EQ(rec.binaries[0], std::vector<std::uint8_t>(bytes.begin(), bytes.end()));

    ASSERT_TRUE(channel().Close(info.id, 4001, "season over"));
    ASSERT_TRUE(RunUntil([&] { return rec.Saw("closed"); }));
    EXPECT_EQ(socket.state(), WebSocketState::Closed);
    EXPECT_EQ(rec.closeCode, 4001);
    EXPECT_EQ(rec.closeReason, "season over");
    EXPECT_THAT(rec.events, ElementsAre("open", "text", "text", "binary", "closed"));
    EXPECT_FALSE(rec.offFrame);
    EXPECT_FALSE(socket.awaitingReply());
    EXPECT_FALSE(IoOutstanding(runtime));

    auto frames = channel().Frames();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].data, R"({"action":"ping","timeStamp":0})");
}

// Our close: queued frames go first, the server sees the code and reason, and OnClose reports
// the server's echo.
TEST_F(WebSocketTest, ClientCloseCompletesTheClosingHandshake) {
    WebSocket socket(ChannelUrl());
    Recorder rec(socket);
    socket.Connect();
    ASSERT_TRUE(RunUntil([&] { return rec.Saw("open"); }));
    ASSERT_TRUE(socket.SendText("{\"action\":\"hello\"}"));
    ASSERT_TRUE(socket.SendText("tiny"));  // under the compression threshold
    socket.Close(1000, "bye");
    EXPECT_EQ(socket.state(), WebSocketState::Closing);
    EXPECT_TRUE(IoOutstanding(runtime));  // the closing handshake
    EXPECT_FALSE(socket.SendText("after close"));
    ASSERT_TRUE(RunUntil([&] { return rec.Saw("closed"); }));
    EXPECT_EQ(rec.closeCode, 1000);  // the server's echo
    EXPECT_THAT(rec.events, ElementsAre("open", "closed"));

    ASSERT_TRUE(channel().WaitForFrames(2, 10s));
    auto frames = channel().Frames();
    EXPECT_EQ(frames[0].data, "{\"action\":\"hello\"}");
    EXPECT_EQ(frames[1].data, "tiny");
    int id = channel().Connections().at(0).id;
    ASSERT_TRUE(channel().WaitForClosed(id, 10s));
    auto info = channel().Connection(id);
    EXPECT_EQ(info->closeCode, 1000);
    EXPECT_EQ(info->closeReason, "bye");
}

// Deflate on the wire, seen through a relay that notes each TLS record: a message under 5 bytes
// goes as it is, larger ones compressed both ways. The client's close frame, never compressed
// and 8 bytes long, tells what a record adds.
TEST_F(WebSocketTest, DeflateOnTheWire) {
    RecordRelay relay(sandbox.Port(HostKind::Realtime));
    ASSERT_NE(relay.port(), 0);
    WebSocket socket("wss://127.0.0.1:" + std::to_string(relay.port()) + "/sandbox");
    Recorder rec(socket);
    socket.Connect();
    ASSERT_TRUE(RunUntil([&] { return rec.Saw("open"); }));
    ASSERT_TRUE(socket.permessageDeflate());
    ASSERT_TRUE(channel().WaitForConnections(1, 10s));
    const int id = channel().Connections().at(0).id;
    socket.SetAwaitingReply(true);  // frames keep pace with the loopback

    using Records = std::vector<std::size_t>;
    auto since = [](const Records& all, std::size_t from) { return Records(all.begin() + from, all.end()); };
    auto sent = [&](const std::string& text) {
        const std::size_t from = relay.FromClient().size();
        const std::size_t frames = channel().Frames().size();
        EXPECT_TRUE(socket.SendText(text));
        EXPECT_TRUE(RunUntil([&] { return channel().Frames().size() == frames + 1; }));
        EXPECT_EQ(channel().Frames().back().data, text);
        return since(relay.FromClient(), from);
    };

    std::string repetitive;
    for (int i = 0; i < 100; ++i) repetitive += R"({"id":)" + std::to_string(i % 10) + R"(,"name":"card"},)";
    const Records tiny = sent("tiny");
    const Records big = sent(repetitive);
    const std::size_t pushedFrom = relay.FromServer().size();
    ASSERT_TRUE(channel().Push(id, repetitive));
    ASSERT_TRUE(RunUntil([&] { return rec.texts.size() == 1; }));
    EXPECT_EQ(rec.texts[0], repetitive);
    const Records pushed = since(relay.FromServer(), pushedFrom);

    const std::size_t closeFrom = relay.FromClient().size();
    socket.Close(1000);
    ASSERT_TRUE(RunUntil([&] { return rec.Saw("closed"); }));
    ASSERT_TRUE(channel().WaitForClosed(id, 10s));
    const Records closing = since(relay.FromClient(), closeFrom);
    ASSERT_FALSE(closing.empty());
    ASSERT_GT(closing[0], 8u);
    const std::size_t overhead = closing[0] - 8;  // header 2, mask 4, code 2
    auto bytes = [&](const Records& records) {
        std::size_t total = 0;
        for (std::size_t r : records) total += r - overhead;
        return total;
    };

    EXPECT_EQ(bytes(tiny), 2u + 4u + 4u);  // as is: header, mask, the 4 bytes
    EXPECT_LT(bytes(big), repetitive.size() / 8);
    EXPECT_LT(bytes(pushed), repetitive.size() / 8);
}

// Openings that fail: each raises one error telling where it stopped, then closed (1006).
TEST_F(WebSocketTest, FailedOpenings) {
    LoopbackPort refusing(LoopbackPort::Refusing);
    LoopbackPort silent(LoopbackPort::Silent);
    struct Case {
        const char* what;
        std::function<void()> arrange;
        std::string url;
        HandshakeState handshake;
        const char* message;  // a fragment
        int status = 0;
        const char* statusMessage = "";
        const char* body = "";
        double timeout = 1;  // the handshake's; the stalled upgrade leaves TLS its time first
    };
    const std::string channelUrl = ChannelUrl();
    const std::vector<Case> cases{
        {"refused upgrade", [&] { channel().SetFault(sandbox::RealtimeFault::Refuse(503, R"({"code":"Busy"})")); },
         channelUrl, HandshakeState::Finished, "declined", 503, "Service Unavailable", R"({"code":"Busy"})"},
        {"wrong Auth", [&] { channel().RequireAuth("expected"); }, channelUrl, HandshakeState::Finished, "declined", 401,
         "Unauthorized", "Unauthorized"},
        {"untrusted peer", [] { SetCaFile(""); }, channelUrl, HandshakeState::Error, "certificate verify failed"},
        {"refused connection", nullptr, "wss://127.0.0.1:" + std::to_string(refusing.port()) + "/", HandshakeState::Error,
         "Connection refused"},
        {"silent peer", nullptr, "wss://127.0.0.1:" + std::to_string(silent.port()) + "/",
         HandshakeState::ConnectionTimedOut, "timed out"},
        {"upgrade never answered", [&] { sandbox.SetFault(HostKind::Realtime, sandbox::Fault::Stall()); }, channelUrl,
         HandshakeState::TimedOut, "timed out", 0, "", "", 3},
        {"not wss", nullptr, "https://127.0.0.1/", HandshakeState::Error, "wss"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        channel().ClearFault();
        channel().RequireAuth(std::nullopt);
        sandbox.ClearFaults();
        SetCaFile(sandbox.caFile());
        if (c.arrange) c.arrange();

        WebSocket socket(c.url, {{"Auth", "given"}});
        socket.SetHandshakeTimeout(c.timeout);
        Recorder rec(socket);
        const double start = runtime.clock().Now();
        socket.Connect();
        ASSERT_TRUE(RunUntil([&] { return rec.Saw("closed"); }, 10));
        EXPECT_THAT(rec.events, ElementsAre("error", "closed"));
        EXPECT_FALSE(rec.offFrame);
        EXPECT_EQ(rec.closeCode, WebSocket::kAbnormalClosure);
        EXPECT_EQ(socket.state(), WebSocketState::Closed);
        const WebSocketError& e = rec.errors.at(0);
        EXPECT_EQ(e.handshake, c.handshake);
        EXPECT_THAT(e.message, HasSubstr(c.message));
        EXPECT_EQ(e.statusCode, c.status);
        EXPECT_EQ(e.statusMessage, c.statusMessage);
        EXPECT_THAT(e.body, HasSubstr(c.body));
        const double elapsed = runtime.clock().Now() - start;
        if (c.handshake == HandshakeState::ConnectionTimedOut || c.handshake == HandshakeState::TimedOut) {
            EXPECT_GE(elapsed, c.timeout);
            EXPECT_LE(elapsed, c.timeout + 2 * runtime.frameSeconds());
        }
        EXPECT_FALSE(IoOutstanding(runtime));
    }
}

// After opening: a close right after the upgrade, a silent server, a dropped connection.
TEST_F(WebSocketTest, PeerEndsOrGoesSilent) {
    {
        channel().SetFault(sandbox::RealtimeFault::CloseAfterOpen(1008, "policy"));
        WebSocket socket(ChannelUrl());
        Recorder rec(socket);
        // As the realtime layer does once it sent its probe: an idle open channel holds no
        // frame, so without it virtual time would race ahead of the server's close.
        socket.OnOpen += [&] { socket.SetAwaitingReply(true); };
        socket.Connect();
        ASSERT_TRUE(RunUntil([&] { return rec.Saw("closed"); }));
        EXPECT_THAT(rec.events, ElementsAre("open", "closed"));
        EXPECT_EQ(rec.closeCode, 1008);
        EXPECT_EQ(rec.closeReason, "policy");
    }
    {
        // An awaited pong that never comes holds no frame longer than its share of real time.
        channel().SetFault(sandbox::RealtimeFault::Silent());
        WebSocket socket(ChannelUrl());
        Recorder rec(socket);
        socket.Connect();
        ASSERT_TRUE(RunUntil([&] { return rec.Saw("open"); }));
        socket.SetAwaitingReply(true);
        socket.SendText(R"({"action":"ping"})");
        const int before = engine::Time::frameCount();
        runtime.RunFor(0.5);
        EXPECT_EQ(engine::Time::frameCount() - before, 30);
        EXPECT_TRUE(rec.texts.empty());
        EXPECT_EQ(socket.state(), WebSocketState::Open);
    }
    {
        channel().ClearFault();
        WebSocket socket(ChannelUrl());
        Recorder rec(socket);
        socket.Connect();
        ASSERT_TRUE(RunUntil([&] { return rec.Saw("open"); }));
        socket.SetAwaitingReply(true);
        sandbox.Stop();  // every connection goes without a close frame
        ASSERT_TRUE(RunUntil([&] { return rec.Saw("closed"); }));
        EXPECT_THAT(rec.events, ElementsAre("open", "error", "closed"));
        EXPECT_EQ(rec.errors.at(0).handshake, HandshakeState::None);
        EXPECT_FALSE(rec.errors.at(0).message.empty());
        EXPECT_EQ(rec.closeCode, WebSocket::kAbnormalClosure);
    }
}

// Close or destruction at any point: no crash, nothing raised after the owner is gone, and a
// handler may drop its own socket.
TEST_F(WebSocketTest, CloseAndDestroyAtAnyPoint) {
    {
        WebSocket socket(ChannelUrl());
        Recorder rec(socket);
        socket.Connect();
        socket.Close();
        RunUntil([&] { return rec.Saw("closed"); }, 5);
        EXPECT_THAT(rec.events, ElementsAre("error", "closed"));
        EXPECT_EQ(rec.errors.at(0).handshake, HandshakeState::Aborted);
    }
    {
        auto socket = std::make_unique<WebSocket>(ChannelUrl());
        socket->Connect();
        runtime.RunFrames(2);
        socket.reset();  // mid-handshake
        runtime.RunFrames(10);
    }
    {
        auto socket = std::make_unique<WebSocket>(ChannelUrl());
        bool opened = false;
        socket->OnOpen += [&] {
            opened = true;
            socket.reset();  // from its own handler
        };
        socket->Connect();
        ASSERT_TRUE(RunUntil([&] { return opened; }));
        EXPECT_EQ(socket, nullptr);
        runtime.RunFrames(10);
    }
    {
        WebSocket socket(ChannelUrl());
        int opens = 0;
        socket.OnOpen += [&] { throw std::runtime_error("a handler fails"); };
        socket.OnOpen += [&] { ++opens; };  // not reached: the raise ends
        socket.OnClose += [&](std::uint16_t, const std::string&) { ++opens; };
        socket.Connect();
        ASSERT_TRUE(RunUntil([&] { return socket.state() == WebSocketState::Open; }));
        runtime.RunFrames(1);
        socket.Close();
        ASSERT_TRUE(RunUntil([&] { return opens == 1; }));  // the close still arrives
        EXPECT_TRUE(log.Contains("a handler fails"));
    }
}

}  // namespace
}  // namespace net
