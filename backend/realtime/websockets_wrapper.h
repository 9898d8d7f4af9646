#pragma once
// The app's one door to the realtime channel. Without a channel (this form: the socket manager
// comes later) the channel never opens: Connect says so, the connection events exist for their
// listeners, and the channel stays closed. The operations below and their meaning stay.
#include <map>
#include <memory>
#include <string>

#include "backend/realtime/realtime_channel.h"
#include "platform/engine/event.h"

namespace Quinterra::WebSockets {

class WebsocketsWrapper {
public:
    using Headers = RealtimeChannel::Headers;
    using Action = engine::Delegate<void()>;

    explicit WebsocketsWrapper(std::unique_ptr<RealtimeChannel> channel = nullptr);
    virtual ~WebsocketsWrapper();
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

    engine::Event<> SocketConnected;
    engine::Event<> SocketConnecting;
    engine::Event<> SocketError;
    engine::Event<> SocketReconnecting;
    engine::Event<> SocketReconnected;
    engine::Event<> SocketDisconnected;
    engine::Event<> ConnectSocketError;

private:
    std::unique_ptr<RealtimeChannel> m_channel;
};

}  // namespace Quinterra::WebSockets
