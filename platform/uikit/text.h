#pragma once
// A label: a string in a font and size, with alignment, wrapping, "\n" line breaks and the
// rich-text subset (which a label can switch off, so that tags are shown and measured as
// characters). Preferred sizes come from the same layout the renderer draws.
#include <memory>
#include <string>
#include <string_view>

#include "platform/uikit/font.h"
#include "platform/uikit/graphic.h"
#include "platform/uikit/text_layout.h"

namespace uikit {

// The state a copy of a Text carries: a field added here is copied with the rest.
struct TextGraphicSettings {
    std::string m_text;
    std::shared_ptr<Font> m_font;
    int m_fontSize = 14;
    FontStyle m_fontStyle = FontStyle::Normal;
    TextAnchor m_alignment = TextAnchor::UpperLeft;
    bool m_richText = true;
    HorizontalWrapMode m_horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode m_verticalOverflow = VerticalWrapMode::Truncate;
    float m_lineSpacing = 1.0f;

    bool operator==(const TextGraphicSettings&) const = default;
};

class Text : public Graphic, protected TextGraphicSettings {
public:
    // What a copy made by Instantiate carries over.
    const TextGraphicSettings& settings() const { return *this; }
    Text();

    const std::string& text() const { return m_text; }
    void SetText(std::string text);
    // Null means the bundled font.
    const std::shared_ptr<Font>& font() const { return m_font; }
    void SetFont(std::shared_ptr<Font> font);
    int fontSize() const { return m_fontSize; }
    void SetFontSize(int size);
    FontStyle fontStyle() const { return m_fontStyle; }
    void SetFontStyle(FontStyle style);
    TextAnchor alignment() const { return m_alignment; }
    void SetAlignment(TextAnchor alignment) { m_alignment = alignment; }
    bool supportRichText() const { return m_richText; }
    void SetSupportRichText(bool value);
    HorizontalWrapMode horizontalOverflow() const { return m_horizontalOverflow; }
    void SetHorizontalOverflow(HorizontalWrapMode mode);
    VerticalWrapMode verticalOverflow() const { return m_verticalOverflow; }
    void SetVerticalOverflow(VerticalWrapMode mode) { m_verticalOverflow = mode; }
    float lineSpacing() const { return m_lineSpacing; }
    void SetLineSpacing(float spacing);
    void SetColor(Color color) override;

    // One line per "\n", unwrapped.
    float preferredWidth() const override;
    // Wrapped to the rectangle's width when horizontal overflow wraps.
    float preferredHeight() const override;

    // How the text is laid out in its rectangle now (wrapped to its width when it wraps), in
    // the label's colour.
    TextSettings Settings() const;
    const TextLayout& Layout() const;

    void CopyStateFrom(const engine::Component& original) override;

private:
    void Changed();


    struct Cache {
        bool widthValid = false;
        float width = 0.0f;
        bool heightValid = false;
        float heightWrap = 0.0f;
        float height = 0.0f;
        bool layoutValid = false;
        float layoutWrap = 0.0f;
        TextLayout layout;
    };
    mutable Cache m_cache;
};

// Player or server text made safe for a rich-text label: every '<' is followed by a zero-width
// space, so nothing in it reads as a tag, and it shows as typed.
std::string EscapeRichText(std::string_view text);

// What the label shows a reader: its text with rich-text tags taken out (when it reads them)
// and the zero-width spaces of EscapeRichText dropped; "" when the label is not drawn (its
// object inactive, the label disabled, or no label).
std::string ShownText(const Text* label);

}  // namespace uikit
