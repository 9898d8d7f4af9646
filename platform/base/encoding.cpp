/*
 * Converts text and bytes between percent-encoding, form encoding, Base64, UTF-8 and UTF-16. The
 * percent-encoding functions share one path: a table built at compile time says which bytes stay,
 * StayingRun measures a stretch of them, and AppendPercent copies the stretch and escapes the byte
 * that ended it. Form encoding has its own rule and lower-case hex, so it does not use that table.
 * Nothing here keeps state between calls; bad input is kept, replaced by U+FFFD or, in
 * Base64Decode, refused.
 */
#include "platform/base/encoding.h"

#include <array>
#include <cstdint>

#include <unicode/utf16.h>
#include <unicode/utf8.h>

namespace base {

namespace {

constexpr char kUpperHex[] = "0123456789ABCDEF";
constexpr char kLowerHex[] = "0123456789abcdef";

// Compares plain ASCII ranges, so the result does not depend on the locale, and is constexpr so
// that kStays can be filled at compile time.
constexpr bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

// Bit 0: unreserved; bit 1: unreserved or '/'.
constexpr std::array<std::uint8_t, 256> kStays = [] {
    std::array<std::uint8_t, 256> table{};
    for (int c = 0; c < 256; ++c) {
        if (IsUnreserved(static_cast<unsigned char>(c))) table[c] = 3;
    }
    // Only bit 1 is set: mask 2 keeps the slash and mask 1 escapes it.
    table['/'] = 2;
    return table;
}();

// How many bytes from `from` stay; four a step while they all do: most of a path or a value.
std::size_t StayingRun(std::string_view s, std::size_t from, bool keepSlash) {
    const std::uint8_t mask = keepSlash ? 2 : 1;
    // char may be signed, so a byte from 0x80 up would be a negative index without the cast.
    auto at = [&s](std::size_t k) { return kStays[static_cast<unsigned char>(s[k])]; };
    std::size_t run = from;
    // The AND keeps the mask bit only if all four bytes have it. For "ab/c" the entries are 3, 3,
    // 2, 3: mask 2 leaves 2 and takes all four, mask 1 leaves 0 and the single-byte loop stops at
    // the slash.
    while (run + 4 <= s.size() && (at(run) & at(run + 1) & at(run + 2) & at(run + 3) & mask) != 0) {
        run += 4;
    }
    while (run < s.size() && (at(run) & mask) != 0) ++run;
    return run - from;
}

// Runs of bytes that stay are copied whole; most names and values are nothing but such a run.
void AppendPercent(std::string& out, std::string_view s, bool keepSlash) {
    std::size_t i = 0;
    while (i < s.size()) {
        const std::size_t run = i + StayingRun(s, i, keepSlash);
        out.append(s.data() + i, run - i);
        // The text ended inside a run, so there is no byte at s[run] to escape.
        if (run == s.size()) break;
        const auto c = static_cast<unsigned char>(s[run]);
        // The high half comes first: 0xC3 becomes %C3. Each byte of a multi-byte character is
        // escaped by itself.
        const char escaped[3] = {'%', kUpperHex[c >> 4], kUpperHex[c & 0xF]};
        out.append(escaped, 3);
        i = run + 1;
    }
}

std::string Percent(std::string_view s, bool keepSlash) {
    std::string out;
    // A guess between no escapes and the worst case of three times the length; the string grows if
    // it is too small.
    out.reserve(s.size() * 3 / 2);
    AppendPercent(out, s, keepSlash);
    return out;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool IsFormReserved(unsigned char c) {
    static constexpr std::string_view kReserved = "@&;:<>=?\"'/\\!#%+$,{}|^[]`";
    return kReserved.find(static_cast<char>(c)) != std::string_view::npos;
}

constexpr char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int Base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

bool IsBase64Space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

std::string PercentEncode(std::string_view s) { return Percent(s, false); }

std::string PercentEncodePath(std::string_view s) { return Percent(s, true); }

void AppendPercentEncoded(std::string& out, std::string_view s) { AppendPercent(out, s, false); }

// A result equal to s.size() means the text needs no encoding.
std::size_t PercentEncodingKeeps(std::string_view s) { return StayingRun(s, 0, false); }

void AppendPercentEncodedPath(std::string& out, std::string_view s) { AppendPercent(out, s, true); }

std::string PercentDecode(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        // The length is tested before the two digits are read. "%41" passes with 2 < 3, while "%4"
        // fails and its bytes are copied as they are.
        if (s[i] == '%' && i + 2 < s.size() && HexValue(s[i + 1]) >= 0 && HexValue(s[i + 2]) >= 0) {
            out.push_back(static_cast<char>(HexValue(s[i + 1]) * 16 + HexValue(s[i + 2])));
            // Skips the two digits, and the loop steps past the '%'. Decoded bytes are not looked
            // at again, so "%2541" gives "%41".
            i += 2;
        } else {
            out.push_back(s[i]);
        }
    }
    return out;
}

std::string FormUrlEncode(std::string_view s) {
    std::string out;
    out.reserve(s.size() * 3 / 2);
    for (unsigned char c : s) {
        // Space is 32 and not in the reserved list, so without this branch it would pass through
        // unchanged.
        if (c == ' ') {
            out.push_back('+');
        } else if (c < 32 || c > 126 || IsFormReserved(c)) {
            out.push_back('%');
            out.push_back(kLowerHex[c >> 4]);
            out.push_back(kLowerHex[c & 0xF]);
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
    return out;
}

std::string Base64Encode(std::span<const std::uint8_t> bytes) {
    std::string out;
    // Each started group of three bytes takes four characters, hence the rounding up.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        std::uint32_t v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        out.push_back(kBase64Alphabet[(v >> 18) & 63]);
        out.push_back(kBase64Alphabet[(v >> 12) & 63]);
        out.push_back(kBase64Alphabet[(v >> 6) & 63]);
        out.push_back(kBase64Alphabet[v & 63]);
    }
    std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        // The missing bytes count as zero. A lone "f" is 0x66, so v is 0x660000 and its top two
        // sextets are 25 and 32: "Zg", then "==".
        std::uint32_t v = bytes[i] << 16;
        if (rest == 2) v |= bytes[i + 1] << 8;
        out.push_back(kBase64Alphabet[(v >> 18) & 63]);
        out.push_back(kBase64Alphabet[(v >> 12) & 63]);
        out.push_back(rest == 2 ? kBase64Alphabet[(v >> 6) & 63] : '=');
        out.push_back('=');
    }
    return out;
}

std::string Base64Encode(std::string_view bytes) {
    return Base64Encode(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

std::optional<std::vector<std::uint8_t>> Base64Decode(std::string_view text) {
    std::vector<std::uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    std::uint32_t group = 0;
    int inGroup = 0;
    int padding = 0;
    for (char c : text) {
        if (IsBase64Space(c)) continue;
        if (c == '=') {
            // Padding only fills the last one or two places of a group.
            if (inGroup < 2) return std::nullopt;
            ++padding;
            // A padding place counts as six zero bits, so the data bytes stay at the same
            // positions as in a full group.
            group <<= 6;
            if (++inGroup == 4) {
                if (padding > 2) return std::nullopt;
                out.push_back(static_cast<std::uint8_t>(group >> 16));
                // One '=' means two data bytes, two mean one.
                if (padding == 1) out.push_back(static_cast<std::uint8_t>(group >> 8));
                inGroup = 0;
                group = 0;
            }
            continue;
        }
        int v = Base64Value(c);
        // padding is not reset after a group, so data after the first '=' is refused, even in a
        // new group as in "Zg==Zg==".
        if (v < 0 || padding > 0) return std::nullopt;
        group = (group << 6) | static_cast<std::uint32_t>(v);
        if (++inGroup == 4) {
            out.push_back(static_cast<std::uint8_t>(group >> 16));
            out.push_back(static_cast<std::uint8_t>(group >> 8));
            out.push_back(static_cast<std::uint8_t>(group));
            inGroup = 0;
            group = 0;
        }
    }
    // Characters left in an unfinished group, such as the three of "Zm9", make the length wrong.
    if (inGroup != 0) return std::nullopt;
    return out;
}

std::u16string Utf8ToUtf16(std::string_view s) {
    std::u16string out;
    // Enough for every input, since a UTF-8 byte never yields more than one UTF-16 unit.
    out.reserve(s.size());
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(s.data());
    const std::int64_t length = static_cast<std::int64_t>(s.size());
    std::int64_t i = 0;
    while (i < length) {
        UChar32 c;
        U8_NEXT_OR_FFFD(bytes, i, length, c);
        if (c <= 0xFFFF) {
            out.push_back(static_cast<char16_t>(c));
        } else {
            // Above U+FFFF a code point takes two units: U+1F600 becomes D83D DE00.
            out.push_back(static_cast<char16_t>(U16_LEAD(c)));
            out.push_back(static_cast<char16_t>(U16_TRAIL(c)));
        }
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view s) {
    std::string out;
    out.reserve(s.size() * 3 / 2);
    const std::int64_t length = static_cast<std::int64_t>(s.size());
    std::int64_t i = 0;
    while (i < length) {
        UChar32 c;
        U16_NEXT_OR_FFFD(s.data(), i, length, c);
        // Four bytes hold any code point. The append macro checks nothing itself and relies on the
        // step before having replaced unpaired surrogates.
        std::uint8_t buffer[4];
        std::int32_t n = 0;
        U8_APPEND_UNSAFE(buffer, n, c);
        out.append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(n));
    }
    return out;
}

}  // namespace base
