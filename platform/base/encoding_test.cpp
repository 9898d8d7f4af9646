/*
 * Checks the encoders and decoders with tables of input and expected text, then by round trips
 * that need no table. The cases concentrate on the edges of each rule: empty text, zero and high
 * bytes, cut-off escapes, misplaced padding and ill-formed UTF. Expected values are written out in
 * full, so a change of hex case or of the set of kept bytes makes a test fail.
 */
#include "platform/base/encoding.h"

#include <gtest/gtest.h>

namespace base {
namespace {

// Both views point into string literals, which outlive the tests. A view with an explicit length
// can also hold a zero byte.
struct Case {
    std::string_view in;
    std::string_view out;
};

TEST(PercentEncode, KeepsOnlyUnreservedAndUsesUpperHex) {
    const Case cases[] = {
        {"", ""},
        {"AZaz09-._~", "AZaz09-._~"},
        {"Hello World!", "Hello%20World%21"},
        {"a/b?c=d&e", "a%2Fb%3Fc%3Dd%26e"},
        {"a+b", "a%2Bb"},
        {"100%", "100%25"},
        {"é", "%C3%A9"},
        {"ሴ", "%E1%88%B4"},
        {std::string_view("\0\x7f\xff", 3), "%00%7F%FF"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PercentEncode(c.in), c.out) << c.in;
        // The appending form leaves what was there and adds the same text.
        std::string into = "x=";
        AppendPercentEncoded(into, c.in);
        EXPECT_EQ(into, "x=" + std::string(c.out)) << c.in;
    }
}

TEST(PercentEncode, PathKeepsSlashes) {
    EXPECT_EQ(PercentEncodePath("/players/José Luis/a b"), "/players/Jos%C3%A9%20Luis/a%20b");
    // Existing escapes are not recognized: the '%' itself becomes %25, so encoding a path twice
    // changes it.
    EXPECT_EQ(PercentEncodePath("a%2Fb"), "a%252Fb");
    std::string into = "/v1";
    AppendPercentEncodedPath(into, "/José/");
    EXPECT_EQ(into, "/v1/Jos%C3%A9/");
}

TEST(PercentDecode, DecodesAndKeepsWhatIsNotAnEscape) {
    const Case cases[] = {
        {"Hello%20World%21", "Hello World!"},
        {"%c3%a9%C3%A9", "éé"},
        {"a+b", "a+b"},
        {"100%", "100%"},
        {"%4", "%4"},
        {"%zz%41", "%zzA"},
        {"%%41", "%A"},
    };
    for (const auto& c : cases) EXPECT_EQ(PercentDecode(c.in), c.out) << c.in;
    // The lone '%' before byte 1 is no escape, but encoding turns it into %25, so the decoder
    // still restores the text exactly.
    const std::string all = "a b/ç~%\x01\xff";
    EXPECT_EQ(PercentDecode(PercentEncode(all)), all);
}

TEST(FormUrlEncode, FollowsTheFormRule) {
    const Case cases[] = {
        {"", ""},
        {"a b&é", "a+b%26%c3%a9"},
        {"@&;:<>=?\"'/\\!#%+$,{}|^[]`",
         "%40%26%3b%3a%3c%3e%3d%3f%22%27%2f%5c%21%23%25%2b%24%2c%7b%7d%7c%5e%5b%5d%60"},
        // Everything printable not listed stays, including the marks RFC 3986 would escape.
        {"AZaz09-._~*()", "AZaz09-._~*()"},
        {"\t\n\x1f\x7f", "%09%0a%1f%7f"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormUrlEncode(c.in), c.out) << c.in;
}

TEST(Base64, EncodesTheStandardVectorsAndRoundTrips) {
    const Case cases[] = {
        {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Base64Encode(c.in), c.out);
        auto decoded = Base64Decode(c.out);
        ASSERT_TRUE(decoded.has_value()) << c.out;
        EXPECT_EQ(std::string(decoded->begin(), decoded->end()), c.in);
    }
    // 256 bytes are 85 full groups and one byte over, so the round trip also covers a padded end.
    std::vector<std::uint8_t> all(256);
    for (int i = 0; i < 256; ++i) all[i] = static_cast<std::uint8_t>(i);
    EXPECT_EQ(Base64Decode(Base64Encode(all)), all);
    // The sextets are 62, 63 and 60, which reach the last two characters of the alphabet.
    EXPECT_EQ(Base64Encode(std::vector<std::uint8_t>{0xfb, 0xff}), "+/8=");
}

TEST(Base64, SkipsWhiteSpaceButRejectsBadInput) {
    auto spaced = Base64Decode("Zm9v\r\nYmFy ");
    ASSERT_TRUE(spaced.has_value());
    EXPECT_EQ(std::string(spaced->begin(), spaced->end()), "foobar");
    // Among these are a short last group, padding too early, data after padding, and the '-' and
    // '_' of the URL variant, which this decoder does not accept.
    for (std::string_view bad : {"Zm9v!", "Zm9", "Zg=", "=Zg=", "Z===", "Zg==Zg==", "Zm=v", "Zm9v-_"}) {
        EXPECT_FALSE(Base64Decode(bad).has_value()) << bad;
    }
}

TEST(Utf, ConvertsNonBmpTextBothWays) {
    // Written as bytes, so the test does not depend on the encoding of the source; the characters
    // take one, two, three and four bytes.
    const std::string text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";  // a é € 😀
    const std::u16string units = Utf8ToUtf16(text);
    EXPECT_EQ(units, (std::u16string{u'a', 0x00E9, 0x20AC, 0xD83D, 0xDE00}));
    EXPECT_EQ(Utf16ToUtf8(units), text);
    EXPECT_EQ(Utf8ToUtf16(""), u"");
}

TEST(Utf, ReplacesIllFormedSequences) {
    // A cut-off but valid start such as E2 82 counts as one error, while C0 can start nothing and
    // AF is a second one. Some literals are split because a hex escape would otherwise swallow the
    // letter after it.
    const struct {
        std::string_view in;
        std::u16string out;
    } cases[] = {
        {"\xC3", u"\uFFFD"},
        {"\xE2\x82" "a", u"\uFFFDa"},
        {"\xF0\x9F\x98" "a", u"\uFFFDa"},
        {"\xC0\xAF", u"\uFFFD\uFFFD"},
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},  // an encoded surrogate
        {"\xFF" "b", u"\uFFFDb"},
    };
    for (const auto& c : cases) EXPECT_EQ(Utf8ToUtf16(c.in), c.out);
    // The lone lead surrogate is replaced without consuming the 'y' after it.
    EXPECT_EQ(Utf16ToUtf8(std::u16string{u'x', 0xD83D, u'y'}), "x\xEF\xBF\xBDy");
    EXPECT_EQ(Utf16ToUtf8(std::u16string{0xDE00}), "\xEF\xBF\xBD");
}

}  // namespace
}  // namespace base
