#pragma once
// PNG (read with libpng, written with libdeflate) and JPEG (libjpeg-turbo) to and from RGBA8
// pixels stored bottom row first, the engine's texture order. Corrupt or truncated data gives an
// error, never a crash.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/uikit/color.h"

namespace uikit {

struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<Color32> pixels;  // bottom row first
};

// Larger pictures are refused as corrupt rather than allocated.
constexpr int kMaxImageSide = 16384;
constexpr std::int64_t kMaxImagePixels = 64LL * 1024 * 1024;

// Recognises PNG and JPEG by their signatures. On failure returns false and says why in error.
bool DecodeImage(std::span<const std::uint8_t> data, DecodedImage& image, std::string* error = nullptr);

std::vector<std::uint8_t> EncodePng(const Color32* pixels, int width, int height);
// For pictures made a row at a time: row(y, scratch) gives picture row y (0 is the top row), its
// own pixels or `scratch` (width pixels) filled; scratch is that row's place in the writer's
// buffer, so filling it copies nothing more.
using PngRowSource = std::function<const Color32*(int y, Color32* scratch)>;
std::vector<std::uint8_t> EncodePngRows(int width, int height, const PngRowSource& row);
// quality 1..100; alpha is dropped.
std::vector<std::uint8_t> EncodeJpeg(const Color32* pixels, int width, int height, int quality);

}  // namespace uikit
