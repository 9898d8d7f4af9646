#pragma once
// An absolute http(s) URL taken apart far enough to compare origins and write its absolute
// form (scheme and host in lower case, no default port, "/" for an empty path).
#include <optional>
#include <string>
#include <string_view>

namespace Quinterra {

class AbsoluteUri {
public:
    // None for anything but "http://" or "https://" with a host (user information refused).
    static std::optional<AbsoluteUri> Parse(std::string_view url);

    const std::string& scheme() const { return m_scheme; }
    const std::string& host() const { return m_host; }
    int port() const { return m_port; }
    // Path and query as given.
    const std::string& pathAndQuery() const { return m_pathAndQuery; }

    bool SameOrigin(const AbsoluteUri& other) const {
        return m_scheme == other.m_scheme && m_host == other.m_host && m_port == other.m_port;
    }
    std::string Text() const;

private:
    std::string m_scheme;
    std::string m_host;
    int m_port = 0;
    std::string m_pathAndQuery;
};

}  // namespace Quinterra
