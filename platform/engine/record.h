#pragma once
// Plain records to and from JSON, on nlohmann's ordered_json.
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
// never throw, so nothing else catches JSON exceptions.
#include <charconv>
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

template <class J>
[[noreturn]] void WrongType(const char* expected, const J& j) {
    ThrowWrongType(expected, j.type_name());
}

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
void OrvelRecordWrite() = delete;
void OrvelRecordRead() = delete;

template <class T>
concept Record = requires(Json& j, const T& record) { OrvelRecordWrite(j, record); };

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
    OrvelRecordWrite(out, record);
}

template <class J, class T>
void WriteField(J& object, const char* name, const T& value) {
    Write(object[name], value);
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

// ---- reading. Src is J (values are moved out of a document the helpers own) or const J.

template <class Src, class T>
void Read(Src& j, T& out);

template <class T, class Src>
T ReadInteger(const Src& j) {
    using Limits = std::numeric_limits<T>;
    if (j.is_number_unsigned()) {
        const auto v = j.template get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(Limits::max())) ThrowOutOfRange("integer too large");
        return static_cast<T>(v);
    }
    if (j.is_number_integer()) {
        const auto v = j.template get<std::int64_t>();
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
    if (j.is_number_float()) {
        // 5.0 is an integer; 5.5, 1e300 and NaN are not.
        const double v = j.template get<double>();
        if (!(std::trunc(v) == v) || !(v >= static_cast<double>(Limits::min())) ||
            !(v < std::ldexp(1.0, Limits::digits))) {
            ThrowOutOfRange("not an integer in range");
        }
        return static_cast<T>(v);
    }
    WrongType("number", j);
}

template <class Src, class Cursor, class T>
void ReadField(Src& object, Cursor& cursor, std::string_view name, T& out) {
    // Replies usually list keys in declaration order: try the key after the last one found.
    auto it = cursor;
    if (it == object.end() || it.key() != name) it = object.find(name);
    if (it == object.end()) return;
    cursor = std::next(it);
    try {
        Read(it.value(), out);
    } catch (RecordError& e) {
        e.Prefix(name);
        throw;
    } catch (const nlohmann::json::exception& e) {
        RecordError error(e.what());
        error.Prefix(name);
        throw error;
    }
}

template <class Src, class T>
void ReadRecord(Src& j, T& record) {
    if (!j.is_object()) WrongType("object", j);
    auto cursor = j.begin();
    OrvelRecordRead(j, record, cursor);
}

template <class Src, class T>
void Read(Src& j, T& out) {
    if (j.is_null()) return;
    if constexpr (Record<T>) {
        ReadRecord(j, out);
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!j.is_boolean()) WrongType("boolean", j);
        out = j.template get<bool>();
    } else if constexpr (std::is_integral_v<T>) {
        out = ReadInteger<T>(j);
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!j.is_number()) WrongType("number", j);
        const double v = j.template get<double>();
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
        if (!j.is_string()) WrongType("string", j);
        if constexpr (std::is_const_v<Src>) {
            out = j.template get_ref<const std::string&>();
        } else {
            out = std::move(j.template get_ref<std::string&>());
        }
    } else if constexpr (IsOptional<T>::value) {
        if (!out) out.emplace();
        Read(j, *out);
    } else if constexpr (IsVector<T>::value) {
        if (!j.is_array()) WrongType("array", j);
        out.clear();
        out.reserve(j.size());
        std::size_t index = 0;
        for (auto& element : j) {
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
        }
    } else if constexpr (IsStringMap<T>::value) {
        if (!j.is_object()) WrongType("object", j);
        out.clear();
        for (auto it = j.begin(); it != j.end(); ++it) {
            try {
                Read(it.value(), out[it.key()]);
            } catch (RecordError& e) {
                e.Prefix(it.key());
                throw;
            }
        }
    } else if constexpr (IsJson<T>) {
        if constexpr (std::is_const_v<Src> || !std::is_same_v<std::remove_const_t<Src>, T>) {
            out = T(j);
        } else {
            out = std::move(j);
        }
    } else {
        j.get_to(out);
    }
}

// Reads a whole document into a value; the top level may not be null.
template <class T>
void ReadDocument(Json& document, T& out) {
    if constexpr (!IsOptional<T>::value) {
        if (document.is_null()) ThrowWrongType("a value", "null");
    }
    Read(document, out);
}

// false on malformed text, with "parse error at byte P (line L, column C): <kind>": the place and
// the kind of the fault, never the text read (it may hold a secret).
bool ParseDocument(std::string_view text, Json& document, std::string& error);

}  // namespace record_detail

// ---- the helpers

// Malformed JSON or a wrong type gives an empty optional and the message in error (no log).
template <class T>
std::optional<T> ParseRecord(std::string_view text, std::string& error) {
    Json document;
    if (!record_detail::ParseDocument(text, document, error)) return std::nullopt;
    try {
        T value{};
        record_detail::ReadDocument(document, value);
        error.clear();
        return value;
    } catch (const std::exception& e) {
        error = e.what();
        return std::nullopt;
    }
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
    Json document;
    if (!record_detail::ParseDocument(text, document, error)) return false;
    try {
        T filled = record;
        record_detail::ReadDocument(document, filled);
        record = std::move(filled);
        error.clear();
        return true;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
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

#define ORVEL_RECORD_WRITE_ONE(field) \
    ::engine::record_detail::WriteField(orvelJson, #field, orvelRecord.field);
#define ORVEL_RECORD_READ_ONE(field) \
    ::engine::record_detail::ReadField(orvelJson, orvelCursor, #field, orvelRecord.field);

#define ORVEL_RECORD_FUNCTIONS(Type, WRITE_BASE, READ_BASE, ...)                     \
    template <class OrvelJson>                                                       \
    inline void OrvelRecordWrite(OrvelJson& orvelJson, const Type& orvelRecord) {    \
        WRITE_BASE                                                                   \
        ORVEL_PP_FOR_EACH(ORVEL_RECORD_WRITE_ONE, __VA_ARGS__)                       \
    }                                                                                \
    template <class OrvelSrc, class OrvelCursor>                                     \
    inline void OrvelRecordRead(OrvelSrc& orvelJson, Type& orvelRecord,              \
                                OrvelCursor& orvelCursor) {                          \
        READ_BASE                                                                    \
        ORVEL_PP_FOR_EACH(ORVEL_RECORD_READ_ONE, __VA_ARGS__)                        \
    }                                                                                \
    template <class OrvelJson,                                                       \
              std::enable_if_t<::engine::record_detail::IsJson<OrvelJson>, int> = 0> \
    inline void to_json(OrvelJson& orvelJson, const Type& orvelRecord) {             \
        ::engine::record_detail::WriteRecord(orvelJson, orvelRecord);                \
    }                                                                                \
    template <class OrvelJson,                                                       \
              std::enable_if_t<::engine::record_detail::IsJson<OrvelJson>, int> = 0> \
    inline void from_json(const OrvelJson& orvelJson, Type& orvelRecord) {           \
        ::engine::record_detail::ReadRecord(orvelJson, orvelRecord);                 \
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

#define ORVEL_RECORD_BASE_WRITE(Base) \
    OrvelRecordWrite(orvelJson, static_cast<const Base&>(orvelRecord));
#define ORVEL_RECORD_BASE_READ(Base) \
    OrvelRecordRead(orvelJson, static_cast<Base&>(orvelRecord), orvelCursor);

// Every field of a plain aggregate, each once, or the build fails.
#define ORVEL_RECORD(Type, ...)                           \
    ORVEL_RECORD_CHECK_COUNT(Type, void, __VA_ARGS__) \
    ORVEL_RECORD_FUNCTIONS(Type, , , __VA_ARGS__)

// A record with one base: the base's fields first (its own macro checks them), then every field
// of its own.
#define ORVEL_RECORD_DERIVED(Type, Base, ...)                                               \
    ORVEL_RECORD_CHECK_COUNT(Type, Base, __VA_ARGS__)                                       \
    ORVEL_RECORD_FUNCTIONS(Type, ORVEL_RECORD_BASE_WRITE(Base), ORVEL_RECORD_BASE_READ(Base), \
                           __VA_ARGS__)

// The same without the field count, for a record whose fields cannot be counted (it has
// constructors or virtual functions) or that leaves one out on purpose; a comment beside it
// says which.
#define ORVEL_RECORD_UNCOUNTED(Type, ...)        \
    ORVEL_RECORD_CHECK_NAMES(Type, __VA_ARGS__) \
    ORVEL_RECORD_FUNCTIONS(Type, , , __VA_ARGS__)
#define ORVEL_RECORD_DERIVED_UNCOUNTED(Type, Base, ...)                                     \
    ORVEL_RECORD_CHECK_NAMES(Type, __VA_ARGS__)                                             \
    ORVEL_RECORD_FUNCTIONS(Type, ORVEL_RECORD_BASE_WRITE(Base), ORVEL_RECORD_BASE_READ(Base), \
                           __VA_ARGS__)
