#pragma once
// The properties of a named analytics event: a fresh map of text keys to texts, numbers or
// flags per event.
#include <cstdint>
#include <map>
#include <string>
#include <variant>

namespace Quinterra {

using AnalyticsValue = std::variant<std::string, std::int64_t, double, bool>;
using AnalyticsProperties = std::map<std::string, AnalyticsValue>;

}  // namespace Quinterra
