#pragma once
// Reading and answering the JSON of the stateful routes: a body is an object or nothing, a field
// its value or the default.
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

#include "sandbox/message.h"

namespace sandbox {

inline std::string Dump(const nlohmann::ordered_json& json) {
    return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

inline Response Reply(const nlohmann::ordered_json& json) { return Response::Json(200, Dump(json)); }

inline std::optional<nlohmann::ordered_json> ParseObject(std::string_view text) {
    nlohmann::ordered_json json = nlohmann::ordered_json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return std::nullopt;
    return json;
}

inline std::string TextOr(const nlohmann::ordered_json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

inline double NumberOr(const nlohmann::ordered_json& object, const char* key, double fallback = 0) {
    auto it = object.find(key);
    return it != object.end() && it->is_number() ? it->get<double>() : fallback;
}

}  // namespace sandbox
