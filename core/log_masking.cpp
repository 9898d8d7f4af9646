#include "core/log_masking.h"

#include "platform/base/strings.h"

#include <cctype>

namespace Quinterra {
namespace {

constexpr std::string_view kMask = "***";

constexpr std::string_view kSecretParts[] = {
    "authorization", "token", "password", "passwd", "secret", "nonce", "credential",
    "accesskey",     "apikey", "signature", "card",  "cvv",    "cvc",  "securitycode",
};

bool IsNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.';
}

// Index just past a JSON string whose opening quote is at start; npos when unterminated.
std::size_t FindStringEnd(std::string_view text, std::size_t start) {
    for (std::size_t i = start + 1; i < text.size(); ++i) {
        if (text[i] == '\\') ++i;
        else if (text[i] == '"') return i + 1;
    }
    return std::string_view::npos;
}

std::size_t SkipString(std::string_view text, std::size_t start) {
    const std::size_t end = FindStringEnd(text, start);
    return end == std::string_view::npos ? text.size() : end;
}

std::size_t SkipSpaces(std::string_view text, std::size_t i) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n')) ++i;
    return i;
}

// Index just past the JSON value starting at i: a string, a balanced object or array, or a scalar.
std::size_t SkipValue(std::string_view text, std::size_t i) {
    if (i >= text.size()) return i;
    if (text[i] == '"') return SkipString(text, i);
    if (text[i] == '{' || text[i] == '[') {
        int depth = 0;
        while (i < text.size()) {
            const char c = text[i];
            if (c == '"') {
                i = SkipString(text, i);
                continue;
            }
            if (c == '{' || c == '[') ++depth;
            if ((c == '}' || c == ']') && --depth == 0) return i + 1;
            ++i;
        }
        return i;
    }
    while (i < text.size() && text[i] != ',' && text[i] != '}' && text[i] != ']' && text[i] != '\n' &&
           text[i] != '\r')
        ++i;
    return i;
}

// "name": value
std::string MaskJsonMembers(std::string_view text) {
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '"') {
            out += text[i++];
            continue;
        }
        const std::size_t end = FindStringEnd(text, i);
        if (end == std::string_view::npos) {
            out.append(text.substr(i));
            break;
        }
        out.append(text.substr(i, end - i));
        const std::string_view name = text.substr(i + 1, end - i - 2);
        i = end;
        const std::size_t colon = SkipSpaces(text, i);
        if (colon >= text.size() || text[colon] != ':' || !IsSecretName(name)) continue;
        const std::size_t value = SkipSpaces(text, colon + 1);
        if (value >= text.size()) continue;
        out.append(text.substr(i, value - i));
        out += '"';
        out += kMask;
        out += '"';
        i = SkipValue(text, value);
    }
    return out;
}

// \"name\":\"value\" — JSON carried inside a JSON text.
std::string MaskEscapedJsonMembers(std::string_view text) {
    constexpr std::string_view quote = "\\\"";
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text.compare(i, quote.size(), quote) != 0) {
            out += text[i++];
            continue;
        }
        const std::size_t close = text.find(quote, i + quote.size());
        if (close == std::string_view::npos) {
            out.append(text.substr(i));
            break;
        }
        const std::string_view name = text.substr(i + quote.size(), close - i - quote.size());
        std::size_t next = close + quote.size();
        out.append(text.substr(i, next - i));
        i = next;
        std::size_t colon = SkipSpaces(text, i);
        if (colon >= text.size() || text[colon] != ':' || !IsSecretName(name)) continue;
        std::size_t value = SkipSpaces(text, colon + 1);
        out.append(text.substr(i, value - i));
        std::size_t valueEnd;
        if (text.compare(value, quote.size(), quote) == 0) {
            const std::size_t valueClose = text.find(quote, value + quote.size());
            valueEnd = valueClose == std::string_view::npos ? text.size() : valueClose + quote.size();
        } else {
            valueEnd = value;
            while (valueEnd < text.size() && text[valueEnd] != ',' && text[valueEnd] != '}' &&
                   text[valueEnd] != ']' && text.compare(valueEnd, quote.size(), quote) != 0)
                ++valueEnd;
        }
        out.append(quote);
        out += kMask;
        out.append(quote);
        i = valueEnd;
    }
    return out;
}

// Name: value (to the end of the line) and name=value (to the next separator).
std::string MaskHeadersAndParameters(std::string_view text) {
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        if (!IsNameChar(text[i]) || (i > 0 && IsNameChar(text[i - 1]))) {
            out += text[i++];
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && IsNameChar(text[end])) ++end;
        const std::string_view name = text.substr(i, end - i);
        out.append(name);
        i = end;
        if (i >= text.size() || (text[i] != ':' && text[i] != '=') || !IsSecretName(name)) continue;
        const bool header = text[i] == ':';
        out += text[i++];
        if (header) {
            while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) out += text[i++];
            if (i >= text.size() || text[i] == '\r' || text[i] == '\n') continue;
            out += kMask;
            while (i < text.size() && text[i] != '\r' && text[i] != '\n') ++i;
        } else {
            std::size_t valueEnd = i;
            while (valueEnd < text.size() && std::string_view("&;,\"' \t\r\n").find(text[valueEnd]) == std::string_view::npos)
                ++valueEnd;
            if (valueEnd == i) continue;
            out += kMask;
            i = valueEnd;
        }
    }
    return out;
}

}  // namespace

bool IsSecretName(std::string_view name) {
    std::string folded;
    for (char c : name) {
        if (c == '-' || c == '_' || c == '.' || c == ' ') continue;
        folded += base::AsciiToLower(c);
    }
    if (folded == "auth") return true;
    for (std::string_view part : kSecretParts)
        if (folded.find(part) != std::string::npos) return true;
    return false;
}

std::string MaskSecrets(std::string_view text) {
    return MaskHeadersAndParameters(MaskEscapedJsonMembers(MaskJsonMembers(text)));
}

}  // namespace Quinterra
