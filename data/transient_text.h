#pragma once
// A record field that keeps its JSON key but never holds a value: it is written as "" and
// whatever arrives is dropped. Used for passwords, which live only in the request that needs them.
#include <stdexcept>
#include <string_view>

namespace Quinterra {

struct TransientText {
    std::string_view Value() const { return {}; }
    bool operator==(const TransientText&) const = default;
};

template <class Json>
void to_json(Json& json, const TransientText&) {
    json = "";
}

// A text or null is accepted and dropped; another type is a malformed record, as for any field.
template <class Json>
void from_json(const Json& json, TransientText&) {
    if (!json.is_string() && !json.is_null()) {
        throw Json::type_error::create(302, "type must be string", &json);
    }
}

}  // namespace Quinterra
