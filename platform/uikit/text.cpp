/*
 * Keeps a label's settings and computes its preferred sizes and layout lazily. Setters that affect
 * measurement go through Changed, which drops the cached results; the const getters rebuild them
 * on demand from Settings. The free functions at the end are a pair: EscapeRichText puts in
 * zero-width spaces, and ShownText takes them out again.
 */
#include "platform/uikit/text.h"

#include "platform/uikit/rich_text.h"

namespace uikit {

Text::Text() { SetColor(Color(50.0f / 255.0f, 50.0f / 255.0f, 50.0f / 255.0f, 1.0f)); }

// Call this after the new value is stored. It only marks results stale, so several setters in a
// row cost no measuring until a getter asks.
void Text::Changed() {
    m_cache.widthValid = false;
    m_cache.heightValid = false;
    m_cache.layoutValid = false;
    SetLayoutDirty();
}

void Text::SetText(std::string text) {
    if (text == m_text) return;
    m_text = std::move(text);
    Changed();
}

void Text::SetFont(std::shared_ptr<Font> font) {
    m_font = std::move(font);
    Changed();
}

void Text::SetFontSize(int size) {
    if (size == m_fontSize) return;
    m_fontSize = size;
    Changed();
}

void Text::SetFontStyle(FontStyle style) {
    if (style == m_fontStyle) return;
    m_fontStyle = style;
    Changed();
}

void Text::SetSupportRichText(bool value) {
    if (value == m_richText) return;
    m_richText = value;
    Changed();
}

void Text::SetHorizontalOverflow(HorizontalWrapMode mode) {
    if (mode == m_horizontalOverflow) return;
    m_horizontalOverflow = mode;
    Changed();
}

void Text::SetLineSpacing(float spacing) {
    if (spacing == m_lineSpacing) return;
    m_lineSpacing = spacing;
    Changed();
}

void Text::SetColor(Color color) {
    Graphic::SetColor(color);
    // Only the layout is dropped: colour does not alter the measured sizes, so they stay valid and
    // no layout pass is requested.
    m_cache.layoutValid = false;  // glyph colours come from it
}

// Alignment and vertical overflow are not passed on, which is why their setters can leave the
// cache alone.
TextSettings Text::Settings() const {
    TextSettings s;
    s.font = m_font;
    s.fontSize = m_fontSize;
    s.fontStyle = m_fontStyle;
    s.lineSpacing = m_lineSpacing;
    s.richText = m_richText;
    s.color = color();
    s.horizontalOverflow = m_horizontalOverflow;
    RectTransform* rt = rectTransform();
    s.wrapWidth = rt ? rt->rect().width : 0.0f;
    return s;
}

float Text::preferredWidth() const {
    if (!m_cache.widthValid) {
        m_cache.width = PreferredWidth(m_text, Settings());
        m_cache.widthValid = true;
    }
    return m_cache.width;
}

float Text::preferredHeight() const {
    TextSettings s = Settings();
    // Resizing the rectangle does not go through Changed, so the width used last time is compared
    // as well. A height measured at width 200 is measured again once the rectangle is 120 wide.
    if (!m_cache.heightValid || m_cache.heightWrap != s.wrapWidth) {
        m_cache.height = PreferredHeight(m_text, s);
        m_cache.heightWrap = s.wrapWidth;
        m_cache.heightValid = true;
    }
    return m_cache.height;
}

const TextLayout& Text::Layout() const {
    TextSettings s = Settings();
    if (!m_cache.layoutValid || m_cache.layoutWrap != s.wrapWidth) {
        m_cache.layout = LayoutText(m_text, s);
        m_cache.layoutWrap = s.wrapWidth;
        m_cache.layoutValid = true;
    }
    // The reference points into the cache, so a later call that lays the text out again overwrites
    // what it refers to.
    return m_cache.layout;
}

void Text::CopyStateFrom(const engine::Component& original) {
    Graphic::CopyStateFrom(original);
    if (auto* other = dynamic_cast<const Text*>(&original)) {
        static_cast<TextGraphicSettings&>(*this) = other->settings();
        // The cache is not part of the copied settings and still describes the old text, so it has
        // to be invalidated here.
        Changed();
    }
}

namespace {
constexpr std::string_view kZeroWidthSpace = "\xE2\x80\x8B";
}  // namespace

std::string EscapeRichText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        out.push_back(c);
        // Going byte by byte is sound in UTF-8, where '<' never occurs inside a longer character.
        // "a<b>" grows from 4 bytes to 7, with the space between '<' and 'b'.
        if (c == '<') out.append(kZeroWidthSpace);
    }
    return out;
}

std::string ShownText(const Text* label) {
    if (!label || !label->isActiveAndEnabled()) return std::string();
    std::string shown;
    for (const TextRun& run : TextRuns(label->text(), label->supportRichText())) shown += run.text;
    // Tags are taken out first, while the spaces still keep escaped '<' from reading as one. The
    // search resumes at the erased position, so adjacent spaces are caught; those typed in the
    // text itself go too.
    for (std::size_t at = shown.find(kZeroWidthSpace); at != std::string::npos; at = shown.find(kZeroWidthSpace, at))
        shown.erase(at, kZeroWidthSpace.size());
    return shown;
}

}  // namespace uikit
