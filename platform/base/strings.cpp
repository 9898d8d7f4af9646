#include "platform/base/strings.h"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/stringpiece.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <map>
#include <memory>

namespace base {

namespace {

bool InCategories(char32_t c, std::uint32_t mask) {
    return (U_GET_GC_MASK(static_cast<UChar32>(c)) & mask) != 0;
}

bool IsTurkic(const Culture& culture) {
    const std::string& language = culture.TwoLetterLanguageName();
    return language == "tr" || language == "az";
}

char32_t UpperOf(char32_t c, bool turkic) {
    if (c < 0x80) return c >= 'a' && c <= 'z' ? (turkic && c == 'i' ? U'\u0130' : c - 'a' + 'A') : c;
    // Outside Turkish the dotless i keeps its form, as the runtime's invariant casing does.
    if (c == 0x0131 && !turkic) return c;
    return static_cast<char32_t>(u_toupper(static_cast<UChar32>(c)));
}

char32_t LowerOf(char32_t c, bool turkic) {
    if (c < 0x80) return c >= 'A' && c <= 'Z' ? (turkic && c == 'I' ? U'\u0131' : c - 'A' + 'a') : c;
    if (c == 0x0130 && !turkic) return c;
    return static_cast<char32_t>(u_tolower(static_cast<UChar32>(c)));
}

template <class Map>
std::string MapCodePoints(std::string_view s, Map map) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char b = static_cast<unsigned char>(s[i]);
        if (b < 0x80) {
            const char32_t mapped = map(b);
            if (mapped < 0x80) {
                out += static_cast<char>(mapped);
            } else {
                AppendCodePoint(out, mapped);
            }
            ++i;
            continue;
        }
        AppendCodePoint(out, map(NextCodePoint(s, i)));
    }
    return out;
}

// Collators are not safe to share between threads while their strength changes, so each
// thread keeps its own per locale.
icu::Collator* CollatorFor(const Culture& culture, bool ignoreCase) {
    thread_local std::map<std::string, std::unique_ptr<icu::Collator>> collators;
    const std::string key = culture.IcuLocaleId() + (ignoreCase ? "/i" : "/c");
    auto& slot = collators[key];
    if (!slot) {
        UErrorCode status = U_ZERO_ERROR;
        const icu::Locale locale = culture.IsInvariant() ? icu::Locale::getRoot() : icu::Locale(culture.IcuLocaleId().c_str());
        slot.reset(icu::Collator::createInstance(locale, status));
        if (U_FAILURE(status)) {
            slot.reset();
            return nullptr;
        }
        slot->setStrength(ignoreCase ? icu::Collator::SECONDARY : icu::Collator::TERTIARY);
    }
    return slot.get();
}

int Sign(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

bool Has(SplitOptions options, SplitOptions flag) {
    return (static_cast<unsigned>(options) & static_cast<unsigned>(flag)) != 0;
}

void AddPart(std::vector<std::string>& parts, std::string_view part, SplitOptions options) {
    std::string text = Has(options, SplitOptions::TrimEntries) ? Trim(part) : std::string(part);
    if (text.empty() && Has(options, SplitOptions::RemoveEmptyEntries)) return;
    parts.push_back(std::move(text));
}

std::vector<char32_t> CodePointsOf(std::string_view s) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < s.size();) out.push_back(NextCodePoint(s, i));
    return out;
}

bool InSet(char32_t c, const std::vector<char32_t>& set) {
    for (char32_t x : set) {
        if (x == c) return true;
    }
    return false;
}

// The text left after dropping leading and/or trailing code points that match.
template <class Match>
std::string TrimWith(std::string_view s, bool start, bool end, Match match) {
    std::vector<std::pair<std::size_t, char32_t>> points;  // byte offset, code point
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t at = i;
        points.emplace_back(at, NextCodePoint(s, i));
    }
    std::size_t first = 0;
    std::size_t last = points.size();
    if (start) {
        while (first < last && match(points[first].second)) ++first;
    }
    if (end) {
        while (last > first && match(points[last - 1].second)) --last;
    }
    const std::size_t from = first < points.size() ? points[first].first : s.size();
    const std::size_t to = last < points.size() ? points[last].first : s.size();
    return std::string(s.substr(from, to - from));
}

bool IsWhiteSpaceMatch(char32_t c) { return IsWhiteSpace(c); }

std::size_t Utf16Units(char32_t c) { return c > 0xFFFF ? 2 : 1; }

std::string Padding(std::string_view s, std::size_t totalWidth, char32_t pad) {
    const std::size_t length = Utf16Length(s);
    std::string out;
    for (std::size_t n = length; n < totalWidth; n += Utf16Units(pad)) AppendCodePoint(out, pad);
    return out;
}

char32_t FoldForOrdinal(char32_t c) { return UpperOf(c, false); }

// Casing maps one code point to one, though not always to the same number of bytes, so texts
// are matched code point by code point.
bool MatchesIgnoringCase(std::string_view s, std::size_t at, std::string_view part) {
    std::size_t i = at;
    std::size_t j = 0;
    while (j < part.size()) {
        if (i >= s.size() || FoldForOrdinal(NextCodePoint(s, i)) != FoldForOrdinal(NextCodePoint(part, j))) return false;
    }
    return true;
}

}  // namespace

char32_t NextCodePoint(std::string_view s, std::size_t& index) {
    if (index >= s.size()) return 0;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(s.data());
    std::int64_t i = static_cast<std::int64_t>(index);
    const std::int64_t length = static_cast<std::int64_t>(s.size());
    UChar32 c = 0;
    U8_NEXT_OR_FFFD(bytes, i, length, c);
    index = static_cast<std::size_t>(i);
    return static_cast<char32_t>(c);
}

void AppendCodePoint(std::string& out, char32_t c) {
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
    std::uint8_t buffer[4];
    std::int32_t n = 0;
    U8_APPEND_UNSAFE(buffer, n, static_cast<UChar32>(c));
    out.append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(n));
}

std::size_t CodePointCount(std::string_view s) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < s.size(); ++n) NextCodePoint(s, i);
    return n;
}

std::size_t Utf16Length(std::string_view s) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < s.size();) n += Utf16Units(NextCodePoint(s, i));
    return n;
}

bool IsLetter(char32_t c) { return InCategories(c, U_GC_L_MASK); }
bool IsDigit(char32_t c) { return InCategories(c, U_GC_ND_MASK); }
bool IsNumber(char32_t c) { return InCategories(c, U_GC_N_MASK); }
bool IsLetterOrDigit(char32_t c) { return InCategories(c, U_GC_L_MASK | U_GC_ND_MASK); }
bool IsPunctuation(char32_t c) { return InCategories(c, U_GC_P_MASK); }
bool IsSeparator(char32_t c) { return InCategories(c, U_GC_Z_MASK); }
bool IsSymbol(char32_t c) { return InCategories(c, U_GC_S_MASK); }
bool IsWhiteSpace(char32_t c) { return (c >= 0x09 && c <= 0x0D) || c == 0x85 || IsSeparator(c); }
bool IsControl(char32_t c) { return InCategories(c, U_GC_CC_MASK); }
bool IsUpper(char32_t c) { return InCategories(c, U_GC_LU_MASK); }
bool IsLower(char32_t c) { return InCategories(c, U_GC_LL_MASK); }

std::string AsciiDigits(std::string_view s) {
    std::string digits;
    for (char c : s)
        if (c >= '0' && c <= '9') digits.push_back(c);
    return digits;
}

std::string AsciiLower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = AsciiToLower(c);
    return out;
}

std::string ToUpper(std::string_view s, const Culture& culture) {
    const bool turkic = IsTurkic(culture);
    return MapCodePoints(s, [turkic](char32_t c) { return UpperOf(c, turkic); });
}

std::string ToLower(std::string_view s, const Culture& culture) {
    const bool turkic = IsTurkic(culture);
    return MapCodePoints(s, [turkic](char32_t c) { return LowerOf(c, turkic); });
}

std::string ToUpper(std::string_view s) { return ToUpper(s, Culture::Current()); }
std::string ToLower(std::string_view s) { return ToLower(s, Culture::Current()); }
std::string ToUpperInvariant(std::string_view s) { return ToUpper(s, Culture::Invariant()); }
std::string ToLowerInvariant(std::string_view s) { return ToLower(s, Culture::Invariant()); }

int Compare(std::string_view a, std::string_view b, const Culture& culture, bool ignoreCase) {
    icu::Collator* collator = CollatorFor(culture, ignoreCase);
    if (collator == nullptr) return ignoreCase ? CompareOrdinalIgnoreCase(a, b) : CompareOrdinal(a, b);
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult result =
        collator->compareUTF8(icu::StringPiece(a.data(), static_cast<std::int32_t>(a.size())),
                              icu::StringPiece(b.data(), static_cast<std::int32_t>(b.size())), status);
    if (U_FAILURE(status)) return ignoreCase ? CompareOrdinalIgnoreCase(a, b) : CompareOrdinal(a, b);
    return result == UCOL_LESS ? -1 : (result == UCOL_GREATER ? 1 : 0);
}

int Compare(std::string_view a, std::string_view b, bool ignoreCase) {
    return Compare(a, b, Culture::Current(), ignoreCase);
}

bool EqualsCulture(std::string_view a, std::string_view b, const Culture& culture, bool ignoreCase) {
    return Compare(a, b, culture, ignoreCase) == 0;
}

int CompareOrdinal(std::string_view a, std::string_view b) { return Sign(a.compare(b)); }

int CompareOrdinalIgnoreCase(std::string_view a, std::string_view b) {
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        const char32_t x = FoldForOrdinal(NextCodePoint(a, i));
        const char32_t y = FoldForOrdinal(NextCodePoint(b, j));
        if (x != y) return x < y ? -1 : 1;
    }
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    return 0;
}

bool EqualsOrdinalIgnoreCase(std::string_view a, std::string_view b) { return CompareOrdinalIgnoreCase(a, b) == 0; }

std::size_t OrdinalIgnoreCaseHash::operator()(std::string_view s) const {
    // FNV-1a over the folded code points.
    std::uint64_t hash = 14'695'981'039'346'656'037ull;
    for (std::size_t i = 0; i < s.size();) {
        const char32_t c = FoldForOrdinal(NextCodePoint(s, i));
        hash = (hash ^ static_cast<std::uint64_t>(c)) * 1'099'511'628'211ull;
    }
    return static_cast<std::size_t>(hash);
}

std::size_t IndexOf(std::string_view s, std::string_view part, std::size_t start, bool ignoreCase) {
    if (start > s.size()) return npos;
    if (!ignoreCase) return s.find(part, start);
    for (std::size_t at = start; at <= s.size();) {
        if (MatchesIgnoringCase(s, at, part)) return at;
        if (at == s.size()) break;
        NextCodePoint(s, at);
    }
    return npos;
}

std::size_t LastIndexOf(std::string_view s, std::string_view part, bool ignoreCase) {
    if (!ignoreCase) return s.rfind(part);
    std::size_t found = npos;
    for (std::size_t at = IndexOf(s, part, 0, true); at != npos;) {
        found = at;
        if (at >= s.size()) break;
        std::size_t next = at;
        NextCodePoint(s, next);
        at = IndexOf(s, part, next, true);
    }
    return found;
}

bool Contains(std::string_view s, std::string_view part, bool ignoreCase) {
    return IndexOf(s, part, 0, ignoreCase) != npos;
}

bool Contains(std::string_view s, char c) { return s.find(c) != npos; }

bool StartsWith(std::string_view s, std::string_view prefix, bool ignoreCase) {
    if (!ignoreCase) return s.substr(0, prefix.size()) == prefix;
    return MatchesIgnoringCase(s, 0, prefix);
}

bool EndsWith(std::string_view s, std::string_view suffix, bool ignoreCase) {
    if (!ignoreCase) return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
    const std::vector<char32_t> a = CodePointsOf(s);
    const std::vector<char32_t> b = CodePointsOf(suffix);
    if (b.size() > a.size()) return false;
    for (std::size_t k = 0; k < b.size(); ++k) {
        if (FoldForOrdinal(a[a.size() - b.size() + k]) != FoldForOrdinal(b[k])) return false;
    }
    return true;
}

bool IsNullOrEmpty(std::string_view s) { return s.empty(); }

bool IsNullOrWhiteSpace(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        if (!IsWhiteSpace(NextCodePoint(s, i))) return false;
    }
    return true;
}

std::vector<std::string> Split(std::string_view s, char separator, SplitOptions options) {
    return Split(s, std::string_view(&separator, 1), options);
}

std::vector<std::string> Split(std::string_view s, std::string_view separator, SplitOptions options) {
    std::vector<std::string> parts;
    if (separator.empty()) {
        AddPart(parts, s, options);
        return parts;
    }
    std::size_t start = 0;
    while (true) {
        const std::size_t at = s.find(separator, start);
        if (at == npos) break;
        AddPart(parts, s.substr(start, at - start), options);
        start = at + separator.size();
    }
    AddPart(parts, s.substr(start), options);
    return parts;
}

std::vector<std::string> SplitAny(std::string_view s, std::string_view separators, SplitOptions options) {
    const std::vector<char32_t> set = CodePointsOf(separators);
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t at = i;
        if (InSet(NextCodePoint(s, i), set)) {
            AddPart(parts, s.substr(start, at - start), options);
            start = i;
        }
    }
    AddPart(parts, s.substr(start), options);
    return parts;
}

std::string Trim(std::string_view s) { return TrimWith(s, true, true, IsWhiteSpaceMatch); }
std::string TrimStart(std::string_view s) { return TrimWith(s, true, false, IsWhiteSpaceMatch); }
std::string TrimEnd(std::string_view s) { return TrimWith(s, false, true, IsWhiteSpaceMatch); }

std::string Trim(std::string_view s, std::string_view chars) {
    const std::vector<char32_t> set = CodePointsOf(chars);
    return TrimWith(s, true, true, [&](char32_t c) { return InSet(c, set); });
}

std::string TrimStart(std::string_view s, std::string_view chars) {
    const std::vector<char32_t> set = CodePointsOf(chars);
    return TrimWith(s, true, false, [&](char32_t c) { return InSet(c, set); });
}

std::string TrimEnd(std::string_view s, std::string_view chars) {
    const std::vector<char32_t> set = CodePointsOf(chars);
    return TrimWith(s, false, true, [&](char32_t c) { return InSet(c, set); });
}

std::string Replace(std::string_view s, std::string_view from, std::string_view to) {
    if (from.empty()) return std::string(s);
    std::string out;
    out.reserve(s.size());
    std::size_t start = 0;
    for (std::size_t at; (at = s.find(from, start)) != npos; start = at + from.size()) {
        out.append(s.substr(start, at - start));
        out.append(to);
    }
    out.append(s.substr(start));
    return out;
}

std::string Replace(std::string_view s, char from, char to) {
    std::string out(s);
    for (char& c : out) {
        if (c == from) c = to;
    }
    return out;
}

std::string PadLeft(std::string_view s, std::size_t totalWidth, char32_t pad) {
    return Padding(s, totalWidth, pad) + std::string(s);
}

std::string PadRight(std::string_view s, std::size_t totalWidth, char32_t pad) {
    return std::string(s) + Padding(s, totalWidth, pad);
}

std::string Substring(std::string_view s, std::size_t start, std::size_t length) {
    if (start >= s.size()) return {};
    return std::string(s.substr(start, length));
}

std::string SubstringUtf16(std::string_view s, std::size_t start, std::size_t length) {
    const std::size_t end = length > npos - start ? npos : start + length;
    std::size_t unit = 0;
    std::size_t from = s.size();
    std::size_t to = s.size();
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t at = i;
        const char32_t c = NextCodePoint(s, i);
        if (unit >= start && from == s.size()) from = at;
        if (unit >= end) {
            to = at;
            break;
        }
        unit += Utf16Units(c);
    }
    if (from >= to) return {};
    return std::string(s.substr(from, to - from));
}

}  // namespace base
