/*
 * Holds the event table of one socket, along with the event names, error text and query options
 * around it. Callbacks are kept by event name in the order added, and the typed On and Off go
 * through EventName to the text versions. The manager feeds events in through EmitEvent, and the
 * socket itself listens on the root for "connect" to learn that it is open.
 */
#include "backend/realtime/socket.h"

#include <algorithm>
#include <array>
#include <exception>

#include "backend/realtime/socket_manager.h"
#include "core/log.h"

namespace Quinterra::WebSockets {
namespace {

// Indexed by the value of SocketEventTypes, so the order must follow the enum: Connect_error is 2
// and finds "connect_error".
constexpr std::array<std::string_view, 11> kEventNames{
    "connect",   "connecting",        "connect_error",    "connect_timeout", "disconnect",  "error",
    "reconnect", "reconnect_attempt", "reconnect_failed", "reconnect_error", "reconnecting",
};

std::string_view CodeName(SocketErrors code) { return code == SocketErrors::User ? "User" : "Internal"; }

}  // namespace

std::string_view EventName(SocketEventTypes type) {
    // A negative value becomes a huge index here, so the one bound check covers both ends.
    const auto index = static_cast<std::size_t>(type);
    return index < kEventNames.size() ? kEventNames[index] : std::string_view();
}

std::string Error::ToString() const {
    return "Code: " + std::string(CodeName(Code)) + " Message: \"" + Message + "\"";
}

// ---- SocketOptions

void SocketOptions::SetRandomizationFactor(float factor) {
    // NaN reads as no spread.
    m_randomizationFactor = factor >= 0.0f ? std::min(factor, 1.0f) : 0.0f;
}

void SocketOptions::SetAdditionalQueryParams(std::optional<std::vector<std::pair<std::string, std::string>>> params) {
    m_additionalQueryParams = std::move(params);
    // BuildQueryParams returns its cached text whenever there is some, so stale text would outlive
    // the new parameters.
    m_builtQueryParams.clear();
}

// For {"a","1"} and {"b",""} the result is "&a=1&b". The leading "&" means the text is meant to
// follow an existing query.
std::string SocketOptions::BuildQueryParams() {
    if (!m_additionalQueryParams || m_additionalQueryParams->empty()) return {};
    if (!m_builtQueryParams.empty()) return m_builtQueryParams;
    std::string built;
    for (const auto& [key, value] : *m_additionalQueryParams) {
        built += "&" + key;
        if (!value.empty()) built += "=" + value;
    }
    m_builtQueryParams = built;
    return built;
}

// ---- Socket

Socket::Socket(std::string _nsp, SocketManager* _manager) : m_manager(_manager), m_namespace(std::move(_nsp)) {}

void Socket::Open() {
    if (m_manager->State() == SocketManager::States::Open) {
        m_isOpen = true;
        return;
    }
    Socket& root = m_manager->GetSocket();
    const Callback connected = Callback::From<&Socket::OnConnected>(this);
    // Removed before it is added, so opening again, as each reconnect does, keeps a single
    // registration.
    root.Off(SocketEventTypes::Connect, connected);
    root.On(SocketEventTypes::Connect, connected);
    if (m_manager->Options().AutoConnect && m_manager->State() == SocketManager::States::Initial) m_manager->Open();
}

void Socket::Disconnect(bool _remove) {
    if (!_remove) return;
    m_events.clear();
    // Last: the manager lets go of this socket.
    m_manager->Remove(*this);
}

void Socket::On(SocketEventTypes _type, Callback _callback) { On(std::string(EventName(_type)), std::move(_callback)); }

// Adding the same callback twice makes it run twice; Off then takes away one of the two, the
// earliest.
void Socket::On(const std::string& _eventName, Callback _callback) {
    if (!_callback) return;
    m_events[_eventName].push_back(std::move(_callback));
}

void Socket::Off(SocketEventTypes _type, const Callback& _callback) { Off(std::string(EventName(_type)), _callback); }

void Socket::Off(const std::string& _eventName, const Callback& _callback) {
    auto it = m_events.find(_eventName);
    if (it == m_events.end()) return;
    auto& callbacks = it->second;
    if (auto found = std::find(callbacks.begin(), callbacks.end(), _callback); found != callbacks.end())
        callbacks.erase(found);
}

// Runs callbacks on the caller's stack, passing no record, only the arguments. A failure in
// "connect" raises "error" from inside this call, before the remaining "connect" callbacks run,
// and the nesting stops there.
void Socket::EmitEvent(const std::string& _eventName, const std::vector<std::any>& _args) {
    if (_eventName.empty()) return;
    Log::Show("[ Sockets EventTable ] Call - " + _eventName);
    auto it = m_events.find(_eventName);
    if (it == m_events.end()) return;
    // A callback may add or remove callbacks: this call runs the ones registered now.
    const std::vector<Callback> callbacks = it->second;
    for (const Callback& callback : callbacks) {
        std::string failure;
        try {
            // The continue skips the failure handling below, which is shared by both catch blocks.
            callback(*this, nullptr, _args);
            continue;
        } catch (const std::exception& e) {
            failure = e.what();
        } catch (...) {
            failure = "unknown failure";
        }
        // An "error" callback that fails is not raised again: it would never end.
        if (_eventName != EventName(SocketEventTypes::Error))
            EmitEvent(std::string(EventName(SocketEventTypes::Error)), {Error{SocketErrors::User, failure + " "}});
        Log::Show("[Sockets EventDescriptor] Call " + failure, Log::LogType::ERROR);
    }
}

}  // namespace Quinterra::WebSockets
