/*
 * Checks the text helpers against fixed examples, most of them one call and its expected result.
 * The examples keep three ways of counting apart: byte offsets for search and Substring, UTF-16
 * units for padding and SubstringUtf16, and whole code points for decoding and casing. Most
 * culture cases pass a Culture explicitly; the current culture is shared state, and the one test
 * that changes it sets the invariant culture again before it ends.
 */
#include "platform/base/strings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <unordered_set>

namespace base {
namespace {

using Parts = std::vector<std::string>;

// Each row lists its flags in the order of the struct's fields. The rows sit on the borders
// between classes: ½ is a number but not a digit, and a tab is white space but not a separator.
TEST(Strings, CharacterClasses) {
    const struct {
        char32_t c;
        bool letter, digit, punctuation, separator, whiteSpace, upper;
    } cases[] = {
        {U'a', true, false, false, false, false, false},
        {U'Ñ', true, false, false, false, false, true},
        {U'ж', true, false, false, false, false, false},
        {U'中', true, false, false, false, false, false},
        {U'7', false, true, false, false, false, false},
        {U'٣', false, true, false, false, false, false},  // Arabic-Indic three
        {U'½', false, false, false, false, false, false},
        {U'!', false, false, true, false, false, false},
        {U'¿', false, false, true, false, false, false},
        {U'—', false, false, true, false, false, false},
        {U'$', false, false, false, false, false, false},
        {U' ', false, false, false, true, true, false},
        {U'\u00A0', false, false, false, true, true, false},
        {U'\u2028', false, false, false, true, true, false},
        {U'\t', false, false, false, false, true, false},
        {U'\u0085', false, false, false, false, true, false},
        {U'😀', false, false, false, false, false, false},
    };
    for (const auto& c : cases) {
        // Every row runs through the same lines, so a failure needs the code point's number to
        // tell which row broke.
        SCOPED_TRACE(static_cast<std::uint32_t>(c.c));
        EXPECT_EQ(IsLetter(c.c), c.letter);
        EXPECT_EQ(IsDigit(c.c), c.digit);
        EXPECT_EQ(IsLetterOrDigit(c.c), c.letter || c.digit);
        EXPECT_EQ(IsPunctuation(c.c), c.punctuation);
        EXPECT_EQ(IsSeparator(c.c), c.separator);
        EXPECT_EQ(IsWhiteSpace(c.c), c.whiteSpace);
        EXPECT_EQ(IsUpper(c.c), c.upper);
    }
    EXPECT_TRUE(IsNumber(U'½'));
    EXPECT_TRUE(IsSymbol(U'$'));
    EXPECT_TRUE(IsSymbol(U'😀'));
    EXPECT_TRUE(IsLower(U'ß'));
    EXPECT_TRUE(IsControl(U'\n'));
}

TEST(Strings, CodePoints) {
    // One, two and four bytes, seven in all. In UTF-16 the emoji takes a surrogate pair, so the
    // length is 1 + 1 + 2 = 4 units for three code points.
    const std::string text = "a\xC3\xA9\xF0\x9F\x98\x80";  // a é 😀
    std::size_t at = 0;
    EXPECT_EQ(NextCodePoint(text, at), U'a');
    EXPECT_EQ(NextCodePoint(text, at), U'é');
    EXPECT_EQ(NextCodePoint(text, at), U'😀');
    EXPECT_EQ(at, text.size());
    EXPECT_EQ(CodePointCount(text), 3u);
    EXPECT_EQ(Utf16Length(text), 4u);
    std::size_t bad = 0;
    // The first two bytes of a three-byte sequence: the text ends before the code point is
    // complete.
    EXPECT_EQ(NextCodePoint("\xE2\x82", bad), U'\uFFFD');
    std::string out;
    AppendCodePoint(out, U'😀');
    // A lone surrogate has no UTF-8 form, so the bytes of U+FFFD, EF BF BD, are appended in its
    // place.
    AppendCodePoint(out, 0xD800);
    EXPECT_EQ(out, "\xF0\x9F\x98\x80\xEF\xBF\xBD");
}

TEST(Strings, CultureCasing) {
    EXPECT_EQ(ToUpperInvariant("hello, ñandú straße"), "HELLO, ÑANDÚ STRAßE");
    EXPECT_EQ(ToLowerInvariant("ÀÉÎ ΣΟΦΊΑ"), "àéî σοφία");
    EXPECT_EQ(ToUpper("istanbul", Culture("tr-TR")), "İSTANBUL");
    EXPECT_EQ(ToLower("ISPARTA", Culture("tr-TR")), "ısparta");
    EXPECT_EQ(ToUpper("istanbul", Culture("es-ES")), "ISTANBUL");
    EXPECT_EQ(ToUpper("ı", Culture("en-US")), "ı");
    EXPECT_EQ(ToUpper("ı", Culture("tr-TR")), "I");
    // This form uses the current culture; o and k case alike in Turkish too, so the result doesn't
    // hang on it. The stray byte comes out as the three bytes of U+FFFD.
    EXPECT_EQ(ToUpper("ok\xFF"), "OK\xEF\xBF\xBD");
}

TEST(Strings, AsciiCasingLeavesEveryOtherByte) {
    // Whatever the culture: a Turkish device still matches "Authorization" and "IPHONE".
    Culture::SetCurrent(Culture("tr-TR"));
    EXPECT_EQ(AsciiLower("X-Amz-Date: ÀÉÎ \xFF"), "x-amz-date: ÀÉÎ \xFF");
    EXPECT_EQ(AsciiToUpper('i'), 'I');
    // '@' and '[' are the neighbours of 'A' and 'Z' in ASCII, so these two catch a range that is
    // one too wide.
    EXPECT_EQ(AsciiToLower('@'), '@');
    EXPECT_EQ(AsciiToLower('['), '[');
    // '@' (0x40) and '`' (0x60) differ by the same bit as 'A' and 'a'. A comparison that merely
    // ignored that bit would take "a@" and "A`" for equal.
    const struct {
        std::string_view a, b;
        bool equal;
    } cases[] = {
        {"Authorization", "authorization", true}, {"HTTPS", "https", true}, {"", "", true},
        {"Host", "Hos", false},                   {"a@", "A`", false},      {"É", "é", false},
        {"IPHONE", "iphone", true},
    };
    for (const auto& c : cases) EXPECT_EQ(AsciiEqualsIgnoreCase(c.a, c.b), c.equal) << c.a << " " << c.b;
    // The current culture outlives the test, so leaving Turkish set would change the casing of i
    // in later tests of the same run.
    Culture::SetCurrent(Culture::Invariant());
}

TEST(Strings, CultureComparison) {
    const Culture es("es-ES");
    EXPECT_LT(Compare("a", "B", es), 0);  // ordinal would put "B" first
    // By code point 'B' (0x42) comes before 'a' (0x61), the reverse of the collation order above.
    EXPECT_GT(CompareOrdinal("a", "B"), 0);
    EXPECT_LT(Compare("n", "ñ", es), 0);
    EXPECT_LT(Compare("ñ", "o", es), 0);
    EXPECT_EQ(Compare("Hola", "hola", es, true), 0);
    EXPECT_NE(Compare("Hola", "hola", es), 0);
    EXPECT_NE(Compare("cafe", "café", es, true), 0);
    EXPECT_TRUE(EqualsCulture("ÁRBOL", "árbol", Culture::Invariant(), true));

    // The accent on Á matters only when the letters tie: "Ábaco" and "abeja" are decided at the
    // third letter, a before e. The ñ is a letter of its own in Spanish, so "ñu" follows "nube".
    std::vector<std::string> words = {"zorro", "Ábaco", "ñu", "nube", "abeja"};
    std::sort(words.begin(), words.end(), [&](const auto& a, const auto& b) { return Compare(a, b, es) < 0; });
    EXPECT_EQ(words, (Parts{"Ábaco", "abeja", "nube", "ñu", "zorro"}));
}

TEST(Strings, OrdinalIgnoreCase) {
    EXPECT_TRUE(EqualsOrdinalIgnoreCase("Content-Type", "content-type"));
    EXPECT_TRUE(EqualsOrdinalIgnoreCase("ÑANDÚ", "ñandú"));
    EXPECT_FALSE(EqualsOrdinalIgnoreCase("abc", "abcd"));
    EXPECT_LT(CompareOrdinalIgnoreCase("abc", "ABD"), 0);
    // Keys that compare equal must hash alike, or the set below would look for "HOST" in the wrong
    // bucket.
    EXPECT_EQ(OrdinalIgnoreCaseHash{}("X-Amz-Date"), OrdinalIgnoreCaseHash{}("x-amz-date"));
    std::unordered_set<std::string, OrdinalIgnoreCaseHash, OrdinalIgnoreCaseEqual> names = {"Host"};
    EXPECT_TRUE(names.contains("HOST"));
}

TEST(Strings, Search) {
    EXPECT_TRUE(Contains("hello world", "o w"));
    EXPECT_FALSE(Contains("hello world", "O W"));
    EXPECT_TRUE(Contains("hello world", "O W", true));
    EXPECT_TRUE(Contains("abc", 'b'));
    EXPECT_TRUE(Contains("abc", ""));
    EXPECT_TRUE(StartsWith("https://x", "https://"));
    EXPECT_TRUE(StartsWith("HTTPS://x", "https://", true));
    EXPECT_FALSE(StartsWith("http", "https"));
    EXPECT_TRUE(EndsWith("photo.JPG", ".jpg", true));
    EXPECT_FALSE(EndsWith("photo.JPG", ".jpg"));
    // The suffix is longer than the text, so there is no position at which to compare it.
    EXPECT_FALSE(EndsWith("g", ".jpg", true));
    EXPECT_EQ(IndexOf("a-b-c", "-"), 1u);
    EXPECT_EQ(IndexOf("a-b-c", "-", 2), 3u);
    EXPECT_EQ(IndexOf("a-b-c", "-", 9), npos);
    // Offsets are bytes: Ñ takes two, u and the space one each, so the second word starts at 4. A
    // start of 1 falls inside the first Ñ and rules out the match at 0.
    EXPECT_EQ(IndexOf("Ñu ñU", "ÑU", 1, true), 4u);
    EXPECT_EQ(LastIndexOf("a-b-c", "-"), 3u);
    EXPECT_EQ(LastIndexOf("xAxa", "a", true), 3u);
    EXPECT_EQ(LastIndexOf("abc", "z", true), npos);
    EXPECT_TRUE(IsNullOrEmpty(""));
    EXPECT_TRUE(IsNullOrWhiteSpace(" \t\u00A0\n"));
    EXPECT_FALSE(IsNullOrWhiteSpace(" x "));
}

TEST(Strings, SplitTrimReplaceJoin) {
    EXPECT_EQ(Split("a,b,,c", ','), (Parts{"a", "b", "", "c"}));
    EXPECT_EQ(Split("a,b,,c,", ',', SplitOptions::RemoveEmptyEntries), (Parts{"a", "b", "c"}));
    // Trimming comes before the test for emptiness: the middle entry is a single space, becomes ""
    // and is dropped.
    EXPECT_EQ(Split(" a , ,b ", ',', SplitOptions::RemoveEmptyEntries | SplitOptions::TrimEntries), (Parts{"a", "b"}));
    // Empty text still gives one entry, an empty one, unless empty entries are removed.
    EXPECT_EQ(Split("", ','), (Parts{""}));
    EXPECT_EQ(Split("a::b::", "::"), (Parts{"a", "b", ""}));
    EXPECT_EQ(Split("abc", ""), (Parts{"abc"}));
    EXPECT_EQ(SplitAny("a b\tc·d", " \t·"), (Parts{"a", "b", "c", "d"}));

    EXPECT_EQ(Trim("\u00A0 hi there \r\n"), "hi there");
    EXPECT_EQ(TrimStart("  hi  "), "hi  ");
    EXPECT_EQ(TrimEnd("  hi  "), "  hi");
    EXPECT_EQ(Trim("   "), "");
    // The second argument is a set of code points, not a prefix or suffix to match, so the order
    // of the marks in the text doesn't matter.
    EXPECT_EQ(Trim("--¡hola!--", "-¡!"), "hola");
    EXPECT_EQ(TrimStart("0012", "0"), "12");
    EXPECT_EQ(TrimEnd("1.500", "0"), "1.5");

    EXPECT_EQ(Replace("a.b.c", ".", "::"), "a::b::c");
    // Matches don't overlap: the first two letters become b and the search goes on after them,
    // where a single a is left.
    EXPECT_EQ(Replace("aaa", "aa", "b"), "ba");
    EXPECT_EQ(Replace("abc", "", "x"), "abc");
    EXPECT_EQ(Replace("a-b", '-', '_'), "a_b");

    EXPECT_EQ(Join(", ", Parts{"a", "b", "c"}), "a, b, c");
    EXPECT_EQ(Join("-", std::array<std::string_view, 1>{"x"}), "x");
    EXPECT_EQ(Join("-", Parts{}), "");
}

TEST(Strings, PaddingAndSubstrings) {
    EXPECT_EQ(PadLeft("7", 3, U'0'), "007");
    // ñ is two bytes but one UTF-16 unit, so two spaces are needed to reach a width of 3.
    EXPECT_EQ(PadRight("ñ", 3), "ñ  ");
    EXPECT_EQ(PadLeft("long", 2), "long");
    EXPECT_EQ(PadLeft("😀", 3), " 😀");  // two UTF-16 units already

    EXPECT_EQ(Substring("hello", 1, 3), "ell");
    EXPECT_EQ(Substring("hello", 3), "lo");
    EXPECT_EQ(Substring("hello", 9, 2), "");
    EXPECT_EQ(Substring("hello", 4, 100), "o");

    const std::string text = "ab😀cd";  // units: a b [pair] c d
    EXPECT_EQ(SubstringUtf16(text, 0, 2), "ab");
    // The pair fills units 2 and 3. A range that ends after unit 2 holds its first half and so
    // takes the whole emoji.
    EXPECT_EQ(SubstringUtf16(text, 0, 3), "ab😀");
    EXPECT_EQ(SubstringUtf16(text, 2, 2), "😀");
    // Starting at unit 3, the second half of the pair, leaves the emoji out; units 3 and 4 then
    // yield only c.
    EXPECT_EQ(SubstringUtf16(text, 3, 2), "c");
    EXPECT_EQ(SubstringUtf16(text, 4), "cd");
    EXPECT_EQ(SubstringUtf16(text, 10), "");
}

}  // namespace
}  // namespace base
