#include "platform/engine/record.h"

#include <cxxabi.h>

#include <charconv>
#include <cmath>

#include <cstdlib>
#include <memory>

#include "platform/engine/debug.h"

namespace engine {
namespace record_detail {

namespace {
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

bool ParseDocument(std::string_view text, Json& document, std::string& error) {
    try {
        document = Json::parse(text.data(), text.data() + text.size());
        return true;
    } catch (const Json::exception& e) {
        error = e.what();
        return false;
    }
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
        if (c >= 0xc2 && c <= 0xdf) {
            length = 2;
        } else if (c >= 0xe0 && c <= 0xef) {
            length = 3;
            if (c == 0xe0) low = 0xa0;
            if (c == 0xed) high = 0x9f;
        } else if (c >= 0xf0 && c <= 0xf4) {
            length = 4;
            if (c == 0xf0) low = 0x90;
            if (c == 0xf4) high = 0x8f;
        }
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
            i += good == 0 ? 1 : good;
        }
    }
    out.push_back('"');
}

void AppendDouble(std::string& out, double value) {
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    char text[32];
    const char* end = std::to_chars(text, text + sizeof(text), value).ptr;
    const std::string_view written(text, static_cast<std::size_t>(end - text));
    out += written;
    // Keeps the number a float for readers that tell the two apart.
    if (written.find_first_of(".e") == std::string_view::npos) out += ".0";
}

template <class Integer>
void AppendInteger(std::string& out, Integer value) {
    char text[24];
    out.append(text, std::to_chars(text, text + sizeof(text), value).ptr);
}

void AppendValue(std::string& out, const Json& json) {
    switch (json.type()) {
        case Json::value_t::object: {
            out.push_back('{');
            bool first = true;
            for (auto it = json.begin(); it != json.end(); ++it) {
                if (!first) out.push_back(',');
                first = false;
                AppendEscaped(out, it.key());
                out.push_back(':');
                AppendValue(out, it.value());
            }
            out.push_back('}');
            break;
        }
        case Json::value_t::array: {
            out.push_back('[');
            bool first = true;
            for (const Json& element : json) {
                if (!first) out.push_back(',');
                first = false;
                AppendValue(out, element);
            }
            out.push_back(']');
            break;
        }
        case Json::value_t::string:
            AppendEscaped(out, json.get_ref<const std::string&>());
            break;
        case Json::value_t::boolean:
            out += json.get<bool>() ? "true" : "false";
            break;
        case Json::value_t::number_integer:
            AppendInteger(out, json.get<std::int64_t>());
            break;
        case Json::value_t::number_unsigned:
            AppendInteger(out, json.get<std::uint64_t>());
            break;
        case Json::value_t::number_float:
            AppendDouble(out, json.get<double>());
            break;
        case Json::value_t::binary:
            out += json.dump(-1, ' ', false, Json::error_handler_t::replace);
            break;
        case Json::value_t::null:
        case Json::value_t::discarded:
            out += "null";
            break;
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
    if (error) {
        *error = message;
    } else {
        Debug::LogError("Cannot read JSON: " + message);
    }
    return std::nullopt;
}

}  // namespace engine
