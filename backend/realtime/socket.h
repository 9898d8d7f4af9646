#pragma once
// The realtime channel's connection vocabulary (event types and names, error records, options)
// and `Socket`, the event table of one namespace; only the root "/" is used.
#include <any>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/event.h"

namespace Quinterra::WebSockets {

class IMessage;
class SocketManager;
class Socket;

enum class SocketEventTypes : std::int32_t {
    Connect = 0,
    Connecting = 1,
    Connect_error = 2,
    Connect_timeout = 3,
    Disconnect = 4,
    Error = 5,
    Reconnect = 6,
    Reconnect_attempt = 7,
    Reconnect_failed = 8,
    Reconnect_error = 9,
    Reconnecting = 10,
};

// The event table's key of the type ("connect", "connect_error", ...).
std::string_view EventName(SocketEventTypes type);

enum class SocketErrors : std::int32_t { Internal = 0, User = 1 };

struct Error {
    SocketErrors Code = SocketErrors::Internal;
    std::string Message;

    // "Code: Internal Message: \"...\"".
    std::string ToString() const;
};

enum class TransportTypes : std::int32_t { Polling = 0, WebSocket = 1 };

class SocketOptions {
public:
    using Milliseconds = std::chrono::milliseconds;

    TransportTypes ConnectWith = TransportTypes::Polling;
    bool Reconnection = true;
    std::int32_t ReconnectionAttempts = 2147483647;
    Milliseconds ReconnectionDelay{1000};
    Milliseconds ReconnectionDelayMax{5000};
    Milliseconds Timeout{20000};
    bool AutoConnect = true;
    bool QueryParamsOnlyForHandshake = true;

    float RandomizationFactor() const { return m_randomizationFactor; }
    // Clamped to 0..1.
    void SetRandomizationFactor(float factor);

    // Extra query parameters of the connection URL, in order; none in this system.
    const std::optional<std::vector<std::pair<std::string, std::string>>>& AdditionalQueryParams() const {
        return m_additionalQueryParams;
    }
    void SetAdditionalQueryParams(std::optional<std::vector<std::pair<std::string, std::string>>> params);

    // "&key=value" for each parameter ("&key" for an empty value); "" without any.
    std::string BuildQueryParams();

private:
    float m_randomizationFactor = 0.5f;
    std::optional<std::vector<std::pair<std::string, std::string>>> m_additionalQueryParams;
    std::string m_builtQueryParams;
};

class Socket {
public:
    // (socket, record or none, arguments).
    using Callback = engine::Delegate<void(Socket&, IMessage*, const std::vector<std::any>&)>;

    Socket(std::string _nsp, SocketManager* _manager);

    SocketManager* Manager() const { return m_manager; }
    const std::string& Namespace() const { return m_namespace; }
    const std::string& Id() const { return m_id; }
    bool IsOpen() const { return m_isOpen; }
    bool AutoDecodePayload = true;

    // Open at once on an open manager; otherwise waits for the root's "connect" (and opens an
    // initial manager set to connect by itself).
    void Open();
    // Only with _remove: clears the event table and leaves the manager. Nothing is sent.
    void Disconnect(bool _remove);

    void On(SocketEventTypes _type, Callback _callback);
    void On(const std::string& _eventName, Callback _callback);
    void Off(SocketEventTypes _type, const Callback& _callback);
    void Off(const std::string& _eventName, const Callback& _callback);

    // Calls the name's callbacks in order; a failing callback raises "error" (a User record) and
    // the rest still run. A failure inside an "error" callback is only logged.
    void EmitEvent(const std::string& _eventName, const std::vector<std::any>& _args);

private:
    void OnConnected(Socket&, IMessage*, const std::vector<std::any>&) { m_isOpen = true; }

    SocketManager* m_manager;
    std::string m_namespace;
    std::string m_id;
    bool m_isOpen = false;
    std::map<std::string, std::vector<Callback>, std::less<>> m_events;
};

}  // namespace Quinterra::WebSockets
