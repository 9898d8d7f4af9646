#pragma once
// The credentials the sandbox hands out and later checks signed requests against, seeded by
// tests (the sign-in endpoints add theirs). Thread-safe.
#include <cstdint>
#include <limits>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace sandbox {

struct Session {
    std::string accessKeyId;
    std::string secretKey;
    std::string sessionToken;  // must arrive as "X-Amz-Security-Token"
    std::string playerId;
    std::int64_t expiresAt = std::numeric_limits<std::int64_t>::max();  // Unix seconds
    // The realtime channel's "Auth" value issued with the session; empty for none.
    std::string realtimeToken{};
};

class SessionStore {
public:
    void Add(Session session);
    bool Remove(const std::string& accessKeyId);
    std::optional<Session> Find(const std::string& accessKeyId) const;
    std::vector<Session> All() const;
    // The session whose realtime token this is (never an empty token).
    std::optional<Session> FindByRealtimeToken(const std::string& token) const;
    void Clear();

private:
    mutable std::mutex m_mutex;
    std::unordered_map<std::string, Session> m_sessions;
};

}  // namespace sandbox
