#pragma once
// Method + path patterns, shared by the routes and the fault switches. A pattern is absolute
// ("/v1/player/{id}") or relative to each of the host's base paths ("player/{id}" under "/v1/"
// and "/beta/"). A {name} segment matches one non-empty segment and captures it raw; a final
// "*" segment matches whatever follows, nothing included. Method "*" matches every verb. In a
// request's path a run of slashes counts as one, except a trailing slash.
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sandbox {

using PathParams = std::map<std::string, std::string, std::less<>>;

class PathPattern {
public:
    explicit PathPattern(std::string_view absolutePattern);
    bool Match(std::string_view path, PathParams* params = nullptr) const;

private:
    std::vector<std::string> m_segments;
    bool m_prefix = false;
};

// Expands a registered pattern against base paths ("/" when there are none).
std::vector<PathPattern> ExpandPattern(std::string_view pattern,
                                       const std::vector<std::string>& basePaths);

// The latest added entry that matches wins, so a test can override a built-in one.
template <class T>
class PathTable {
public:
    explicit PathTable(std::vector<std::string> basePaths = {})
        : m_basePaths(std::move(basePaths)) {}

    void Add(std::string method, std::string pattern, T value) {
        std::lock_guard lock(m_mutex);
        RemoveLocked(method, pattern);
        auto patterns = ExpandPattern(pattern, m_basePaths);
        m_entries.push_back({std::move(method), std::move(pattern), std::move(patterns),
                             std::move(value)});
    }

    bool Remove(std::string_view method, std::string_view pattern) {
        std::lock_guard lock(m_mutex);
        return RemoveLocked(method, pattern);
    }

    void Clear() {
        std::lock_guard lock(m_mutex);
        m_entries.clear();
    }

    bool Empty() const {
        std::lock_guard lock(m_mutex);
        return m_entries.empty();
    }

    struct Found {
        T value;
        PathParams params;
    };

    std::optional<Found> Find(std::string_view method, std::string_view path) const {
        std::lock_guard lock(m_mutex);
        for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it) {
            if (it->method != "*" && it->method != method) continue;
            for (const auto& p : it->patterns) {
                PathParams params;
                if (p.Match(path, &params)) return Found{it->value, std::move(params)};
            }
        }
        return std::nullopt;
    }

private:
    struct Entry {
        std::string method;
        std::string pattern;
        std::vector<PathPattern> patterns;
        T value;
    };

    bool RemoveLocked(std::string_view method, std::string_view pattern) {
        auto before = m_entries.size();
        std::erase_if(m_entries,
                      [&](const Entry& e) { return e.method == method && e.pattern == pattern; });
        return m_entries.size() != before;
    }

    std::vector<std::string> m_basePaths;
    mutable std::mutex m_mutex;
    std::vector<Entry> m_entries;
};

}  // namespace sandbox
