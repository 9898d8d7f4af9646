#include "sandbox/realtime.h"

namespace sandbox {

void RealtimeChannel::RequireAuth(std::optional<std::string> value) {
    std::lock_guard lock(m_mutex);
    m_requiredAuth = std::move(value);
}

std::optional<std::string> RealtimeChannel::RequiredAuth() const {
    std::lock_guard lock(m_mutex);
    return m_requiredAuth;
}

void RealtimeChannel::RequireSession(bool required) {
    std::lock_guard lock(m_mutex);
    m_sessionRequired = required;
}

bool RealtimeChannel::SessionRequired() const {
    std::lock_guard lock(m_mutex);
    return m_sessionRequired;
}

bool RealtimeChannel::IsStagePath(std::string_view path) {
    return path == "/sandbox" || path == "/prod" || path == "/beta" || path == "/server";
}

void RealtimeChannel::SetConnectionFault(int id, RealtimeFault fault) {
    std::lock_guard lock(m_mutex);
    m_connectionFaults[id] = std::move(fault);
}

RealtimeFault RealtimeChannel::FaultFor(int id) const {
    std::lock_guard lock(m_mutex);
    if (auto it = m_connectionFaults.find(id); it != m_connectionFaults.end()) return it->second;
    return m_fault;
}

void RealtimeChannel::SetFault(RealtimeFault fault) {
    std::lock_guard lock(m_mutex);
    m_fault = std::move(fault);
}

void RealtimeChannel::ClearFault() { SetFault(RealtimeFault{}); }

RealtimeFault RealtimeChannel::CurrentFault() const {
    std::lock_guard lock(m_mutex);
    return m_fault;
}

std::vector<RealtimeConnection> RealtimeChannel::Connections() const {
    std::lock_guard lock(m_mutex);
    std::vector<RealtimeConnection> out;
    for (const auto& [id, info] : m_connections) out.push_back(info);
    return out;
}

std::optional<RealtimeConnection> RealtimeChannel::Connection(int id) const {
    std::lock_guard lock(m_mutex);
    auto it = m_connections.find(id);
    if (it == m_connections.end()) return std::nullopt;
    return it->second;
}

std::vector<RealtimeFrame> RealtimeChannel::Frames() const {
    std::lock_guard lock(m_mutex);
    return m_frames;
}

void RealtimeChannel::ClearFrames() {
    std::lock_guard lock(m_mutex);
    m_frames.clear();
}

bool RealtimeChannel::WaitForConnections(std::size_t count,
                                         std::chrono::milliseconds timeout) const {
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, timeout, [&] { return m_connections.size() >= count; });
}

bool RealtimeChannel::WaitForFrames(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, timeout, [&] { return m_frames.size() >= count; });
}

bool RealtimeChannel::WaitForClosed(int id, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, timeout, [&] {
        auto it = m_connections.find(id);
        return it != m_connections.end() && !it->second.open;
    });
}

std::vector<std::shared_ptr<RealtimeLink>> RealtimeChannel::OpenLinks(
    std::optional<int> only) const {
    std::vector<std::shared_ptr<RealtimeLink>> out;
    for (const auto& [id, weak] : m_links) {
        if (only && id != *only) continue;
        if (auto link = weak.lock()) out.push_back(std::move(link));
    }
    return out;
}

// Links are driven while the lock is held, so DetachAll (at stop) never races a link being
// used from a test's thread.
bool RealtimeChannel::Push(int id, std::string text) {
    std::lock_guard lock(m_mutex);
    auto links = OpenLinks(id);
    for (auto& link : links) link->Send(std::move(text), false);
    return !links.empty();
}

bool RealtimeChannel::PushBinary(int id, std::string bytes) {
    std::lock_guard lock(m_mutex);
    auto links = OpenLinks(id);
    for (auto& link : links) link->Send(std::move(bytes), true);
    return !links.empty();
}

std::size_t RealtimeChannel::PushAll(const std::string& text) {
    std::lock_guard lock(m_mutex);
    auto links = OpenLinks(std::nullopt);
    for (auto& link : links) link->Send(text, false);
    return links.size();
}

std::size_t RealtimeChannel::PushTo(const std::string& playerId, const std::string& text) {
    std::lock_guard lock(m_mutex);
    std::size_t sent = 0;
    for (const auto& [id, weak] : m_links) {
        auto info = m_connections.find(id);
        if (info == m_connections.end() || info->second.playerId != playerId) continue;
        if (auto link = weak.lock()) {
            link->Send(text, false);
            ++sent;
        }
    }
    return sent;
}

bool RealtimeChannel::Drop(int id) {
    std::lock_guard lock(m_mutex);
    auto links = OpenLinks(id);
    for (auto& link : links) link->Drop();
    return !links.empty();
}

bool RealtimeChannel::Close(int id, std::uint16_t code, std::string reason) {
    std::lock_guard lock(m_mutex);
    auto links = OpenLinks(id);
    for (auto& link : links) link->Close(code, std::move(reason));
    return !links.empty();
}

std::size_t RealtimeChannel::CloseAll(std::uint16_t code, std::string reason) {
    std::lock_guard lock(m_mutex);
    auto links = OpenLinks(std::nullopt);
    for (auto& link : links) link->Close(code, reason);
    return links.size();
}

int RealtimeChannel::OnOpened(RealtimeConnection info, std::weak_ptr<RealtimeLink> link) {
    std::lock_guard lock(m_mutex);
    info.id = m_nextId++;
    info.open = true;
    int id = info.id;
    m_connections[id] = std::move(info);
    m_links[id] = std::move(link);
    m_changed.notify_all();
    return id;
}

void RealtimeChannel::OnFrame(int id, std::string data, bool binary, std::int64_t arrivedAt) {
    std::lock_guard lock(m_mutex);
    m_frames.push_back({id, std::move(data), binary, arrivedAt});
    m_changed.notify_all();
}

void RealtimeChannel::OnClosed(int id, std::uint16_t code, std::string reason) {
    std::lock_guard lock(m_mutex);
    m_links.erase(id);
    if (auto it = m_connections.find(id); it != m_connections.end()) {
        it->second.open = false;
        it->second.closeCode = code;
        it->second.closeReason = std::move(reason);
    }
    m_changed.notify_all();
}

void RealtimeChannel::DetachAll() {
    std::lock_guard lock(m_mutex);
    m_links.clear();
    for (auto& [id, info] : m_connections) info.open = false;
    m_changed.notify_all();
}

}  // namespace sandbox
