#pragma once
// The one URL splitter: "scheme://[user@]host[:port]/path?query#fragment" into views of its
// parts, nothing decoded or checked. Signing, origin checks and test helpers all read it.
#include <string_view>

namespace net {

struct UrlParts {
    std::string_view scheme;  // "" when the text has no "://"
    std::string_view host;    // without user information, brackets kept
    std::string_view port;    // "" when none is written
    std::string_view path;    // "" when none; the whole text when there is no scheme
    std::string_view query;   // after '?', without it
    bool hasUserInfo = false;
    bool hasQuery = false;    // a '?' was written, maybe with nothing after it
};

UrlParts SplitUrl(std::string_view url);

}  // namespace net
