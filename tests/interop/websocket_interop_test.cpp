// The WebSocket client against peers written elsewhere: python's websockets server, and a
// hand-framed peer that ends channels in the untidy ways real servers and proxies do.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>

#include "platform/engine/testing/runtime_fixture.h"
#include "platform/engine/testing/temp_dir.h"
#include "platform/net/testing/websocket_recorder.h"
#include "platform/net/tls.h"
#include "platform/net/websocket.h"
#include "tests/interop/testing/peer.h"

namespace orvel::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using net::HandshakeState;
using net::WebSocket;
using net::WebSocketError;

// Fixes the base's second argument to true, so the tests below pass the socket alone.
struct Recorder : orvel::testing::SocketRecorder {
    explicit Recorder(WebSocket& socket) : orvel::testing::SocketRecorder(socket, true) {}
};

// Each test has its own folder, certificates and runtime. The CA file is set before a socket is
// made, because the peers present a certificate signed by that throw-away CA.
class WebSocketInteropTest : public orvel::testing::RuntimeTest {
protected:
    void SetUp() override {
        auto files = WriteTlsFiles(dir.path());
        ASSERT_TRUE(files);
        tls = *files;
        net::SetCaFile(tls.ca);
    }
    void TearDown() override { net::SetCaFile(""); }

    // A peer script serving WSS on loopback; its port, 0 when it did not start.
    int StartPeer(std::unique_ptr<Peer>& peer, std::string_view script, std::vector<std::string> extra = {}) {
        // Scripts receive the certificate and key first and their own arguments after them, such
        // as "deflate" for wss_server.py.
        std::vector<std::string> argv{Python(), PeerScript(script), tls.cert, tls.key};
        argv.insert(argv.end(), extra.begin(), extra.end());
        // The peer is handed to the caller even when no port came, so that the test can print its
        // output.
        peer = std::make_unique<Peer>(std::move(argv));
        return ReadyPort(*peer);
    }

    bool RunUntil(const std::function<bool()>& done) { return runtime.RunUntil(done, 20); }

    // Opens `path` and runs until the channel has closed.
    void RunToClose(WebSocket& socket, Recorder& rec) {
        // Connecting happens here, so handlers have to be attached before this call. A failed
        // assertion leaves just this helper, and the checks in the calling test still run.
        socket.Connect();
        ASSERT_TRUE(RunUntil([&] { return rec.Saw("closed"); })) << ::testing::PrintToString(rec.events);
    }

    orvel::testing::TempDir dir;
    TlsFiles tls;
};

std::string Url(int port, std::string_view path) { return "wss://127.0.0.1:" + std::to_string(port) + std::string(path); }

// The python server with and without permessage-deflate: echo, its close codes (1014 among
// them, and our echo of it), its ping, fragmented messages, 1 MB both ways.
TEST_F(WebSocketInteropTest, AgainstPythonWebsockets) {
    // 1 << 20 is 1048576 characters. The fixed seed gives the same text in every run, and random
    // letters leave deflate few repeats to shorten, so the message stays large on the wire in both
    // modes.
    std::string big(1 << 20, ' ');
    std::mt19937 random(7);
    for (char& c : big) c = static_cast<char>('a' + random() % 26);

    for (const std::string mode : {"deflate", "plain"}) {
        SCOPED_TRACE(mode);
        // Declared inside the loop, so the server of one mode is stopped before the next one
        // starts.
        std::unique_ptr<Peer> peer;
        const int port = StartPeer(peer, "wss_server.py", {mode});
        ASSERT_NE(port, 0) << peer->Output();
        {
            // The block ends the socket and its recorder before the next case. The recorder refers
            // to the socket, and being declared later it is destroyed first.
            WebSocket socket(Url(port, "/echo"));
            Recorder rec(socket);
            socket.OnOpen += [&] { socket.SendText("hello there, hello there"); };
            // The echo itself triggers the close, so "closed" can come only after "text".
            socket.OnMessage += [&](const std::string&) { socket.Close(1000, "bye"); };
            RunToClose(socket, rec);
            EXPECT_EQ(socket.permessageDeflate(), mode == "deflate");
            EXPECT_THAT(rec.events, ElementsAre("open", "text", "closed"));
            EXPECT_EQ(rec.texts.at(0), "hello there, hello there");
            EXPECT_EQ(rec.closeCode, 1000);
            // The server's own line shows that both the code and the reason reached the other
            // side.
            EXPECT_TRUE(peer->WaitForLine("SEEN /echo closed 1000 bye")) << peer->Output();
        }
        // No handler closes here, so the server ends the channel. For 4001 the path is /close/4001
        // and the expected reason "closing 4001".
        for (int code : {4001, 1014, 1001}) {
            SCOPED_TRACE(code);
            const std::string path = "/close/" + std::to_string(code);
            WebSocket socket(Url(port, path));
            Recorder rec(socket);
            RunToClose(socket, rec);
            EXPECT_THAT(rec.events, ElementsAre("open", "closed"));
            EXPECT_EQ(rec.closeCode, code);
            EXPECT_EQ(rec.closeReason, "closing " + std::to_string(code));
            // This is the code as the server saw it at its end, which covers the client's echo and
            // not just what the client reports.
            EXPECT_TRUE(peer->WaitForLine("SEEN " + path + " closed " + std::to_string(code))) << peer->Output();
        }
        {
            WebSocket socket(Url(port, "/ping"));
            Recorder rec(socket);
            // The text sent after the ping ends the case. The test sends no pong itself, so the
            // "pong" line shows that the client answered on its own.
            socket.OnMessage += [&](const std::string&) { socket.Close(); };
            RunToClose(socket, rec);
            EXPECT_THAT(rec.texts, ElementsAre("after ping"));
            EXPECT_TRUE(peer->WaitForLine("SEEN /ping pong")) << peer->Output();
        }
        {
            WebSocket socket(Url(port, "/fragments"));
            Recorder rec(socket);
            // The close hangs on the binary message, which comes second. Closing on the text could
            // end the channel before the binary arrived.
            socket.OnBinary += [&](const std::vector<std::uint8_t>&) { socket.Close(); };
            RunToClose(socket, rec);
            // One event per message, however many frames carried it.
            EXPECT_THAT(rec.events, ElementsAre("open", "text", "binary", "closed"));
            EXPECT_THAT(rec.texts, ElementsAre("fragmented text"));
            EXPECT_THAT(rec.binaries.at(0), ElementsAre(0, 1, 2));
        }
        {
            WebSocket socket(Url(port, "/big"));
            Recorder rec(socket);
            socket.OnOpen += [&] { socket.SendText(big); };
            socket.OnMessage += [&](const std::string&) { socket.Close(); };
            RunToClose(socket, rec);
            ASSERT_EQ(rec.texts.size(), 1u);
            // A plain comparison keeps a failure from printing two strings of a megabyte.
            EXPECT_TRUE(rec.texts[0] == big);
            EXPECT_EQ(rec.closeCode, 1000);
            // The count is that of the message after decompression, so it is the same in both
            // modes.
            EXPECT_TRUE(peer->WaitForLine("SEEN /big received 1048576")) << peer->Output();
        }
    }
}

// A close frame that arrived fixes the code and reason whatever the transport does next; an
// empty one reads as 1005; a dropped connection is an error and 1006.
TEST_F(WebSocketInteropTest, HandFramedEndings) {
    std::unique_ptr<Peer> peer;
    // One peer process serves every path below, and the path picks the ending.
    const int port = StartPeer(peer, "raw_peer.py");
    ASSERT_NE(port, 0) << peer->Output();
    struct Case {
        const char* path;
        std::uint16_t code;
        const char* reason;
        const char* echoSeen;  // the close code the peer got back, when it reads one
    };
    // For the empty close the client reports 1005 but sends back 1000, since 1005 stands for "no
    // code" and may not appear in a frame. 1014 may, and is echoed unchanged. The first three
    // endings have no echo to look for.
    const Case cases[] = {
        {"/close-then-tcp-end", 4002, "done", nullptr},
        {"/close-then-close-notify", 4003, "early", nullptr},
        {"/close-then-reset", 4004, "reset", nullptr},
        {"/empty-close", 1005, "", "1000"},
        {"/bad-gateway", 1014, "upstream failed", "1014"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        WebSocket socket(Url(port, c.path));
        Recorder rec(socket);
        RunToClose(socket, rec);
        // No "error" event is allowed here, even where the connection is reset after the close
        // frame.
        EXPECT_THAT(rec.events, ElementsAre("open", "closed"));
        EXPECT_EQ(rec.closeCode, c.code);
        EXPECT_EQ(rec.closeReason, c.reason);
        if (c.echoSeen) {
            EXPECT_TRUE(peer->WaitForLine(std::string("SEEN ") + c.path + " client-close " + c.echoSeen)) << peer->Output();
        }
    }
    {
        // Our close answered by an empty close frame.
        WebSocket socket(Url(port, "/answers-close-empty"));
        Recorder rec(socket);
        // The client starts the close with 1000, yet the reported code is taken from the peer's
        // frame. That frame is empty, so the result is 1005, while the peer's line confirms that
        // 1000 was sent.
        socket.OnOpen += [&] { socket.Close(1000, "bye"); };
        RunToClose(socket, rec);
        EXPECT_THAT(rec.events, ElementsAre("open", "closed"));
        EXPECT_EQ(rec.closeCode, 1005);
        EXPECT_TRUE(peer->WaitForLine("SEEN /answers-close-empty client-close 1000")) << peer->Output();
    }
    {
        WebSocket socket(Url(port, "/drop"));
        Recorder rec(socket);
        RunToClose(socket, rec);
        // The text proves that the channel was working before the drop. The error comes ahead of
        // "closed", so a handler learns the cause first.
        EXPECT_THAT(rec.events, ElementsAre("open", "text", "error", "closed"));
        EXPECT_EQ(rec.closeCode, WebSocket::kAbnormalClosure);
        // None tells a failure on an open channel from one during the upgrade, which the next test
        // expects as Error or Finished.
        EXPECT_EQ(rec.errors.at(0).handshake, HandshakeState::None);
    }
}

// Upgrade replies that must not open the channel, and one that names what was asked for.
TEST_F(WebSocketInteropTest, HandshakeRepliesRefused) {
    std::unique_ptr<Peer> peer;
    const int port = StartPeer(peer, "raw_peer.py");
    ASSERT_NE(port, 0) << peer->Output();
    struct Case {
        const char* path;
        HandshakeState handshake;
        const char* message;  // a fragment
    };
    // Finished marks a complete HTTP answer that declines the upgrade, and Error an upgrade reply
    // that breaks the rules. Names must match as a whole: "permessage-deflate-x" is refused
    // although it begins with an extension the client knows.
    const Case cases[] = {
        {"/bad-accept", HandshakeState::Error, "Sec-WebSocket-Accept"},
        {"/not-upgraded", HandshakeState::Finished, "declined"},
        {"/unasked-protocol", HandshakeState::Error, "subprotocol \"chat\""},
        {"/unoffered-extension", HandshakeState::Error, "extension \"x-webkit-deflate-frame\""},
        {"/lookalike-extension", HandshakeState::Error, "extension \"permessage-deflate-x\""},
        {"/bad-deflate-parameter", HandshakeState::Error, "permessage-deflate parameters"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // Only "superchat" is offered, which makes the "chat" in the reply of /unasked-protocol
        // one that was not asked for.
        WebSocket socket(Url(port, c.path), {{"Sec-WebSocket-Protocol", "superchat"}});
        Recorder rec(socket);
        RunToClose(socket, rec);
        // "open" must be absent: a refused reply gives one error and then the close, so code
        // waiting for "closed" is still released.
        EXPECT_THAT(rec.events, ElementsAre("error", "closed"));
        EXPECT_EQ(rec.closeCode, WebSocket::kAbnormalClosure);
        ASSERT_EQ(rec.errors.size(), 1u);
        EXPECT_EQ(rec.errors[0].handshake, c.handshake);
        EXPECT_THAT(rec.errors[0].message, HasSubstr(c.message));
        // This must hold even for the reply that names permessage-deflate with bad parameters: a
        // refused handshake leaves no extension switched on.
        EXPECT_FALSE(socket.permessageDeflate());
    }
    // The counterpart to the refusals: with both names offered, a reply that picks a protocol is
    // accepted and the channel opens and closes normally.
    WebSocket socket(Url(port, "/asked-protocol"), {{"Sec-WebSocket-Protocol", "chat, superchat"}});
    Recorder rec(socket);
    socket.OnOpen += [&] { socket.Close(); };
    RunToClose(socket, rec);
    EXPECT_THAT(rec.events, ElementsAre("open", "closed"));
    EXPECT_EQ(rec.closeCode, 1000);
}

}  // namespace
}  // namespace orvel::testing
