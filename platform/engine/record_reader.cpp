// The fast reader: simdjson's DOM parser, its values handed to the record templates through
// record_detail::Value. Only this file includes simdjson.h.
#include <simdjson.h>

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/engine/record.h"

namespace engine::record_detail {

namespace {

using simdjson::dom::element;
using simdjson::dom::element_type;
// Make and Open carry an element through Value::handle with memcpy, so it has to fit there and be
// copyable byte by byte.
static_assert(sizeof(element) <= sizeof(Value::handle) && std::is_trivially_copyable_v<element>);

// Needs a value of kind Array or Object, since Make fills the handle for no other kind. The
// element refers to its parser's document, so it must not be used after that parser's next parse.
element Open(const Value& value) {
    element e;
    std::memcpy(static_cast<void*>(&e), value.handle, sizeof(e));
    return e;
}

Value Make(element e) {
    Value value;
    switch (e.type()) {
        case element_type::ARRAY:
            value.kind = Kind::Array;
            // simdjson's count saturates at 0xFFFFFF, so for a larger container this is a lower
            // bound: fit for a reserve, not for ending a loop.
            value.size = e.get_array().value_unsafe().size();
            std::memcpy(value.handle, static_cast<const void*>(&e), sizeof(e));
            break;
        case element_type::OBJECT:
            value.kind = Kind::Object;
            value.size = e.get_object().value_unsafe().size();
            std::memcpy(value.handle, static_cast<const void*>(&e), sizeof(e));
            break;
        case element_type::INT64: {
            // The tree keeps integers from 0 up as unsigned: so does this.
            const std::int64_t v = e.get_int64().value_unsafe();
            // simdjson gives 5 as INT64 and uses UINT64 only above the signed range, so 5 becomes
            // Unsigned here while -12 stays Integer.
            if (v < 0) {
                value.kind = Kind::Integer;
                value.integer = v;
            } else {
                value.kind = Kind::Unsigned;
                value.unsignedValue = static_cast<std::uint64_t>(v);
            }
            break;
        }
        case element_type::UINT64:
            value.kind = Kind::Unsigned;
            value.unsignedValue = e.get_uint64().value_unsafe();
            break;
        case element_type::DOUBLE:
            value.kind = Kind::Float;
            value.number = e.get_double().value_unsafe();
            break;
        case element_type::STRING:
            value.kind = Kind::String;
            // A view into the parser's string buffer, not a copy: it ends with the parser's next
            // parse.
            value.text = e.get_string().value_unsafe();
            break;
        case element_type::BOOL:
            value.kind = Kind::Boolean;
            value.boolean = e.get_bool().value_unsafe();
            break;
        case element_type::NULL_VALUE:
            break;
    }
    return value;
}

// One parser per thread, kept with its buffers for the next reply; a nested parse (a field's
// from_json parsing text of its own) or a very large text gets one of its own.
struct FastParser {
    simdjson::dom::parser parser;
    std::size_t depth = 0;
    std::vector<char> padded;
    bool busy = false;
};
// 4,194,304 bytes. A longer text uses the local parser in ParseFast, so a thread never holds on to
// buffers grown for it.
constexpr std::size_t kKeptCapacity = 4u << 20;
thread_local FastParser t_parser;

}  // namespace

void ForEachElement(const Value& array, ElementVisitor visit) {
    const simdjson::dom::array elements = Open(array).get_array().value_unsafe();
    for (element child : elements) visit(Make(child));
}

void ForEachMember(const Value& object, MemberVisitor visit) {
    const simdjson::dom::object members = Open(object).get_object().value_unsafe();
    for (auto field : members) visit(field.key, Make(field.value));
}

// Visits a repeated key once, at its first place but with its last value: {"a":1,"b":2,"a":3}
// gives a=3, then b=2.
void ForEachDistinctMember(const Value& object, MemberVisitor visit) {
    std::vector<std::pair<std::string_view, Value>> members;
    members.reserve(object.size);
    std::unordered_map<std::string_view, std::size_t> where;
    ForEachMember(object, [&](std::string_view key, const Value& value) {
        // members.size() is the index the new pair is about to take; for a repeated key the stored
        // index stays and the old pair's value is replaced.
        const auto [it, fresh] = where.try_emplace(key, members.size());
        if (fresh) {
            members.emplace_back(key, value);
        } else {
            members[it->second].second = value;
        }
    });
    for (const auto& [key, value] : members) visit(key, value);
}

void ToTree(const Value& value, Json& out) {
    switch (value.kind) {
        case Kind::Null:
        case Kind::Other: out = nullptr; break;
        case Kind::Boolean: out = value.boolean; break;
        case Kind::Integer: out = value.integer; break;
        case Kind::Unsigned: out = value.unsignedValue; break;
        case Kind::Float: out = value.number; break;
        case Kind::String: out = std::string(value.text); break;
        case Kind::Array: {
            out = Json::array();
            auto& array = out.get_ref<Json::array_t&>();
            array.reserve(value.size);
            // Depth is bounded by the parser's limit.
            ForEachElement(value, [&](const Value& element) { ToTree(element, array.emplace_back()); });
            break;
        }
        case Kind::Object:
            out = Json::object();
            // A repeated key finds its existing slot, so the last value wins here as in
            // ForEachDistinctMember.
            ForEachMember(value, [&](std::string_view key, const Value& member) { ToTree(member, out[std::string(key)]); });
            break;
    }
}

// False means that read was not called; true means that the text parsed and read ran, whatever
// read made of it. Values passed to read must not be kept after it returns.
bool ParseFast(std::string_view text, ElementVisitor read) {
    const std::size_t limit = JsonDepthLimit();
    FastParser local;
    FastParser& fast = t_parser.busy || text.size() > kKeptCapacity ? local : t_parser;
    const std::size_t capacity = std::max<std::size_t>(text.size(), 64);
    // The depth limit is fixed by allocate, so a changed limit needs a new allocation even when
    // the text fits. Taking the larger capacity keeps that from shrinking the buffers.
    if (fast.depth != limit || fast.parser.capacity() < capacity) {
        if (fast.parser.allocate(std::max(capacity, fast.parser.capacity()), limit) != simdjson::SUCCESS) return false;
        fast.depth = limit;
    }
    // The parse call below passes false, telling simdjson not to copy the text, so the readable
    // padding behind it must be provided here.
    fast.padded.resize(text.size() + simdjson::SIMDJSON_PADDING);
    std::memcpy(fast.padded.data(), text.data(), text.size());
    element root;
    if (fast.parser.parse(fast.padded.data(), text.size(), false).get(root) != simdjson::SUCCESS) return false;
    // Marks the parser while read runs, so a nested ParseFast takes its own and does not overwrite
    // the document being read. The destructor clears the flag even when read throws.
    struct Busy {
        bool& flag;
        explicit Busy(bool& f) : flag(f) { flag = true; }
        ~Busy() { flag = false; }
    } busy(fast.busy);
    read(Make(root));
    return true;
}

}  // namespace engine::record_detail
