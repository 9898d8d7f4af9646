#include "platform/uikit/text.h"

#include <gtest/gtest.h>

#include "platform/uikit/rich_text.h"
#include "platform/uikit/testing/ui_fixture.h"

namespace uikit {
namespace {

class TextTest : public testing::UiTest {
protected:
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
    t->SetText("abcd");
    const float four = t->preferredWidth();
    t->SetFontSize(40);
    const float large = t->preferredWidth();
    EXPECT_GT(two, 0.0f);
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
    EXPECT_LT(rich, plain->preferredWidth() * 1.2f);
    t->SetSupportRichText(false);
    EXPECT_GT(t->preferredWidth(), rich * 3.0f);
    Text* literal = MakeText("<color=#FF0000FF>Win</color> <b>big</b>", 24);
    literal->SetSupportRichText(false);
    EXPECT_FLOAT_EQ(t->preferredWidth(), literal->preferredWidth());
}

TEST_F(TextTest, PreferredHeightWrapsToTheWidthAndHonoursLineBreaks) {
    Text* one = MakeText("Hello", 20);
    const float line = one->preferredHeight();
    Text* two = MakeText("Hello\nworld", 20);
    EXPECT_NEAR(two->preferredHeight(), 2 * line, 1.0f);
    Text* wrapped = MakeText("one two three four five six", 20, 80);
    EXPECT_GT(wrapped->preferredHeight(), 2.5f * line);
    wrapped->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
    EXPECT_NEAR(wrapped->preferredHeight(), line, 1.0f);
    Text* spaced = MakeText("a\nb", 20);
    spaced->SetLineSpacing(2.0f);
    EXPECT_NEAR(spaced->preferredHeight(), 4 * line, 1.0f);
}

TEST_F(TextTest, EscapedPlayerTextShowsItsTagsInsteadOfApplyingThem) {
    const std::string nickname = "<b>Boss</b><color=red>";
    Text* t = MakeText(EscapeRichText(nickname), 20);
    const auto& glyphs = t->Layout().glyphs;
    std::u32string shown;
    for (const LaidGlyph& g : glyphs) shown += g.character;
    EXPECT_NE(shown.find(U"b>Boss"), std::u32string::npos);
    for (const LaidGlyph& g : glyphs) EXPECT_FALSE(g.bold);
    std::vector<TextRun> runs;
    EXPECT_TRUE(ParseRichText("<b>" + EscapeRichText(nickname) + "</b>", runs));
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_TRUE(runs[0].bold);
}

}  // namespace
}  // namespace uikit
