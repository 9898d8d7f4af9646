/*
 * Compares and finds header names without regard to case, and checks or strips text bound for the
 * wire.
 */
#include "platform/net/header_list.h"

#include "platform/base/strings.h"

#include <algorithm>

namespace net {

bool HeaderNameEquals(std::string_view a, std::string_view b) { return base::AsciiEqualsIgnoreCase(a, b); }

bool IsValidHeaderName(std::string_view name) {
    // Taken as unsigned char, bytes from 0x80 up compare above ' ' and are accepted.
    return !name.empty() && std::none_of(name.begin(), name.end(), [](unsigned char c) {
        return c <= ' ' || c == ':' || c == 0x7f;
    });
}

std::string WithoutLineBreaks(std::string value) {
    std::erase_if(value, [](char c) { return c == '\r' || c == '\n'; });
    return value;
}

std::optional<std::string_view> FindHeader(const HeaderList& headers, std::string_view name) {
    for (const auto& [n, v] : headers) {
        // The view points into headers, so it lasts only while that entry is unchanged.
        if (HeaderNameEquals(n, name)) return std::string_view(v);
    }
    return std::nullopt;
}

}  // namespace net
