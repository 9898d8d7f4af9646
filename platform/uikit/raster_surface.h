#pragma once
// A software canvas the renderer draws a screen on: premultiplied float RGBA, y up with (0, 0)
// the bottom-left corner (screen pixels, as world coordinates are), anti-aliased edges, alpha
// blending, a global alpha multiplier (canvas groups) and a clip rectangle (masks). Written out
// as PNG.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/math_types.h"
#include "platform/uikit/color.h"
#include "platform/uikit/text_layout.h"
#include "platform/uikit/texture.h"

namespace uikit {

class Sprite;

// Bottom-left, top-left, top-right, bottom-right: the order of a rectangle's world corners.
using Corners = std::array<engine::Vector2, 4>;
Corners CornersOf(const engine::Rect& rect);
// The smallest upright rectangle holding the corners.
engine::Rect BoundsOf(const Corners& corners);

enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

// How much of a picture shows, as a filled image has it. origin, numbered as the engine does:
// Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top; Radial90 0 bottom-left, 1 top-left,
// 2 top-right, 3 bottom-right; Radial180 0 bottom, 1 left, 2 top, 3 right; Radial360 0 bottom,
// 1 right, 2 top, 3 left.
struct ImageFill {
    FillMethod method = FillMethod::Horizontal;
    float amount = 1.0f;
    int origin = 0;
    bool clockwise = true;
};

class RasterSurface {
public:
    RasterSurface(int width, int height, Color background = Color::clear());

    int width() const { return m_width; }
    int height() const { return m_height; }

    void Clear(Color color);

    // Multiplies the alpha of everything drawn from now on.
    void SetGlobalAlpha(float alpha);
    float GlobalAlpha() const { return m_globalAlpha; }

    // Drawing is limited to this rectangle (whole pixels it covers at least half of).
    void SetClipRect(const engine::Rect& rect);
    void ResetClipRect();

    void FillRect(const engine::Rect& rect, Color color);
    // Any convex quadrilateral, such as a rotated rectangle.
    void FillQuad(const Corners& corners, Color color);
    // A filled plain-colour image (no sprite).
    void FillQuad(const Corners& corners, Color color, const ImageFill& fill);

    // source is in texture pixels; corners place its bottom-left, top-left, top-right and
    // bottom-right. Bilinear, tinted (multiplied) by tint.
    void DrawTexture(const Texture& texture, const engine::Rect& source, const Corners& corners, Color tint,
                     const ImageFill& fill = {});
    void DrawSprite(const Sprite& sprite, const Corners& corners, Color tint, const ImageFill& fill = {});

    // A polyline of the given thickness with round joins and ends.
    void DrawLine(std::span<const engine::Vector2> points, float thickness, Color color);

    // Lines placed in rect by alignment, in the colours the layout gives.
    void DrawText(const TextLayout& layout, const engine::Rect& rect, TextAnchor alignment);
    // Laid out with settings, wrapped to the rect's width when settings wrap.
    void DrawText(std::string_view text, const TextSettings& settings, const engine::Rect& rect, TextAnchor alignment);

    // Straight (not premultiplied) alpha. Outside the surface: clear.
    Color GetPixel(int x, int y) const;

    Texture2D ToTexture() const;
    std::vector<std::uint8_t> EncodeToPNG() const;
    bool WritePNG(const std::string& path, std::string* error = nullptr) const;

private:
    struct Bounds {
        int x0, y0, x1, y1;  // [x0, x1) x [y0, y1)
        bool Empty() const { return x0 >= x1 || y0 >= y1; }
    };
    std::vector<Color32> StraightPixels() const;
    Bounds Clip(float minX, float minY, float maxX, float maxY) const;
    void Blend(int x, int y, Color premultiplied);
    void FillQuadTextured(const Corners& corners, Color tint, const Texture* texture, const engine::Rect& source,
                          const ImageFill* radial);

    int m_width = 0;
    int m_height = 0;
    std::vector<Color> m_pixels;  // premultiplied, bottom row first
    float m_globalAlpha = 1.0f;
    Bounds m_clip{0, 0, 0, 0};
};

}  // namespace uikit
