#pragma once
// The connection engine of the realtime channel, one per wrapper Connect: the transport of the
// current opening, the root socket's events, the JSON heartbeat (a ping every second once open,
// answered by a pong), the opening time-out and the randomized reconnection back-off. Main
// thread only; the heartbeat is an engine tick and reads UTC time from the engine clock.
#include <any>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/realtime/messages.h"
#include "backend/realtime/socket.h"
#include "platform/engine/event.h"

namespace Quinterra::WebSockets {

class WebSocketTransport;

class SocketManager {
public:
    using Headers = std::map<std::string, std::string>;
    using Milliseconds = std::chrono::milliseconds;

    enum class States : std::int32_t { Initial = 0, Closed = 1, Opening = 2, Open = 3, Reconnecting = 4 };

    static constexpr std::int32_t MinProtocolVersion = 4;

    SocketManager(std::string uri, Headers headers);
    SocketManager(std::string uri, SocketOptions options, Headers headers);
    ~SocketManager();
    SocketManager(const SocketManager&) = delete;
    SocketManager& operator=(const SocketManager&) = delete;

    Milliseconds PingInterval{1000};
    Milliseconds PingTimeout{3000};
    // Every received record but pongs.
    engine::Event<IMessage&> OnMessageReceived;

    void Open();
    // Tears the connection down (raising Disconnect); with _removeSockets the sockets go too.
    void Close(bool _removeSockets);
    // Stamps the record and sends it, or queues a copy (action and time stamp) without a transport.
    void SendMessage(IMessage& message);

    // From the transport.
    void OnMessage(IMessage& message);
    void OnTransportProbed();

    Socket& GetSocket();
    // Throws std::invalid_argument for an empty namespace.
    Socket& GetSocket(const std::string& _nsp);
    Socket& operator[](const std::string& _nsp) { return GetSocket(_nsp); }
    // The namespace's socket if it exists; never makes one.
    Socket* FindSocket(std::string_view _nsp) const;
    void Remove(Socket& _socket);

    void EmitEvent(SocketEventTypes _socketEventType, const std::vector<std::any>& _args = {});
    void EmitEvent(const std::string& _eventName, const std::vector<std::any>& _args = {});
    void EmitError(const std::string& _msg);

    States State() const { return m_state; }
    States PreviousState() const { return m_previousState; }
    SocketOptions& Options() { return m_options; }
    const std::string& Uri() const { return m_uri; }
    const Headers& GetHeaders() const { return m_headers; }
    WebSocketTransport* Transport() const { return m_transport.get(); }
    std::int32_t ReconnectAttempts() const { return m_reconnectAttempts; }
    // Milliseconds since 1970 (engine clock, UTC) modulo 2^32.
    static std::uint32_t Timestamp();

    // Off the tick, transport closed, never raising or ticking again: a manager the wrapper
    // replaces, released a frame later.
    void Retire();

    // The heartbeat: once per frame while subscribed.
    void Update();
    // The delay of the attempt TryToReconnect would schedule now: for tests of the back-off.
    static std::int64_t ReconnectDelay(const SocketOptions& options, std::int32_t attempts);

private:
    void TryToReconnect();
    void SendOfflineMessages();
    void Subscribe();
    void Unsubscribe();
    void DropTransport();
    void SetState(States state);
    static std::int64_t NowMilliseconds();

    static constexpr std::int64_t kNone = INT64_MIN;

    States m_state = States::Initial;
    SocketOptions m_options;
    std::string m_uri;
    Headers m_headers;
    std::shared_ptr<WebSocketTransport> m_transport;
    std::int32_t m_reconnectAttempts = 0;
    States m_previousState = States::Initial;
    std::map<std::string, std::unique_ptr<Socket>, std::less<>> m_namespaces;
    std::vector<Socket*> m_sockets;
    std::optional<std::vector<std::unique_ptr<IMessage>>> m_offlineMessages;
    std::int64_t m_lastHeartbeat = kNone;   // engine-clock UTC, milliseconds
    std::int64_t m_reconnectAt = kNone;
    std::int64_t m_connectionStarted = 0;
    bool m_closing = false;
    bool m_waitingForPong = false;
    bool m_subscribed = false;
    bool m_retired = false;
};

std::string_view ToString(SocketManager::States state);

}  // namespace Quinterra::WebSockets
