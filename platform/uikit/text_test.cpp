/*
 * Tests the Text component on labels placed under a canvas: how its preferred size follows its
 * settings, how escaped text is laid out, and what ShownText reports. Sizes are compared between
 * labels or between states of one label, so no pixel widths are written down. Measurements are
 * saved before a label is changed, since later setters alter what it returns.
 */
#include "platform/uikit/text.h"

#include <gtest/gtest.h>

#include "platform/uikit/rich_text.h"
#include "platform/uikit/testing/ui_fixture.h"

namespace uikit {
namespace {

class TextTest : public orvel::testing::UiTest {
protected:
    // The default width of 1000 leaves the short samples on one line per '\n'; a test that wants
    // wrapping passes a smaller one.
    Text* MakeText(const std::string& content, int size, float width = 1000) {
        Text* t = Add<Text>(MakeRect("Label", MakeCanvas()->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {width, 100}));
        t->SetText(content);
        t->SetFontSize(size);
        return t;
    }
};

TEST_F(TextTest, PreferredWidthGrowsWithTheStringAndTheFontSize) {
    Text* t = MakeText("ab", 20);
    const float two = t->preferredWidth();
    // The same label is changed and measured again, so a width kept from before a setter would
    // fail the checks below.
    t->SetText("abcd");
    const float four = t->preferredWidth();
    t->SetFontSize(40);
    const float large = t->preferredWidth();
    EXPECT_GT(two, 0.0f);
    // The string has twice the letters but they differ in width, so the bound is 1.5 and not 2.
    EXPECT_GT(four, two * 1.5f);
    EXPECT_NEAR(large, four * 2.0f, four * 0.05f);
    t->SetFontStyle(FontStyle::Bold);
    EXPECT_GT(t->preferredWidth(), large);
}

TEST_F(TextTest, RichTextOffMeasuresTheTagsAsCharacters) {
    Text* t = MakeText("<color=#FF0000FF>Win</color> <b>big</b>", 24);
    const float rich = t->preferredWidth();
    Text* plain = MakeText("Win big", 24);
    EXPECT_GT(rich, plain->preferredWidth());  // "big" is bold
    // Bold widens "big" a little. Tags measured as characters would go far beyond a fifth.
    EXPECT_LT(rich, plain->preferredWidth() * 1.2f);
    t->SetSupportRichText(false);
    EXPECT_GT(t->preferredWidth(), rich * 3.0f);
    Text* literal = MakeText("<color=#FF0000FF>Win</color> <b>big</b>", 24);
    literal->SetSupportRichText(false);
    // Switching rich text off after a measurement must give the same width as switching it off
    // before the first.
    EXPECT_FLOAT_EQ(t->preferredWidth(), literal->preferredWidth());
}

TEST_F(TextTest, PreferredHeightWrapsToTheWidthAndHonoursLineBreaks) {
    Text* one = MakeText("Hello", 20);
    const float line = one->preferredHeight();
    Text* two = MakeText("Hello\nworld", 20);
    EXPECT_NEAR(two->preferredHeight(), 2 * line, 1.0f);
    Text* wrapped = MakeText("one two three four five six", 20, 80);
    // More than 2.5 lines means at least three. Overflow then brings the same label back to one,
    // despite its width of 80.
    EXPECT_GT(wrapped->preferredHeight(), 2.5f * line);
    wrapped->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
    EXPECT_NEAR(wrapped->preferredHeight(), line, 1.0f);
    Text* spaced = MakeText("a\nb", 20);
    spaced->SetLineSpacing(2.0f);
    EXPECT_NEAR(spaced->preferredHeight(), 4 * line, 1.0f);
}

TEST_F(TextTest, EscapedPlayerTextShowsItsTagsInsteadOfApplyingThem) {
    // Holds a complete pair and a tag left open, so the escape has to neutralise both.
    const std::string nickname = "<b>Boss</b><color=red>";
    Text* t = MakeText(EscapeRichText(nickname), 20);
    const auto& glyphs = t->Layout().glyphs;
    std::u32string shown;
    for (const LaidGlyph& g : glyphs) shown += g.character;
    // The search leaves out the first '<' and so does not depend on how the escape renders it.
    EXPECT_NE(shown.find(U"b>Boss"), std::u32string::npos);
    for (const LaidGlyph& g : glyphs) EXPECT_FALSE(g.bold);
    std::vector<TextRun> runs;
    // Escaped text inside a real tag must not break the parse or add runs: one bold run comes
    // back.
    EXPECT_TRUE(ParseRichText("<b>" + EscapeRichText(nickname) + "</b>", runs));
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_TRUE(runs[0].bold);
}

TEST_F(TextTest, ShownTextIsWhatAReaderSees) {
    const struct {
        std::string text;
        bool richText;
        std::string shown;
    } cases[] = {
        {"<color=#FF0000FF>Win</color> <b>big</b>", true, "Win big"},
        {"<b>kept</b>", false, "<b>kept</b>"},
        {"<b>open", true, "<b>open"},  // malformed: shown as written
        {EscapeRichText("<b>Nick</b>"), true, "<b>Nick</b>"},
        {"two\nlines", true, "two\nlines"},
    };
    for (const auto& c : cases) {
        Text* label = MakeText(c.text, 20);
        label->SetSupportRichText(c.richText);
        EXPECT_EQ(ShownText(label), c.shown) << c.text;
    }

    Text* title = Add<Text>(Fill("Title", MakeCanvas("Popup")->transform()));
    title->SetText("<b>Hello</b>");
    // The path is made of the names given to the canvas and the label. A path that matches nothing
    // gives an empty string.
    EXPECT_EQ(ShownText("Popup/Title"), "Hello");
    EXPECT_EQ(ShownText("Popup/Nothing"), "");

    Text* hidden = MakeText("<b>Gone</b>", 20);
    hidden->SetEnabled(false);
    EXPECT_EQ(ShownText(hidden), "");
    // Enabled again first, so that the inactive object alone explains the next empty result.
    hidden->SetEnabled(true);
    hidden->gameObject()->SetActive(false);
    EXPECT_EQ(ShownText(hidden), "");
    // The cast selects the overload that takes a label, as ShownText also accepts a path.
    EXPECT_EQ(ShownText(static_cast<const Text*>(nullptr)), "");
}

}  // namespace
}  // namespace uikit
