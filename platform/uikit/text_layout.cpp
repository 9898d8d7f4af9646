/*
 * Lays out text in one forward pass and then stacks the lines. LayoutText flattens the styled runs
 * into one Item per code point and feeds them to a LineBuilder, which appends glyphs and closes
 * each line as an index range over them. End must follow the last Add, or the last line is
 * missing. Vertical placement comes after that, because a line's height depends on all its glyphs.
 * The preferred sizes are read off the same layout.
 */
#include "platform/uikit/text_layout.h"

#include <algorithm>

#include "platform/uikit/rich_text.h"

namespace uikit {

namespace {

constexpr float kWrapSlack = 0.001f;  // a line that fits exactly is not wrapped by rounding

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

struct Item {
    char32_t character;
    int size;
    bool bold;
    Color color;
};

std::vector<Item> Items(std::string_view text, const TextSettings& settings) {
    bool baseBold = settings.fontStyle == FontStyle::Bold || settings.fontStyle == FontStyle::BoldAndItalic;
    std::vector<Item> items;
    for (const TextRun& run : TextRuns(text, settings.richText)) {
        // A run size of 0 or less means the run sets none. Bold differs: a run can add it but
        // cannot take the base style's bold away.
        int size = run.size > 0 ? run.size : settings.fontSize;
        bool bold = baseBold || run.bold;
        Color color = run.color.value_or(settings.color);
        for (char32_t c : DecodeUtf8(run.text)) items.push_back({c, size, bold, color});
    }
    return items;
}

// Glyphs from m_lineStart to the end of the vector form the open line, and m_pen is where its next
// glyph goes. The layout, font and settings are held by reference and must outlive the builder.
class LineBuilder {
public:
    LineBuilder(TextLayout& layout, const Font& font, const TextSettings& settings)
        : m_layout(layout), m_font(font), m_settings(settings),
          m_wrap(settings.horizontalOverflow == HorizontalWrapMode::Wrap && settings.wrapWidth > 0.0f) {}

    void Add(const Item& item) {
        if (item.character == U'\n') {
            // The break leaves no glyph. The width is the pen, so spaces before '\n' count, unlike
            // spaces left at a wrap.
            Finish(m_layout.glyphs.size(), m_pen);
            return;
        }
        if (item.character < 0x20 && item.character != U'\t') return;  // '\r' and other controls
        float advance = item.character == U'\t' ? 4.0f * m_font.Advance(U' ', item.size, item.bold)
                                                 : m_font.Advance(item.character, item.size, item.bold);
        bool space = IsSpace(item.character);
        float x = m_pen + KerningBefore(item);
        // Spaces do not start a wrap; they hang past the edge. Requiring a glyph on the line lets
        // a character wider than the whole width be laid instead of producing empty lines.
        if (m_wrap && !space && x + advance > m_settings.wrapWidth + kWrapSlack && LineGlyphs() > 0) {
            if (m_breakAt > m_lineStart) {
                MoveWordToNextLine();
                x = m_pen + KerningBefore(item);
            }
            // The moved word can still be too long. With width 30, "i " taking 8, a word 20 so far
            // and a next character of 12, the word moves, but 20 + 12 is over 30, so the line is
            // cut here too.
            if (x + advance > m_settings.wrapWidth + kWrapSlack && LineGlyphs() > 0) {
                // A word longer than the width is broken between characters.
                Finish(m_layout.glyphs.size(), m_pen);
                x = 0.0f;
            }
        }
        m_layout.glyphs.push_back({item.character, x, advance, item.size, item.bold, item.color});
        m_pen = x + advance;
        if (space) {
            m_breakAt = m_layout.glyphs.size();
            // m_contentEnd stands still over spaces, so after "ab   " the width at the break is
            // still that of "ab".
            m_widthAtBreak = m_contentEnd;
        } else {
            m_contentEnd = m_pen;
        }
        m_previous = item;
        m_hasPrevious = true;
    }

    void End() { Finish(m_layout.glyphs.size(), m_pen); }

private:
    std::size_t LineGlyphs() const { return m_layout.glyphs.size() - m_lineStart; }

    float KerningBefore(const Item& item) const {
        // Pairs are kerned within one size and weight, and not across a line start.
        if (!m_hasPrevious || LineGlyphs() == 0 || m_previous.size != item.size || m_previous.bold != item.bold)
            return 0.0f;
        return m_font.Kerning(m_previous.character, item.character, item.size, item.bold);
    }

    // For "ab cd" where 'd' overflows, m_breakAt is 3: the line closes with the width of "ab", and
    // 'c' shifts left to x = 0 with the pen behind it.
    void MoveWordToNextLine() {
        // Both values are copied first because Finish resets them.
        std::size_t wordStart = m_breakAt;
        float width = m_widthAtBreak;
        if (wordStart == m_layout.glyphs.size()) {
            // The line ends in its spaces: the word has no glyph laid yet.
            Finish(wordStart, width);
            return;
        }
        float offset = m_layout.glyphs[wordStart].x;
        Finish(wordStart, width);
        for (std::size_t i = wordStart; i < m_layout.glyphs.size(); ++i) m_layout.glyphs[i].x -= offset;
        m_pen -= offset;
        // The moved glyphs follow the last space, so they hold no space and their content ends at
        // the pen.
        m_contentEnd = m_pen;
    }

    void Finish(std::size_t end, float width) {
        TextLine line;
        line.firstGlyph = m_lineStart;
        line.glyphCount = end - m_lineStart;
        line.width = width;
        m_layout.lines.push_back(line);
        m_lineStart = end;
        m_breakAt = 0;
        m_widthAtBreak = 0.0f;
        // When glyphs remain for the next line, the pen still counts from the old line's start and
        // MoveWordToNextLine shifts it.
        if (end == m_layout.glyphs.size()) {
            m_pen = 0.0f;
            m_contentEnd = 0.0f;
        }
    }

    TextLayout& m_layout;
    const Font& m_font;
    const TextSettings& m_settings;
    bool m_wrap;
    float m_pen = 0.0f;
    float m_contentEnd = 0.0f;
    std::size_t m_lineStart = 0;
    std::size_t m_breakAt = 0;  // first glyph after the line's last space; 0 or the line start: none
    float m_widthAtBreak = 0.0f;
    Item m_previous{};
    bool m_hasPrevious = false;
};

void PlaceLinesVertically(TextLayout& layout, const Font& font, const TextSettings& settings) {
    bool baseBold = settings.fontStyle == FontStyle::Bold || settings.fontStyle == FontStyle::BoldAndItalic;
    float top = 0.0f;
    for (TextLine& line : layout.lines) {
        float ascent = 0.0f;
        float height = 0.0f;
        // An empty line has no glyph to measure, so it takes the height of the base font.
        if (line.glyphCount == 0) {
            ascent = font.Ascent(settings.fontSize, baseBold);
            height = font.LineHeight(settings.fontSize, baseBold);
        }
        for (std::size_t i = line.firstGlyph; i < line.firstGlyph + line.glyphCount; ++i) {
            const LaidGlyph& g = layout.glyphs[i];
            ascent = std::max(ascent, font.Ascent(g.size, g.bold));
            height = std::max(height, font.LineHeight(g.size, g.bold));
        }
        line.top = top;
        line.baseline = top + ascent;
        line.height = height;
        // Spacing scales the step to the next line, not line.height, and is applied after the last
        // line too.
        top += height * settings.lineSpacing;
        layout.width = std::max(layout.width, line.width);
    }
    layout.height = top;
}

}  // namespace

TextLayout LayoutText(std::string_view text, const TextSettings& settings) {
    TextLayout layout;
    layout.font = settings.font ? settings.font : Font::Default();
    if (!layout.font || text.empty()) return layout;
    LineBuilder builder(layout, *layout.font, settings);
    for (const Item& item : Items(text, settings)) builder.Add(item);
    builder.End();
    PlaceLinesVertically(layout, *layout.font, settings);
    return layout;
}

float PreferredWidth(std::string_view text, const TextSettings& settings) {
    TextSettings oneLine = settings;
    oneLine.horizontalOverflow = HorizontalWrapMode::Overflow;
    return LayoutText(text, oneLine).width;
}

float PreferredHeight(std::string_view text, const TextSettings& settings) { return LayoutText(text, settings).height; }

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        auto byte = static_cast<unsigned char>(text[i]);
        int extra = byte < 0x80 ? 0 : (byte >> 5) == 0x6 ? 1 : (byte >> 4) == 0xE ? 2 : (byte >> 3) == 0x1E ? 3 : -1;
        // A stray continuation byte or a sequence cut off by the end costs one U+FFFD and one
        // byte, so decoding resumes at the very next byte.
        if (extra < 0 || (extra > 0 && i + extra >= text.size())) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload: for C3 A9 it is 0x1F, giving 3, and (3 << 6) |
        // 0x29 is U+00E9.
        char32_t cp = extra == 0 ? byte : byte & (0x3F >> extra);
        bool valid = true;
        for (int k = 1; k <= extra; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            cp = (cp << 6) | (next & 0x3F);
        }
        // The smallest code point each length may encode. C0 AF yields 0x2F, below 0x80, and is
        // refused as overlong.
        static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        if (!valid || cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

}  // namespace uikit
