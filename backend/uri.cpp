#include "backend/uri.h"

#include "platform/net/url.h"

namespace Quinterra {
namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

int DefaultPort(const std::string& scheme) { return scheme == "https" ? 443 : 80; }

}  // namespace

std::optional<AbsoluteUri> AbsoluteUri::Parse(std::string_view url) {
    const net::UrlParts parts = net::SplitUrl(url);
    if (parts.scheme.empty() || parts.hasUserInfo) return std::nullopt;
    AbsoluteUri uri;
    uri.m_scheme = Lower(parts.scheme);
    if (uri.m_scheme != "https" && uri.m_scheme != "http") return std::nullopt;
    if (parts.host.empty()) return std::nullopt;
    if (parts.host.starts_with('[') != parts.host.ends_with(']')) return std::nullopt;
    uri.m_host = Lower(parts.host);
    uri.m_port = DefaultPort(uri.m_scheme);
    if (!parts.port.empty()) {
        int value = 0;
        for (char c : parts.port) {
            if (c < '0' || c > '9') return std::nullopt;
            value = value * 10 + (c - '0');
            if (value > 65535) return std::nullopt;
        }
        uri.m_port = value;
    }
    uri.m_pathAndQuery = std::string(parts.path);
    if (parts.hasQuery) uri.m_pathAndQuery += "?" + std::string(parts.query);
    if (uri.m_pathAndQuery.empty() || uri.m_pathAndQuery.front() != '/') uri.m_pathAndQuery.insert(0, "/");
    return uri;
}

std::string AbsoluteUri::Text() const {
    std::string text = m_scheme + "://" + m_host;
    if (m_port != DefaultPort(m_scheme)) text += ":" + std::to_string(m_port);
    return text + m_pathAndQuery;
}

}  // namespace Quinterra
