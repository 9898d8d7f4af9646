#pragma once
// Plain records to and from JSON: read straight from the text by simdjson (record_reader.cpp),
// written and kept as trees with nlohmann's ordered_json.
//
//   struct Player { std::string name; int score = 0; float rating = 0; };
//   ORVEL_RECORD(Player, name, score, rating)
//   struct Champion : Player { std::vector<int> titles; };
//   ORVEL_RECORD_DERIVED(Champion, Player, titles)
//
// The macro goes at namespace scope beside the type (its fields public). Keys are written in
// declaration order, a base's fields first. Reading, a missing or null key keeps the field's
// current value and an unknown key is ignored; a value of the wrong type fails the whole read.
// Fields may be records, bool, integers (range-checked), float/double, enums (as integers),
// std::string, std::optional, std::vector, std::map<std::string, ...> and JSON values.
// A float goes out in its shortest round-trip text (25.1f is written 25.1).
//
// ORVEL_RECORD fails to compile unless it names every field of the type, each once (the
// fields of a plain aggregate are counted); ORVEL_RECORD_DERIVED checks the derived record's
// own fields the same way. A record that cannot be counted (it has constructors or virtual
// functions) or that leaves a field out on purpose uses ORVEL_RECORD_UNCOUNTED or
// ORVEL_RECORD_DERIVED_UNCOUNTED, with a comment beside it saying why.
//
// ParseRecord / FillRecord / DumpRecord below are the only entry points the app needs: they
// never throw, so nothing else catches JSON exceptions. The macro's one field list drives the
// writer and both readers.
#include <array>
#include <charconv>
#include <memory>
#include <cmath>
#include <cstdint>
#include <exception>
#include <iterator>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace engine {

using Json = nlohmann::ordered_json;

// Every reader refuses JSON nested deeper than this many arrays and objects (the setting
// "json.max-depth"), before building anything from it.
inline constexpr std::size_t kDefaultJsonDepthLimit = 128;
std::size_t JsonDepthLimit();
// 0 restores the default.
void SetJsonDepthLimit(std::size_t depth);

namespace record_detail {

// A read failure; the path names the field ("players[3].score") and grows as the error
// travels out of nested records.
class RecordError : public std::exception {
public:
    explicit RecordError(std::string detail) : m_detail(std::move(detail)) {}
    void Prefix(std::string_view step) {
        if (!m_path.empty() && m_path.front() != '[') m_path.insert(m_path.begin(), '.');
        m_path.insert(0, step);
        m_what.clear();
    }
    const char* what() const noexcept override {
        if (m_what.empty()) m_what = m_path.empty() ? m_detail : m_path + ": " + m_detail;
        return m_what.c_str();
    }

private:
    std::string m_path;
    std::string m_detail;
    mutable std::string m_what;
};

[[noreturn]] void ThrowWrongType(const char* expected, const char* got);
[[noreturn]] void ThrowOutOfRange(const char* detail);
void LogFailure(const std::type_info& type, const std::string& error);

// Shortest decimal text of the float, read back as the double it denotes.
inline double ShortestDouble(float value) {
    if (!std::isfinite(value)) return static_cast<double>(value);
    char text[32];
    auto end = std::to_chars(text, text + sizeof(text), value).ptr;
    double result = 0;
    std::from_chars(text, end, result);
    return result;
}

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
struct IsStringMap : std::false_type {};
template <class T, class C, class A>
struct IsStringMap<std::map<std::string, T, C, A>> : std::true_type {};

template <class T>
inline constexpr bool IsJson = nlohmann::detail::is_basic_json<T>::value;

// Declared so the unqualified calls below always name a function; the macro's overloads are
// found by argument-dependent lookup.
void OrvelRecordFields() = delete;
void OrvelRecordKeys() = delete;

template <class T>
concept Record = requires(const T* record) { OrvelRecordKeys(record); };

template <class T>
concept Tree = IsJson<std::remove_const_t<T>>;

inline constexpr std::array<std::string_view, 0> kNoKeys{};

// The record's keys, a base's first, as the macro lists them.
template <std::size_t N, class... Names>
constexpr std::array<std::string_view, N + sizeof...(Names)> JoinKeys(const std::array<std::string_view, N>& base,
                                                                       Names... names) {
    std::array<std::string_view, N + sizeof...(Names)> keys{};
    for (std::size_t i = 0; i < N; ++i) keys[i] = base[i];
    std::size_t i = N;
    ((keys[i++] = std::string_view(names)), ...);
    return keys;
}

template <class Base, class T>
auto& AsBase(T& record) {
    if constexpr (std::is_const_v<T>) {
        return static_cast<const Base&>(record);
    } else {
        return static_cast<Base&>(record);
    }
}

// ---- the completeness check of ORVEL_RECORD
//
// A plain aggregate's fields are counted the way Boost.PFR counts them: T{x1, ..., xN} compiles
// exactly when T has at least N fields, each xi converting to whatever its field is (a named
// base is passed first). The macro knows N, the names it lists, so two probes (N and N + 1)
// settle it. boost::pfr::tuple_size_v searches for the count from sizeof(T) * 8 down and refuses
// bases; in every file that includes a record it cost several times as much.

// Converts to whatever field it initialises; only in unevaluated probes.
struct AnyField {
    template <class F>
    operator F&() const&& noexcept;
};

// Converts only to a base of T: T{BaseOf<T>{}} compiles when T's first element is a base.
template <class T>
struct BaseOf {
    template <class F>
        requires(std::is_base_of_v<F, T> && !std::is_same_v<F, T>)
    operator F&() const&& noexcept;
};

// Base is void for a record without one.
template <class T, class Base, std::size_t... I>
consteval bool TakesFields(std::index_sequence<I...>) {
    if constexpr (std::is_void_v<Base>) {
        return requires { T{((void)I, AnyField{})...}; };
    } else {
        return requires { T{std::declval<const Base&>(), ((void)I, AnyField{})...}; };
    }
}

template <class T, class Base>
inline constexpr bool Countable =
    std::is_aggregate_v<T> && !std::is_polymorphic_v<T> &&
    (std::is_void_v<Base> ? !requires { T{BaseOf<T>{}}; } : TakesFields<T, Base>(std::index_sequence<>()));

template <class T, class Base, std::size_t Listed>
consteval bool ListsEveryField() {
    // Not countable: the assert on Countable has already said so; no second error.
    if constexpr (Countable<T, Base>) {
        return TakesFields<T, Base>(std::make_index_sequence<Listed>()) &&
               !TakesFields<T, Base>(std::make_index_sequence<Listed + 1>());
    } else {
        return true;
    }
}

template <std::size_t N>
consteval bool NamesDistinct(const std::string_view (&names)[N]) {
    for (std::size_t i = 0; i < N; ++i)
        for (std::size_t j = i + 1; j < N; ++j)
            if (names[i] == names[j]) return false;
    return true;
}

// ---- writing

template <class J, class T>
void Write(J& out, const T& value);

template <class J, class T>
void WriteRecord(J& out, const T& record) {
    if (!out.is_object()) out = J::object();
    OrvelRecordFields(record, [&](const char* name, const auto& field) { Write(out[name], field); });
}

template <class J, class T>
void Write(J& out, const T& value) {
    if constexpr (Record<T>) {
        WriteRecord(out, value);
    } else if constexpr (std::is_same_v<T, float>) {
        out = ShortestDouble(value);
    } else if constexpr (std::is_enum_v<T>) {
        out = static_cast<std::underlying_type_t<T>>(value);
    } else if constexpr (IsOptional<T>::value) {
        if (value) {
            Write(out, *value);
        } else {
            out = nullptr;
        }
    } else if constexpr (IsVector<T>::value) {
        out = J::array();
        auto& array = out.template get_ref<typename J::array_t&>();
        array.reserve(value.size());
        for (const auto& element : value) {
            array.emplace_back();
            Write(array.back(), static_cast<const typename T::value_type&>(element));
        }
    } else if constexpr (IsStringMap<T>::value) {
        out = J::object();
        for (const auto& [key, element] : value) Write(out[key], element);
    } else {
        out = value;
    }
}

// ---- the values the readers read: a tree (J, moved from when not const) or a Value of the
// fast reader

// A value of a document the fast reader parsed: scalars decoded, arrays and objects as a handle
// that only the reader's .cpp opens. Valid while that parse runs.
struct Value {
    enum class Kind : std::uint8_t { Null, Boolean, Integer, Unsigned, Float, String, Array, Object, Other };
    Kind kind = Kind::Null;
    union {
        bool boolean;
        std::int64_t integer;        // Integer: below 0
        std::uint64_t unsignedValue;  // Unsigned: 0 and up
        double number;                // Float
        std::size_t size = 0;         // Array, Object: elements or members
    };
    std::string_view text;  // String
    alignas(8) unsigned char handle[16] = {};
};
using Kind = Value::Kind;

// A callable borrowed for one call, so the reader's .cpp can call back into the templates.
template <class Signature>
class FunctionRef;
template <class R, class... A>
class FunctionRef<R(A...)> {
public:
    template <class F>
        requires(!std::is_same_v<std::remove_cvref_t<F>, FunctionRef>)
    FunctionRef(F&& f) noexcept  // NOLINT: a borrowed callable reads as the callable
        : m_object(const_cast<void*>(static_cast<const void*>(std::addressof(f)))),
          m_call([](void* object, A... args) -> R {
              return (*static_cast<std::remove_reference_t<F>*>(object))(std::forward<A>(args)...);
          }) {}
    R operator()(A... args) const { return m_call(m_object, std::forward<A>(args)...); }

private:
    void* m_object;
    R (*m_call)(void*, A...);
};

using ElementVisitor = FunctionRef<void(const Value&)>;
using MemberVisitor = FunctionRef<void(std::string_view, const Value&)>;

// The fast reader (record_reader.cpp).
void ForEachElement(const Value& array, ElementVisitor visit);
void ForEachMember(const Value& object, MemberVisitor visit);
// Each key once, where it first appears, with its last value: as the tree keeps them.
void ForEachDistinctMember(const Value& object, MemberVisitor visit);
void ToTree(const Value& value, Json& out);
// Parses text and hands its root to read; false, without calling read, when the fast parser
// refuses the text (the tree's reader then gives the answer and its message).
bool ParseFast(std::string_view text, ElementVisitor read);

inline Kind KindOf(const Value& v) { return v.kind; }
inline const char* TypeName(const Value& v) {
    switch (v.kind) {
        case Kind::Null: return "null";
        case Kind::Boolean: return "boolean";
        case Kind::Integer:
        case Kind::Unsigned:
        case Kind::Float: return "number";
        case Kind::String: return "string";
        case Kind::Array: return "array";
        case Kind::Object: return "object";
        case Kind::Other: break;
    }
    return "binary";
}
inline bool BooleanOf(const Value& v) { return v.boolean; }
inline std::uint64_t UnsignedOf(const Value& v) { return v.unsignedValue; }
inline std::int64_t IntegerOf(const Value& v) { return v.integer; }
inline double DoubleOf(const Value& v) {
    if (v.kind == Kind::Unsigned) return static_cast<double>(v.unsignedValue);
    if (v.kind == Kind::Integer) return static_cast<double>(v.integer);
    return v.number;
}
inline std::size_t SizeOf(const Value& v) { return v.size; }
inline void TakeString(const Value& v, std::string& out) { out.assign(v.text); }
template <class F>
void EachElement(const Value& v, F&& visit) {
    ForEachElement(v, visit);
}
template <class F>
void EachMember(const Value& v, F&& visit) {
    ForEachDistinctMember(v, visit);
}
template <class T>
void ReadTree(const Value& v, T& out) {
    if constexpr (std::is_same_v<T, Json>) {
        ToTree(v, out);
    } else {
        Json tree;
        ToTree(v, tree);
        out = T(tree);
    }
}
template <class T>
void GetTo(const Value& v, T& out) {
    Json tree;
    ToTree(v, tree);
    tree.get_to(out);
}

template <Tree J>
Kind KindOf(const J& j) {
    switch (j.type()) {
        case nlohmann::json::value_t::null: return Kind::Null;
        case nlohmann::json::value_t::boolean: return Kind::Boolean;
        case nlohmann::json::value_t::number_integer: return Kind::Integer;
        case nlohmann::json::value_t::number_unsigned: return Kind::Unsigned;
        case nlohmann::json::value_t::number_float: return Kind::Float;
        case nlohmann::json::value_t::string: return Kind::String;
        case nlohmann::json::value_t::array: return Kind::Array;
        case nlohmann::json::value_t::object: return Kind::Object;
        default: return Kind::Other;
    }
}
template <Tree J>
const char* TypeName(const J& j) {
    return j.type_name();
}
template <Tree J>
bool BooleanOf(const J& j) {
    return j.template get<bool>();
}
template <Tree J>
std::uint64_t UnsignedOf(const J& j) {
    return j.template get<std::uint64_t>();
}
template <Tree J>
std::int64_t IntegerOf(const J& j) {
    return j.template get<std::int64_t>();
}
template <Tree J>
double DoubleOf(const J& j) {
    return j.template get<double>();
}
template <Tree J>
std::size_t SizeOf(const J& j) {
    return j.size();
}
template <Tree J>
void TakeString(J& j, std::string& out) {
    if constexpr (std::is_const_v<J>) {
        out = j.template get_ref<const std::string&>();
    } else {
        out = std::move(j.template get_ref<std::string&>());
    }
}
template <Tree J, class F>
void EachElement(J& j, F&& visit) {
    for (auto& element : j) visit(element);
}
template <Tree J, class F>
void EachMember(J& j, F&& visit) {
    for (auto it = j.begin(); it != j.end(); ++it) visit(it.key(), it.value());
}
template <Tree J, class T>
void ReadTree(J& j, T& out) {
    if constexpr (std::is_const_v<J> || !std::is_same_v<std::remove_const_t<J>, T>) {
        out = T(j);
    } else {
        out = std::move(j);
    }
}
template <Tree J, class T>
void GetTo(J& j, T& out) {
    j.get_to(out);
}

template <class S>
[[noreturn]] void WrongType(const char* expected, const S& s) {
    ThrowWrongType(expected, TypeName(s));
}

// ---- reading

template <class Src, class T>
void Read(Src& j, T& out);

// Runs read, naming the field in what it throws.
template <class F>
void InField(std::string_view name, F&& read) {
    try {
        read();
    } catch (RecordError& e) {
        e.Prefix(name);
        throw;
    } catch (const nlohmann::json::exception& e) {
        RecordError error(e.what());
        error.Prefix(name);
        throw error;
    }
}

template <class T, class Src>
T ReadInteger(const Src& j) {
    using Limits = std::numeric_limits<T>;
    const Kind kind = KindOf(j);
    if (kind == Kind::Unsigned) {
        const std::uint64_t v = UnsignedOf(j);
        if (v > static_cast<std::uint64_t>(Limits::max())) ThrowOutOfRange("integer too large");
        return static_cast<T>(v);
    }
    if (kind == Kind::Integer) {
        const std::int64_t v = IntegerOf(j);
        if constexpr (std::is_signed_v<T>) {
            if (v < static_cast<std::int64_t>(Limits::min()) ||
                v > static_cast<std::int64_t>(Limits::max())) {
                ThrowOutOfRange("integer out of range");
            }
        } else {
            if (v < 0 || static_cast<std::uint64_t>(v) > static_cast<std::uint64_t>(Limits::max())) {
                ThrowOutOfRange("integer out of range");
            }
        }
        return static_cast<T>(v);
    }
    if (kind == Kind::Float) {
        // 5.0 is an integer; 5.5, 1e300 and NaN are not.
        const double v = DoubleOf(j);
        if (!(std::trunc(v) == v) || !(v >= static_cast<double>(Limits::min())) ||
            !(v < std::ldexp(1.0, Limits::digits))) {
            ThrowOutOfRange("not an integer in range");
        }
        return static_cast<T>(v);
    }
    WrongType("number", j);
}

// A tree's record: keys looked up as the record lists them; replies usually list them in that
// order, so the key after the last one found is tried first.
template <Tree Src, class T>
void ReadRecord(Src& j, T& record) {
    if (!j.is_object()) WrongType("object", j);
    auto cursor = j.begin();
    OrvelRecordFields(record, [&](std::string_view name, auto& field) {
        auto it = cursor;
        if (it == j.end() || it.key() != name) it = j.find(name);
        if (it == j.end()) return;
        cursor = std::next(it);
        InField(name, [&] { Read(it.value(), field); });
    });
}

template <std::size_t N>
std::size_t FindKey(const std::array<std::string_view, N>& keys, std::size_t hint, std::string_view key) {
    if (hint < N && keys[hint] == key) return hint;
    for (std::size_t i = 0; i < N; ++i)
        if (keys[i] == key) return i;
    return N;
}

// A fast reader's record: one pass over the members (a key given twice keeps its last value, as
// in a tree), then the fields in the record's order.
template <class T>
void ReadRecord(const Value& v, T& record) {
    if (v.kind != Kind::Object) WrongType("object", v);
    static constexpr auto kKeys = OrvelRecordKeys(static_cast<const T*>(nullptr));
    constexpr std::size_t kCount = kKeys.size();
    if constexpr (kCount > 0) {
        Value found[kCount];
        std::size_t next = 0;
        ForEachMember(v, [&](std::string_view key, const Value& value) {
            const std::size_t i = FindKey(kKeys, next, key);
            if (i < kCount) {
                found[i] = value;
                next = i + 1;
            }
        });
        std::size_t i = 0;
        OrvelRecordFields(record, [&](std::string_view name, auto& field) {
            const Value& value = found[i++];
            if (value.kind != Kind::Null) InField(name, [&] { Read(value, field); });
        });
    }
}

template <class Src, class T>
void Read(Src& j, T& out) {
    const Kind kind = KindOf(j);
    if (kind == Kind::Null) return;
    if constexpr (Record<T>) {
        ReadRecord(j, out);
    } else if constexpr (std::is_same_v<T, bool>) {
        if (kind != Kind::Boolean) WrongType("boolean", j);
        out = BooleanOf(j);
    } else if constexpr (std::is_integral_v<T>) {
        out = ReadInteger<T>(j);
    } else if constexpr (std::is_floating_point_v<T>) {
        if (kind != Kind::Integer && kind != Kind::Unsigned && kind != Kind::Float) WrongType("number", j);
        const double v = DoubleOf(j);
        if constexpr (std::is_same_v<T, float>) {
            // At or beyond the midpoint between FLT_MAX and 2^128 the value rounds to infinity.
            if (std::isfinite(v) && std::fabs(v) >= 0x1.ffffffp127) {
                ThrowOutOfRange("number too large for a float");
            }
        }
        out = static_cast<T>(v);
    } else if constexpr (std::is_enum_v<T>) {
        out = static_cast<T>(ReadInteger<std::underlying_type_t<T>>(j));
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (kind != Kind::String) WrongType("string", j);
        TakeString(j, out);
    } else if constexpr (IsOptional<T>::value) {
        if (!out) out.emplace();
        Read(j, *out);
    } else if constexpr (IsVector<T>::value) {
        if (kind != Kind::Array) WrongType("array", j);
        out.clear();
        out.reserve(SizeOf(j));
        std::size_t index = 0;
        EachElement(j, [&](auto& element) {
            if constexpr (std::is_same_v<T, std::vector<bool>>) {
                bool value = false;
                Read(element, value);
                out.push_back(value);
            } else {
                out.emplace_back();
                try {
                    Read(element, out.back());
                } catch (RecordError& e) {
                    e.Prefix("[" + std::to_string(index) + "]");
                    throw;
                }
            }
            ++index;
        });
    } else if constexpr (IsStringMap<T>::value) {
        if (kind != Kind::Object) WrongType("object", j);
        out.clear();
        EachMember(j, [&](const auto& key, auto& element) {
            try {
                Read(element, out[std::string(key)]);
            } catch (RecordError& e) {
                e.Prefix(key);
                throw;
            }
        });
    } else if constexpr (IsJson<T>) {
        ReadTree(j, out);
    } else {
        GetTo(j, out);
    }
}

// Reads a whole document into a value; the top level may not be null.
template <class Src, class T>
void ReadDocument(Src& document, T& out) {
    if constexpr (!IsOptional<T>::value) {
        if (KindOf(document) == Kind::Null) ThrowWrongType("a value", "null");
    }
    Read(document, out);
}

// false on malformed text, with "parse error at byte P (line L, column C): <kind>": the place and
// the kind of the fault, never the text read (it may hold a secret).
bool ParseDocument(std::string_view text, Json& document, std::string& error);

// Text through a tree (nlohmann's ordered_json), then into out.
template <class T>
bool ReadThroughTree(std::string_view text, T& out, std::string& error) {
    Json document;
    if (!ParseDocument(text, document, error)) return false;
    try {
        ReadDocument(document, out);
        return true;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

// Text straight into out with the fast reader; text that it refuses goes through the tree, which
// accepts or refuses it and words the message. On failure out may be partly filled.
template <class T>
bool ReadText(std::string_view text, T& out, std::string& error) {
    try {
        if (ParseFast(text, [&](const Value& root) { ReadDocument(root, out); })) return true;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    return ReadThroughTree(text, out, error);
}

// ParseRecord through the tree alone: what the fast reader is held to, and measured against.
template <class T>
std::optional<T> ParseRecordThroughTree(std::string_view text, std::string& error) {
    T value{};
    if (!ReadThroughTree(text, value, error)) return std::nullopt;
    error.clear();
    return value;
}

}  // namespace record_detail

// ---- the helpers

// Malformed JSON or a wrong type gives an empty optional and the message in error (no log).
template <class T>
std::optional<T> ParseRecord(std::string_view text, std::string& error) {
    T value{};
    if (!record_detail::ReadText(text, value, error)) return std::nullopt;
    error.clear();
    return value;
}

// The same, logging the failure as an error.
template <class T>
std::optional<T> ParseRecord(std::string_view text) {
    std::string error;
    std::optional<T> value = ParseRecord<T>(text, error);
    if (!value) record_detail::LogFailure(typeid(T), error);
    return value;
}

// Fills an existing record; fields the text lacks keep their values. On failure the record is
// left exactly as it was.
template <class T>
bool FillRecord(std::string_view text, T& record, std::string& error) {
    T filled = record;
    if (!record_detail::ReadText(text, filled, error)) return false;
    record = std::move(filled);
    error.clear();
    return true;
}

template <class T>
bool FillRecord(std::string_view text, T& record) {
    std::string error;
    const bool ok = FillRecord(text, record, error);
    if (!ok) record_detail::LogFailure(typeid(T), error);
    return ok;
}

// Reads an already parsed value (a field of a larger message, say), with the same rules.
template <class T>
std::optional<T> ReadRecord(const Json& json, std::string* error = nullptr) {
    try {
        T value{};
        if constexpr (!record_detail::IsOptional<T>::value) {
            if (json.is_null()) record_detail::ThrowWrongType("a value", "null");
        }
        record_detail::Read(json, value);
        return value;
    } catch (const std::exception& e) {
        if (error) {
            *error = e.what();
        } else {
            record_detail::LogFailure(typeid(T), e.what());
        }
        return std::nullopt;
    }
}

template <class T>
Json ToJson(const T& value) {
    Json json;
    record_detail::Write(json, value);
    return json;
}

// Compact text; invalid UTF-8 in strings becomes U+FFFD instead of failing.
std::string DumpJson(const Json& json);

template <class T>
std::string DumpRecord(const T& value) {
    return DumpJson(ToJson(value));
}

// Malformed text gives an empty optional (and the message in error, or a log line).
std::optional<Json> ParseJson(std::string_view text, std::string* error = nullptr);

}  // namespace engine

// ---- the macros

#define ORVEL_PP_PARENS ()
#define ORVEL_PP_EXPAND(...) \
    ORVEL_PP_EXPAND3(ORVEL_PP_EXPAND3(ORVEL_PP_EXPAND3(ORVEL_PP_EXPAND3(__VA_ARGS__))))
#define ORVEL_PP_EXPAND3(...) \
    ORVEL_PP_EXPAND2(ORVEL_PP_EXPAND2(ORVEL_PP_EXPAND2(ORVEL_PP_EXPAND2(__VA_ARGS__))))
#define ORVEL_PP_EXPAND2(...) \
    ORVEL_PP_EXPAND1(ORVEL_PP_EXPAND1(ORVEL_PP_EXPAND1(ORVEL_PP_EXPAND1(__VA_ARGS__))))
#define ORVEL_PP_EXPAND1(...) \
    ORVEL_PP_EXPAND0(ORVEL_PP_EXPAND0(ORVEL_PP_EXPAND0(ORVEL_PP_EXPAND0(__VA_ARGS__))))
#define ORVEL_PP_EXPAND0(...) __VA_ARGS__
#define ORVEL_PP_FOR_EACH(macro, ...) \
    __VA_OPT__(ORVEL_PP_EXPAND(ORVEL_PP_FOR_EACH_STEP(macro, __VA_ARGS__)))
#define ORVEL_PP_FOR_EACH_STEP(macro, first, ...) \
    macro(first) __VA_OPT__(ORVEL_PP_FOR_EACH_AGAIN ORVEL_PP_PARENS(macro, __VA_ARGS__))
#define ORVEL_PP_FOR_EACH_AGAIN() ORVEL_PP_FOR_EACH_STEP

#define ORVEL_RECORD_VISIT_ONE(field) orvelVisit(#field, orvelRecord.field);
#define ORVEL_RECORD_KEY(field) , #field

// The one field list: the writer, both readers and the keys all walk it.
#define ORVEL_RECORD_VISIT_BODY(VISIT_BASE, ...) \
    VISIT_BASE                                   \
    ORVEL_PP_FOR_EACH(ORVEL_RECORD_VISIT_ONE, __VA_ARGS__)
#define ORVEL_RECORD_FUNCTIONS(Type, VISIT_BASE, BASE_KEYS, ...)                              \
    template <class OrvelVisit>                                                              \
    inline void OrvelRecordFields(const Type& orvelRecord, OrvelVisit&& orvelVisit) {        \
        ORVEL_RECORD_VISIT_BODY(VISIT_BASE, __VA_ARGS__)                                     \
    }                                                                                        \
    template <class OrvelVisit>                                                              \
    inline void OrvelRecordFields(Type& orvelRecord, OrvelVisit&& orvelVisit) {              \
        ORVEL_RECORD_VISIT_BODY(VISIT_BASE, __VA_ARGS__)                                     \
    }                                                                                        \
    constexpr auto OrvelRecordKeys(const Type*) {                                            \
        return ::engine::record_detail::JoinKeys(BASE_KEYS ORVEL_PP_FOR_EACH(ORVEL_RECORD_KEY, __VA_ARGS__)); \
    }                                                                                        \
    template <class OrvelJson,                                                               \
              std::enable_if_t<::engine::record_detail::IsJson<OrvelJson>, int> = 0>         \
    inline void to_json(OrvelJson& orvelJson, const Type& orvelRecord) {                     \
        ::engine::record_detail::WriteRecord(orvelJson, orvelRecord);                        \
    }                                                                                        \
    template <class OrvelJson,                                                               \
              std::enable_if_t<::engine::record_detail::IsJson<OrvelJson>, int> = 0>         \
    inline void from_json(const OrvelJson& orvelJson, Type& orvelRecord) {                   \
        ::engine::record_detail::ReadRecord(orvelJson, orvelRecord);                         \
    }

#define ORVEL_RECORD_PLUS_ONE(field) +1
#define ORVEL_RECORD_NAME(field) std::string_view(#field),
#define ORVEL_RECORD_CHECK_NAMES(Type, ...)                                  \
    static_assert(::engine::record_detail::NamesDistinct(                  \
                      {ORVEL_PP_FOR_EACH(ORVEL_RECORD_NAME, __VA_ARGS__)}), \
                  "ORVEL_RECORD(" #Type ", ...) names a field twice");
#define ORVEL_RECORD_CHECK_COUNT(Type, Base, ...)                                            \
    static_assert(::engine::record_detail::Countable<Type, Base>,                            \
                  "ORVEL_RECORD(" #Type ", ...): its fields cannot be counted (not a plain " \
                  "aggregate, or a base the macro does not name): use the _UNCOUNTED form "  \
                  "and say why beside it");                                                  \
    static_assert(::engine::record_detail::ListsEveryField<                                  \
                      Type, Base, 0 ORVEL_PP_FOR_EACH(ORVEL_RECORD_PLUS_ONE, __VA_ARGS__)>(), \
                  "ORVEL_RECORD(" #Type ", ...) leaves out a field: list it, or use the "    \
                  "_UNCOUNTED form and say why it is not written");                           \
    ORVEL_RECORD_CHECK_NAMES(Type, __VA_ARGS__)

#define ORVEL_RECORD_BASE_VISIT(Base) \
    OrvelRecordFields(::engine::record_detail::AsBase<Base>(orvelRecord), orvelVisit);
#define ORVEL_RECORD_NO_BASE_KEYS ::engine::record_detail::kNoKeys
#define ORVEL_RECORD_BASE_KEYS(Base) OrvelRecordKeys(static_cast<const Base*>(nullptr))

// Every field of a plain aggregate, each once, or the build fails.
#define ORVEL_RECORD(Type, ...)                           \
    ORVEL_RECORD_CHECK_COUNT(Type, void, __VA_ARGS__) \
    ORVEL_RECORD_FUNCTIONS(Type, , ORVEL_RECORD_NO_BASE_KEYS, __VA_ARGS__)

// A record with one base: the base's fields first (its own macro checks them), then every field
// of its own.
#define ORVEL_RECORD_DERIVED(Type, Base, ...)                                               \
    ORVEL_RECORD_CHECK_COUNT(Type, Base, __VA_ARGS__)                                       \
    ORVEL_RECORD_FUNCTIONS(Type, ORVEL_RECORD_BASE_VISIT(Base), ORVEL_RECORD_BASE_KEYS(Base), \
                           __VA_ARGS__)

// The same without the field count, for a record whose fields cannot be counted (it has
// constructors or virtual functions) or that leaves one out on purpose; a comment beside it
// says which.
#define ORVEL_RECORD_UNCOUNTED(Type, ...)        \
    ORVEL_RECORD_CHECK_NAMES(Type, __VA_ARGS__) \
    ORVEL_RECORD_FUNCTIONS(Type, , ORVEL_RECORD_NO_BASE_KEYS, __VA_ARGS__)
#define ORVEL_RECORD_DERIVED_UNCOUNTED(Type, Base, ...)                                     \
    ORVEL_RECORD_CHECK_NAMES(Type, __VA_ARGS__)                                             \
    ORVEL_RECORD_FUNCTIONS(Type, ORVEL_RECORD_BASE_VISIT(Base), ORVEL_RECORD_BASE_KEYS(Base), \
                           __VA_ARGS__)
