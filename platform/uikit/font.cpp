/*
 * Loads scalable fonts through FreeType and answers text layout and drawing with metrics,
 * advances, kerning and glyph bitmaps. A Font holds a regular face and perhaps a bold one, and
 * FaceFor picks between them for the measuring and rendering calls. Measures are kept in the
 * font's design units and scaled to the pixel size on request, while bitmaps are rendered and
 * cached per character and size. FreeType calls and the caches behind them change shared state, so
 * the public methods that use them hold the font's mutex.
 */
#include "platform/uikit/font.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include "platform/engine/debug.h"

namespace uikit {

namespace {

constexpr int kMaxGlyphSize = 512;

// The size takes the low 16 bits, so it must lie between 0 and 65535 or it would run into the
// character. Render's clamp ensures that. 'A' (65) at size 20 gives 65 * 65536 + 20 = 4259860.
std::uint64_t GlyphKey(char32_t character, int size) {
    return (static_cast<std::uint64_t>(character) << 16) | static_cast<std::uint64_t>(size);
}

}  // namespace

struct Font::Face {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    float unitsPerEm = 2048.0f;
    float ascender = 0.0f;
    float descender = 0.0f;
    float height = 0.0f;
    // Size last set on the FreeType face, 0 before the first rendering. Render uses it to skip
    // needless size changes.
    int pixelSize = 0;
    std::unordered_map<FT_UInt, FT_Fixed> advances;  // design units, any size
    std::unordered_map<std::uint64_t, GlyphBitmap> glyphs;

    ~Face() {
        // The face must go first: closing the library also destroys the faces opened from it.
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }

    static std::unique_ptr<Face> Open(const std::string& path) {
        auto f = std::make_unique<Face>();
        if (FT_Init_FreeType(&f->library) != 0) {
            f->library = nullptr;
            return nullptr;
        }
        if (FT_New_Face(f->library, path.c_str(), 0, &f->face) != 0 || !FT_IS_SCALABLE(f->face)) {
            if (f->face) FT_Done_Face(f->face);
            // Cleared so that the destructor, which runs as `f` is dropped here, does not release
            // the face twice. It still closes the library.
            f->face = nullptr;
            return nullptr;
        }
        FT_Select_Charmap(f->face, FT_ENCODING_UNICODE);
        f->unitsPerEm = f->face->units_per_EM > 0 ? f->face->units_per_EM : 2048.0f;
        f->ascender = f->face->ascender;
        // FreeType gives the descender as a negative number below the baseline. It is stored as a
        // positive depth, so the sum in the next line is the full extent, and a line is never
        // shorter than that.
        f->descender = -static_cast<float>(f->face->descender);
        f->height = std::max<float>(f->face->height, f->ascender + f->descender);
        return f;
    }

    // Pixels per design unit. An advance of 1024 units in a 2048 unit font at size 20 gives 10
    // pixels. A size of zero or less measures as 0.
    float Scale(int size) const { return size > 0 ? static_cast<float>(size) / unitsPerEm : 0.0f; }

    // Cached by glyph index, so characters that share a glyph share an entry. A failed lookup is
    // cached as 0 and not tried again.
    FT_Fixed AdvanceUnits(char32_t character) {
        FT_UInt index = FT_Get_Char_Index(face, character);
        auto it = advances.find(index);
        if (it != advances.end()) return it->second;
        FT_Fixed advance = 0;
        if (FT_Get_Advance(face, index, FT_LOAD_NO_SCALE, &advance) != 0) advance = 0;
        advances.emplace(index, advance);
        return advance;
    }

    const GlyphBitmap& Render(char32_t character, int size) {
        size = std::clamp(size, 1, kMaxGlyphSize);
        // The entry is made before rendering, so a glyph that fails stays as an empty bitmap and
        // later calls return it without another attempt.
        auto [it, added] = glyphs.try_emplace(GlyphKey(character, size));
        if (!added) return it->second;
        GlyphBitmap& glyph = it->second;
        if (pixelSize != size) {
            if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size)) != 0) return glyph;
            pixelSize = size;
        }
        FT_UInt index = FT_Get_Char_Index(face, character);
        if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) return glyph;
        // This bitmap belongs to the face's glyph slot, which the next load overwrites, so its
        // pixels are copied out.
        const FT_Bitmap& bitmap = face->glyph->bitmap;
        glyph.width = static_cast<int>(bitmap.width);
        glyph.height = static_cast<int>(bitmap.rows);
        glyph.left = face->glyph->bitmap_left;
        glyph.top = face->glyph->bitmap_top;
        glyph.coverage.assign(static_cast<std::size_t>(glyph.width) * glyph.height, 0);
        for (int row = 0; row < glyph.height; ++row) {
            // Source rows are `pitch` bytes apart, which can differ from the width. The copy is
            // packed, with exactly `width` bytes per row.
            const unsigned char* src = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
            std::uint8_t* dst = glyph.coverage.data() + static_cast<std::size_t>(row) * glyph.width;
            for (int col = 0; col < glyph.width; ++col) {
                // One bit per pixel, highest bit first: column 10 is read from byte 1 with mask
                // 0x20. Set bits become full coverage.
                if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO)
                    dst[col] = (src[col >> 3] & (0x80 >> (col & 7))) ? 255 : 0;
                else
                    dst[col] = src[col];
            }
        }
        return glyph;
    }
};

Font::~Font() = default;

// The regular face is required and its failure gives null. A missing bold face only costs a
// warning, so a returned font always has `m_regular`.
std::shared_ptr<Font> Font::Load(const std::string& regularPath, const std::string& boldPath) {
    std::shared_ptr<Font> font(new Font());
    font->m_regular = Face::Open(regularPath);
    if (!font->m_regular) {
        engine::Debug::LogError("Font: cannot read " + regularPath);
        return nullptr;
    }
    if (!boldPath.empty()) {
        font->m_bold = Face::Open(boldPath);
        if (!font->m_bold) engine::Debug::LogWarning("Font: cannot read " + boldPath + "; bold uses the regular face");
    }
    const char* family = font->m_regular->face->family_name;
    font->m_name = family ? family : std::filesystem::path(regularPath).stem().string();
    return font;
}

// The first folder that has the file wins. The error code overload keeps an unreadable folder from
// throwing, and an empty string means not found.
std::string Font::FindFontFile(std::string_view fileName) {
    const std::string folders[] = {
#ifdef ORVEL_BUILD_ASSETS_DIR
        std::string(ORVEL_BUILD_ASSETS_DIR) + "/fonts",
#endif
        std::string(ORVEL_ASSETS_DIR) + "/fonts",
        "/usr/share/fonts/truetype/dejavu",
    };
    for (const std::string& folder : folders) {
        std::filesystem::path candidate = std::filesystem::path(folder) / fileName;
        std::error_code ec;
        if (std::filesystem::is_regular_file(candidate, ec)) return candidate.string();
    }
    return {};
}

std::shared_ptr<Font> Font::Default() {
    // Built once, on first use, even with several threads calling. A failure is kept as well, so
    // later calls return null without searching again.
    static const std::shared_ptr<Font> font = [] {
        std::string regular = FindFontFile("DejaVuSans.ttf");
        if (regular.empty()) {
            engine::Debug::LogError("Font: DejaVuSans.ttf not found; texts are not measured or drawn");
            return std::shared_ptr<Font>();
        }
        return Load(regular, FindFontFile("DejaVuSans-Bold.ttf"));
    }();
    return font;
}

std::shared_ptr<Font> Font::Named(const std::string& name) {
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<Font>, std::less<>> fonts;  // null: not found
    // "DejaVuSans" and "DejaVuSans.ttf" share one cache entry.
    const std::string stem =
        name.size() > 4 && name.compare(name.size() - 4, 4, ".ttf") == 0 ? name.substr(0, name.size() - 4) : name;
    {
        std::lock_guard lock(mutex);
        if (auto it = fonts.find(stem); it != fonts.end()) return it->second;
    }
    std::shared_ptr<Font> font;
    // A slash would let the name lead out of the font folders, so such names are never looked up
    // on disk.
    const bool plain = !stem.empty() && stem.find('/') == std::string::npos && stem != "..";
    if (std::string regular = plain ? FindFontFile(stem + ".ttf") : std::string(); !regular.empty()) {
        font = Load(regular, FindFontFile(stem + "-Bold.ttf"));
    } else {
        engine::Debug::LogError("Font: no font \"" + name + "\" among the bundled fonts");
    }
    std::lock_guard lock(mutex);
    // The mutex is not held while loading, so two threads may load the same font. emplace keeps
    // the first entry and both callers get that one. Null is stored for a failed name too.
    return fonts.emplace(stem, std::move(font)).first->second;
}

bool Font::HasBoldFace() const { return m_bold != nullptr; }

// Relies on `m_regular` being set, which Load guarantees. Asking for bold without a bold face
// gives the regular one.
Font::Face& Font::FaceFor(bool bold) const { return bold && m_bold ? *m_bold : *m_regular; }

// No lock is needed here or in the next two methods, as they read only values fixed when the face
// was opened.
float Font::Ascent(int size, bool bold) const {
    const Face& face = FaceFor(bold);
    return face.ascender * face.Scale(size);
}

float Font::Descent(int size, bool bold) const {
    const Face& face = FaceFor(bold);
    return face.descender * face.Scale(size);
}

float Font::LineHeight(int size, bool bold) const {
    const Face& face = FaceFor(bold);
    return face.height * face.Scale(size);
}

float Font::Advance(char32_t character, int size, bool bold) const {
    std::lock_guard lock(m_mutex);
    Face& face = FaceFor(bold);
    return static_cast<float>(face.AdvanceUnits(character)) * face.Scale(size);
}

// The adjustment for this ordered pair, to be added to the left character's advance. It is 0 when
// the face has no kerning data or the lookup fails.
float Font::Kerning(char32_t left, char32_t right, int size, bool bold) const {
    std::lock_guard lock(m_mutex);
    const Face& face = FaceFor(bold);
    if (!FT_HAS_KERNING(face.face)) return 0.0f;
    FT_Vector delta{0, 0};
    if (FT_Get_Kerning(face.face, FT_Get_Char_Index(face.face, left), FT_Get_Char_Index(face.face, right),
                       FT_KERNING_UNSCALED, &delta) != 0)
        return 0.0f;
    return static_cast<float>(delta.x) * face.Scale(size);
}

bool Font::HasCharacter(char32_t character) const {
    std::lock_guard lock(m_mutex);
    // Index 0 is the missing glyph. Only the regular face is asked, so the answer does not cover
    // the bold one.
    return FT_Get_Char_Index(m_regular->face, character) != 0;
}

// The reference is used after the lock is released. That holds because the map keeps its elements
// in place as it grows, and entries are neither erased nor changed once rendered.
const GlyphBitmap& Font::Glyph(char32_t character, int size, bool bold) const {
    std::lock_guard lock(m_mutex);
    return FaceFor(bold).Render(character, size);
}

}  // namespace uikit
