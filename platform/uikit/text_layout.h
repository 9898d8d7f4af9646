#pragma once
// Lays out a label's text into lines and glyph positions: rich-text runs, bold through the bold
// face, kerning, word wrapping to a width, "\n" line breaks. What a text measures as its
// preferred size and what the renderer draws both come from here.
#include <memory>
#include <string_view>
#include <vector>

#include "platform/uikit/color.h"
#include "platform/uikit/font.h"

namespace uikit {

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

struct TextSettings {
    std::shared_ptr<Font> font;  // null: Font::Default()
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    float lineSpacing = 1.0f;
    bool richText = true;
    Color color = Color::black();  // runs without a colour tag
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    // The width to wrap to when horizontalOverflow is Wrap; 0 or less never wraps.
    float wrapWidth = 0.0f;
};

struct LaidGlyph {
    char32_t character = 0;
    float x = 0.0f;  // pen position from the line's start
    float advance = 0.0f;
    int size = 0;
    bool bold = false;
    Color color;
};

struct TextLine {
    std::size_t firstGlyph = 0;
    std::size_t glyphCount = 0;
    float width = 0.0f;     // without spaces left at a wrap
    float top = 0.0f;       // from the top of the text block, downwards
    float baseline = 0.0f;  // from the top of the text block, downwards
    float height = 0.0f;    // the line's font height
};

struct TextLayout {
    std::shared_ptr<Font> font;
    std::vector<LaidGlyph> glyphs;
    std::vector<TextLine> lines;
    float width = 0.0f;   // the widest line
    float height = 0.0f;  // all lines with their spacing
};

TextLayout LayoutText(std::string_view text, const TextSettings& settings);

// The width the text needs on one line per "\n" (no wrapping).
float PreferredWidth(std::string_view text, const TextSettings& settings);
// The height the text needs wrapped to settings.wrapWidth.
float PreferredHeight(std::string_view text, const TextSettings& settings);

// UTF-8 to code points; invalid bytes become U+FFFD.
std::u32string DecodeUtf8(std::string_view text);

}  // namespace uikit
