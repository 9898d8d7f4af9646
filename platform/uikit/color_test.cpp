/*
 * Checks colour parsing, hex output, HSV conversion, interpolation and byte rounding against known
 * values. Parsing runs from a table of accepted and rejected texts, while HSV is also checked by
 * converting a spread of colours there and back. Results are often compared as Color32, which
 * makes the check exact per byte; comparing two Color values uses the tolerant equality instead.
 */
#include "platform/uikit/color.h"

#include <gtest/gtest.h>

#include <cmath>

namespace uikit {
namespace {

// expected is read only when ok is true, so rejected texts can leave it empty.
struct ParseCase {
    const char* text;
    bool ok;
    Color32 expected;
};

TEST(ColorUtilityTest, ParsesHtmlStringsAndRejectsTheRest) {
    const ParseCase cases[] = {
        {"#FF0000", true, {255, 0, 0, 255}},
        {"#00ff7f", true, {0, 255, 127, 255}},
        {"#11223344", true, {0x11, 0x22, 0x33, 0x44}},
        {"#aBcDeF80", true, {0xAB, 0xCD, 0xEF, 0x80}},
        {"#F80", true, {0xFF, 0x88, 0x00, 255}},
        {"#F808", true, {0xFF, 0x88, 0x00, 0x88}},
        {"red", true, {255, 0, 0, 255}},
        {"Lime", true, {0, 255, 0, 255}},
        {"green", true, {0, 128, 0, 255}},
        {"darkblue", true, {0, 0, 160, 255}},
        {"lightblue", true, {173, 216, 230, 255}},
        {"orange", true, {255, 165, 0, 255}},
        {"grey", true, {128, 128, 128, 255}},
        {"silver", true, {192, 192, 192, 255}},
        {"aqua", true, {0, 255, 255, 255}},
        {"magenta", true, {255, 0, 255, 255}},
        {"", false, {}},
        {"#", false, {}},
        {"#12", false, {}},
        {"#12345", false, {}},
        {"#1234567", false, {}},
        {"#123456789", false, {}},
        {"#GG0000", false, {}},
        {"FF0000", false, {}},
        {"#red", false, {}},
        {"gray", false, {}},  // not among the parser's names
        {"redd", false, {}},
        {" red", false, {}},
    };
    for (const ParseCase& c : cases) {
        // Starting from white shows that a rejected text really resets the output to transparent,
        // rather than leaving it alone.
        Color color = Color::white();
        EXPECT_EQ(ColorUtility::TryParseHtmlString(c.text, color), c.ok) << c.text;
        EXPECT_EQ(Color32(color), c.ok ? c.expected : Color32(0, 0, 0, 0)) << c.text;
    }
}

TEST(ColorUtilityTest, WritesUpperCaseHexRoundedAndClamped) {
    EXPECT_EQ(ColorUtility::ToHtmlStringRGBA(Color::red()), "FF0000FF");
    // 0.5 rounds to 128, written 80; 1.5 clamps to FF and -1 to 00.
    EXPECT_EQ(ColorUtility::ToHtmlStringRGBA(Color(0.5f, 1.5f, -1.0f, 0.0f)), "80FF0000");
    EXPECT_EQ(ColorUtility::ToHtmlStringRGBA(Color32(0xAB, 0x0C, 0xDE, 0x01)), "AB0CDE01");
    EXPECT_EQ(ColorUtility::ToHtmlStringRGB(Color(0.2f, 0.4f, 0.6f, 0.1f)), "336699");

    Color parsed;
    // Writing and parsing back must return the same bytes; 1 and 2 also need their leading zeros
    // kept.
    ASSERT_TRUE(ColorUtility::TryParseHtmlString("#" + ColorUtility::ToHtmlStringRGBA(Color32(1, 2, 254, 127)), parsed));
    EXPECT_EQ(Color32(parsed), Color32(1, 2, 254, 127));
}

TEST(ColorTest, HsvRoundTripsAndKnownHues) {
    float h, s, v;
    Color::RGBToHSV(Color(0.0f, 1.0f, 0.0f), h, s, v);
    EXPECT_NEAR(h, 1.0f / 3.0f, 1e-6f);
    EXPECT_FLOAT_EQ(s, 1.0f);
    EXPECT_FLOAT_EQ(v, 1.0f);
    Color::RGBToHSV(Color::gray(), h, s, v);
    EXPECT_FLOAT_EQ(h, 0.0f);
    EXPECT_FLOAT_EQ(s, 0.0f);
    EXPECT_FLOAT_EQ(v, 0.5f);

    for (int i = 0; i < 64; ++i) {
        // The multipliers are odd, so over 64 steps each channel takes every value from 0/63 to
        // 63/63 once, in a different order. Steps 0 and 32 give equal channels, black and a grey,
        // which covers the branch without a hue.
        Color c((i * 37 % 64) / 63.0f, (i * 11 % 64) / 63.0f, (i * 53 % 64) / 63.0f);
        Color::RGBToHSV(c, h, s, v);
        EXPECT_GE(h, 0.0f);
        EXPECT_LT(h, 1.0f);
        Color back = Color::HSVToRGB(h, s, v);
        EXPECT_NEAR(back.r, c.r, 1e-5f) << i;
        EXPECT_NEAR(back.g, c.g, 1e-5f) << i;
        EXPECT_NEAR(back.b, c.b, 1e-5f) << i;
    }
    // A hue past a full turn wraps; hdr off clamps values above 1.
    EXPECT_EQ(Color::HSVToRGB(1.0f + 2.0f / 3.0f, 1.0f, 1.0f), Color::blue());
    // Zero saturation skips the sector step, leaving 2 in each colour channel, which then clamps
    // to 1.
    EXPECT_EQ(Color::HSVToRGB(0.0f, 0.0f, 2.0f, false), Color::white());
}

TEST(ColorTest, LerpClampsAndColor32Rounds) {
    EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 0.25f), Color(0.25f, 0.25f, 0.25f, 1.0f));
    EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 2.0f), Color::white());
    EXPECT_EQ(Color::LerpUnclamped(Color::clear(), Color::red(), 2.0f), Color(2.0f, 0.0f, 0.0f, 2.0f));
    // The NaN alpha must become 0, and 0.5 must round up to 128 rather than be cut to 127.
    EXPECT_EQ(Color32(Color(0.5f, 0.0f, 1.0f, std::nanf(""))), Color32(128, 0, 255, 0));
}

}  // namespace
}  // namespace uikit
