#pragma once
// Fonts through FreeType: metrics and advances for measuring text (unhinted, so they scale
// linearly with the size), and 8-bit coverage bitmaps of glyphs for the renderer, cached per
// character, size and face. Bold text uses the font's bold face when it has one.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/asset_name.h"

namespace uikit {

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

struct GlyphBitmap {
    int width = 0;
    int height = 0;
    int left = 0;  // from the pen position to the bitmap's first column
    int top = 0;   // from the baseline up to the bitmap's first row
    std::vector<std::uint8_t> coverage;  // rows from the top, width bytes each
};

class Font {
public:
    // The regular face is required; without a bold face bold text uses the regular one. Null
    // (and an error in the log) when a face cannot be read.
    static std::shared_ptr<Font> Load(const std::string& regularPath, const std::string& boldPath = "");
    // DejaVu Sans, the toolkit's bundled font. Null (logged once) only when it is nowhere.
    static std::shared_ptr<Font> Default();
    // A bundled font by file name, with or without ".ttf" ("DejaVuSans"), its "-Bold" sibling
    // as the bold face when there is one. Read once and shared; null (logged) when not found.
    static std::shared_ptr<Font> Named(const std::string& name);
    // Where a bundled font file is: the build's assets, the repository's assets, then the system
    // font folder. Empty when it is in none of them.
    static std::string FindFontFile(std::string_view fileName);

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& name() const { return m_name; }
    bool HasBoldFace() const;

    // At a size in pixels (the em size).
    float Ascent(int size, bool bold = false) const;
    float Descent(int size, bool bold = false) const;  // positive, below the baseline
    float LineHeight(int size, bool bold = false) const;
    float Advance(char32_t character, int size, bool bold = false) const;
    float Kerning(char32_t left, char32_t right, int size, bool bold = false) const;
    bool HasCharacter(char32_t character) const;

    // The rasterised glyph. The reference stays valid as long as the font.
    const GlyphBitmap& Glyph(char32_t character, int size, bool bold = false) const;

private:
    struct Face;
    Font() = default;
    Face& FaceFor(bool bold) const;  // the caches inside are guarded by m_mutex

    std::string m_name;
    std::unique_ptr<Face> m_regular;
    std::unique_ptr<Face> m_bold;
    mutable std::mutex m_mutex;
};

}  // namespace uikit

// An asset field naming a font: engine::AssetName<uikit::Font>, read through Font::Named.
template <>
struct engine::AssetResolver<uikit::Font> {
    static std::shared_ptr<uikit::Font> Resolve(const std::string& name) {
        return name.empty() ? nullptr : uikit::Font::Named(name);
    }
};
