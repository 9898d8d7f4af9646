/*
 * Stores a picture as one flat array, with pixel (x, y) at y * m_width + x, and reads, writes,
 * samples and rescales it. The code relies on m_pixels holding m_width * m_height entries, so
 * whatever changes the size replaces the pixels with it. Filtering runs on premultiplied colours,
 * and results meant as ordinary colours are divided by alpha afterwards. Sizes are checked against
 * the image limits before the constructor or Resize allocates.
 */
#include "platform/uikit/texture.h"

#include <algorithm>
#include <cmath>

#include "platform/uikit/image_codec.h"

namespace uikit {

namespace {

// The product is taken in 64 bits so that it cannot overflow before it is compared. Zero sides
// pass and give an empty picture.
bool SizeAllowed(int width, int height) {
    return width >= 0 && height >= 0 && width <= kMaxImageSide && height <= kMaxImageSide &&
           static_cast<std::int64_t>(width) * height <= kMaxImagePixels;
}

// Weighting by alpha keeps the hidden colour of transparent pixels out of a blend. Red 255 with
// alpha 128 becomes 0.502 in both channels.
Color Premultiplied(Color32 c) {
    float a = c.a / 255.0f;
    return {c.r / 255.0f * a, c.g / 255.0f * a, c.b / 255.0f * a, a};
}

Color Unpremultiplied(Color c) {
    // Guards the division: with no alpha there is no colour to recover.
    if (c.a <= 0.0f) return Color::clear();
    return {c.r / c.a, c.g / c.a, c.b / c.a, c.a};
}

}  // namespace

Texture::Texture(int width, int height) {
    if (!SizeAllowed(width, height)) return;
    m_width = width;
    m_height = height;
    m_pixels.assign(static_cast<std::size_t>(width) * height, Color32());
}

Color Texture::SamplePremultiplied(float x, float y, int minX, int minY, int maxX, int maxY) const {
    // Trilinear takes the bilinear path too.
    if (filterMode != FilterMode::Point) return SampleBilinear(x, y, minX, minY, maxX, maxY);
    minX = std::max(minX, 0);
    minY = std::max(minY, 0);
    maxX = std::min(maxX, m_width);
    maxY = std::min(maxY, m_height);
    // An empty texture ends here, since its clipped maximum is 0. NaN and infinity are refused
    // because they have no pixel to map to.
    if (minX >= maxX || minY >= maxY || !std::isfinite(x) || !std::isfinite(y)) return Color::clear();
    // Clamping happens in float, before the cast, so a huge coordinate cannot leave the range of
    // int. The maximum is exclusive, hence maxX - 1.
    auto px = static_cast<int>(std::clamp(std::floor(x), static_cast<float>(minX), static_cast<float>(maxX - 1)));
    auto py = static_cast<int>(std::clamp(std::floor(y), static_cast<float>(minY), static_cast<float>(maxY - 1)));
    return Premultiplied(m_pixels[static_cast<std::size_t>(py) * m_width + px]);
}

Color Texture::SampleBilinear(float x, float y, int minX, int minY, int maxX, int maxY) const {
    minX = std::max(minX, 0);
    minY = std::max(minY, 0);
    maxX = std::min(maxX, m_width);
    maxY = std::min(maxY, m_height);
    if (minX >= maxX || minY >= maxY || !std::isfinite(x) || !std::isfinite(y)) return Color::clear();
    // Subtracting 0.5 puts pixel centres on whole numbers: x = 2.5 reads pixel 2 unmixed, and x =
    // 3 gives 2.5, half of pixel 2 and half of pixel 3. The clamp extends the edge pixels
    // outwards.
    float fx = std::clamp(x - 0.5f, static_cast<float>(minX), static_cast<float>(maxX - 1));
    float fy = std::clamp(y - 0.5f, static_cast<float>(minY), static_cast<float>(maxY - 1));
    int x0 = static_cast<int>(fx);
    int y0 = static_cast<int>(fy);
    // At the last column both neighbours are the same pixel, so nothing outside the rectangle is
    // read.
    int x1 = std::min(x0 + 1, maxX - 1);
    int y1 = std::min(y0 + 1, maxY - 1);
    float tx = fx - x0;
    float ty = fy - y0;
    auto at = [this](int px, int py) { return Premultiplied(m_pixels[static_cast<std::size_t>(py) * m_width + px]); };
    Color bottom = Color::LerpUnclamped(at(x0, y0), at(x1, y0), tx);
    Color top = Color::LerpUnclamped(at(x0, y1), at(x1, y1), tx);
    return Color::LerpUnclamped(bottom, top, ty);
}

Texture2D::Texture2D(int width, int height) : Texture(width, height) {}

// Needs a size above 0, which GetPixel ensures by returning early for an empty texture.
int Texture2D::Wrap(int coordinate, int size) const {
    switch (wrapMode) {
        case TextureWrapMode::Repeat:
            coordinate %= size;
            // The remainder keeps the sign of the coordinate: with size 4, -1 stays -1 and becomes
            // 3.
            return coordinate < 0 ? coordinate + size : coordinate;
        case TextureWrapMode::Mirror: {
            int period = 2 * size;
            coordinate %= period;
            if (coordinate < 0) coordinate += period;
            // With size 4 the period is 8: 4 maps to 3, 5 to 2, and -1 becomes 7 and then 0, so
            // edge pixels repeat once.
            return coordinate < size ? coordinate : period - 1 - coordinate;
        }
        case TextureWrapMode::Clamp:
        default:
            return std::clamp(coordinate, 0, size - 1);
    }
}

Color Texture2D::GetPixel(int x, int y) const {
    if (m_pixels.empty()) return Color::clear();
    x = Wrap(x, m_width);
    y = Wrap(y, m_height);
    return m_pixels[static_cast<std::size_t>(y) * m_width + x];
}

Color Texture2D::GetPixelBilinear(float u, float v) const {
    // On a texture 4 wide, u = 0.5 is x = 2, an even mix of pixels 1 and 2.
    return Unpremultiplied(SampleBilinear(u * m_width, v * m_height, 0, 0, m_width, m_height));
}

void Texture2D::SetPixel(int x, int y, Color color) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
    m_pixels[static_cast<std::size_t>(y) * m_width + x] = Color32(color);
}

// A block of zero width or height passes, even when it starts right at the far edge.
bool Texture2D::InBlock(int x, int y, int blockWidth, int blockHeight) const {
    return x >= 0 && y >= 0 && blockWidth >= 0 && blockHeight >= 0 && x + blockWidth <= m_width &&
           y + blockHeight <= m_height;
}

std::vector<Color> Texture2D::GetPixels() const { return GetPixels(0, 0, m_width, m_height); }

std::vector<Color> Texture2D::GetPixels(int x, int y, int blockWidth, int blockHeight) const {
    std::vector<Color> out;
    // A refused block returns an empty vector, just as a zero-sized one does.
    if (!InBlock(x, y, blockWidth, blockHeight)) return out;
    out.reserve(static_cast<std::size_t>(blockWidth) * blockHeight);
    for (int row = y; row < y + blockHeight; ++row)
        for (int col = x; col < x + blockWidth; ++col) out.push_back(m_pixels[static_cast<std::size_t>(row) * m_width + col]);
    return out;
}

bool Texture2D::SetPixels(const std::vector<Color>& colors) { return SetPixels(0, 0, m_width, m_height, colors); }

bool Texture2D::SetPixels(int x, int y, int blockWidth, int blockHeight, const std::vector<Color>& colors) {
    // The count is checked before the first write, because the loop below reads colors without a
    // bound of its own.
    if (!InBlock(x, y, blockWidth, blockHeight) ||
        colors.size() != static_cast<std::size_t>(blockWidth) * blockHeight)
        return false;
    std::size_t i = 0;
    for (int row = y; row < y + blockHeight; ++row)
        for (int col = x; col < x + blockWidth; ++col) m_pixels[static_cast<std::size_t>(row) * m_width + col] = Color32(colors[i++]);
    return true;
}

bool Texture2D::SetPixels32(const std::vector<Color32>& colors) {
    if (colors.size() != m_pixels.size()) return false;
    m_pixels = colors;
    return true;
}

bool Texture2D::LoadImage(std::span<const std::uint8_t> data, std::string* error) {
    // Decoding fills a local picture, and the members change together once it has succeeded. A
    // span taken from Pixels() before that must not be used afterwards.
    DecodedImage image;
    if (!DecodeImage(data, image, error)) return false;
    m_width = image.width;
    m_height = image.height;
    m_pixels = std::move(image.pixels);
    return true;
}

std::vector<std::uint8_t> Texture2D::EncodeToPNG() const { return EncodePng(m_pixels.data(), m_width, m_height); }

std::vector<std::uint8_t> Texture2D::EncodeToJPG(int quality) const {
    return EncodeJpeg(m_pixels.data(), m_width, m_height, quality);
}

bool Texture2D::Resize(int width, int height) {
    if (!SizeAllowed(width, height)) return false;
    // Filled separately because sampling still reads the old pixels and size. If the texture was
    // empty, the default pixels stay.
    std::vector<Color32> scaled(static_cast<std::size_t>(width) * height);
    if (!m_pixels.empty()) {
        // The maximum avoids dividing by zero for an empty target. From 4 wide to 2 the scale is
        // 2: new pixel 0 samples at x = 1, the mean of old pixels 0 and 1.
        float sx = static_cast<float>(m_width) / std::max(width, 1);
        float sy = static_cast<float>(m_height) / std::max(height, 1);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                scaled[static_cast<std::size_t>(y) * width + x] = Color32(Unpremultiplied(
                    SampleBilinear((x + 0.5f) * sx, (y + 0.5f) * sy, 0, 0, m_width, m_height)));
    }
    m_width = width;
    m_height = height;
    m_pixels = std::move(scaled);
    return true;
}

}  // namespace uikit
