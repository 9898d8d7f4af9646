/*
 * Keeps the sessions in a map by access key ID behind one mutex, and hands out copies, so a caller
 * can go on using a session after another thread removes it.
 */
#include "sandbox/sessions.h"

namespace sandbox {

void SessionStore::Add(Session session) {
    std::lock_guard lock(m_mutex);
    std::string key = session.accessKeyId;
    // Adding a session under a key already present replaces the earlier one.
    m_sessions[std::move(key)] = std::move(session);
}

bool SessionStore::Remove(const std::string& accessKeyId) {
    std::lock_guard lock(m_mutex);
    return m_sessions.erase(accessKeyId) > 0;
}

std::optional<Session> SessionStore::Find(const std::string& accessKeyId) const {
    std::lock_guard lock(m_mutex);
    auto it = m_sessions.find(accessKeyId);
    if (it == m_sessions.end()) return std::nullopt;
    return it->second;
}

// The order is that of the hash map, which is unspecified.
std::vector<Session> SessionStore::All() const {
    std::lock_guard lock(m_mutex);
    std::vector<Session> out;
    for (const auto& [key, session] : m_sessions) out.push_back(session);
    return out;
}

std::optional<Session> SessionStore::FindByRealtimeToken(const std::string& token) const {
    // Sessions without a realtime token store an empty one, so an empty search would otherwise
    // match one of them.
    if (token.empty()) return std::nullopt;
    std::lock_guard lock(m_mutex);
    for (const auto& [key, session] : m_sessions) {
        if (session.realtimeToken == token) return session;
    }
    return std::nullopt;
}

void SessionStore::Clear() {
    std::lock_guard lock(m_mutex);
    m_sessions.clear();
}

}  // namespace sandbox
