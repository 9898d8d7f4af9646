/*
 * Holds the current SocketManager and passes its events on: seven root-socket callbacks raise the
 * public events, and OnMessage finds the listeners by record type. Connect picks the endpoint,
 * retires the former manager, builds a new one, attaches to it and only then opens it. The
 * callbacks are bound to this wrapper's address, so ClearEvents detaches them before a manager is
 * let go. ClearEvents also empties the listener map, so message listeners have to be added after
 * Connect.
 */
#include "backend/realtime/websockets_wrapper.h"

#include <array>
#include <utility>

#include "backend/realtime/socket_manager.h"
#include "backend/realtime/websocket_transport.h"
#include "core/app_settings.h"
#include "core/log.h"
#include "core/orvel_manager.h"
#include "core/quinterra_settings.h"
#include "platform/net/websocket.h"

namespace Quinterra::WebSockets {
namespace {

using Callback = Socket::Callback;

std::string EndpointOf(ENVIRONMENT environment, std::string_view stage) {
    // An empty host yields an empty string instead of a URL made of the stage alone; Connect tests
    // for it and warns.
    const std::string host = AppSettings::Shared().GetString("hosts." + LowerCaseName(environment) + ".realtime");
    return host.empty() ? std::string() : "wss://" + host + std::string(stage);
}

}  // namespace

WebsocketsWrapper::WebsocketsWrapper() { LoadEndpoints(); }

WebsocketsWrapper::~WebsocketsWrapper() {
    if (!m_manager) return;
    // The callbacks point at this wrapper and the manager outlives it by a frame, so they are
    // removed first.
    ClearEvents();
    m_manager->Retire();
    ReleaseLater(std::move(m_manager));
}

void WebsocketsWrapper::LoadEndpoints() {
    SOCKETS_URL_SAND = EndpointOf(ENVIRONMENT::SAND_BOX, "/sandbox");
    SOCKETS_URL_PROD = EndpointOf(ENVIRONMENT::PRODUCTION, "/prod");
    SOCKETS_URL_BETA = EndpointOf(ENVIRONMENT::BETA, "/beta");
    SOCKETS_URL_DEV = EndpointOf(ENVIRONMENT::DEVELOPMENT, "/server");
}

std::optional<std::string> WebsocketsWrapper::Endpoint() const {
    // nullopt means no ORVELManager or an Environment outside the four cases, and Connect then
    // returns silently. An empty string means a known environment without a host, which Connect
    // logs.
    const ORVELManager* manager = ORVELManager::Instance();
    if (!manager) return std::nullopt;
    switch (manager->Settings().GetValue().Environment) {
        case ENVIRONMENT::SAND_BOX: return SOCKETS_URL_SAND;
        case ENVIRONMENT::BETA: return SOCKETS_URL_BETA;
        case ENVIRONMENT::DEVELOPMENT: return SOCKETS_URL_DEV;
        case ENVIRONMENT::PRODUCTION: return SOCKETS_URL_PROD;
    }
    return std::nullopt;
}

void WebsocketsWrapper::Connect(Headers _headers) {
    SocketOptions options;
    options.AutoConnect = false;
    options.ConnectWith = TransportTypes::WebSocket;

    // Runs before the endpoint is known, so the listeners are dropped even when Connect returns
    // early below. The former manager stays in place in that case.
    if (m_messageEvents) {
        for (auto& [type, event] : *m_messageEvents) event->Clear();
    }
    m_messageEvents.emplace();

    // The settings may have been given after the wrapper was made.
    LoadEndpoints();
    const std::optional<std::string> endpoint = Endpoint();
    if (!endpoint) return;
    if (endpoint->empty()) {
        Log::Show("[Sockets WebsocketsWrapper] no realtime host is set for this environment", Log::LogType::WARNING);
        return;
    }

    if (m_manager) {
        // Replaced: it raises nothing more, and goes a frame later (this may run inside one of
        // its own callbacks).
        ClearEvents();
        m_manager->Retire();
        ReleaseLater(std::move(m_manager));
    }
    m_manager = std::make_shared<SocketManager>(*endpoint, std::move(options), std::move(_headers));
    ClearEvents();
    m_manager->OnMessageReceived += MessageCallback::From<&WebsocketsWrapper::OnMessage>(this);

    // ClearEvents finds this socket again under "/". Each On here needs its matching Off there.
    Socket& root = m_manager->GetSocket();
    root.On(SocketEventTypes::Connect_error, Callback::From<&WebsocketsWrapper::OnConnectError>(this));
    root.On(SocketEventTypes::Connect, Callback::From<&WebsocketsWrapper::OnConnect>(this));
    root.On(SocketEventTypes::Connecting, Callback::From<&WebsocketsWrapper::OnConnecting>(this));
    root.On(SocketEventTypes::Error, Callback::From<&WebsocketsWrapper::OnError>(this));
    root.On(SocketEventTypes::Reconnect, Callback::From<&WebsocketsWrapper::OnReconnect>(this));
    root.On(SocketEventTypes::Reconnecting, Callback::From<&WebsocketsWrapper::OnReconnecting>(this));
    root.On(SocketEventTypes::Disconnect, Callback::From<&WebsocketsWrapper::OnDisconnect>(this));

    // Comes last, because Open raises Connecting before it returns and a callback attached later
    // would miss it.
    m_manager->Open();
}

void WebsocketsWrapper::ClearEvents() {
    if (!m_manager) return;
    // FindSocket and not GetSocket: detaching must not make a root socket anew after the manager
    // has removed its sockets.
    if (Socket* root = m_manager->FindSocket("/")) {
        root->Off(SocketEventTypes::Connect_error, Callback::From<&WebsocketsWrapper::OnConnectError>(this));
        root->Off(SocketEventTypes::Connect, Callback::From<&WebsocketsWrapper::OnConnect>(this));
        root->Off(SocketEventTypes::Connecting, Callback::From<&WebsocketsWrapper::OnConnecting>(this));
        root->Off(SocketEventTypes::Error, Callback::From<&WebsocketsWrapper::OnError>(this));
        root->Off(SocketEventTypes::Reconnect, Callback::From<&WebsocketsWrapper::OnReconnect>(this));
        root->Off(SocketEventTypes::Reconnecting, Callback::From<&WebsocketsWrapper::OnReconnecting>(this));
        root->Off(SocketEventTypes::Disconnect, Callback::From<&WebsocketsWrapper::OnDisconnect>(this));
    }
    m_manager->OnMessageReceived -= MessageCallback::From<&WebsocketsWrapper::OnMessage>(this);
    if (m_messageEvents) {
        for (auto& [type, event] : *m_messageEvents) event->Clear();
        m_messageEvents->clear();
    }
}

void WebsocketsWrapper::Disconnect() {
    // Close goes first: it raises Disconnect, which reaches SocketDisconnected only while
    // OnDisconnect is still attached.
    if (m_manager) m_manager->Close(false);
    ClearEvents();
}

bool WebsocketsWrapper::IsClosed() const {
    if (!m_manager || !m_manager->Transport() || !m_manager->Transport()->Implementation()) return true;
    if (m_manager->State() == SocketManager::States::Closed ||
        m_manager->Transport()->State() == TransportStates::Closed)
        return true;
    // A socket that is still connecting counts as closed too, whatever the manager and the
    // transport say.
    return m_manager->Transport()->Implementation()->state() != net::WebSocketState::Open;
}

bool WebsocketsWrapper::IsOpenning() const {
    // Between the socket's opening and the first pong the transport is Opening over an open
    // socket, so this is true while IsClosed is already false.
    if (!m_manager || !m_manager->Transport() || !m_manager->Transport()->Implementation()) return false;
    return m_manager->State() == SocketManager::States::Opening ||
           m_manager->Transport()->State() == TransportStates::Opening;
}

void WebsocketsWrapper::AddOnConnectedListener(Action _action) {
    if (!m_manager || IsClosed()) {
        SocketConnected += std::move(_action);
        return;
    }
    if (_action) _action();
}

void WebsocketsWrapper::RemoveOnConnectedListener(const Action& _action) { SocketConnected -= _action; }

void WebsocketsWrapper::AddListener(MessageType _type, MessageCallback _callback) {
    if (!m_messageEvents) m_messageEvents.emplace();
    auto& event = (*m_messageEvents)[_type];
    // An event is made for the first listener of a type and stays in the map, empty, when its last
    // listener is removed.
    if (!event) event = std::make_unique<MessageEvent>();
    *event += std::move(_callback);
}

// Of a callback added twice only the later entry goes: first, second, first becomes first, second.
// A type without an event is ignored.
void WebsocketsWrapper::RemoveListener(MessageType _type, const MessageCallback& _callback) {
    if (!m_messageEvents) return;
    auto it = m_messageEvents->find(_type);
    if (it == m_messageEvents->end() || !it->second) return;
    *it->second -= _callback;
}

void WebsocketsWrapper::SendMessage(IMessage& message) {
    if (m_manager) m_manager->SendMessage(message);
}

void WebsocketsWrapper::OnMessage(IMessage& message) {
    if (!m_messageEvents) return;
    auto it = m_messageEvents->find(message.GetMessageType());
    if (it == m_messageEvents->end() || !it->second) return;
    // The listeners may replace the map (Disconnect, Connect): the event lives through the call.
    MessageEvent event = *it->second;
    event(message);
}

void WebsocketsWrapper::OnError(Socket&, IMessage*, Args args) {
    SocketError();
    // The pointer form of any_cast gives nullptr for another type instead of throwing, so an event
    // whose first argument is not an Error still logs the bare prefix.
    const Error* error = args.empty() ? nullptr : std::any_cast<Error>(&args.front());
    Log::Show("Error: " + (error ? error->ToString() : std::string()), Log::LogType::ERROR);
}

}  // namespace Quinterra::WebSockets
