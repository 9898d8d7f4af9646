#pragma once
// Text helpers over UTF-8: character classes of code points, culture-aware casing and comparison
// (ICU), ordinal helpers, split, trim, replace, search, join and padding. Nothing here throws
// on bad input: invalid UTF-8 reads as U+FFFD and indices are clamped.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/culture.h"

namespace base {

// ---- code points --------------------------------------------------------------------------

// Decodes the code point at `index` and moves `index` past it; U+FFFD for an ill-formed
// sequence.
char32_t NextCodePoint(std::string_view s, std::size_t& index);
void AppendCodePoint(std::string& out, char32_t c);
std::size_t CodePointCount(std::string_view s);
// The length in UTF-16 units, which is what the app's runtime calls a string's length.
std::size_t Utf16Length(std::string_view s);

// Unicode general categories, as the runtime's Char tests them.
bool IsLetter(char32_t c);         // Lu Ll Lt Lm Lo
bool IsDigit(char32_t c);          // Nd
bool IsNumber(char32_t c);         // Nd Nl No
bool IsLetterOrDigit(char32_t c);
bool IsPunctuation(char32_t c);    // Pc Pd Ps Pe Pi Pf Po
bool IsSeparator(char32_t c);      // Zs Zl Zp
bool IsSymbol(char32_t c);         // Sm Sc Sk So
bool IsWhiteSpace(char32_t c);     // separators, U+0009..U+000D, U+0085
bool IsControl(char32_t c);        // Cc
bool IsUpper(char32_t c);          // Lu
bool IsLower(char32_t c);          // Ll

// ---- casing and comparison ----------------------------------------------------------------

// One code point to one code point, as the runtime cases text: "ß" stays, Turkish and Azeri
// map i to İ and I to ı.
std::string ToUpper(std::string_view s, const Culture& culture);
std::string ToLower(std::string_view s, const Culture& culture);
std::string ToUpper(std::string_view s);  // the current culture
std::string ToLower(std::string_view s);
std::string ToUpperInvariant(std::string_view s);
std::string ToLowerInvariant(std::string_view s);

// Collation order of the culture (ICU); negative, zero or positive. Ignoring case still tells
// accents apart.
int Compare(std::string_view a, std::string_view b, const Culture& culture, bool ignoreCase = false);
int Compare(std::string_view a, std::string_view b, bool ignoreCase = false);  // current culture
bool EqualsCulture(std::string_view a, std::string_view b, const Culture& culture, bool ignoreCase = false);

// Code point order; the ignore-case forms compare invariant upper case.
int CompareOrdinal(std::string_view a, std::string_view b);
int CompareOrdinalIgnoreCase(std::string_view a, std::string_view b);
bool EqualsOrdinalIgnoreCase(std::string_view a, std::string_view b);

// For maps keyed without regard to case (header names).
struct OrdinalIgnoreCaseHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const;
};
struct OrdinalIgnoreCaseEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return EqualsOrdinalIgnoreCase(a, b); }
};
struct OrdinalIgnoreCaseLess {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return CompareOrdinalIgnoreCase(a, b) < 0; }
};

// ---- ASCII casing -------------------------------------------------------------------------

// For protocol text (header and scheme names, settings keys, colour names, format letters):
// only A-Z and a-z change case; every other byte stays as it is, whatever the culture.
constexpr char AsciiToLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
constexpr char AsciiToUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
std::string AsciiLower(std::string_view s);
// The ASCII digits of `s`, in order ("2024-03-01T09:15" → "202403010915").
std::string AsciiDigits(std::string_view s);
constexpr bool AsciiEqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (AsciiToLower(a[i]) != AsciiToLower(b[i])) return false;
    return true;
}

// ---- search -------------------------------------------------------------------------------

constexpr std::size_t npos = std::string_view::npos;

bool Contains(std::string_view s, std::string_view part, bool ignoreCase = false);
bool Contains(std::string_view s, char c);
bool StartsWith(std::string_view s, std::string_view prefix, bool ignoreCase = false);
bool EndsWith(std::string_view s, std::string_view suffix, bool ignoreCase = false);
// Byte offsets; npos when absent.
std::size_t IndexOf(std::string_view s, std::string_view part, std::size_t start = 0, bool ignoreCase = false);
std::size_t LastIndexOf(std::string_view s, std::string_view part, bool ignoreCase = false);

bool IsNullOrEmpty(std::string_view s);
bool IsNullOrWhiteSpace(std::string_view s);

// ---- editing ------------------------------------------------------------------------------

enum class SplitOptions : unsigned { None = 0, RemoveEmptyEntries = 1, TrimEntries = 2 };
constexpr SplitOptions operator|(SplitOptions a, SplitOptions b) {
    return static_cast<SplitOptions>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}

std::vector<std::string> Split(std::string_view s, char separator, SplitOptions options = SplitOptions::None);
// An empty separator leaves the text whole.
std::vector<std::string> Split(std::string_view s, std::string_view separator,
                               SplitOptions options = SplitOptions::None);
// Splits at any of the code points in `separators`.
std::vector<std::string> SplitAny(std::string_view s, std::string_view separators,
                                  SplitOptions options = SplitOptions::None);

// White space as IsWhiteSpace tells it, or any of the code points in `chars`.
std::string Trim(std::string_view s);
std::string TrimStart(std::string_view s);
std::string TrimEnd(std::string_view s);
std::string Trim(std::string_view s, std::string_view chars);
std::string TrimStart(std::string_view s, std::string_view chars);
std::string TrimEnd(std::string_view s, std::string_view chars);

// Every occurrence, left to right; an empty `from` changes nothing.
std::string Replace(std::string_view s, std::string_view from, std::string_view to);
std::string Replace(std::string_view s, char from, char to);

template <class Range>
std::string Join(std::string_view separator, const Range& parts) {
    std::string out;
    bool first = true;
    for (const auto& part : parts) {
        if (!first) out += separator;
        out += std::string_view(part);
        first = false;
    }
    return out;
}

// Pads to a length in UTF-16 units.
std::string PadLeft(std::string_view s, std::size_t totalWidth, char32_t pad = U' ');
std::string PadRight(std::string_view s, std::size_t totalWidth, char32_t pad = U' ');

// Byte ranges clamped to the text.
std::string Substring(std::string_view s, std::size_t start, std::size_t length = npos);
// Ranges in UTF-16 units, clamped; a code point is in the range when its first unit is, so
// none is ever cut in two.
std::string SubstringUtf16(std::string_view s, std::size_t start, std::size_t length = npos);

}  // namespace base
