/*
 * Carries one connection for a SocketManager: builds the URL, connects a net::WebSocket, and turns
 * text frames into records and records into frames. The state goes from Closed to Connecting, to
 * Opening once the socket is open and the probe leaves, and to Open at the first pong, which the
 * manager hears of before it gets the pong itself. Every notification carries its socket's pointer
 * and is ignored unless that socket is still the held one. Closing is not announced to the
 * manager, which has to read the state.
 */
#include "backend/realtime/websocket_transport.h"

#include <exception>

#include "backend/realtime/socket_manager.h"
#include "core/log.h"
#include "core/log_masking.h"
#include "platform/base/strings.h"
#include "platform/engine/main_thread_dispatcher.h"
#include "platform/net/websocket.h"

namespace Quinterra::WebSockets {
namespace {

constexpr const char* kTag = "[Sockets WebSocketTransport] ";

// Text for the log; empty for Aborted, which OnError then does not log. A finished handshake has
// two wordings: 101 or a 2xx status gives the plain one, while 503 gives the server-error one with
// the masked response body.
std::string ErrorText(const net::WebSocketError& error) {
    using net::HandshakeState;
    switch (error.handshake) {
        case HandshakeState::Finished:
            if (error.statusCode == 101 || (error.statusCode >= 200 && error.statusCode < 300)) {
                return "Request finished. Status Code: " + std::to_string(error.statusCode) +
                       " Message: " + error.statusMessage;
            }
            return "Request Finished Successfully, but the server sent an error. Status Code: " +
                   std::to_string(error.statusCode) + "-" + error.statusMessage +
                   " Message: " + MaskSecrets(error.body);
        case HandshakeState::ConnectionTimedOut:
        case HandshakeState::TimedOut: return "Connection Timed Out!";
        // The failure's message, a blank and its (empty) trace.
        case HandshakeState::Error:
        case HandshakeState::None: return MaskSecrets(error.message) + " ";
        case HandshakeState::Aborted: break;
    }
    return {};
}

}  // namespace

// The queued closure becomes an owner, so the object outlives the caller even if the caller gave
// up the last reference. A null object queues nothing.
void ReleaseLater(std::shared_ptr<void> object) {
    if (!object) return;
    engine::MainThreadDispatcher::Enqueue([object = std::move(object)]() mutable { object.reset(); });
}

WebSocketTransport::WebSocketTransport(SocketManager* _manager) : m_manager(_manager) {}

WebSocketTransport::~WebSocketTransport() = default;

std::string WebSocketTransport::BuildUri(const std::string& uri, const std::string& query) {
    // With scheme HTTPS, port 8443 and path /prod, the scheme is lowered first, so the result is
    // wss, the port stays in the authority and /prod is followed by ?EIO=4. No scheme, or any
    // other, gives ws. A bare host gets the path "/". The query is appended as it is, so it has to
    // be empty or begin with "&".
    std::string scheme;
    std::string rest = uri;
    if (const auto at = uri.find("://"); at != std::string::npos) {
        scheme = base::AsciiLower(uri.substr(0, at));
        rest = uri.substr(at + 3);
    }
    const bool secure = scheme == "https" || scheme == "wss";
    const auto slash = rest.find_first_of("/?");
    std::string authority = slash == std::string::npos ? rest : rest.substr(0, slash);
    std::string pathAndQuery = slash == std::string::npos ? std::string() : rest.substr(slash);
    if (pathAndQuery.empty() || pathAndQuery.front() != '/') pathAndQuery.insert(0, "/");
    return std::string(secure ? "wss" : "ws") + "://" + authority + pathAndQuery + "?EIO=" +
           std::to_string(SocketManager::MinProtocolVersion) + "&transport=websocket" + query;
}

// The pointer is only an identity here. The null test matters after Close, when the held pointer
// is null as well and two nulls would compare equal.
bool WebSocketTransport::IsCurrent(const net::WebSocket* from) const {
    return from && from == m_implementation.get();
}

void WebSocketTransport::Open() {
    if (m_state != TransportStates::Closed) return;
    const std::string url = BuildUri(m_manager->Uri(), m_manager->Options().BuildQueryParams());
    net::HeaderList headers(m_manager->GetHeaders().begin(), m_manager->GetHeaders().end());
    auto socket = std::make_shared<net::WebSocket>(url, std::move(headers));
    socket->SetNoCache(true);
    const net::WebSocket* raw = socket.get();
    // This needs a transport owned by a shared_ptr: otherwise the weak pointer is empty and every
    // handler does nothing. A strong capture would make a cycle through the socket and its
    // handlers.
    std::weak_ptr<WebSocketTransport> self = weak_from_this();
    // Handlers hold the transport weakly: a notification after it is gone does nothing.
    socket->OnOpen += [self, raw] {
        if (auto t = self.lock()) t->OnOpen(raw);
    };
    socket->OnMessage += [self, raw](const std::string& text) {
        if (auto t = self.lock()) t->OnText(raw, text);
    };
    socket->OnBinary += [self, raw](const std::vector<std::uint8_t>&) {
        if (auto t = self.lock()) t->OnBinary(raw);
    };
    socket->OnError += [self, raw](const net::WebSocketError& error) {
        if (auto t = self.lock()) t->OnError(raw, error);
    };
    socket->OnClose += [self, raw](std::uint16_t, const std::string&) {
        if (auto t = self.lock()) t->OnClosed(raw);
    };
    // Stored before Connect, since IsCurrent rejects notifications from any socket but the held
    // one.
    m_implementation = socket;
    socket->Connect();
    m_state = TransportStates::Connecting;
}

void WebSocketTransport::Close() {
    if (m_state == TransportStates::Closed) return;
    m_state = TransportStates::Closed;
    if (!m_implementation) {
        Log::Show(std::string(kTag) + "Close - WebSocket Implementation already null!", Log::LogType::WARNING);
        return;
    }
    // Taken out of the member first, so an OnClose raised by the closing fails IsCurrent and does
    // not come back here.
    std::shared_ptr<net::WebSocket> socket = std::move(m_implementation);
    m_implementation.reset();
    socket->Close();
    // The close may run inside one of the socket's own notifications.
    ReleaseLater(std::move(socket));
}

void WebSocketTransport::Send(IMessage& message) {
    // Connecting and Opening pass, which lets the probe out before the channel is Open. A record
    // refused here is dropped, not queued.
    if (m_state == TransportStates::Closed || m_state == TransportStates::Paused || !m_implementation) return;
    const std::string text = message.ToJsonText();
    const bool ping = message.GetMessageType() == MessageType::ping;
    if (!ping) Log::Show(std::string(kTag) + "Send: " + MaskSecrets(text));
    // Only a ping the socket accepted marks a reply as awaited; OnText lifts the mark at the next
    // pong.
    if (m_implementation->SendText(text) && ping) m_implementation->SetAwaitingReply(true);
}

void WebSocketTransport::Send(std::vector<std::unique_ptr<IMessage>>& _messages) {
    std::vector<std::unique_ptr<IMessage>> messages = std::move(_messages);
    _messages.clear();
    for (auto& message : messages) {
        if (message) Send(*message);
    }
}

void WebSocketTransport::OnOpen(const net::WebSocket* from) {
    if (!IsCurrent(from)) return;
    Log::Show(std::string(kTag) + "OnOpen");
    // OnText takes a pong for the probe's answer only in this state, so it is set before the probe
    // leaves.
    m_state = TransportStates::Opening;
    Ping probe;  // sent directly: never stamped
    Send(probe);
}

void WebSocketTransport::OnText(const net::WebSocket* from, const std::string& text) {
    if (!IsCurrent(from) || m_state == TransportStates::Closed) return;
    // Keeps this transport alive should a listener drop it.
    std::shared_ptr<WebSocketTransport> keep = shared_from_this();
    // Decoding and the manager's listeners run inside the socket's notification. An exception ends
    // here in the log, so one failing record does not stop the frames after it.
    try {
        std::unique_ptr<IMessage> record = DecodeMessage(text);
        if (!record) return;
        if (record->GetMessageType() == MessageType::pong) {
            m_implementation->SetAwaitingReply(false);
            if (m_state == TransportStates::Opening) {
                // Set before the manager is told, so its listeners find the transport open. Later
                // pongs no longer see Opening and do not report the probe again.
                m_state = TransportStates::Open;
                m_manager->OnTransportProbed();
            }
        }
        // A listener above may have closed this transport: its manager then drops the record.
        m_manager->OnMessage(*record);
    } catch (const std::exception& e) {
        Log::Show(std::string(kTag) + "OnMessage: " + MaskSecrets(e.what()), Log::LogType::ERROR);
    } catch (...) {
        Log::Show(std::string(kTag) + "OnMessage: unknown failure", Log::LogType::ERROR);
    }
}

void WebSocketTransport::OnBinary(const net::WebSocket* from) {
    if (!IsCurrent(from)) return;
    Log::Show(std::string(kTag) + "OnBinary");
}

void WebSocketTransport::OnError(const net::WebSocket* from, const net::WebSocketError& error) {
    if (!IsCurrent(from)) return;
    const std::string text = ErrorText(error);
    if (!text.empty()) Log::Show(text);
}

void WebSocketTransport::OnClosed(const net::WebSocket* from) {
    if (!IsCurrent(from)) return;
    Log::Show(std::string(kTag) + "OnClosed ");
    Close();
}

}  // namespace Quinterra::WebSockets
