/*
 * Replaces secret values in any text with a mask and keeps the text around them. MaskText returns
 * early when no character could begin a rule and otherwise runs a TextMasker from left to right.
 * At an opening bracket that scanner tries a JsonMasker, which gives back a masked copy of one
 * whole JSON value or fails, and after a failure the rules that look for names take over. Strings
 * inside JSON go back through MaskText one level deeper, so one depth number bounds the recursion
 * through both classes. IsSecretName decides for all the rules.
 */
#include "core/log_masking.h"

#include "platform/base/strings.h"

#include <cctype>
#include <optional>

#include "platform/engine/record.h"

namespace Quinterra {
namespace {

constexpr std::string_view kMask = "***";
// JSON nesting, JSON carried in strings included, read by structure; deeper text is masked by
// the plain-text rules.
constexpr int kMaxDepth = 64;

// Searched for anywhere inside a folded name, so entries must be lower case and free of
// separators: "security_code" could not match here, since IsSecretName drops the underscore first.
constexpr std::string_view kSecretParts[] = {
    "authorization", "token", "password", "passwd", "secret", "nonce", "credential",
    "accesskey",     "apikey", "signature", "card",  "cvv",    "cvc",  "securitycode",
    "email",         "birth",
};
// Compared with the whole folded name, because "auth" as a part would also hit "Author" and
// "authProvider".
constexpr std::string_view kSecretNames[] = {"auth", "pass", "dob"};
// Schemes written before the credential in an Authorization value.
constexpr std::string_view kAuthSchemes[] = {"bearer", "basic", "digest", "negotiate", "ntlm",
                                             "token",  "hoba",  "mutual", "aws4-hmac-sha256"};

bool IsNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.';
}

bool IsJsonSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Folds a only, so b must already be lower case, as the entries of kAuthSchemes are.
bool EqualsFolded(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
    return true;
}

// Must not be given a surrogate; String replaces those first. U+00E9 takes the two-byte branch:
// 0xE9 >> 6 is 3, giving 0xC3, and the low six bits 0x29 give 0xA9.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

void AppendMask(std::string& out) {
    out += '"';
    out += kMask;
    out += '"';
}

// Declared ahead because the calls form a cycle: JsonMasker::StringValue calls MaskText, which
// runs TextMasker, which builds a JsonMasker again.
std::string MaskText(std::string_view text, int depth);

// Every rule starts at one of these (a JSON value, a quoted name's colon, an element, a header or
// a pair).
bool MayHoldSecret(std::string_view text) {
    for (char c : text) {
        if (c == ':' || c == '=' || c == '<' || c == '{' || c == '[' || c == '"') return true;
    }
    return false;
}

// Reads one strict JSON value and copies it with every secret member's value replaced whole.
class JsonMasker {
public:
    JsonMasker(std::string_view text, std::size_t start, int depth) : m_text(text), m_at(start), m_depth(depth) {}

    // The masked value, and where it ends; nothing when the text there is not JSON.
    std::optional<std::string> Read() {
        if (!Value(m_depth, false)) return std::nullopt;
        return std::move(m_out);
    }
    // Meaningful only after Read succeeded; after a failure m_at is wherever parsing stopped.
    std::size_t End() const { return m_at; }

private:
    bool AtEnd() const { return m_at >= m_text.size(); }
    // Gives NUL at the end of the text, which no caller looks for, so callers can compare without
    // a bounds check.
    char Peek() const { return AtEnd() ? '\0' : m_text[m_at]; }

    void Spaces() {
        const std::size_t start = m_at;
        while (!AtEnd() && IsJsonSpace(m_text[m_at])) ++m_at;
        m_out.append(m_text.substr(start, m_at - start));
    }

    bool Value(int depth, bool secret) {
        // Bounds the recursion on deep input. The failure travels up to Read, and TextMasker then
        // copies one bracket as text and tries again further in.
        if (depth > kMaxDepth) return false;
        const std::size_t start = m_at;
        const std::size_t outStart = m_out.size();
        bool ok = false;
        switch (Peek()) {
            case '{': ok = Object(depth); break;
            case '[': ok = Array(depth); break;
            case '"': ok = StringValue(depth); break;
            case 't': ok = Literal("true"); break;
            case 'f': ok = Literal("false"); break;
            case 'n': ok = Literal("null"); break;
            // The end of the text lands here too and fails, since Number needs a digit.
            default: ok = Number(); break;
        }
        if (!ok) return false;
        // A secret value is parsed like any other, because only parsing finds its end. What the
        // nested reads wrote is then cut off and one mask put in its place: "cvv":123 becomes
        // "cvv":"***", quoted so that the result is still JSON.
        if (secret) {
            m_out.resize(outStart);
            AppendMask(m_out);
        } else if (m_out.size() == outStart) {
            // Literal and Number move m_at without writing, so an unchanged m_out means the source
            // text still has to be copied.
            m_out.append(m_text.substr(start, m_at - start));
        }
        return true;
    }

    // An object or an array: items between the bracket at m_at and close, comma-separated.
    template <class Item>
    bool Sequence(char close, Item&& item) {
        m_out += m_text[m_at++];
        Spaces();
        if (Peek() != close) {
            while (true) {
                // After a comma another item is required, so [1,] fails: the item reader meets the
                // bracket and finds no value.
                if (!item()) return false;
                Spaces();
                if (Peek() == close) break;
                if (Peek() != ',') return false;
                m_out += ',';
                ++m_at;
                Spaces();
            }
        }
        m_out += close;
        ++m_at;
        return true;
    }

    bool Object(int depth) {
        return Sequence('}', [&] {
            if (Peek() != '"') return false;
            const std::size_t start = m_at;
            std::string name;
            if (!String(name)) return false;
            m_out.append(m_text.substr(start, m_at - start));
            Spaces();
            if (Peek() != ':') return false;
            m_out += ':';
            ++m_at;
            Spaces();
            return Value(depth + 1, IsSecretName(name));
        });
    }

    bool Array(int depth) {
        // Elements have no name of their own; an array under a secret name is replaced whole by
        // the Value call that read it.
        return Sequence(']', [&] { return Value(depth + 1, false); });
    }

    // A string's text is masked as text of its own (it may carry JSON, headers or a query);
    // it is written again only when that changed something.
    bool StringValue(int depth) {
        const std::size_t start = m_at;
        std::string decoded;
        if (!String(decoded)) return false;
        if (!MayHoldSecret(decoded)) {
            m_out.append(m_text.substr(start, m_at - start));
            return true;
        }
        const std::string masked = MaskText(decoded, depth + 1);
        if (masked == decoded) {
            m_out.append(m_text.substr(start, m_at - start));
        } else {
            m_out += engine::DumpJson(engine::Json(masked));
        }
        return true;
    }

    // Reads exactly four hex digits, "0054" giving 0x54. A failure may leave m_at part way, but
    // String then fails as well and nothing reads on from there.
    bool Hex4(char32_t& value) {
        if (m_text.size() - m_at < 4) return false;
        value = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = m_text[m_at++];
            int digit = c >= '0' && c <= '9'   ? c - '0'
                        : c >= 'a' && c <= 'f' ? c - 'a' + 10
                        : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                               : -1;
            if (digit < 0) return false;
            value = value * 16 + static_cast<char32_t>(digit);
        }
        return true;
    }

    // Decodes the string whose opening quote is at m_at and leaves m_at past the closing one.
    // Nothing goes to m_out; the callers copy or rebuild the text.
    bool String(std::string& decoded) {
        ++m_at;
        while (!AtEnd()) {
            const std::size_t run = m_at;
            while (!AtEnd() && m_text[m_at] != '"' && m_text[m_at] != '\\' &&
                   static_cast<unsigned char>(m_text[m_at]) >= 0x20)
                ++m_at;
            decoded.append(m_text.substr(run, m_at - run));
            if (AtEnd()) return false;
            const char c = m_text[m_at++];
            if (c == '"') return true;
            // The run stopped at a raw control character, which JSON does not allow inside a
            // string.
            if (c != '\\') return false;
            if (AtEnd()) return false;
            const char e = m_text[m_at++];
            switch (e) {
                case '"': decoded += '"'; break;
                case '\\': decoded += '\\'; break;
                case '/': decoded += '/'; break;
                case 'b': decoded += '\b'; break;
                case 'f': decoded += '\f'; break;
                case 'n': decoded += '\n'; break;
                case 'r': decoded += '\r'; break;
                case 't': decoded += '\t'; break;
                case 'u': {
                    char32_t cp = 0;
                    if (!Hex4(cp)) return false;
                    if (cp >= 0xD800 && cp <= 0xDBFF && m_text.substr(m_at, 2) == "\\u") {
                        const std::size_t back = m_at;
                        m_at += 2;
                        char32_t low = 0;
                        if (!Hex4(low)) return false;
                        if (low >= 0xDC00 && low <= 0xDFFF) {
                            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                        } else {
                            // The second escape is not a low half, so m_at goes back to its
                            // backslash and the main loop decodes it as a character of its own.
                            m_at = back;
                        }
                    }
                    // A half without its partner has no UTF-8 form and becomes U+FFFD.
                    AppendUtf8(decoded, cp >= 0xD800 && cp <= 0xDFFF ? char32_t{0xFFFD} : cp);
                    break;
                }
                default: return false;
            }
        }
        return false;
    }

    bool Literal(std::string_view word) {
        if (m_text.substr(m_at, word.size()) != word) return false;
        m_at += word.size();
        return true;
    }

    bool Number() {
        const std::size_t start = m_at;
        auto digits = [&] {
            const std::size_t from = m_at;
            while (!AtEnd() && std::isdigit(static_cast<unsigned char>(m_text[m_at]))) ++m_at;
            return m_at > from;
        };
        if (Peek() == '-') ++m_at;
        // A leading zero ends the integer part: in [012] only the 0 is read, and Sequence then
        // fails on the 1.
        if (Peek() == '0') {
            ++m_at;
        } else if (!digits()) {
            return false;
        }
        if (Peek() == '.') {
            ++m_at;
            if (!digits()) return false;
        }
        if (Peek() == 'e' || Peek() == 'E') {
            ++m_at;
            if (Peek() == '+' || Peek() == '-') ++m_at;
            if (!digits()) return false;
        }
        return m_at > start;
    }

    std::string_view m_text;
    std::size_t m_at;
    int m_depth;
    std::string m_out;
};

// ---- text that is not JSON: best effort, whole values --------------------------------------

// Index just past a quoted value starting at i (plain "..." or JSON-escaped \"...\"); the end
// of the text when it is not closed.
std::size_t QuotedEnd(std::string_view text, std::size_t i, bool escaped) {
    if (!escaped) {
        for (std::size_t k = i + 1; k < text.size(); ++k) {
            if (text[k] == '\\') ++k;
            else if (text[k] == '"') return k + 1;
        }
        return text.size();
    }
    for (std::size_t k = i + 2; k < text.size(); ++k) {
        if (text[k] != '\\') continue;
        std::size_t run = k;
        while (run < text.size() && text[run] == '\\') ++run;
        // Text escaped once closes with exactly one backslash and a quote. A longer run, such as
        // the three in \\\", belongs to a quote inside the value and is stepped over.
        if (run < text.size() && text[run] == '"' && run - k == 1) return run + 1;
        k = run;
    }
    return text.size();
}

// Index just past a bracketed value starting at i, counting brackets outside quotes.
std::size_t BalancedEnd(std::string_view text, std::size_t i) {
    // Both kinds of closer lower the same count: {a:[1]} goes 1, 2, 1, 0 and ends after the last
    // brace. An unclosed value runs to the end of the text.
    int depth = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '"') {
            i = QuotedEnd(text, i, false);
            continue;
        }
        if (c == '{' || c == '[') ++depth;
        if ((c == '}' || c == ']') && --depth == 0) return i + 1;
        ++i;
    }
    return i;
}

// A JSON value at i read whole (object or array), or nothing.
std::optional<std::size_t> JsonEnd(std::string_view text, std::size_t i, int depth) {
    if (i >= text.size() || (text[i] != '{' && text[i] != '[')) return std::nullopt;
    // Run only to learn where the value ends; the masked copy is dropped because the caller masks
    // the whole span.
    JsonMasker json(text, i, depth);
    if (!json.Read()) return std::nullopt;
    return json.End();
}

// End of a secret's value after "name": in broken JSON.
std::size_t MemberValueEnd(std::string_view text, std::size_t i, bool escaped, int depth) {
    if (text[i] == '"' && !escaped) return QuotedEnd(text, i, false);
    if (escaped && text.compare(i, 2, "\\\"") == 0) return QuotedEnd(text, i, true);
    if (text[i] == '{' || text[i] == '[') {
        if (const auto end = JsonEnd(text, i, depth)) return *end;
        return BalancedEnd(text, i);
    }
    // A bare value such as 123 stops before a comma, a closer or a line break, and in escaped text
    // also before \". The result equals i when the value is empty, which QuotedMember tests for.
    while (i < text.size() && text[i] != ',' && text[i] != '}' && text[i] != ']' && text[i] != '\r' &&
           text[i] != '\n' && !(escaped && text.compare(i, 2, "\\\"") == 0))
        ++i;
    return i;
}

bool IsPairEnd(char c) { return std::string_view("&;,\"'<> \t\r\n").find(c) != std::string_view::npos; }

// End of a secret's value after name=.
std::size_t PairValueEnd(std::string_view text, std::size_t i, int depth) {
    if (text[i] == '"' || text[i] == '\'') {
        const std::size_t close = text.find(text[i], i + 1);
        return close == std::string_view::npos ? text.size() : close + 1;
    }
    if (text[i] == '{' || text[i] == '[') {
        if (const auto end = JsonEnd(text, i, depth)) return *end;
    }
    std::size_t end = i;
    while (end < text.size() && !IsPairEnd(text[end])) ++end;
    bool scheme = false;
    for (std::string_view s : kAuthSchemes) scheme = scheme || EqualsFolded(text.substr(i, end - i), s);
    // After a scheme word the credential belongs to the value too. In "Authorization=Bearer
    // abc.def&x=1" the first run is Bearer; the space is crossed and the second run ends at &, so
    // &x=1 stays.
    if (scheme && end + 1 < text.size() && text[end] == ' ' && !IsPairEnd(text[end + 1])) {
        ++end;
        while (end < text.size() && !IsPairEnd(text[end])) ++end;
    }
    return end;
}

// End of a secret header's value: a JSON value whole, otherwise the rest of the line.
std::size_t HeaderValueEnd(std::string_view text, std::size_t i, int depth) {
    // JSON is tried first because it may span several lines, which the line rule would cut at the
    // first break.
    if (const auto end = JsonEnd(text, i, depth)) return *end;
    while (i < text.size() && text[i] != '\r' && text[i] != '\n') ++i;
    return i;
}

// Tags may carry a prefix, as in a:SessionToken. NameValue cannot use this test, because there the
// colon ends the name.
bool IsXmlNameChar(char c) { return IsNameChar(c) || c == ':'; }

// One object serves one pass, since Run and RunAttributes move m_out away at the end.
class TextMasker {
public:
    TextMasker(std::string_view text, int depth) : m_text(text), m_depth(depth) {}

    std::string Run() {
        while (m_at < m_text.size()) {
            // A rule either writes its output and moves m_at on, or returns false with both
            // untouched. The rules begin on different characters, so at most one applies. An
            // unmatched character is copied alone, so readable JSON inside a broken bracket is
            // still found.
            if (Json() || QuotedMember() || XmlElement() || NameValue()) continue;
            m_out += m_text[m_at++];
        }
        return std::move(m_out);
    }

private:
    // Writes text[m_at, valueStart), then the mask for the value up to valueEnd.
    void MaskUpTo(std::size_t valueStart, std::size_t valueEnd, bool quoted) {
        m_out.append(m_text.substr(m_at, valueStart - m_at));
        if (quoted) AppendMask(m_out);
        else m_out += kMask;
        m_at = valueEnd;
    }

    std::size_t SkipSpaces(std::size_t i) const {
        while (i < m_text.size() && (m_text[i] == ' ' || m_text[i] == '\t')) ++i;
        return i;
    }

    bool Json() {
        const char c = m_text[m_at];
        if (c != '{' && c != '[') return false;
        JsonMasker json(m_text, m_at, m_depth);
        std::optional<std::string> masked = json.Read();
        if (!masked) return false;
        m_out += *masked;
        m_at = json.End();
        return true;
    }

    // "name": value or \"name\": value in text that did not read as JSON.
    bool QuotedMember() {
        const bool escaped = m_text.compare(m_at, 2, "\\\"") == 0;
        if (!escaped && m_text[m_at] != '"') return false;
        const std::size_t nameStart = m_at + (escaped ? 2 : 1);
        const std::size_t close = escaped ? m_text.find("\\\"", nameStart) : m_text.find('"', nameStart);
        if (close == std::string_view::npos || !IsSecretName(m_text.substr(nameStart, close - nameStart))) return false;
        std::size_t colon = close + (escaped ? 2 : 1);
        while (colon < m_text.size() && IsJsonSpace(m_text[colon])) ++colon;
        if (colon >= m_text.size() || m_text[colon] != ':') return false;
        std::size_t value = colon + 1;
        while (value < m_text.size() && IsJsonSpace(m_text[value])) ++value;
        // Text cut off right after the colon has no value to hide and stays as it is.
        if (value >= m_text.size()) return false;
        const std::size_t end = MemberValueEnd(m_text, value, escaped, m_depth);
        if (end == value) return false;
        m_out.append(m_text.substr(m_at, value - m_at));
        // The mask gets the same escaped quotes as its surroundings, so a string that carries this
        // text is not closed early.
        if (escaped) {
            m_out += "\\\"";
            m_out += kMask;
            m_out += "\\\"";
        } else {
            AppendMask(m_out);
        }
        m_at = end;
        return true;
    }

    // <Name attributes>value</Name>
    bool XmlElement() {
        if (m_text[m_at] != '<') return false;
        std::size_t nameEnd = m_at + 1;
        while (nameEnd < m_text.size() && IsXmlNameChar(m_text[nameEnd])) ++nameEnd;
        const std::string_view name = m_text.substr(m_at + 1, nameEnd - m_at - 1);
        // A closing tag gives an empty name here, because the slash is not a name character.
        if (name.empty() || !IsSecretName(name)) return false;
        const std::size_t tagEnd = m_text.find('>', nameEnd);
        // A self-closing tag has no content; Run goes on through it and NameValue reaches its
        // attributes.
        if (tagEnd == std::string_view::npos || m_text[tagEnd - 1] == '/') return false;
        const std::size_t close = ClosingTag(name, tagEnd + 1);
        // The opening tag's attributes are masked by their own names.
        m_out += TextMasker(m_text.substr(m_at, tagEnd + 1 - m_at), m_depth).RunAttributes();
        m_at = tagEnd + 1;
        // The value starts at m_at, so nothing is copied before the mask. Child elements go with
        // the value, and the closing tag is left for Run to copy.
        MaskUpTo(m_at, close, false);
        return true;
    }

    // Where the element opened just before from ends (elements of the same name nest); the end
    // of the text when it is not closed.
    std::size_t ClosingTag(std::string_view name, std::size_t from) const {
        // Starts at 1 for the element already open. With one t inside another the count goes 1, 2,
        // 1, 0, and the outer closing tag is returned.
        int depth = 1;
        for (std::size_t i = m_text.find('<', from); i != std::string_view::npos; i = m_text.find('<', i + 1)) {
            const bool closing = i + 1 < m_text.size() && m_text[i + 1] == '/';
            const std::size_t nameStart = i + (closing ? 2 : 1);
            const std::size_t after = nameStart + name.size();
            // The character after the name is checked so that an element Tokens does not count as
            // Token.
            if (m_text.compare(nameStart, name.size(), name) != 0 ||
                (after < m_text.size() && IsXmlNameChar(m_text[after])))
                continue;
            if (closing) {
                if (--depth == 0) return i;
                continue;
            }
            const std::size_t tagEnd = m_text.find('>', after);
            // A self-closing element has no closing tag, so counting it would carry the search
            // past the right end.
            if (tagEnd != std::string_view::npos && m_text[tagEnd - 1] != '/') ++depth;
        }
        return m_text.size();
    }

    // Applies the pair rule alone. Run would meet the same opening tag, enter XmlElement again and
    // never finish.
    std::string RunAttributes() {
        m_out += m_text[m_at++];
        while (m_at < m_text.size()) {
            if (NameValue()) continue;
            m_out += m_text[m_at++];
        }
        return std::move(m_out);
    }

    // Name: value (a header line) and name=value (a query, a form, an attribute).
    bool NameValue() {
        // A match starts only at the first character of a name, so the tail of a longer name is
        // not judged by itself.
        if (!IsNameChar(m_text[m_at]) || (m_at > 0 && IsNameChar(m_text[m_at - 1]))) return false;
        std::size_t end = m_at;
        while (end < m_text.size() && IsNameChar(m_text[end])) ++end;
        const std::string_view name = m_text.substr(m_at, end - m_at);
        // Only the name is consumed, so what follows is scanned as text of its own: in
        // next=a?token=b, next is copied and token is still found.
        if (end >= m_text.size() || (m_text[end] != ':' && m_text[end] != '=') || !IsSecretName(name)) {
            m_out.append(name);
            m_at = end;
            return true;
        }
        if (m_text[end] == ':') {
            const std::size_t value = SkipSpaces(end + 1);
            // An empty header stays as it is, and the next line is not taken for its value.
            if (value >= m_text.size() || m_text[value] == '\r' || m_text[value] == '\n') {
                m_out.append(m_text.substr(m_at, value - m_at));
                m_at = value;
                return true;
            }
            MaskUpTo(value, HeaderValueEnd(m_text, value, m_depth), false);
            return true;
        }
        const std::size_t value = end + 1;
        // In token=&x=1 the value is empty and nothing is masked. A quote also counts as a pair
        // end, but here it opens the value.
        if (value >= m_text.size() || (IsPairEnd(m_text[value]) && m_text[value] != '"' && m_text[value] != '\'')) {
            m_out.append(m_text.substr(m_at, value - m_at));
            m_at = value;
            return true;
        }
        const std::size_t valueEnd = PairValueEnd(m_text, value, m_depth);
        const char quote = m_text[value];
        if (quote == '"' || quote == '\'') {
            m_out.append(m_text.substr(m_at, value + 1 - m_at));
            m_out += kMask;
            // The closing quote is written only if the source had one. The length test keeps a
            // lone opening quote at the end of the text from counting as its own closer.
            if (valueEnd > value + 1 && m_text[valueEnd - 1] == quote) m_out += quote;
            m_at = valueEnd;
        } else {
            MaskUpTo(value, valueEnd, false);
        }
        return true;
    }

    std::string_view m_text;
    int m_depth;
    std::size_t m_at = 0;
    std::string m_out;
};

std::string MaskText(std::string_view text, int depth) {
    if (!MayHoldSecret(text)) return std::string(text);
    return TextMasker(text, depth).Run();
}

}  // namespace

bool IsSecretName(std::string_view name) {
    // X-Amz-Security-Token folds to xamzsecuritytoken and matches on token; e-mail folds to email.
    // An empty name matches nothing.
    std::string folded;
    for (char c : name) {
        if (c == '-' || c == '_' || c == '.' || c == ' ') continue;
        folded += base::AsciiToLower(c);
    }
    for (std::string_view exact : kSecretNames)
        if (folded == exact) return true;
    for (std::string_view part : kSecretParts)
        if (folded.find(part) != std::string::npos) return true;
    return false;
}

std::string MaskSecrets(std::string_view text) { return MaskText(text, 0); }

}  // namespace Quinterra
