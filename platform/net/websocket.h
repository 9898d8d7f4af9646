#pragma once
// net::WebSocket: one "wss://" connection (RFC 6455 over TLS, Boost Beast + OpenSSL).
//
//   net::WebSocket socket(url, {{"Auth", token}});
//   socket.SetNoCache(true);
//   socket.OnOpen += [&] { socket.SendText(R"({"action":"ping"})"); };
//   socket.OnMessage += [](const std::string& text) { ... };
//   socket.Connect();
//
// Every socket shares one io_context, polled by a per-frame tick (never run blocking on the
// main thread); the notifications are raised from that tick, on the main thread, in the order
// things happened. The wait between frames runs the socket work (under a virtual clock, up to
// 1/60 s of real time a frame) while an opening or closing handshake is under way, or while the
// caller has marked a reply as awaited (SetAwaitingReply); an idle open channel holds no frame.
//
// The opening offers permessage-deflate (window bits 15 both ways, context takeover both ways,
// level 6, messages under 5 bytes sent uncompressed); protocol-level keep-alive pings are off.
// TLS peers are always verified (net::SetCaFile adds a trust anchor). A 101 that names a
// subprotocol the caller did not ask for (its "Sec-WebSocket-Protocol" header) or an extension
// other than a well-formed permessage-deflate is refused.
//
// Once the peer's close frame has arrived its code and reason stand (1005 when it carried
// none), however the transport ends after it; 1014 is taken as registered.
//
// Main thread only. Destroying the socket drops the connection at once; nothing is raised after.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/event.h"
#include "platform/net/header_list.h"

namespace net {

namespace detail {
class WebSocketImpl;
}

enum class WebSocketState { Connecting, Open, Closing, Closed };

// Where the opening handshake stood when an error was raised.
enum class HandshakeState {
    None,                // the channel was open: the error broke it
    Finished,            // the server answered without upgrading: statusCode, statusMessage, body
    Error,               // the opening failed (name, refused, reset, TLS): message
    Aborted,             // Close() or destruction before the channel opened
    ConnectionTimedOut,  // the handshake time-out struck before TCP and TLS stood
    TimedOut,            // the handshake time-out struck while awaiting the upgrade reply
};

struct WebSocketError {
    std::string message;
    HandshakeState handshake = HandshakeState::None;
    // Of the handshake's reply, when one came.
    int statusCode = 0;
    std::string statusMessage;
    std::string body;
};

class WebSocket {
public:
    // 1006: closed without a close frame from the peer (an error, a reset, an abort).
    static constexpr std::uint16_t kAbnormalClosure = 1006;

    // `headers` go on the upgrade request as given, after the protocol's own.
    explicit WebSocket(std::string url, HeaderList headers = {});
    ~WebSocket();
    WebSocket(const WebSocket&) = delete;
    WebSocket& operator=(const WebSocket&) = delete;

    // Settings, read by Connect.
    // Adds "Cache-Control: no-cache" and "Pragma: no-cache" to the upgrade request.
    void SetNoCache(bool noCache);
    // Engine-clock seconds from Connect to the open notification (default 20).
    void SetHandshakeTimeout(double seconds);
    double handshakeTimeout() const;

    // Opens once; failures arrive as OnError then OnClose (kAbnormalClosure).
    void Connect();
    // Queues one text frame; false (dropped) unless the channel is open.
    bool SendText(std::string text);
    // Starts the closing handshake; OnClose follows with the code and reason the peer echoed.
    // Before the channel opened it aborts the opening (OnError Aborted, OnClose 1006).
    void Close(std::uint16_t code = 1000, std::string reason = {});

    // The realtime layer marks a sent frame that awaits its reply (a ping's pong), so that
    // virtual frames wait for it.
    void SetAwaitingReply(bool awaiting);
    bool awaitingReply() const;

    WebSocketState state() const;
    const std::string& url() const;
    // The reply to the opening handshake, headers in the order received.
    int handshakeStatus() const;
    const HeaderList& handshakeResponseHeaders() const;
    // The server accepted permessage-deflate.
    bool permessageDeflate() const;

    engine::Event<> OnOpen;
    engine::Event<const std::string&> OnMessage;
    engine::Event<const std::vector<std::uint8_t>&> OnBinary;
    engine::Event<const WebSocketError&> OnError;
    engine::Event<std::uint16_t, const std::string&> OnClose;

private:
    friend class detail::WebSocketImpl;
    std::shared_ptr<detail::WebSocketImpl> m_impl;
};

}  // namespace net
