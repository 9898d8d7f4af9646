/*
 * Checks the parser against tables of input strings and the exact runs expected from them. One
 * table holds text that must parse, including bracketed text that is not a tag, and the other
 * holds malformed markup that must come back whole as one plain run. A last test covers the switch
 * that turns parsing off. Comparisons use TextRun's own equality, so text, colour and style flags
 * must all agree.
 */
#include "platform/uikit/rich_text.h"

#include <gtest/gtest.h>

namespace uikit {
namespace {

// The defaults describe an unstyled run, so a case spells out only what its tags change. Arguments
// follow the field order of TextRun, which the aggregate initialisation relies on.
TextRun MakeRun(std::string text, std::optional<Color> color = std::nullopt, bool bold = false, bool italic = false,
            int size = 0) {
    return TextRun{std::move(text), color, bold, italic, size};
}

TEST(RichTextTest, SplitsWellFormedTextIntoRuns) {
    const Color red = Color::red();
    // The alpha byte 80 in "#FF000080" is 128 in decimal, hence 128 / 255.
    const Color halfRed(1.0f, 0.0f, 0.0f, 128 / 255.0f);
    const Color blue = Color::blue();
    struct Case {
        const char* text;
        std::vector<TextRun> runs;
    };
    const Case cases[] = {
        {"plain text", {MakeRun("plain text")}},
        {"a<b>b</b>c", {MakeRun("a"), MakeRun("b", std::nullopt, true), MakeRun("c")}},
        {"<color=#FF000080>x</color>", {MakeRun("x", halfRed)}},
        {"<color=#FF0000>x</color>y", {MakeRun("x", red), MakeRun("y")}},
        {"<color=red>x</color>", {MakeRun("x", red)}},
        {"<color=\"#0000FF\">x</color>", {MakeRun("x", blue)}},
        {"<b><color=#0000FFFF>x</color>y</b>z", {MakeRun("x", blue, true), MakeRun("y", std::nullopt, true), MakeRun("z")}},
        {"<i>x</i>", {MakeRun("x", std::nullopt, false, true)}},
        {"<size=30>x</size>", {MakeRun("x", std::nullopt, false, false, 30)}},
        {"<b></b>", {}},
        {"<b>a</b><b>b</b>", {MakeRun("ab", std::nullopt, true)}},
        // Not tags: shown as written.
        {"a < b > c", {MakeRun("a < b > c")}},
        {"1 <2 <b>3</b>", {MakeRun("1 <2 "), MakeRun("3", std::nullopt, true)}},
        {"<foo>x</foo>", {MakeRun("<foo>x</foo>")}},
        {"<B>x</B>", {MakeRun("<B>x</B>")}},
        {"x <", {MakeRun("x <")}},
    };
    for (const Case& c : cases) {
        std::vector<TextRun> runs;
        // The input is streamed into the failure message, since the cases share these two
        // assertions.
        EXPECT_TRUE(ParseRichText(c.text, runs)) << c.text;
        EXPECT_EQ(runs, c.runs) << c.text;
    }
}

TEST(RichTextTest, MalformedTextIsShownPlain) {
    const char* cases[] = {
        "<b>x",
        "x</b>",
        "<b><i>x</b></i>",
        "<color=#GG0000>x</color>",
        "<color=>x</color>",
        "<color=#12345>x</color>",
        "<color=#FF0000>x",
        "<size=abc>x</size>",
        "<size=0>x</size>",
        "<size=12>x</color>",
    };
    for (const char* text : cases) {
        std::vector<TextRun> runs;
        EXPECT_FALSE(ParseRichText(text, runs)) << text;
        EXPECT_EQ(runs, std::vector<TextRun>{MakeRun(text)}) << text;
        // TextRuns drops the parser's result, so this checks that the plain fallback still reaches
        // its caller.
        EXPECT_EQ(TextRuns(text, true), std::vector<TextRun>{MakeRun(text)}) << text;
    }
}

TEST(RichTextTest, OffKeepsTagsAsCharacters) {
    EXPECT_EQ(TextRuns("<b>x</b>", false), std::vector<TextRun>{MakeRun("<b>x</b>")});
    EXPECT_EQ(TextRuns("<b>x</b>", true), std::vector<TextRun>{MakeRun("x", std::nullopt, true)});
    // Empty text gives no runs at all, rather than one run with an empty string.
    EXPECT_TRUE(TextRuns("", false).empty());
}

}  // namespace
}  // namespace uikit
