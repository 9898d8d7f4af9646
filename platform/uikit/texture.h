#pragma once
// CPU textures: RGBA8 pixels stored bottom row first, with (0, 0) the bottom-left pixel, as
// the engine addresses them. The renderer samples them directly.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/uikit/color.h"

namespace uikit {

enum class FilterMode { Point, Bilinear, Trilinear };
enum class TextureWrapMode { Repeat, Clamp, Mirror };

// What a raw image shows: any picture with pixels (a loaded texture, a video frame).
class Texture {
public:
    virtual ~Texture() = default;

    int width() const { return m_width; }
    int height() const { return m_height; }
    std::span<const Color32> Pixels() const { return m_pixels; }

    // Sample at pixel coordinates (pixel centres at +0.5), clamped to the pixels of
    // [minX, maxX) x [minY, maxY) so that a sprite never bleeds into its atlas neighbours.
    // Nearest pixel for FilterMode::Point, else bilinear with premultiplied alpha; the result is
    // premultiplied.
    Color SamplePremultiplied(float x, float y, int minX, int minY, int maxX, int maxY) const;

    std::string name;
    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Clamp;

protected:
    Texture() = default;
    Color SampleBilinear(float x, float y, int minX, int minY, int maxX, int maxY) const;
    Texture(int width, int height);

    int m_width = 0;
    int m_height = 0;
    std::vector<Color32> m_pixels;
};

class Texture2D : public Texture {
public:
    Texture2D() = default;
    // Transparent black pixels. Negative or oversized sizes give an empty texture.
    Texture2D(int width, int height);

    // Coordinates outside the texture follow wrapMode.
    Color GetPixel(int x, int y) const;
    // u and v 0..1 across the texture.
    Color GetPixelBilinear(float u, float v) const;
    // Outside the texture: ignored.
    void SetPixel(int x, int y, Color color);

    // Row by row from the bottom.
    std::vector<Color> GetPixels() const;
    std::vector<Color> GetPixels(int x, int y, int blockWidth, int blockHeight) const;
    std::vector<Color32> GetPixels32() const { return m_pixels; }
    // False (and nothing changed) when the count does not match the size.
    bool SetPixels(const std::vector<Color>& colors);
    bool SetPixels(int x, int y, int blockWidth, int blockHeight, const std::vector<Color>& colors);
    bool SetPixels32(const std::vector<Color32>& colors);

    // The engine uploads to the GPU here; pixels are already current.
    void Apply() {}

    // Replaces size and pixels with a PNG or JPEG picture. Bad bytes give false, leave the
    // texture as it was and, when error is given, say why.
    bool LoadImage(std::span<const std::uint8_t> data, std::string* error = nullptr);
    std::vector<std::uint8_t> EncodeToPNG() const;
    std::vector<std::uint8_t> EncodeToJPG(int quality = 75) const;

    // Scales the picture to the new size with bilinear filtering.
    bool Resize(int width, int height);

private:
    bool InBlock(int x, int y, int blockWidth, int blockHeight) const;
    int Wrap(int coordinate, int size) const;
};

}  // namespace uikit
