#pragma once
// The app's one door to the realtime channel. Every Connect builds a new socket manager on the
// environment's endpoint; its connection events reach the seven events below (which keep their
// subscribers for the wrapper's life) and every received record reaches the listeners of its
// type, in the order they were added. Main thread only.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/realtime/messages.h"
#include "backend/realtime/socket.h"
#include "platform/engine/event.h"

namespace Quinterra::WebSockets {

class SocketManager;

class WebsocketsWrapper {
public:
    using Headers = std::map<std::string, std::string>;
    using Action = engine::Delegate<void()>;

    WebsocketsWrapper();
    virtual ~WebsocketsWrapper();
    WebsocketsWrapper(const WebsocketsWrapper&) = delete;
    WebsocketsWrapper& operator=(const WebsocketsWrapper&) = delete;

    // "wss://" + hosts.<environment>.realtime + the stage's path.
    std::string SOCKETS_URL_DEV;
    std::string SOCKETS_URL_BETA;
    std::string SOCKETS_URL_PROD;
    std::string SOCKETS_URL_SAND;

    // A new manager on the environment's endpoint with these handshake headers ("Auth": the
    // session's realtime token); the listeners added before are dropped.
    virtual void Connect(Headers _headers);
    // Closes the manager (raising SocketDisconnected) and detaches from it; it stays, closed.
    virtual void Disconnect();
    // No manager, transport or connection; a closed manager or transport; or a connection
    // that is not open.
    bool IsClosed() const;
    // The manager or its transport is opening.
    bool IsOpenning() const;

    // While the channel is closed the action waits for SocketConnected (every later one
    // too); on an open channel it runs at once and is not kept.
    void AddOnConnectedListener(Action _action);
    void RemoveOnConnectedListener(const Action& _action);

    void AddListener(MessageType _type, MessageCallback _callback);
    void RemoveListener(MessageType _type, const MessageCallback& _callback);
    void SendMessage(IMessage& message);

    // The manager of the latest Connect, or nullptr.
    SocketManager* Manager() const { return m_manager.get(); }

    engine::Event<> SocketConnected;
    engine::Event<> SocketConnecting;
    engine::Event<> SocketError;
    engine::Event<> SocketReconnecting;
    engine::Event<> SocketReconnected;
    engine::Event<> SocketDisconnected;
    engine::Event<> ConnectSocketError;

private:
    using Args = const std::vector<std::any>&;

    void LoadEndpoints();
    std::optional<std::string> Endpoint() const;
    void ClearEvents();
    void OnMessage(IMessage& message);
    void OnConnectError(Socket&, IMessage*, Args) { ConnectSocketError(); }
    void OnConnect(Socket&, IMessage*, Args) { SocketConnected(); }
    void OnConnecting(Socket&, IMessage*, Args) { SocketConnecting(); }
    void OnError(Socket&, IMessage*, Args args);
    void OnReconnect(Socket&, IMessage*, Args) { SocketReconnected(); }
    void OnReconnecting(Socket&, IMessage*, Args) { SocketReconnecting(); }
    void OnDisconnect(Socket&, IMessage*, Args) { SocketDisconnected(); }

    std::shared_ptr<SocketManager> m_manager;
    std::optional<std::map<MessageType, std::unique_ptr<MessageEvent>>> m_messageEvents;
};

}  // namespace Quinterra::WebSockets
