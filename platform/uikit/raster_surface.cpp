/*
 * Draws shapes, pictures and text into a float pixel buffer by working out how much of each pixel
 * is covered and blending premultiplied colour over what is there. Quad, texture and sprite calls
 * meet in FillQuadTextured, after a linear fill has cut the geometry or with a radial fill left to
 * a per-pixel RadialMask; rectangles, lines and glyphs compute their own coverage. These paths
 * take their loop limits from Clip, scale alpha by m_globalAlpha and write through Blend. The clip
 * and global alpha persist between calls, so they must be set before the drawing they should
 * affect. Export divides the alpha back out.
 */
#include "platform/uikit/raster_surface.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/uikit/image_codec.h"
#include "platform/uikit/sprite.h"

namespace uikit {

using engine::Vector2;

namespace {

constexpr float kTwoPi = 6.28318530717958647692f;

// A NaN fails the first comparison and becomes 0.
float Clamp01(float v) { return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f; }

// Positive when b lies counter-clockwise of a, with y up. The signed area and the u, v solution in
// FillQuadTextured both rest on this sign.
float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

// Follows the Corners order: 0 to 3 is the bottom edge and 1 to 2 the top edge, so u runs left to
// right and v upwards.
Vector2 Bilinear(const Corners& c, float u, float v) {
    Vector2 bottom = Vector2::LerpUnclamped(c[0], c[3], u);
    Vector2 top = Vector2::LerpUnclamped(c[1], c[2], u);
    return Vector2::LerpUnclamped(bottom, top, v);
}

// The part [u0, u1] x [v0, v1] of a quad and of its source rectangle.
void SubQuad(Corners& corners, engine::Rect& source, float u0, float u1, float v0, float v1) {
    // Every new corner is computed from all four old ones, so they are copied before corners is
    // overwritten.
    Corners whole = corners;
    corners = {Bilinear(whole, u0, v0), Bilinear(whole, u0, v1), Bilinear(whole, u1, v1), Bilinear(whole, u1, v0)};
    // The source shrinks by the same fractions as the quad, which keeps the picture's scale
    // unchanged. Keeping u from 0.75 to 1 of a source at x = 0, 100 wide, gives x = 75 and width
    // 25.
    source = engine::Rect(source.x + u0 * source.width, source.y + v0 * source.height, (u1 - u0) * source.width,
                          (v1 - v0) * source.height);
}

// Horizontal and vertical fills cut the quad itself, so the cut edge is anti-aliased too.
// Returns false when nothing shows.
bool ApplyLinearFill(const ImageFill& fill, Corners& corners, engine::Rect& source) {
    float amount = fill.amount;
    // Written as a negation so that a NaN amount also shows nothing.
    if (!(amount > 0.0f)) return false;
    if (amount >= 1.0f) return true;
    if (fill.method == FillMethod::Horizontal) {
        // Origin 1 keeps the far end: an amount of 0.25 keeps u from 0.75 to 1. Any other origin
        // value is treated as 0, here and for vertical fills.
        if (fill.origin == 1)
            SubQuad(corners, source, 1.0f - amount, 1.0f, 0.0f, 1.0f);
        else
            SubQuad(corners, source, 0.0f, amount, 0.0f, 1.0f);
    } else if (fill.method == FillMethod::Vertical) {
        if (fill.origin == 1)
            SubQuad(corners, source, 0.0f, 1.0f, 1.0f - amount, 1.0f);
        else
            SubQuad(corners, source, 0.0f, 1.0f, 0.0f, amount);
    }
    // A radial method would get here uncut, so callers test IsRadial first.
    return true;
}

// Which part of the unit square a radial fill shows.
class RadialMask {
public:
    // Turns the fill into a centre, a start direction and a total sweep in the unit square, so
    // that Shows needs just one angle comparison per pixel. The origin is clamped because it
    // indexes four-entry tables.
    explicit RadialMask(const ImageFill& fill) : m_amount(Clamp01(fill.amount)), m_clockwise(fill.clockwise) {
        int origin = std::clamp(fill.origin, 0, 3);
        // The sine and cosine of 45 degrees, which makes the diagonals below unit length.
        const float h = 0.70710678f;
        if (fill.method == FillMethod::Radial360) {
            static const Vector2 kStart[] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};  // bottom, right, top, left
            m_centre = {0.5f, 0.5f};
            m_start = kStart[origin];
            m_sweep = kTwoPi;
        } else if (fill.method == FillMethod::Radial180) {
            static const Vector2 kCentre[] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};  // bottom, left, top, right
            static const Vector2 kInward[] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
            Vector2 n = kInward[origin];
            m_centre = kCentre[origin];
            // The inward direction turned a quarter turn against the sweep. From the bottom, n =
            // (0, 1) gives a clockwise start of (-1, 0), so the half turn runs from left over the
            // top to right.
            m_start = m_clockwise ? Vector2(-n.y, n.x) : Vector2(n.y, -n.x);
            m_sweep = kTwoPi / 2.0f;
        } else {
            static const Vector2 kCentre[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};  // corners from bottom-left
            static const Vector2 kInward[] = {{h, h}, {h, -h}, {-h, -h}, {-h, h}};
            // For the bottom-left corner n = (h, h), which makes the clockwise start (0, 1) and
            // the counter-clockwise start (1, 0); either way the quarter turn covers the square.
            Vector2 n = kInward[origin];
            m_centre = kCentre[origin];
            // The inward diagonal turned 45 degrees towards where the sweep begins.
            m_start = m_clockwise ? Vector2(h * (n.x - n.y), h * (n.x + n.y)) : Vector2(h * (n.x + n.y), h * (n.y - n.x));
            m_sweep = kTwoPi / 4.0f;
        }
        m_startAngle = std::atan2(m_start.y, m_start.x);
    }

    // Takes u, v in the quad's own coordinates, so the angles are those of the unit square and
    // stretch with the quad.
    bool Shows(float u, float v) const {
        // A full fill skips the angle test, where rounding could put a point on the start line
        // just before the start and wrap it to nearly a whole turn.
        if (m_amount >= 1.0f) return true;
        if (m_amount <= 0.0f) return false;
        float dx = u - m_centre.x;
        float dy = v - m_centre.y;
        // The centre has no direction, so it counts as shown for any amount above zero.
        if (dx == 0.0f && dy == 0.0f) return true;
        float angle = std::atan2(dy, dx);
        float swept = m_clockwise ? m_startAngle - angle : angle - m_startAngle;
        // fmod keeps the sign of its input, hence the extra turn for negatives. Clockwise from the
        // bottom, the start angle is -pi/2 and a point to the left is at pi: -3pi/2 becomes pi/2,
        // a quarter of the full sweep.
        swept = std::fmod(swept, kTwoPi);
        if (swept < 0.0f) swept += kTwoPi;
        return swept <= m_amount * m_sweep;
    }

private:
    float m_amount;
    bool m_clockwise;
    Vector2 m_centre;
    Vector2 m_start;
    // The angle in radians that an amount of 1 covers: a full, half or quarter turn.
    float m_sweep = kTwoPi;
    float m_startAngle = 0.0f;
};

bool IsRadial(const ImageFill& fill) {
    return fill.method == FillMethod::Radial90 || fill.method == FillMethod::Radial180 ||
           fill.method == FillMethod::Radial360;
}

// Clamping t to the segment makes points past an end measure to that end, which is what rounds
// line ends and joins. A segment of zero length is treated as the point a.
float DistanceToSegment(Vector2 p, Vector2 a, Vector2 b) {
    Vector2 ab = b - a;
    float lengthSqr = ab.sqrMagnitude();
    float t = lengthSqr > 0.0f ? std::clamp(Vector2::Dot(p - a, ab) / lengthSqr, 0.0f, 1.0f) : 0.0f;
    return (p - (a + ab * t)).magnitude();
}

#if !defined(__SSE2__)
// Color32(Color)'s clamping and rounding with no library call: adding and taking away 2^23
// rounds a float in [0, 255] to the nearest whole number, ties to even, as std::nearbyint does
// in the default rounding mode; max before min turns a NaN into 0, as Clamp01 does.
std::uint8_t ToByte(float channel) {
    const float scaled = std::min(std::max(0.0f, channel), 1.0f) * 255.0f;
    constexpr float kTwo23 = 8388608.0f;
    // Depends on the addition and subtraction being done as written; folding them away would leave
    // plain truncation. 127.5 becomes 128 and 126.5 becomes 126.
    return static_cast<std::uint8_t>(static_cast<int>((scaled + kTwo23) - kTwo23));
}

Color32 ToStraight32(Color premultiplied) {
    const bool visible = premultiplied.a > 0.0f;
    // Dividing by 1 when nothing is visible avoids a division by zero; the result is then dropped
    // in favour of Color32().
    const float alpha = visible ? premultiplied.a : 1.0f;
    const Color32 straight(ToByte(premultiplied.r / alpha), ToByte(premultiplied.g / alpha),
                           ToByte(premultiplied.b / alpha), ToByte(premultiplied.a));
    return visible ? straight : Color32();
}
#endif

// Premultiplied pixels to straight RGBA8 with Color32(Color)'s rounding. With SSE2 a pixel's four
// channels go through the same steps in one register (the compiler turns the scalar form into
// branches that every edge mispredicts).
void ToStraight32Row(const Color* from, std::size_t count, Color32* to) {
#if defined(__SSE2__)
    // The loop loads one Color as four floats and treats lane 3 as alpha, so the structure must
    // stay exactly four packed floats with alpha last.
    static_assert(sizeof(Color) == 16 && sizeof(Color32) == 4);
    const __m128 zero = _mm_setzero_ps();
    const __m128 one = _mm_set1_ps(1.0f);
    const __m128 scale = _mm_set1_ps(255.0f);
    const __m128 two23 = _mm_set1_ps(8388608.0f);
    // Screens are mostly runs of one colour: a pixel with the same bits as the one before
    // takes its bytes.
    __m128i last = _mm_setzero_si128();
    Color32 lastBytes;
    // Without this flag a first pixel whose bits are all zero would match the initial value of
    // last and take lastBytes before it had been computed.
    bool haveLast = false;
    for (std::size_t i = 0; i < count; ++i) {
        const __m128i bits = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&from[i].r));
        // Compares bits, not float values, so a repeated NaN pixel still matches. Zeros of
        // different sign do not match and are simply converted again.
        if (haveLast && _mm_movemask_epi8(_mm_cmpeq_epi8(bits, last)) == 0xFFFF) {
            to[i] = lastBytes;
            continue;
        }
        last = bits;
        haveLast = true;
        const __m128 pixel = _mm_castsi128_ps(bits);
        const __m128 alpha = _mm_shuffle_ps(pixel, pixel, _MM_SHUFFLE(3, 3, 3, 3));
        // All ones in every lane when alpha is above zero. A NaN alpha compares false, so such a
        // pixel counts as not visible.
        const __m128 visible = _mm_cmpgt_ps(alpha, zero);
        // r, g, b over alpha; alpha over one; one where nothing is visible.
        __m128 divisor = _mm_and_ps(visible, alpha);
        divisor = _mm_or_ps(divisor, _mm_andnot_ps(visible, one));
        // unpackhi gives (divisor 2, 1, divisor 3, 1), and the shuffle takes lanes 0 and 1 of
        // divisor, then lanes 0 and 3 of that. Alpha is therefore divided by 1 and keeps its
        // value.
        divisor = _mm_shuffle_ps(divisor, _mm_unpackhi_ps(divisor, one), _MM_SHUFFLE(3, 0, 1, 0));
        // The same rounding as Color32(Color): max with zero first turns a NaN into 0, as
        // Clamp01 does; adding and taking away 2^23 rounds to the nearest, ties to even, as
        // std::nearbyint does in the default rounding mode.
        __m128 channels = _mm_min_ps(_mm_max_ps(_mm_div_ps(pixel, divisor), zero), one);
        channels = _mm_sub_ps(_mm_add_ps(_mm_mul_ps(channels, scale), two23), two23);
        // The values are whole by now, so truncation loses nothing. The mask then clears all four
        // channels of a pixel that is not visible.
        __m128i bytes = _mm_and_si128(_mm_cvttps_epi32(channels), _mm_castps_si128(visible));
        // Narrows 32 to 16 to 8 bits. The values lie in 0 to 255, so the saturation of both packs
        // changes nothing, and the low 32 bits end up with r in the lowest byte.
        bytes = _mm_packs_epi32(bytes, bytes);
        bytes = _mm_packus_epi16(bytes, bytes);
        const auto packed = static_cast<std::uint32_t>(_mm_cvtsi128_si32(bytes));
        lastBytes = Color32(static_cast<std::uint8_t>(packed), static_cast<std::uint8_t>(packed >> 8),
                            static_cast<std::uint8_t>(packed >> 16), static_cast<std::uint8_t>(packed >> 24));
        to[i] = lastBytes;
    }
#else
    std::transform(from, from + count, to, ToStraight32);
#endif
}

}  // namespace

// With y up this order runs clockwise, so an upright rectangle has a negative signed area in
// FillQuadTextured.
Corners CornersOf(const engine::Rect& rect) {
    return {Vector2(rect.xMin(), rect.yMin()), Vector2(rect.xMin(), rect.yMax()), Vector2(rect.xMax(), rect.yMax()),
            Vector2(rect.xMax(), rect.yMin())};
}

engine::Rect BoundsOf(const Corners& c) {
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vector2& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return engine::Rect::MinMaxRect(x0, y0, x1, y1);
}

RasterSurface::RasterSurface(int width, int height, Color background)
    : m_width(std::clamp(width, 0, kMaxImageSide)), m_height(std::clamp(height, 0, kMaxImageSide)) {
    // The product is taken in 64 bits so that it cannot overflow before the test. A surface over
    // the limit becomes 0 by 0 instead of being cut to size.
    if (static_cast<std::int64_t>(m_width) * m_height > kMaxImagePixels) m_width = m_height = 0;
    m_pixels.assign(static_cast<std::size_t>(m_width) * m_height, Color());
    m_clip = {0, 0, m_width, m_height};
    Clear(background);
}

// Replaces every pixel instead of blending, and ignores both the clip rectangle and the global
// alpha. The colour is premultiplied here because the buffer holds it that way.
void RasterSurface::Clear(Color color) {
    float a = Clamp01(color.a);
    std::fill(m_pixels.begin(), m_pixels.end(), Color(color.r * a, color.g * a, color.b * a, a));
}

void RasterSurface::SetGlobalAlpha(float alpha) { m_globalAlpha = Clamp01(alpha); }

void RasterSurface::SetClipRect(const engine::Rect& rect) {
    // Maps an edge to the first pixel whose centre is at or beyond it: 2.5 gives 2 and 2.6 gives
    // 3. The same rule serves both sides, so two clips sharing an edge neither overlap nor leave a
    // gap. Infinities go to the matching side of the surface and NaN to 0.
    auto edge = [](float v, int limit) {
        if (!std::isfinite(v)) return v > 0.0f ? limit : 0;
        return static_cast<int>(std::clamp(std::ceil(v - 0.5f), 0.0f, static_cast<float>(limit)));
    };
    m_clip = {edge(rect.xMin(), m_width), edge(rect.yMin(), m_height), edge(rect.xMax(), m_width),
              edge(rect.yMax(), m_height)};
}

void RasterSurface::ResetClipRect() { m_clip = {0, 0, m_width, m_height}; }

// Rounds outwards so that partly covered pixels are included, then limits the result to the clip.
// An area beside the clip has both ends clamped to the same edge and comes out empty.
RasterSurface::Bounds RasterSurface::Clip(float minX, float minY, float maxX, float maxY) const {
    if (!(std::isfinite(minX) && std::isfinite(minY) && std::isfinite(maxX) && std::isfinite(maxY))) return {0, 0, 0, 0};
    auto toInt = [](float v, int lo, int hi) {
        // Clamped while still a float, because converting a float outside the int range is
        // undefined.
        return static_cast<int>(std::clamp(v, static_cast<float>(lo), static_cast<float>(hi)));
    };
    return {toInt(std::floor(minX), m_clip.x0, m_clip.x1), toInt(std::floor(minY), m_clip.y0, m_clip.y1),
            toInt(std::ceil(maxX), m_clip.x0, m_clip.x1), toInt(std::ceil(maxY), m_clip.y0, m_clip.y1)};
}

// Source-over with premultiplied colour. Half-opaque red (0.5, 0, 0, 0.5) over opaque white gives
// (1, 0.5, 0.5, 1). The coordinates are not checked here: callers must keep to bounds obtained
// from Clip.
void RasterSurface::Blend(int x, int y, Color src) {
    Color& dst = m_pixels[static_cast<std::size_t>(y) * m_width + x];
    float keep = 1.0f - src.a;
    dst = Color(src.r + dst.r * keep, src.g + dst.g * keep, src.b + dst.b * keep, src.a + dst.a * keep);
}

void RasterSurface::FillRect(const engine::Rect& rect, Color color) {
    float alpha = Clamp01(color.a) * m_globalAlpha;
    Bounds b = Clip(rect.xMin(), rect.yMin(), rect.xMax(), rect.yMax());
    if (b.Empty() || alpha <= 0.0f || rect.width <= 0.0f || rect.height <= 0.0f) return;
    // Coverage of an axis-aligned rectangle is the product of its row and column overlaps.
    std::vector<float> columns(static_cast<std::size_t>(b.x1 - b.x0));
    // Column overlaps are the same for every row, so they are worked out once. A rectangle from x
    // = 1.25 to 3.5 gives 0.75, 1 and 0.5 for pixels 1 to 3.
    for (int x = b.x0; x < b.x1; ++x)
        columns[x - b.x0] = Clamp01(std::min<float>(x + 1, rect.xMax()) - std::max<float>(x, rect.xMin()));
    for (int y = b.y0; y < b.y1; ++y) {
        float row = Clamp01(std::min<float>(y + 1, rect.yMax()) - std::max<float>(y, rect.yMin()));
        for (int x = b.x0; x < b.x1; ++x) {
            float a = alpha * row * columns[x - b.x0];
            if (a > 0.0f) Blend(x, y, Color(color.r * a, color.g * a, color.b * a, a));
        }
    }
}

void RasterSurface::FillQuad(const Corners& corners, Color color) {
    // With neither texture nor radial fill the mapping to u, v is skipped, so the empty source
    // rectangle is not used.
    FillQuadTextured(corners, color, nullptr, engine::Rect(), nullptr);
}

void RasterSurface::FillQuad(const Corners& corners, Color color, const ImageFill& fill) {
    Corners cut = corners;
    // Stands in for a source rectangle so that ApplyLinearFill can be shared; with no texture its
    // values do not affect the colour.
    engine::Rect unit(0, 0, 1, 1);
    if (IsRadial(fill)) {
        FillQuadTextured(cut, color, nullptr, unit, &fill);
    } else if (ApplyLinearFill(fill, cut, unit)) {
        FillQuadTextured(cut, color, nullptr, unit, nullptr);
    }
}

void RasterSurface::DrawTexture(const Texture& texture, const engine::Rect& source, const Corners& corners,
                                Color tint, const ImageFill& fill) {
    // Corners and source are cut together, so a partial fill reveals part of the picture instead
    // of squeezing the whole of it. A radial fill passes both through whole and hides pixels
    // later.
    Corners cut = corners;
    engine::Rect part = source;
    if (IsRadial(fill)) {
        FillQuadTextured(cut, tint, &texture, part, &fill);
    } else if (ApplyLinearFill(fill, cut, part)) {
        FillQuadTextured(cut, tint, &texture, part, nullptr);
    }
}

void RasterSurface::DrawSprite(const Sprite& sprite, const Corners& corners, Color tint, const ImageFill& fill) {
    // A sprite without a texture is drawn as a plain area in the tint colour, with the same fill.
    if (!sprite.texture()) {
        FillQuad(corners, tint, fill);
        return;
    }
    DrawTexture(*sprite.texture(), sprite.rect(), corners, tint, fill);
}

void RasterSurface::FillQuadTextured(const Corners& c, Color tint, const Texture* texture, const engine::Rect& source,
                                     const ImageFill* radial) {
    float alpha = Clamp01(tint.a) * m_globalAlpha;
    if (alpha <= 0.0f) return;
    float area = 0.0f;
    // The shoelace sum, twice the signed area. The negated test below rejects NaN corners as well
    // as collapsed quads.
    for (int i = 0; i < 4; ++i) area += Cross(c[i], c[(i + 1) % 4]);
    if (!(std::fabs(area) > 1e-6f)) return;
    // Corners may run either way round. The left-hand normal of an edge points inwards for
    // counter-clockwise order, and this factor flips it for clockwise order.
    float winding = area > 0.0f ? 1.0f : -1.0f;

    // Inward unit normals of the four edges: a pixel's distance inside each edge gives its
    // coverage (half a pixel either side of the edge ramps from 0 to 1).
    Vector2 normal[4];
    float offset[4];
    for (int i = 0; i < 4; ++i) {
        Vector2 edge = c[(i + 1) % 4] - c[i];
        float length = edge.magnitude();
        normal[i] = length > 0.0f ? Vector2(-edge.y, edge.x) * (winding / length) : Vector2();
        // Kept so that a pixel's signed distance from the edge is one dot product minus this
        // number, positive inside.
        offset[i] = Vector2::Dot(normal[i], c[i]);
    }

    // Parallelogram coordinates: u along bottom-left to bottom-right, v along bottom-left to top-left.
    Vector2 axisU = c[3] - c[0];
    Vector2 axisV = c[1] - c[0];
    // The divisor for u and v below. A near-zero value stops mapped drawing, while a plain colour
    // never divides by it.
    float det = Cross(axisU, axisV);
    bool mapped = texture != nullptr || radial != nullptr;
    if (mapped && std::fabs(det) < 1e-9f) return;
    std::optional<RadialMask> mask;
    // Built once per quad, so the trigonometry of the start angle is not repeated for each pixel.
    if (radial) mask.emplace(*radial);
    int sx0 = static_cast<int>(std::floor(source.xMin())), sy0 = static_cast<int>(std::floor(source.yMin()));
    int sx1 = static_cast<int>(std::ceil(source.xMax())), sy1 = static_cast<int>(std::ceil(source.yMax()));

    float minX = std::min({c[0].x, c[1].x, c[2].x, c[3].x}), maxX = std::max({c[0].x, c[1].x, c[2].x, c[3].x});
    float minY = std::min({c[0].y, c[1].y, c[2].y, c[3].y}), maxY = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
    Bounds b = Clip(minX, minY, maxX, maxY);
    for (int y = b.y0; y < b.y1; ++y) {
        for (int x = b.x0; x < b.x1; ++x) {
            // Coverage and mapping are both measured at the pixel centre.
            Vector2 p(x + 0.5f, y + 0.5f);
            float coverage = 1.0f;
            // A centre exactly on one edge and well inside the others gives 0.5; a quarter pixel
            // inside gives 0.75. Multiplying the four makes corners fade on both sides, and the
            // loop stops once the product reaches 0.
            for (int i = 0; i < 4 && coverage > 0.0f; ++i)
                coverage *= Clamp01(Vector2::Dot(normal[i], p) - offset[i] + 0.5f);
            if (coverage <= 0.0f) continue;
            float u = 0.0f, v = 0.0f;
            if (mapped) {
                Vector2 d = p - c[0];
                // Solves d = u * axisU + v * axisV by Cramer's rule. Pixels on the edge can have
                // centres just outside the quad, so u and v may fall slightly below 0 or above 1.
                u = Cross(d, axisV) / det;
                v = Cross(axisU, d) / det;
                if (mask && !mask->Shows(u, v)) continue;
            }
            float a = alpha * coverage;
            if (texture) {
                Color s = texture->SamplePremultiplied(source.x + u * source.width, source.y + v * source.height, sx0,
                                                       sy0, sx1, sy1);
                // The sample is already premultiplied, so its colour is not multiplied by s.a
                // again. Tint alpha, global alpha and coverage are all in a, which has to scale
                // all four channels.
                Blend(x, y, Color(s.r * tint.r * a, s.g * tint.g * a, s.b * tint.b * a, s.a * a));
            } else {
                Blend(x, y, Color(tint.r * a, tint.g * a, tint.b * a, a));
            }
        }
    }
}

void RasterSurface::DrawLine(std::span<const Vector2> points, float thickness, Color color) {
    float alpha = Clamp01(color.a) * m_globalAlpha;
    if (points.size() < 2 || !(thickness > 0.0f) || alpha <= 0.0f) return;
    float radius = thickness / 2.0f;
    float minX = points[0].x, maxX = points[0].x, minY = points[0].y, maxY = points[0].y;
    for (Vector2 p : points) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    // The edge fades out half a pixel beyond the radius, so the box is widened by one pixel to
    // hold the whole fade.
    Bounds all = Clip(minX - radius - 1.0f, minY - radius - 1.0f, maxX + radius + 1.0f, maxY + radius + 1.0f);
    if (all.Empty()) return;
    // The strongest coverage over all segments, blended once, so joins are not drawn twice.
    int w = all.x1 - all.x0;
    // Sized to the clipped box, not the surface, and indexed relative to its lower-left corner.
    // Each segment's bounds lie inside that box because they are widened and clipped the same way.
    std::vector<float> coverage(static_cast<std::size_t>(w) * (all.y1 - all.y0), 0.0f);
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        Vector2 a = points[i], z = points[i + 1];
        Bounds b = Clip(std::min(a.x, z.x) - radius - 1.0f, std::min(a.y, z.y) - radius - 1.0f,
                        std::max(a.x, z.x) + radius + 1.0f, std::max(a.y, z.y) + radius + 1.0f);
        for (int y = b.y0; y < b.y1; ++y)
            for (int x = b.x0; x < b.x1; ++x) {
                // For a thickness of 2 the radius is 1: coverage is full up to a distance of 0.5,
                // one half at 1 and nothing from 1.5.
                float cov = Clamp01(radius - DistanceToSegment(Vector2(x + 0.5f, y + 0.5f), a, z) + 0.5f);
                float& cell = coverage[static_cast<std::size_t>(y - all.y0) * w + (x - all.x0)];
                cell = std::max(cell, cov);
            }
    }
    // Blending waits until all segments are in, otherwise a translucent line would be darker where
    // they overlap.
    for (int y = all.y0; y < all.y1; ++y)
        for (int x = all.x0; x < all.x1; ++x) {
            float a = alpha * coverage[static_cast<std::size_t>(y - all.y0) * w + (x - all.x0)];
            if (a > 0.0f) Blend(x, y, Color(color.r * a, color.g * a, color.b * a, a));
        }
}

void RasterSurface::DrawText(const TextLayout& layout, const engine::Rect& rect, TextAnchor alignment) {
    if (!layout.font || layout.lines.empty() || m_globalAlpha <= 0.0f) return;
    // The anchor's number is read as row * 3 + column, so 4 is the middle row and centre column.
    // Reordering TextAnchor would break this.
    int column = static_cast<int>(alignment) % 3;  // left, centre, right
    int row = static_cast<int>(alignment) / 3;     // upper, middle, lower
    // The y of the top of the text block, from which line baselines are subtracted because y
    // points up. In a rectangle from 0 to 100, a middle-aligned block 40 high starts at 70.
    float blockTop = row == 0 ? rect.yMax() : row == 1 ? rect.yMin() + (rect.height + layout.height) / 2.0f
                                                        : rect.yMin() + layout.height;
    for (const TextLine& line : layout.lines) {
        float lineX = column == 0 ? rect.xMin() : column == 1 ? rect.xMin() + (rect.width - line.width) / 2.0f
                                                               : rect.xMax() - line.width;
        // Rounded once per line so that its glyphs share a baseline and bitmap rows fall on whole
        // pixel rows.
        int baseline = static_cast<int>(std::lround(blockTop - line.baseline));
        for (std::size_t i = line.firstGlyph; i < line.firstGlyph + line.glyphCount; ++i) {
            const LaidGlyph& laid = layout.glyphs[i];
            float alpha = Clamp01(laid.color.a) * m_globalAlpha;
            // Blank characters already have their place in the layout, so they are skipped before
            // a bitmap is fetched.
            if (laid.character == U' ' || laid.character == U'\t' || alpha <= 0.0f) continue;
            const GlyphBitmap& glyph = layout.font->Glyph(laid.character, laid.size, laid.bold);
            int left = static_cast<int>(std::lround(lineX + laid.x)) + glyph.left;
            // Bitmap rows run downwards while surface rows run upwards. With a baseline of 10 and
            // glyph.top of 8 the first row lands on 17, and surface row y reads bitmap row 17 - y.
            int top = baseline + glyph.top - 1;  // surface row of the bitmap's first row
            Bounds b = Clip(static_cast<float>(left), static_cast<float>(top - glyph.height + 1),
                            static_cast<float>(left + glyph.width), static_cast<float>(top + 1));
            for (int y = b.y0; y < b.y1; ++y) {
                const std::uint8_t* src = glyph.coverage.data() + static_cast<std::size_t>(top - y) * glyph.width;
                for (int x = b.x0; x < b.x1; ++x) {
                    // A coverage byte of 255 leaves the glyph's alpha unchanged, and 0 draws
                    // nothing.
                    float a = alpha * (src[x - left] / 255.0f);
                    if (a > 0.0f) Blend(x, y, Color(laid.color.r * a, laid.color.g * a, laid.color.b * a, a));
                }
            }
        }
    }
}

void RasterSurface::DrawText(std::string_view text, const TextSettings& settings, const engine::Rect& rect,
                             TextAnchor alignment) {
    // Works on a copy so that the caller's settings stay as they are. Without wrapping, the
    // wrapWidth passed in is kept.
    TextSettings fitted = settings;
    if (fitted.horizontalOverflow == HorizontalWrapMode::Wrap) fitted.wrapWidth = rect.width;
    DrawText(LayoutText(text, fitted), rect, alignment);
}

Color RasterSurface::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return Color::clear();
    Color p = m_pixels[static_cast<std::size_t>(y) * m_width + x];
    // Returns before the division below, which would otherwise divide by zero for a transparent
    // pixel.
    if (p.a <= 0.0f) return Color::clear();
    return {p.r / p.a, p.g / p.a, p.b / p.a, p.a};
}

std::vector<Color32> RasterSurface::StraightPixels() const {
    std::vector<Color32> pixels(m_pixels.size());
    ToStraight32Row(m_pixels.data(), m_pixels.size(), pixels.data());
    return pixels;
}

Texture2D RasterSurface::ToTexture() const {
    Texture2D texture(m_width, m_height);
    texture.SetPixels32(StraightPixels());
    return texture;
}

// Each row converted straight into the writer's buffer: no RGBA8 copy of the picture first.
std::vector<std::uint8_t> RasterSurface::EncodeToPNG() const {
    return EncodePngRows(m_width, m_height, [this](int y, Color32* row) {
        // The writer asks for rows from the top, while the buffer starts at the bottom: with a
        // height of 3, row 0 reads buffer row 2.
        const Color* from = m_pixels.data() + static_cast<std::size_t>(m_height - 1 - y) * m_width;
        ToStraight32Row(from, static_cast<std::size_t>(m_width), row);
        return row;
    });
}

bool RasterSurface::WritePNG(const std::string& path, std::string* error) const {
    std::vector<std::uint8_t> png = EncodeToPNG();
    // An encoding with no bytes is reported before the file is opened, so an existing file at that
    // path is not truncated.
    if (png.empty()) {
        if (error) *error = "empty surface";
        return false;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // Closed before the check because buffered bytes may not reach the file until then. A failure
    // to open, write or flush all show up in the one test below.
    out.close();
    if (!out) {
        if (error) *error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace uikit
