#pragma once
// The app's one door to the realtime channel. In this form the channel never opens: Connect
// keeps the handshake headers it was given, the connection events exist for their listeners,
// and the channel stays closed. The socket manager and the message dispatch replace the inside
// later; the operations below and their meaning stay.
#include <map>
#include <string>
#include <vector>

#include "platform/engine/event.h"

namespace Quinterra::WebSockets {

class WebsocketsWrapper {
public:
    using Headers = std::map<std::string, std::string>;
    using Action = engine::Delegate<void()>;

    WebsocketsWrapper() = default;
    virtual ~WebsocketsWrapper() = default;
    WebsocketsWrapper(const WebsocketsWrapper&) = delete;
    WebsocketsWrapper& operator=(const WebsocketsWrapper&) = delete;

    // Opens the channel with these handshake headers ("Auth": the session's realtime token).
    virtual void Connect(Headers _headers);
    // Closes the channel (raising SocketDisconnected when one was opened); the events keep
    // their listeners.
    virtual void Disconnect();
    // No channel, or a closed one.
    virtual bool IsClosed() const;
    // An opening under way.
    virtual bool IsOpenning() const;

    // While the channel is closed the action waits for SocketConnected (every later one
    // too); on an open channel it runs at once and is not kept.
    void AddOnConnectedListener(Action _action);
    void RemoveOnConnectedListener(const Action& _action);

    // The handshake headers of every Connect, in order, and the Disconnect calls.
    const std::vector<Headers>& connectRequests() const { return m_connectRequests; }
    int disconnectCount() const { return m_disconnectCount; }

    engine::Event<> SocketConnected;
    engine::Event<> SocketConnecting;
    engine::Event<> SocketError;
    engine::Event<> SocketReconnecting;
    engine::Event<> SocketReconnected;
    engine::Event<> SocketDisconnected;
    engine::Event<> ConnectSocketError;

private:
    std::vector<Headers> m_connectRequests;
    int m_disconnectCount = 0;
};

}  // namespace Quinterra::WebSockets
