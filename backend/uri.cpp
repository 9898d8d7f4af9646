/*
 * Takes an http or https URL apart, refusing other schemes, user information and malformed hosts
 * or ports, and writes it back in one normal form. Parse lowers scheme and host and fills in the
 * scheme's default port, so SameOrigin compares plain fields; Text leaves that port out again. A
 * fragment is dropped.
 */
#include "backend/uri.h"

#include <arpa/inet.h>

#include "platform/base/strings.h"
#include "platform/net/url.h"

namespace Quinterra {
namespace {

int DefaultPort(const std::string& scheme) { return scheme == "https" ? 443 : 80; }

// A name of letters, digits and - . _ ~, or a bracketed IPv6 address: anything else (a second
// ':', a space, a delimiter) would not read back as the same host.
bool ValidHost(std::string_view host) {
    if (host.starts_with('[')) {
        if (host.size() < 2 || !host.ends_with(']')) return false;
        const std::string address(host.substr(1, host.size() - 2));
        // This runs before inet_pton because c_str() ends at the first NUL: "::1" followed by a
        // NUL would otherwise pass as "::1".
        if (address.find_first_not_of("0123456789abcdefABCDEF:.") != std::string::npos) return false;
        in6_addr parsed{};
        return inet_pton(AF_INET6, address.c_str(), &parsed) == 1;
    }
    for (char c : host) {
        const bool unreserved = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (!unreserved) return false;
    }
    return true;
}

}  // namespace

std::optional<AbsoluteUri> AbsoluteUri::Parse(std::string_view url) {
    const net::UrlParts parts = net::SplitUrl(url);
    if (parts.scheme.empty() || parts.hasUserInfo) return std::nullopt;
    AbsoluteUri uri;
    uri.m_scheme = base::AsciiLower(parts.scheme);
    if (uri.m_scheme != "https" && uri.m_scheme != "http") return std::nullopt;
    if (parts.host.empty() || !ValidHost(parts.host)) return std::nullopt;
    uri.m_host = base::AsciiLower(parts.host);
    uri.m_port = DefaultPort(uri.m_scheme);
    if (!parts.port.empty()) {
        int value = 0;
        for (char c : parts.port) {
            if (c < '0' || c > '9') return std::nullopt;
            value = value * 10 + (c - '0');
            // Checked after each digit, so value never exceeds 655359 and can't overflow: 70000 is
            // refused at its fifth digit, while leading zeros do no harm.
            if (value > 65535) return std::nullopt;
        }
        uri.m_port = value;
    }
    uri.m_pathAndQuery = std::string(parts.path);
    if (parts.hasQuery) uri.m_pathAndQuery += "?" + std::string(parts.query);
    // A bare query gets its slash here: "?x=1" becomes "/?x=1".
    if (uri.m_pathAndQuery.empty() || uri.m_pathAndQuery.front() != '/') uri.m_pathAndQuery.insert(0, "/");
    return uri;
}

std::string AbsoluteUri::Text() const {
    std::string text = m_scheme + "://" + m_host;
    if (m_port != DefaultPort(m_scheme)) text += ":" + std::to_string(m_port);
    return text + m_pathAndQuery;
}

}  // namespace Quinterra
