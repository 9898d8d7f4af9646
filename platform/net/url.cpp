/*
 * Cuts a URL into views of the caller's text, which must therefore outlive the result. The
 * authority is split off first and read backwards for port and user information; then the fragment
 * is dropped and the rest is divided at the first '?'. Odd input yields odd or empty parts, not an
 * error.
 */
#include "platform/net/url.h"

#include <algorithm>

namespace net {

UrlParts SplitUrl(std::string_view url) {
    UrlParts parts;
    const std::size_t schemeEnd = url.find("://");
    std::string_view rest = url;
    if (schemeEnd != std::string_view::npos) {
        parts.scheme = url.substr(0, schemeEnd);
        rest = url.substr(schemeEnd + 3);
        // One pass: find_first_of searches its set once per character.
        const std::size_t authorityEnd = static_cast<std::size_t>(
            std::find_if(rest.begin(), rest.end(), [](char c) { return c == '/' || c == '?' || c == '#'; }) -
            rest.begin());
        std::string_view authority = rest.substr(0, authorityEnd);
        rest = rest.substr(authorityEnd);
        // The last ':' and ']' after the last '@', in one pass from the end.
        std::size_t colon = std::string_view::npos;
        std::size_t bracket = std::string_view::npos;
        for (std::size_t i = authority.size(); i-- > 0;) {
            const char c = authority[i];
            if (c == '@') {
                authority.remove_prefix(i + 1);
                parts.hasUserInfo = true;
                // The indexes were taken before the prefix went. In "a:b@h:80" the '@' is at 3 and
                // the colon at 5, which becomes 1 in "h:80".
                if (colon != std::string_view::npos) colon -= i + 1;
                if (bracket != std::string_view::npos) bracket -= i + 1;
                break;
            }
            if (c == ':' && colon == std::string_view::npos) colon = i;
            if (c == ']' && bracket == std::string_view::npos) bracket = i;
        }
        parts.host = authority;
        // A colon left of the ']' belongs to an IPv6 address: "[::1]" has no port, while
        // "[::1]:80" has its last colon after the bracket.
        if (colon != std::string_view::npos && (bracket == std::string_view::npos || colon > bracket)) {
            parts.host = authority.substr(0, colon);
            parts.port = authority.substr(colon + 1);
        }
    }
    // The fragment goes first, so a '?' inside it is not taken for a query.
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
