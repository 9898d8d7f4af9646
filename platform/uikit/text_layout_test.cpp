/*
 * Checks the layout against the font's own metrics: expected widths are rebuilt from Advance and
 * Kerning, and expected heights from LineHeight. The fixture fetches the default font before each
 * test and hands out copies of its settings, so a test can change one without affecting another.
 * Wrapping is covered twice, by general properties over a sentence and by a table that fixes each
 * line's glyphs, pens and width. The last test turns to UTF-8 decoding and the font's glyph cache.
 */
#include "platform/uikit/text_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine/debug.h"

namespace uikit {
namespace {

class TextLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        font = Font::Default();
        // A fatal failure in SetUp keeps the test body from running, so no test goes on to use a
        // null font.
        ASSERT_NE(font, nullptr) << "the bundled DejaVu font is missing";
        settings.font = font;
        settings.fontSize = 20;
    }

    // wrapWidth stays 0 in the copy, so nothing wraps until a test sets a width.
    TextSettings At(int size, bool richText = true) const {
        TextSettings s = settings;
        s.fontSize = size;
        s.richText = richText;
        return s;
    }

    // Every character's advance plus kerning between neighbours, one line.
    float SumOfAdvances(std::u32string_view text, int size, bool bold = false) const {
        float width = 0.0f;
        for (std::size_t i = 0; i < text.size(); ++i) {
            // Kerning is added before the advance, in the same order as LineBuilder::Add, so the
            // float sums round alike.
            if (i > 0) width += font->Kerning(text[i - 1], text[i], size, bold);
            width += font->Advance(text[i], size, bold);
        }
        return width;
    }

    std::shared_ptr<Font> font;
    TextSettings settings;
};

TEST_F(TextLayoutTest, WidthGrowsWithStringAndSize) {
    float hello = PreferredWidth("Hello", At(20));
    EXPECT_GT(hello, 20.0f);
    EXPECT_GT(PreferredWidth("Hello world", At(20)), hello);
    // Doubling the size has to double the width to within 0.01, which advances rounded to whole
    // pixels could miss.
    EXPECT_NEAR(PreferredWidth("Hello", At(40)), 2.0f * hello, 0.01f);
    TextSettings bold = At(20);
    bold.fontStyle = FontStyle::Bold;
    EXPECT_GT(PreferredWidth("Hello", bold), hello);
    EXPECT_GT(PreferredWidth("<b>Hello</b>", At(20)), hello);
    EXPECT_FLOAT_EQ(PreferredWidth("Hello", At(20)), SumOfAdvances(U"Hello", 20));
    // Kerning pulls "AV" together.
    EXPECT_LT(PreferredWidth("AV", At(20)), font->Advance(U'A', 20) + font->Advance(U'V', 20) - 0.5f);
    // Empty text returns before any line is made. That differs from an empty line after '\n',
    // which has a height.
    EXPECT_EQ(PreferredWidth("", At(20)), 0.0f);
    EXPECT_EQ(PreferredHeight("", At(20)), 0.0f);
}

TEST_F(TextLayoutTest, HeightCountsWrappedAndBrokenLines) {
    float line = font->LineHeight(20);
    // 20 * 2384 / 2048 is 23.28 pixels, the unit for the heights below.
    EXPECT_NEAR(line, 20.0f * 2384.0f / 2048.0f, 0.01f);  // DejaVu Sans' line gap
    EXPECT_FLOAT_EQ(PreferredHeight("one", At(20)), line);
    EXPECT_FLOAT_EQ(PreferredHeight("one\ntwo\nthree", At(20)), 3.0f * line);
    // The '\n' closes the first line and End closes a second, empty one, which takes the base
    // font's height.
    EXPECT_FLOAT_EQ(PreferredHeight("one\n", At(20)), 2.0f * line);

    const char* text = "The quick brown fox jumps over the lazy dog";
    float previous = 0.0f;
    // Widths run from wide to narrow, and each must give a taller layout than the one before, so
    // every step has to add at least one line.
    for (float width : {1000.0f, 250.0f, 120.0f, 60.0f}) {
        TextSettings s = At(20);
        s.wrapWidth = width;
        TextLayout layout = LayoutText(text, s);
        EXPECT_GT(layout.height, previous) << width;
        EXPECT_FLOAT_EQ(layout.height, layout.lines.size() * line) << width;
        // The space a line breaks after may hang past the edge. The check still holds because the
        // reported width leaves that space out.
        for (const TextLine& l : layout.lines) EXPECT_LE(l.width, width + 0.01f) << width;
        // The text is ASCII, so bytes and glyphs match one to one. Spaces at a wrap stay in the
        // glyph list.
        EXPECT_EQ(layout.glyphs.size(), std::string_view(text).size()) << "no character is lost";
        previous = layout.height;
    }
    // Lines break after spaces: the second line of a narrow wrap starts a word.
    TextSettings narrow = At(20);
    narrow.wrapWidth = 120.0f;
    TextLayout layout = LayoutText(text, narrow);
    ASSERT_GE(layout.lines.size(), 2u);
    EXPECT_NE(layout.glyphs[layout.lines[1].firstGlyph].character, U' ');
    EXPECT_EQ(layout.glyphs[layout.lines[1].firstGlyph].x, 0.0f);

    // A word wider than the width is broken between characters.
    TextSettings tiny = At(20);
    tiny.wrapWidth = 30.0f;
    TextLayout broken = LayoutText("WWWWWW", tiny);
    // The word has no space to break after, so these lines come from the cut between characters,
    // and all six glyphs must survive it.
    EXPECT_GE(broken.lines.size(), 3u);
    EXPECT_EQ(broken.glyphs.size(), 6u);

    // Preferred width ignores the wrap; overflow never wraps.
    EXPECT_FLOAT_EQ(PreferredWidth(text, narrow), PreferredWidth(text, At(20)));
    // The copy keeps wrapWidth at 120, so it is the mode and not a zero width that turns wrapping
    // off.
    TextSettings overflow = narrow;
    overflow.horizontalOverflow = HorizontalWrapMode::Overflow;
    EXPECT_EQ(LayoutText(text, overflow).lines.size(), 1u);
    TextSettings spaced = At(20);
    spaced.lineSpacing = 1.5f;
    // Two lines at 1.5 make 3 line heights because the spacing after the last line counts as well.
    EXPECT_FLOAT_EQ(PreferredHeight("a\nb", spaced), 3.0f * line);
}

// Where each wrapped line breaks, where its glyphs' pens stand and what width it reports. The
// wrap width is what "fits" needs plus half a pixel, or the given width when "fits" is empty.
TEST_F(TextLayoutTest, WrapTable) {
    struct Case {
        const char* name;
        std::u32string text;
        int size;
        std::u32string fits;
        float width;
        // Trailing spaces stay with the line they end. Joined together, the entries give back the
        // text without its '\n'.
        std::vector<std::u32string> lines;
        std::vector<std::u32string> measured;  // what each line's width spans
    };
    // "ab cd" appears twice to reach both ways of moving a word. When "ab " fits, 'c' overflows
    // with nothing laid after the space; when "ab c" fits, 'd' overflows and 'c' must be carried
    // along. The tab row expects an empty measure, since a line holding just a space has no
    // content to span.
    const std::vector<Case> cases = {
        {"break after a space", U"ab cd", 20, U"ab ", 0.0f, {U"ab ", U"cd"}, {U"ab", U"cd"}},
        {"break after a tab", U"\to", 30, U"", 40.0f, {U"\t", U"o"}, {U"", U"o"}},
        {"break after several spaces", U"ab   cd", 20, U"ab   ", 0.0f, {U"ab   ", U"cd"}, {U"ab", U"cd"}},
        {"the word moves whole", U"ab cd", 20, U"ab c", 0.0f, {U"ab ", U"cd"}, {U"ab", U"cd"}},
        {"a word longer than the line", U"a WWWWW", 20, U"WW", 0.0f, {U"a ", U"WW", U"WW", U"W"},
         {U"a", U"WW", U"WW", U"W"}},
        {"an empty line", U"ab\n\ncd", 20, U"ab cd", 0.0f, {U"ab", U"", U"cd"}, {U"ab", U"", U"cd"}},
        {"spaces hang past the width", U"ab    cd", 20, U"ab", 0.0f, {U"ab    ", U"cd"}, {U"ab", U"cd"}},
    };
    // Repeats the builder's rule that a tab is as wide as four spaces, wherever on the line it
    // stands.
    auto advance = [&](char32_t c, int size) {
        return c == U'\t' ? 4.0f * font->Advance(U' ', size) : font->Advance(c, size);
    };
    // The pen before each character of one line, and the pen after it.
    auto pens = [&](std::u32string_view line, int size) {
        // A line of n characters gives n + 1 pens, and the last is its width. An empty line gives
        // the single pen 0, so back() is valid for it.
        std::vector<float> out;
        float pen = 0.0f;
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (i > 0) pen += font->Kerning(line[i - 1], line[i], size);
            out.push_back(pen);
            pen += advance(line[i], size);
        }
        out.push_back(pen);
        return out;
    };
    auto toUtf8 = [](std::u32string_view text) {
        std::string out;
        for (char32_t c : text) out.push_back(static_cast<char>(c));  // the table is ASCII
        return out;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextSettings s = At(c.size);
        s.wrapWidth = c.fits.empty() ? c.width : pens(c.fits, c.size).back() + 0.5f;
        TextLayout layout = LayoutText(toUtf8(c.text), s);
        // Fatal, like the glyph count check below, because the loops index the expected and actual
        // lines together.
        ASSERT_EQ(layout.lines.size(), c.lines.size());
        std::size_t next = 0;
        for (std::size_t l = 0; l < c.lines.size(); ++l) {
            const TextLine& line = layout.lines[l];
            // Each line has to start where the one before ended, so no glyph is skipped or shared
            // between lines.
            EXPECT_EQ(line.firstGlyph, next) << "line " << l;
            ASSERT_EQ(line.glyphCount, c.lines[l].size()) << "line " << l;
            std::vector<float> expected = pens(c.lines[l], c.size);
            for (std::size_t g = 0; g < line.glyphCount; ++g) {
                EXPECT_EQ(layout.glyphs[line.firstGlyph + g].character, c.lines[l][g]) << "line " << l;
                // Expected pens start from 0 on every line, so a word that moved without its x
                // being shifted fails here.
                EXPECT_FLOAT_EQ(layout.glyphs[line.firstGlyph + g].x, expected[g]) << "line " << l << " glyph " << g;
            }
            EXPECT_FLOAT_EQ(line.width, pens(c.measured[l], c.size).back()) << "line " << l;
            next = line.firstGlyph + line.glyphCount;
        }
    }
}

TEST_F(TextLayoutTest, RichTextOnOffAndMalformed) {
    const char* tagged = "<color=#FF0000FF>Hi</color> there";
    EXPECT_FLOAT_EQ(PreferredWidth(tagged, At(20, true)), PreferredWidth("Hi there", At(20)));
    // Off: the tags are characters and measured as such.
    EXPECT_FLOAT_EQ(PreferredWidth(tagged, At(20, false)), SumOfAdvances(U"<color=#FF0000FF>Hi</color> there", 20));
    // The margin of 50 pixels stands for the tag characters, which take up room when rich text is
    // off.
    EXPECT_GT(PreferredWidth(tagged, At(20, false)), PreferredWidth(tagged, At(20, true)) + 50.0f);
    // Malformed: the whole string, tags included.
    EXPECT_FLOAT_EQ(PreferredWidth("<b>Hi there", At(20, true)), PreferredWidth("<b>Hi there", At(20, false)));

    TextLayout layout = LayoutText("a<color=#00FF00>b</color><b>c</b>", At(20));
    // Three glyphs for three letters: the tags leave none behind. Fatal because the glyphs are
    // indexed next.
    ASSERT_EQ(layout.glyphs.size(), 3u);
    EXPECT_EQ(layout.glyphs[0].color, settings.color);
    // The tag gives no alpha, and the colour comes out opaque.
    EXPECT_EQ(layout.glyphs[1].color, Color(0.0f, 1.0f, 0.0f, 1.0f));
    EXPECT_TRUE(layout.glyphs[2].bold);

    // A bigger run makes its line taller.
    TextLayout sized = LayoutText("a<size=40>B</size>", At(20));
    ASSERT_EQ(sized.lines.size(), 1u);
    // The line is as tall as its largest glyph, so the 'a' at size 20 does not change the height.
    EXPECT_FLOAT_EQ(sized.height, font->LineHeight(40));
    EXPECT_EQ(sized.glyphs[1].size, 40);
}

TEST_F(TextLayoutTest, Utf8DecodingAndGlyphCache) {
    // One sequence of each length, from one byte to four.
    EXPECT_EQ(DecodeUtf8("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x82\xA1"), std::u32string(U"a\u00E9\u20AC\U0001F0A1"));
    // The literal is split because 'a' is a hex digit and would be read as part of \xFF. The final
    // C3 lacks its second byte and becomes one U+FFFD.
    EXPECT_EQ(DecodeUtf8("\xFF" "a\xC3"), std::u32string(U"\uFFFDa\uFFFD"));
    // C0 is refused and skipped alone, then AF is a continuation byte without a lead, hence two
    // replacements.
    EXPECT_EQ(DecodeUtf8("\xC0\xAF"), std::u32string(U"\uFFFD\uFFFD"));  // overlong '/'

    const GlyphBitmap& a = font->Glyph(U'A', 32);
    EXPECT_GT(a.width, 10);
    EXPECT_GT(a.height, 15);
    EXPECT_EQ(a.coverage.size(), static_cast<std::size_t>(a.width * a.height));
    EXPECT_NE(*std::max_element(a.coverage.begin(), a.coverage.end()), 0);
    // Compares addresses: the same key must return the same cached object, while another size or
    // weight must return a different one.
    EXPECT_EQ(&font->Glyph(U'A', 32), &a) << "cached per size";
    EXPECT_NE(&font->Glyph(U'A', 33), &a);
    EXPECT_NE(&font->Glyph(U'A', 32, true), &a);
    EXPECT_TRUE(font->Glyph(U' ', 32).coverage.empty());

    // Switched off for the one load that is meant to fail, then back on for the tests that follow.
    engine::Debug::SetConsole(false);
    EXPECT_EQ(Font::Load("no-such-font.ttf"), nullptr);
    engine::Debug::SetConsole(true);
}

}  // namespace
}  // namespace uikit
