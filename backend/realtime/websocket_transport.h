#pragma once
// One opening of the realtime channel over net::WebSocket: the connection URL, the handshake
// headers, the probe ping whose pong proves the channel, text frames to records and back.
// A close or an error that ends the connection closes the transport; the manager's heartbeat
// sees it and reconnects.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "backend/realtime/messages.h"

namespace net {
class WebSocket;
struct WebSocketError;
}  // namespace net

namespace Quinterra::WebSockets {

class SocketManager;

enum class TransportStates : std::int32_t { Connecting = 0, Opening = 1, Open = 2, Closed = 3, Paused = 4 };

class WebSocketTransport : public std::enable_shared_from_this<WebSocketTransport> {
public:
    explicit WebSocketTransport(SocketManager* _manager);
    ~WebSocketTransport();
    WebSocketTransport(const WebSocketTransport&) = delete;
    WebSocketTransport& operator=(const WebSocketTransport&) = delete;

    TransportStates State() const { return m_state; }
    SocketManager* Manager() const { return m_manager; }
    net::WebSocket* Implementation() const { return m_implementation.get(); }

    // "{uri}?EIO=4&transport=websocket{query}", "wss" for an https or wss endpoint.
    static std::string BuildUri(const std::string& uri, const std::string& query);

    void Open();
    void Close();
    void Send(IMessage& message);
    // Each in order, one frame each; the list is emptied.
    void Send(std::vector<std::unique_ptr<IMessage>>& _messages);

private:
    void OnOpen(const net::WebSocket* from);
    void OnText(const net::WebSocket* from, const std::string& text);
    void OnBinary(const net::WebSocket* from);
    void OnError(const net::WebSocket* from, const net::WebSocketError& error);
    void OnClosed(const net::WebSocket* from);
    bool IsCurrent(const net::WebSocket* from) const;

    TransportStates m_state = TransportStates::Closed;
    SocketManager* m_manager;
    std::shared_ptr<net::WebSocket> m_implementation;
};

// Keeps `object` alive until the next frame: what a callback drops while it runs.
void ReleaseLater(std::shared_ptr<void> object);

}  // namespace Quinterra::WebSockets
