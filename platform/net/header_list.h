#pragma once
// Header lists as they go on the wire: (name, value) in send order, names spelled as given.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace net {

// (name, value) in send order; a name may repeat.
using HeaderList = std::vector<std::pair<std::string, std::string>>;

bool HeaderNameEquals(std::string_view a, std::string_view b);

// A name that can go on the wire as written: not empty, no ':', white space or control
// characters.
bool IsValidHeaderName(std::string_view name);
// S5: a header value never carries CR or LF (they would start a header of their own).
std::string WithoutLineBreaks(std::string value);

// The first value of `name`, compared without case; nullopt when absent.
std::optional<std::string_view> FindHeader(const HeaderList& headers, std::string_view name);

}  // namespace net
