/*
 * Reads JSON text into trees and writes trees back as compact text. ParseJson hands the text to
 * ParseDocument, where the library's event parser drives a TreeBuilder that stops at the first
 * fault or at a bracket nested too deep. Errors name the place and kind of the fault but do not
 * quote the input. DumpJson goes the other way with its own stack instead of recursion. The
 * nesting limit is one atomic shared by the process, and only parsing is bound by it.
 */
#include "platform/engine/record.h"

#include <cxxabi.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "platform/engine/debug.h"
#include "platform/engine/process_state.h"

namespace engine {

namespace {
std::atomic<std::size_t> g_depthLimit{kDefaultJsonDepthLimit};
const bool kDepthReset = OnProcessReset([] { g_depthLimit.store(kDefaultJsonDepthLimit); });
}  // namespace

// Relaxed order is enough: the limit is a lone number that publishes no other data.
std::size_t JsonDepthLimit() { return g_depthLimit.load(std::memory_order_relaxed); }

// Zero does not forbid nesting; it brings the default back.
void SetJsonDepthLimit(std::size_t depth) {
    g_depthLimit.store(depth == 0 ? kDefaultJsonDepthLimit : depth, std::memory_order_relaxed);
}

namespace record_detail {

namespace {
// The demangler returns a buffer from malloc, so the pointer releases it with std::free. If
// demangling fails, the raw type name is used.
std::string TypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}
}  // namespace

void ThrowWrongType(const char* expected, const char* got) {
    throw RecordError(std::string("expected ") + expected + ", got " + got);
}

void ThrowOutOfRange(const char* detail) {
    throw RecordError(detail);
}

void LogFailure(const std::type_info& type, const std::string& error) {
    Debug::LogError("Cannot read " + TypeName(type) + ": " + error);
}

namespace {

// "parse error at byte P (line L, column C)", P counting the bytes read up to the fault, as the
// parser counts them (its line and column too).
std::string PlaceText(std::string_view text, std::size_t position) {
    // A fault at the end of the input can be counted one past the last byte, so the scan is held
    // to the bytes that exist while the message keeps the parser's number.
    const std::string_view read = text.substr(0, std::min(position, text.size()));
    const std::size_t lastNewline = read.rfind('\n');
    const std::size_t line = 1 + static_cast<std::size_t>(std::count(read.begin(), read.end(), '\n'));
    const std::size_t column = lastNewline == std::string_view::npos ? position : position - lastNewline - 1;
    return "parse error at byte " + std::to_string(position) + " (line " + std::to_string(line) + ", column " +
           std::to_string(column) + ")";
}

// The parser's message without what it read: the text may hold a secret.
std::string FaultKind(const nlohmann::detail::exception& e) {
    // Answered with a fixed text because the library's message for an overflowing number quotes
    // that number.
    if (e.id == 406) return "number out of range";
    const std::string_view what = e.what();
    // Keeps the middle of the message: the library's prefix goes, and so does everything from the
    // quoted input on. What is left reads like "syntax error while parsing value - invalid
    // literal". Without the last read marker, find gives npos and the rest is kept whole.
    const std::size_t start = what.find("syntax error");
    if (start == std::string_view::npos) return "malformed JSON";
    std::string_view kind = what.substr(start);
    return std::string(kind.substr(0, kind.find("; last read: '")));
}

// 1 + the index of the bracket that opens level limit + 1, skipping strings.
std::size_t TooDeepAt(std::string_view text, std::size_t limit) {
    std::size_t depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return i + 1;
        } else if (c == ']' || c == '}') {
            if (depth > 0) --depth;
        }
    }
    return text.size();
}

// Builds the tree as the library's own parser does, refusing nesting past the limit before it is
// built (the library's tree walks, copies and compares recurse).
class TreeBuilder {
public:
    TreeBuilder(Json& root, std::size_t limit) : m_root(root), m_limit(limit) {}

    // The parser calls these handlers in text order; returning true lets it go on and false stops
    // it.
    bool null() { return Put(nullptr); }
    bool boolean(bool value) { return Put(value); }
    bool number_integer(Json::number_integer_t value) { return Put(value); }
    bool number_unsigned(Json::number_unsigned_t value) { return Put(value); }
    bool number_float(Json::number_float_t value, const Json::string_t&) { return Put(value); }
    bool string(Json::string_t& value) { return Put(std::move(value)); }
    bool binary(Json::binary_t& value) { return Put(Json::binary(std::move(value))); }
    bool start_object(std::size_t) { return Open(Json::object()); }
    bool start_array(std::size_t) { return Open(Json::array()); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    bool key(Json::string_t& key) {
        // Makes the member before its value is known and remembers where to put it. A repeated key
        // finds the existing member, so {"a":1,"a":2} ends with 2.
        m_member = &(*m_open.back())[std::move(key)];
        return true;
    }
    // Called on a syntax fault. The place and kind are kept for ParseDocument, and false ends the
    // parse without an exception.
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) {
        m_position = position;
        m_kind = FaultKind(e);
        return false;
    }

    bool tooDeep() const { return m_tooDeep; }
    std::size_t position() const { return m_position; }
    const std::string& kind() const { return m_kind; }

private:
    template <class V>
    Json* Place(V&& value) {
        // No open container means that this value is the document itself.
        if (m_open.empty()) {
            m_root = Json(std::forward<V>(value));
            return &m_root;
        }
        Json& parent = *m_open.back();
        if (parent.is_array()) {
            // The new element may itself be a container, so its address in the array is returned
            // for Open to keep.
            parent.emplace_back(std::forward<V>(value));
            return &parent.back();
        }
        *m_member = Json(std::forward<V>(value));
        return m_member;
    }
    template <class V>
    bool Put(V&& value) {
        Place(std::forward<V>(value));
        return true;
    }
    bool Open(Json&& container) {
        // Checked before the container is placed: with limit 2, "[[" passes with sizes 0 and 1 and
        // a third bracket is refused, so the partial tree does not pass the limit either.
        if (m_open.size() >= m_limit) {
            // Tells this stop from a syntax fault, since sax_parse returns false for both.
            m_tooDeep = true;
            return false;
        }
        m_open.push_back(Place(std::move(container)));
        return true;
    }
    bool Close() {
        m_open.pop_back();
        return true;
    }

    Json& m_root;
    std::size_t m_limit;
    // The containers still open, outermost first. The pointers stay valid because a container gets
    // new children only while it is the innermost, when all its earlier children are closed and no
    // longer listed here.
    std::vector<Json*> m_open;
    // Valid from a key to the value right after it. Nested objects overwrite it, but the next
    // member of the outer object sets it again first.
    Json* m_member = nullptr;
    bool m_tooDeep = false;
    std::size_t m_position = 0;
    std::string m_kind;
};

}  // namespace

bool ParseDocument(std::string_view text, Json& document, std::string& error) {
    // Read once, so the parse and its error message agree even if the limit is changed meanwhile.
    const std::size_t limit = JsonDepthLimit();
    try {
        // Built aside and moved out on success, so a failed parse leaves the caller's document as
        // it was.
        Json parsed;
        TreeBuilder builder(parsed, limit);
        // Strict by default: text left over after the value counts as a fault.
        if (Json::sax_parse(text.begin(), text.end(), &builder)) {
            document = std::move(parsed);
            return true;
        }
        if (builder.tooDeep()) {
            error = PlaceText(text, TooDeepAt(text, limit)) + ": nested deeper than " + std::to_string(limit);
        } else {
            error = PlaceText(text, builder.position()) + ": " + builder.kind();
        }
    } catch (const std::exception& e) {
        // Only the kind: a library message may quote the text.
        error = dynamic_cast<const std::bad_alloc*>(&e) ? "cannot parse JSON: out of memory"
                                                        : "cannot parse JSON: internal error";
    }
    return false;
}

}  // namespace record_detail

namespace {

void AppendEscaped(std::string& out, std::string_view s) {
    static constexpr char kHex[] = "0123456789abcdef";
    static constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
    out.push_back('"');
    std::size_t i = 0;
    const std::size_t n = s.size();
    while (i < n) {
        // Plain char may be signed, and bytes from 0x80 up would then compare as negative.
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            switch (c) {
                case '"': out += "\\\""; break;
                case '\\': out += "\\\\"; break;
                case '\b': out += "\\b"; break;
                case '\f': out += "\\f"; break;
                case '\n': out += "\\n"; break;
                case '\r': out += "\\r"; break;
                case '\t': out += "\\t"; break;
                default:
                    if (c < 0x20) {
                        out += "\\u00";
                        out.push_back(kHex[c >> 4]);
                        out.push_back(kHex[c & 0xf]);
                    } else {
                        out.push_back(static_cast<char>(c));
                    }
            }
            ++i;
            continue;
        }
        // Well-formed UTF-8 sequences pass; each maximal ill-formed part becomes one U+FFFD.
        std::size_t length = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xbf;
        // The first byte sets the length. Lone continuation bytes, 0xc0, 0xc1 and bytes from 0xf5
        // up match no branch and keep length 0.
        if (c >= 0xc2 && c <= 0xdf) {
            length = 2;
        } else if (c >= 0xe0 && c <= 0xef) {
            length = 3;
            // The second byte has a narrower range after four lead bytes: after 0xe0 and 0xf0 this
            // refuses overlong forms, after 0xed surrogates, and after 0xf4 code points above
            // U+10FFFF.
            if (c == 0xe0) low = 0xa0;
            if (c == 0xed) high = 0x9f;
        } else if (c >= 0xf0 && c <= 0xf4) {
            length = 4;
            if (c == 0xf0) low = 0x90;
            if (c == 0xf4) high = 0x8f;
        }
        // Counts the bytes that fit the sequence so far. For E2 82 41 it stops at 2: those two
        // become one replacement, and 41 is then read afresh as "A".
        std::size_t good = length == 0 ? 0 : 1;
        while (good > 0 && good < length && i + good < n) {
            const auto next = static_cast<unsigned char>(s[i + good]);
            const bool inRange = good == 1 ? (next >= low && next <= high) : (next >= 0x80 && next <= 0xbf);
            if (!inRange) break;
            ++good;
        }
        if (length != 0 && good == length) {
            out.append(s.substr(i, length));
            i += length;
        } else {
            out += kReplacement;
            // A byte that starts nothing still counts as one, or the loop would not move on.
            i += good == 0 ? 1 : good;
        }
    }
    out.push_back('"');
}

void AppendDouble(std::string& out, double value) {
    // JSON has no way to write infinity or NaN.
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    char text[32];
    // The shortest text that reads back as the same double. 3.0 comes out as "3" and gets ".0"
    // below; 1e+20 has an exponent and stays as it is.
    const char* end = std::to_chars(text, text + sizeof(text), value).ptr;
    const std::string_view written(text, static_cast<std::size_t>(end - text));
    out += written;
    // Keeps the number a float for readers that tell the two apart.
    if (written.find_first_of(".e") == std::string_view::npos) out += ".0";
}

template <class Integer>
void AppendInteger(std::string& out, Integer value) {
    // The longest 64-bit values, -9223372036854775808 and 18446744073709551615, take 20
    // characters.
    char text[24];
    out.append(text, std::to_chars(text, text + sizeof(text), value).ptr);
}

void AppendScalar(std::string& out, const Json& json) {
    switch (json.type()) {
        case Json::value_t::string:
            AppendEscaped(out, json.get_ref<const std::string&>());
            break;
        case Json::value_t::boolean:
            out += json.get<bool>() ? "true" : "false";
            break;
        case Json::value_t::number_integer:
            AppendInteger(out, json.get<std::int64_t>());
            break;
        // Kept apart from the signed case because values above 9223372036854775807 do not fit an
        // int64.
        case Json::value_t::number_unsigned:
            AppendInteger(out, json.get<std::uint64_t>());
            break;
        case Json::value_t::number_float:
            AppendDouble(out, json.get<double>());
            break;
        // JSON has no binary type, so the library's own form is used: an object with the bytes and
        // a subtype.
        case Json::value_t::binary:
            out += json.dump(-1, ' ', false, Json::error_handler_t::replace);
            break;
        // Reached by null. Objects and arrays do not come here, since AppendValue opens them
        // itself.
        default:
            out += "null";
            break;
    }
}

// A loop over an explicit stack: a tree built in code may be nested deeper than any stack.
void AppendValue(std::string& out, const Json& json) {
    struct Open {
        const Json* container;
        // The child to write next; it already stands on the following sibling while a nested child
        // is being written.
        Json::const_iterator next;
    };
    std::vector<Open> open;
    const Json* value = &json;
    for (;;) {
        // Each turn starts the pending value, if there is one, and then takes one step in the
        // innermost open container. For [1,[]] the output grows as [ then 1 then , then [ then ]
        // then ].
        if (value) {
            if (value->is_object() || value->is_array()) {
                out.push_back(value->is_object() ? '{' : '[');
                open.push_back({value, value->cbegin()});
            } else {
                AppendScalar(out, *value);
            }
            value = nullptr;
        }
        // A scalar document returns here on the first turn, a container once its closing bracket
        // is written.
        if (open.empty()) return;
        Open& top = open.back();
        const bool isObject = top.container->is_object();
        if (top.next == top.container->cend()) {
            out.push_back(isObject ? '}' : ']');
            open.pop_back();
            continue;
        }
        // The comma goes before each child but the first, so none trails and empty containers get
        // none.
        if (top.next != top.container->cbegin()) out.push_back(',');
        if (isObject) {
            // key() may be called only on an object's iterator; on an array's it throws.
            AppendEscaped(out, top.next.key());
            out.push_back(':');
        }
        value = &*top.next;
        ++top.next;
    }
}

}  // namespace

// The library's own dump writes some doubles with more digits than they need
// (-9.024095e+19 as -9.024095000000001e+19), so the project writes numbers itself.
std::string DumpJson(const Json& json) {
    std::string out;
    AppendValue(out, json);
    return out;
}

std::optional<Json> ParseJson(std::string_view text, std::string* error) {
    Json document;
    std::string message;
    if (record_detail::ParseDocument(text, document, message)) return document;
    // The failure is reported once: to the caller if it passed a string, otherwise to the log.
    if (error) {
        *error = message;
    } else {
        Debug::LogError("Cannot read JSON: " + message);
    }
    return std::nullopt;
}

}  // namespace engine
