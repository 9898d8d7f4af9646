#include "platform/net/url.h"

namespace net {

UrlParts SplitUrl(std::string_view url) {
    UrlParts parts;
    const std::size_t schemeEnd = url.find("://");
    std::string_view rest = url;
    if (schemeEnd != std::string_view::npos) {
        parts.scheme = url.substr(0, schemeEnd);
        rest = url.substr(schemeEnd + 3);
        const std::size_t authorityEnd = rest.find_first_of("/?#");
        std::string_view authority = rest.substr(0, authorityEnd);
        rest = authorityEnd == std::string_view::npos ? std::string_view() : rest.substr(authorityEnd);
        if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) {
            authority.remove_prefix(at + 1);
            parts.hasUserInfo = true;
        }
        parts.host = authority;
        const std::size_t colon = authority.rfind(':');
        const std::size_t bracket = authority.rfind(']');
        if (colon != std::string_view::npos && (bracket == std::string_view::npos || colon > bracket)) {
            parts.host = authority.substr(0, colon);
            parts.port = authority.substr(colon + 1);
        }
    }
    if (const std::size_t hash = rest.find('#'); hash != std::string_view::npos) rest = rest.substr(0, hash);
    const std::size_t question = rest.find('?');
    parts.path = rest.substr(0, question);
    if (question != std::string_view::npos) {
        parts.query = rest.substr(question + 1);
        parts.hasQuery = true;
    }
    return parts;
}

}  // namespace net
