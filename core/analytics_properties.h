#pragma once
// The properties of a named analytics event: a fresh map of text keys to texts, numbers or
// flags per event, kept in the order they were given (the events go out in that order).
#include <cstdint>
#include <string>
#include <variant>

#include "platform/base/ordered_map.h"

namespace Quinterra {

using AnalyticsValue = std::variant<std::string, std::int64_t, double, bool>;
using AnalyticsProperties = base::OrderedMap<std::string, AnalyticsValue>;

}  // namespace Quinterra
