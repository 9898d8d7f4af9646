/*
 * Runs one realtime connection as a state machine over a WebSocketTransport and passes its events
 * to the root socket. Open creates the transport and subscribes to the runtime's tick;
 * OnTransportProbed moves Opening to Open, and the tick watches the connect timeout, the heartbeat
 * and the time to reopen. A lost connection goes through TryToReconnect, which closes but keeps
 * the sockets, waits in Reconnecting and opens again. Listeners run inside these methods and may
 * open, close or retire the manager, so the state is checked again where the next step depends on
 * it.
 */
#include "backend/realtime/socket_manager.h"

#include <algorithm>
#include <random>
#include <stdexcept>

#include "backend/realtime/websocket_transport.h"
#include "core/log.h"
#include "platform/engine/application.h"
#include "platform/engine/clock.h"
#include "platform/engine/runtime.h"

namespace Quinterra::WebSockets {
namespace {

constexpr const char* kTag = "[Sockets SocketManager] ";
constexpr const char* kRoot = "/";

}  // namespace

std::string_view ToString(SocketManager::States state) {
    switch (state) {
        case SocketManager::States::Initial: return "Initial";
        case SocketManager::States::Closed: return "Closed";
        case SocketManager::States::Opening: return "Opening";
        case SocketManager::States::Open: return "Open";
        case SocketManager::States::Reconnecting: return "Reconnecting";
    }
    return {};
}

SocketManager::SocketManager(std::string uri, Headers headers)
    : SocketManager(std::move(uri), SocketOptions(), std::move(headers)) {}

SocketManager::SocketManager(std::string uri, SocketOptions options, Headers headers)
    : m_options(std::move(options)), m_uri(std::move(uri)), m_headers(std::move(headers)) {
    OnMessageReceived += [](IMessage&) {};
}

SocketManager::~SocketManager() {
    Unsubscribe();
    DropTransport();
}

std::int64_t SocketManager::NowMilliseconds() {
    // Ticks are 100 ns long, so 10000 of them make a millisecond.
    return (engine::Runtime::UtcTicksNow() - engine::Clock::kUnixEpochTicks) / 10000;
}

std::uint32_t SocketManager::Timestamp() { return MessageTimeStamp::FromUnixMilliseconds(NowMilliseconds()); }

void SocketManager::SetState(States state) {
    // OnTransportProbed tells a reopening from a first opening by this field: the path Closed,
    // Reconnecting, Opening leaves Reconnecting here. Another SetState in between would turn
    // "reconnect" into "connect".
    m_previousState = m_state;
    m_state = state;
}

// The flag keeps a single tick registration although both Open and TryToReconnect subscribe.
void SocketManager::Subscribe() {
    if (m_subscribed || m_retired) return;
    m_subscribed = true;
    engine::Runtime::AddTick(engine::Runtime::Tick::From<&SocketManager::Update>(this));
}

void SocketManager::Unsubscribe() {
    if (!m_subscribed) return;
    m_subscribed = false;
    engine::Runtime::RemoveTick(engine::Runtime::Tick::From<&SocketManager::Update>(this));
}

void SocketManager::DropTransport() {
    // Taken out of the member first, so a call that comes back in while the transport closes finds
    // none and does not close it twice.
    std::shared_ptr<WebSocketTransport> transport = std::move(m_transport);
    m_transport.reset();
    if (!transport) return;
    transport->Close();
    // A close may run inside the transport's own notification.
    ReleaseLater(std::move(transport));
}

void SocketManager::Retire() {
    // Raised before anything is torn down, so calls made back into the manager meanwhile find
    // Open, Subscribe, OnMessage and EmitEvent already refusing. Nothing here lowers it again.
    m_retired = true;
    Unsubscribe();
    DropTransport();
    m_offlineMessages.reset();
}

// ---- opening and closing

void SocketManager::Open() {
    if (m_retired) return;
    if (m_state != States::Initial && m_state != States::Closed && m_state != States::Reconnecting) return;
    Log::Show(std::string(kTag) + "Opening");
    m_reconnectAt = kNone;
    DropTransport();
    m_transport = std::make_shared<WebSocketTransport>(this);
    m_transport->Open();
    EmitEvent(SocketEventTypes::Connecting);
    // Must precede GetSocket below: creating the root opens it, and a root that still saw Initial
    // with AutoConnect set would call this method again.
    SetState(States::Opening);
    m_connectionStarted = NowMilliseconds();
    Subscribe();
    GetSocket(kRoot);
}

void SocketManager::OnTransportProbed() {
    if (m_retired) return;
    m_options.ConnectWith = TransportTypes::WebSocket;
    // Raised while the state is still Opening; sockets waiting on the root's "connect" mark
    // themselves open here.
    EmitEvent(m_previousState == States::Reconnecting ? SocketEventTypes::Reconnect : SocketEventTypes::Connect);
    // A listener may have closed or replaced the channel meanwhile.
    if (m_state != States::Opening || m_retired) return;
    SetState(States::Open);
    m_reconnectAttempts = 0;
    SendOfflineMessages();
    Log::Show(std::string(kTag) + "Open");
}

void SocketManager::Close(bool _removeSockets) {
    // m_closing stops recursion: removing the last socket below makes Remove call Close(true)
    // again.
    if (m_state == States::Closed || m_closing) return;
    m_closing = true;
    Log::Show(std::string(kTag) + "Closing");
    Unsubscribe();
    if (_removeSockets) {
        while (!m_sockets.empty()) m_sockets.back()->Disconnect(true);
    } else {
        for (Socket* socket : std::vector<Socket*>(m_sockets)) socket->Disconnect(false);
    }
    SetState(States::Closed);
    // With the old time kept, the next connection would measure its first ping interval from the
    // previous one.
    m_lastHeartbeat = kNone;
    m_waitingForPong = false;
    if (m_offlineMessages) m_offlineMessages->clear();
    if (_removeSockets) m_namespaces.clear();
    DropTransport();
    m_closing = false;
    // Last, with the state settled and m_closing lowered, so a listener may open the manager again
    // at once.
    EmitEvent(SocketEventTypes::Disconnect);
}

// The delay grows linearly with the attempts, is spread at random and then capped. With 1000 ms,
// factor 0.5 and attempt 2, d is 2000 and the draw falls in 1000..2999; at attempt 4 it falls in
// 2000..5999 and anything above the default cap becomes 5000.
std::int64_t SocketManager::ReconnectDelay(const SocketOptions& options, std::int32_t attempts) {
    // In 64 bits: 1000 ms times a large attempt count overflows 32.
    const auto base = static_cast<std::int64_t>(static_cast<std::int32_t>(options.ReconnectionDelay.count()));
    const std::int64_t d = base * attempts;
    const float factor = options.RandomizationFactor();
    const float spread = static_cast<float>(d) * factor;
    const auto low = static_cast<std::int64_t>(static_cast<float>(d) - spread);
    const auto high = static_cast<std::int64_t>(static_cast<float>(d) + spread);
    std::int64_t drawn = low;
    // With factor 0 both ends are equal and the delay is exactly d, up to the cap; the
    // distribution would be given an upper bound below its lower one.
    if (high > low) {
        std::mt19937_64 generator(std::random_device{}());
        drawn = std::uniform_int_distribution<std::int64_t>(low, high - 1)(generator);
    }
    return std::min<std::int64_t>(drawn, options.ReconnectionDelayMax.count());
}

// Does nothing when already closed or waiting, so a listener that closed the manager during a
// timeout event is respected.
void SocketManager::TryToReconnect() {
    if (m_state == States::Closed || m_state == States::Reconnecting) return;
    bool schedule = m_options.Reconnection && !engine::Application::isQuitting();
    if (schedule) {
        ++m_reconnectAttempts;
        // The count rises before the test, so a limit of 3 schedules two attempts and gives up on
        // the third call. A successful opening sets it back to 0.
        if (m_reconnectAttempts >= m_options.ReconnectionAttempts) {
            // Has to come before Close(true), which removes the root socket and its listeners with
            // it.
            EmitEvent(SocketEventTypes::Reconnect_failed);
            schedule = false;
        }
    }
    if (!schedule) {
        Close(true);
        return;
    }
    const std::int64_t delay = ReconnectDelay(m_options, m_reconnectAttempts);
    m_reconnectAt = NowMilliseconds() + delay;
    Close(false);
    // A listener of Disconnect may have opened, replaced or closed this manager.
    if (m_state != States::Closed || m_retired) return;
    SetState(States::Reconnecting);
    for (Socket* socket : std::vector<Socket*>(m_sockets)) socket->Open();
    // Close dropped the tick; without subscribing again nothing would notice that m_reconnectAt
    // has passed.
    Subscribe();
    Log::Show(std::string(kTag) + "Reconnecting");
}

// ---- heartbeat

void SocketManager::Update() {
    if (m_retired) return;
    const std::int64_t now = NowMilliseconds();
    switch (m_state) {
        case States::Reconnecting:
            if (m_reconnectAt != kNone && now >= m_reconnectAt) {
                EmitEvent(SocketEventTypes::Reconnect_attempt);
                EmitEvent(SocketEventTypes::Reconnecting);
                // A listener of the two events above may have closed or opened the manager
                // already.
                if (m_state == States::Reconnecting) Open();
            }
            break;
        case States::Opening:
            if (now - m_connectionStarted >= m_options.Timeout.count()) {
                EmitError("Connection timed out!");
                EmitEvent(SocketEventTypes::Connect_error);
                EmitEvent(SocketEventTypes::Connect_timeout);
                TryToReconnect();
            }
            break;
        case States::Open: {
            if (!m_transport) return;
            // Closed by the server or broken: reconnect as a lost pong would.
            if (m_transport->State() == TransportStates::Closed) {
                m_waitingForPong = false;
                TryToReconnect();
                return;
            }
            if (m_transport->State() != TransportStates::Open) return;
            SendOfflineMessages();
            // The first tick on an open transport only starts the clock, so the first ping goes
            // out more than one PingInterval later.
            if (m_lastHeartbeat == kNone) {
                m_lastHeartbeat = now;
                return;
            }
            if (!m_waitingForPong) {
                // Measured from the last ping, not from its pong: OnMessage clears the waiting
                // flag but leaves m_lastHeartbeat alone.
                if (now - m_lastHeartbeat <= PingInterval.count()) return;
                Ping ping;
                SendMessage(ping);
                m_lastHeartbeat = now;
                m_waitingForPong = true;
            }
            // In the tick that sent the ping the difference is 0, so the wait for the pong really
            // starts with later ticks.
            if (m_waitingForPong && now - m_lastHeartbeat > PingTimeout.count()) {
                m_waitingForPong = false;
                TryToReconnect();
            }
            break;
        }
        case States::Initial:
        case States::Closed: break;
    }
}

// ---- sending and receiving

void SocketManager::SendMessage(IMessage& message) {
    // Stamped before the choice below, so a queued message carries the time it was handed over.
    message.SetTimeStamp(Timestamp());
    // An existing transport gets the message whatever the manager's state, even while opening. The
    // queue is used only when there is no transport, and Close empties it.
    if (m_transport) {
        try {
            m_transport->Send(message);
        } catch (const std::exception& e) {
            EmitError(std::string(e.what()) + " ");
        }
        return;
    }
    if (!m_offlineMessages) m_offlineMessages.emplace();
    // The caller keeps its message, so a copy is queued; Message::Clone carries over the action
    // and time stamp only.
    m_offlineMessages->push_back(message.Clone());
}

void SocketManager::SendOfflineMessages() {
    if (!m_offlineMessages || m_offlineMessages->empty() || !m_transport) return;
    m_transport->Send(*m_offlineMessages);
}

void SocketManager::OnMessage(IMessage& message) {
    if (m_state == States::Closed || m_retired) return;
    // Pongs end here: they settle the heartbeat and do not reach the OnMessageReceived listeners.
    if (message.GetMessageType() == MessageType::pong) {
        m_waitingForPong = false;
        return;
    }
    OnMessageReceived(message);
    if (!FindSocket(kRoot))
        Log::Show(std::string(kTag) + "Namespace \"/\" not found!", Log::LogType::WARNING);
}

// ---- sockets and events

Socket& SocketManager::GetSocket() { return GetSocket(kRoot); }

Socket* SocketManager::FindSocket(std::string_view _nsp) const {
    auto it = m_namespaces.find(_nsp);
    return it == m_namespaces.end() ? nullptr : it->second.get();
}

// Finds the socket or creates and opens it, so asking twice gives the same one. The reference
// stays good until the socket is removed; the map owns it, and m_sockets holds plain pointers.
Socket& SocketManager::GetSocket(const std::string& _nsp) {
    if (_nsp.empty()) throw std::invalid_argument("Namespace parameter is null or empty!");
    if (Socket* found = FindSocket(_nsp)) return *found;
    auto socket = std::make_unique<Socket>(_nsp, this);
    Socket& made = *socket;
    // Registered before Open, because Socket::Open asks for the root: a root not yet in the map
    // would be created again without end.
    m_namespaces.emplace(_nsp, std::move(socket));
    m_sockets.push_back(&made);
    made.Open();
    return made;
}

void SocketManager::Remove(Socket& _socket) {
    m_sockets.erase(std::remove(m_sockets.begin(), m_sockets.end(), &_socket), m_sockets.end());
    for (auto it = m_namespaces.begin(); it != m_namespaces.end(); ++it) {
        if (it->second.get() == &_socket) {
            // The socket may be the caller: released a frame later.
            ReleaseLater(std::shared_ptr<Socket>(std::move(it->second)));
            m_namespaces.erase(it);
            break;
        }
    }
    // A manager without sockets closes itself. When Close is what removes them, its m_closing
    // guard turns this call away.
    if (m_sockets.empty()) Close(true);
}

void SocketManager::EmitEvent(SocketEventTypes _socketEventType, const std::vector<std::any>& _args) {
    EmitEvent(std::string(EventName(_socketEventType)), _args);
}

void SocketManager::EmitEvent(const std::string& _eventName, const std::vector<std::any>& _args) {
    if (m_retired) return;
    // Events go to the root's table alone, and without a root they are dropped; that is the case
    // on a first Open called before any socket was asked for.
    if (Socket* root = FindSocket(kRoot)) root->EmitEvent(_eventName, _args);
}

void SocketManager::EmitError(const std::string& _msg) {
    EmitEvent(SocketEventTypes::Error, {Error{SocketErrors::Internal, _msg}});
}

}  // namespace Quinterra::WebSockets
