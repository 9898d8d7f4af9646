/*
 * Checks textures and sprites by running real pixels through them and reading the results back.
 * Pattern supplies most of the pictures for the codec tests: PNG must return the same pixels, JPEG
 * only near ones, and bytes that cannot be decoded must leave the texture as it was. The later
 * tests work out by hand what resizing, sampling, wrap modes and block access should give on
 * textures a few pixels wide. The last one covers the rectangle checks of Sprite::Create and the
 * messages it logs. Every test builds its own objects, so they can run in any order.
 */
#include "platform/uikit/texture.h"

#include "platform/engine/debug.h"
#include "platform/uikit/sprite.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace uikit {
namespace {

// A picture whose pixels all differ, with a gradient in alpha, so row order and channel
// order both show.
Texture2D Pattern(int width, int height) {
    Texture2D texture(width, height);
    // Width and height must be at least 2, because width - 1 and height - 1 are divisors. Alpha
    // falls by 3 a column and reaches 0 at x = 85; wider pictures wrap round.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            texture.SetPixel(x, y, Color32(static_cast<std::uint8_t>(x * 255 / (width - 1)),
                                           static_cast<std::uint8_t>(y * 255 / (height - 1)), 80,
                                           static_cast<std::uint8_t>(255 - x * 3)));
    return texture;
}

TEST(Texture2DTest, PngRoundTripIsExact) {
    Texture2D source = Pattern(37, 21);
    std::vector<std::uint8_t> png = source.EncodeToPNG();
    // Stops the test before png[1] is read from a buffer that is too short. A PNG starts with an
    // 8-byte signature whose second byte is 'P'.
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png[1], 'P');

    Texture2D loaded;
    std::string error;
    ASSERT_TRUE(loaded.LoadImage(png, &error)) << error;
    EXPECT_EQ(loaded.width(), 37);
    EXPECT_EQ(loaded.height(), 21);
    EXPECT_EQ(loaded.GetPixels32(), source.GetPixels32());
    // (0, 0) is the bottom-left pixel.
    EXPECT_EQ(Color32(loaded.GetPixel(0, 0)), Color32(0, 0, 80, 255));
    // The opposite corner: 36 * 255 / 36 and 20 * 255 / 20 both give 255, and alpha is 255 - 108 =
    // 147. Together with the first corner this catches a picture flipped either way.
    EXPECT_EQ(Color32(loaded.GetPixel(36, 20)), Color32(255, 255, 80, 255 - 36 * 3));
}

// What screens hold: long flat runs, hard edges, see-through areas and a noisy patch whose
// bytes neither filter nor run-length coding can predict; odd sizes catch row strides.
TEST(Texture2DTest, PngOfScreenLikePicturesDecodesToTheSamePixels) {
    // 1x1 has no noisy patch, since 1 / 3 is 0, and 3x2 has a single noisy pixel. 1080x48 gives
    // long rows and 97x301 many rows of odd length.
    for (auto [width, height] : {std::pair{1, 1}, {3, 2}, {1080, 48}, {97, 301}}) {
        Texture2D source(width, height);
        std::uint32_t noise = 12345;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // Steps for every pixel, used or not. Unsigned overflow wraps by definition, so
                // each run sees the same noise.
                noise = noise * 1664525u + 1013904223u;
                Color32 c = (x / 16 + y / 8) % 2 ? Color32(26, 26, 51, 255) : Color32(51, 153, 77, 230);
                // Clears columns 31 to 39 of every 40. The noisy patch is written after this, so
                // it covers the clear columns inside its area.
                if (x % 40 > 30) c = Color32(0, 0, 0, 0);
                if (x < width / 3 && y < height / 2)
                    c = Color32(static_cast<std::uint8_t>(noise >> 24),
                                static_cast<std::uint8_t>(noise >> 16),
                                static_cast<std::uint8_t>(noise >> 8), static_cast<std::uint8_t>(noise));
                source.SetPixel(x, y, c);
            }
        }
        Texture2D loaded;
        std::string error;
        // A failed ASSERT leaves the whole test, so the remaining sizes are not tried; the message
        // names the size that failed.
        ASSERT_TRUE(loaded.LoadImage(source.EncodeToPNG(), &error)) << width << "x" << height << ": " << error;
        ASSERT_EQ(loaded.width(), width);
        ASSERT_EQ(loaded.height(), height);
        EXPECT_EQ(loaded.GetPixels32(), source.GetPixels32()) << width << "x" << height;
    }
}

// The picture is two flat halves that meet at x = 32, a multiple of 8 and 16, so the edge falls
// between JPEG's coding blocks rather than inside one.
TEST(Texture2DTest, JpegRoundTripIsClose) {
    Texture2D source(64, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) source.SetPixel(x, y, x < 32 ? Color(0.9f, 0.1f, 0.1f) : Color(0.1f, 0.2f, 0.9f));
    std::vector<std::uint8_t> jpeg = source.EncodeToJPG(95);
    ASSERT_GT(jpeg.size(), 3u);
    // FF D8 is the marker that opens every JPEG stream.
    EXPECT_EQ(jpeg[0], 0xFF);
    EXPECT_EQ(jpeg[1], 0xD8);

    Texture2D loaded;
    std::string error;
    ASSERT_TRUE(loaded.LoadImage(jpeg, &error)) << error;
    ASSERT_EQ(loaded.width(), 64);
    ASSERT_EQ(loaded.height(), 32);
    // Sample points lie well away from the colour edge, two in each half. The tolerance of 0.04 is
    // about 10 steps of 255.
    for (auto [x, y] : {std::pair{4, 4}, {20, 28}, {50, 3}, {60, 30}}) {
        Color expected = source.GetPixel(x, y);
        Color got = loaded.GetPixel(x, y);
        EXPECT_NEAR(got.r, expected.r, 0.04f) << x << "," << y;
        EXPECT_NEAR(got.g, expected.g, 0.04f) << x << "," << y;
        EXPECT_NEAR(got.b, expected.b, 0.04f) << x << "," << y;
        // JPEG stores no alpha, so a loaded picture must come out fully opaque.
        EXPECT_EQ(got.a, 1.0f);
    }
    // Lower quality gives a smaller file.
    EXPECT_LT(Pattern(64, 64).EncodeToJPG(10).size(), Pattern(64, 64).EncodeToJPG(100).size());
}

TEST(Texture2DTest, BadBytesGiveFalseAndKeepTheTexture) {
    std::vector<std::uint8_t> png = Pattern(16, 16).EncodeToPNG();
    std::vector<std::uint8_t> jpeg = Pattern(16, 16).EncodeToJPG(80);
    std::vector<std::uint8_t> noise(300);
    // A fixed seed keeps the noise the same from run to run with a given C library.
    std::srand(7);
    for (auto& b : noise) b = static_cast<std::uint8_t>(std::rand());
    // Keeps only the 8-byte signature, so the data is recognised as PNG and has to be refused
    // while its contents are parsed.
    std::vector<std::uint8_t> pngHeaderThenNoise(png.begin(), png.begin() + 8);
    pngHeaderThenNoise.insert(pngHeaderThenNoise.end(), noise.begin(), noise.end());
    std::vector<std::uint8_t> jpegHeaderThenNoise{0xFF, 0xD8, 0xFF};
    jpegHeaderThenNoise.insert(jpegHeaderThenNoise.end(), noise.begin(), noise.end());

    const std::pair<const char*, std::vector<std::uint8_t>> cases[] = {
        {"empty", {}},
        {"noise", noise},
        {"text", {'h', 'e', 'l', 'l', 'o'}},
        {"truncated png", std::vector<std::uint8_t>(png.begin(), png.begin() + png.size() / 2)},
        {"png signature only", std::vector<std::uint8_t>(png.begin(), png.begin() + 8)},
        {"png header then noise", pngHeaderThenNoise},
        {"truncated jpeg", std::vector<std::uint8_t>(jpeg.begin(), jpeg.begin() + jpeg.size() / 2)},
        {"jpeg header then noise", jpegHeaderThenNoise},
    };
    for (const auto& [name, bytes] : cases) {
        Texture2D texture(3, 2);
        // A mark that would be lost if a failing load resized or cleared the texture before
        // finding the error.
        texture.SetPixel(1, 1, Color::red());
        std::string error;
        EXPECT_FALSE(texture.LoadImage(bytes, &error)) << name;
        EXPECT_FALSE(error.empty()) << name;
        EXPECT_EQ(texture.width(), 3) << name;
        EXPECT_EQ(texture.GetPixel(1, 1), Color::red()) << name;
    }
}

TEST(Texture2DTest, BilinearResizeAndSampling) {
    Texture2D texture(2, 1);
    texture.SetPixel(0, 0, Color::black());
    texture.SetPixel(1, 0, Color::white());
    ASSERT_TRUE(texture.Resize(4, 2));
    ASSERT_EQ(texture.width(), 4);
    ASSERT_EQ(texture.height(), 2);
    // Destination centres at 0.25, 0.75, 1.25 and 1.75 source pixels.
    const std::uint8_t expected[] = {0, 64, 191, 255};
    // Source centres are at 0.5 and 1.5. The outer two samples lie beyond them and clamp to 0 and
    // 255; 0.75 is a quarter of the way, 255 * 0.25 = 64, and 1.25 gives 191. A difference of 1
    // allows for rounding.
    for (int x = 0; x < 4; ++x) {
        EXPECT_NEAR(Color32(texture.GetPixel(x, 0)).r, expected[x], 1) << x;
        // The source has a single row, so both result rows must be equal.
        EXPECT_EQ(texture.GetPixel(x, 1), texture.GetPixel(x, 0)) << x;
    }
    EXPECT_NEAR(texture.GetPixelBilinear(0.5f, 0.5f).r, 0.5f, 0.01f);
    // Point filtering samples the nearest pixel; resizing stays bilinear.
    Texture2D pointed(2, 1);
    pointed.filterMode = FilterMode::Point;
    pointed.SetPixel(1, 0, Color::white());
    // Coordinates are in pixels here: 1.1 lies in pixel 1, which is white, and 0.9 in pixel 0,
    // which was never set and so is clear.
    EXPECT_EQ(pointed.SamplePremultiplied(1.1f, 0.5f, 0, 0, 2, 1), Color::white());
    EXPECT_EQ(pointed.SamplePremultiplied(0.9f, 0.5f, 0, 0, 2, 1), Color::clear());
    ASSERT_TRUE(pointed.Resize(4, 1));
    // The centre of pixel 1 falls at 0.75 in the source, a quarter of the way to white.
    // Nearest-pixel resizing would give exactly 0 or 1.
    EXPECT_GT(pointed.GetPixel(1, 0).a, 0.0f);
    EXPECT_LT(pointed.GetPixel(1, 0).a, 1.0f);

    // A transparent neighbour does not darken an opaque colour.
    Texture2D edge(2, 1);
    edge.SetPixel(0, 0, Color::clear());
    edge.SetPixel(1, 0, Color::white());
    // Colours are weighted by alpha: the clear pixel adds nothing to red, so it stays 1.0, where a
    // plain average would give 0.5.
    Color mid = edge.GetPixelBilinear(0.5f, 0.5f);
    EXPECT_NEAR(mid.a, 0.5f, 1e-4f);
    EXPECT_NEAR(mid.r, 1.0f, 1e-4f);

    EXPECT_FALSE(texture.Resize(-1, 4));
    EXPECT_FALSE(texture.Resize(100000, 100000));
    // Both refused sizes leave the earlier 4-wide result in place.
    EXPECT_EQ(texture.width(), 4);
}

TEST(Texture2DTest, PixelAccessBounds) {
    Texture2D texture(3, 3);
    texture.SetPixel(2, 0, Color::blue());
    texture.SetPixel(5, 5, Color::red());  // ignored
    EXPECT_EQ(texture.GetPixel(9, -4), Color::blue());  // clamped to (2, 0)
    texture.wrapMode = TextureWrapMode::Repeat;
    // Repeat wraps -1 to 2 and 3 to 0, which is the blue pixel again.
    EXPECT_EQ(texture.GetPixel(-1, 3), Color::blue());
    texture.wrapMode = TextureWrapMode::Mirror;
    // Mirror reflects the first column past the edge onto the edge itself, so 3 reads column 2.
    EXPECT_EQ(texture.GetPixel(3, 0), Color::blue());

    // The whole texture needs 9 colours, so 4 are refused. The same 4 fit the 2x2 block below.
    EXPECT_FALSE(texture.SetPixels(std::vector<Color>(4, Color::red())));
    EXPECT_TRUE(texture.SetPixels(1, 1, 2, 2, std::vector<Color>(4, Color::red())));
    EXPECT_EQ(texture.GetPixel(2, 2), Color::red());
    // Lies outside the block, so it is still clear, which also shows that the refused call wrote
    // nothing.
    EXPECT_EQ(texture.GetPixel(0, 0), Color::clear());
    EXPECT_EQ(texture.GetPixels(1, 1, 2, 2).size(), 4u);
    // A 2x2 block at (2, 2) runs past the 3x3 texture; the result is empty, not cut to fit.
    EXPECT_TRUE(texture.GetPixels(2, 2, 2, 2).empty());
    EXPECT_TRUE(Texture2D().EncodeToPNG().empty());
}

TEST(SpriteTest, CreateChecksItsRectangle) {
    auto texture = std::make_shared<Texture2D>(64, 32);
    texture->name = "cards";
    // The pivot goes in as a fraction of the rectangle and comes out in pixels: 0.5 * 32 = 16 and
    // 0.25 * 32 = 8. At 32 pixels per unit the sprite is 1 by 1 units.
    auto sprite = Sprite::Create(texture, engine::Rect(16, 0, 32, 32), engine::Vector2(0.5f, 0.25f), 32.0f);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->name, "cards");
    EXPECT_EQ(sprite->texture(), texture);
    EXPECT_EQ(sprite->pivot(), engine::Vector2(16.0f, 8.0f));
    EXPECT_EQ(sprite->boundsSize(), engine::Vector2(1.0f, 1.0f));

    // Must exist before the failing calls so that it collects their messages; the console is muted
    // only around them.
    engine::LogCapture log;
    engine::Debug::SetConsole(false);
    // 40 + 32 = 72 passes the texture's width of 64. The next two try a missing texture and a
    // rectangle of zero width.
    EXPECT_EQ(Sprite::Create(texture, engine::Rect(40, 0, 32, 32), engine::Vector2(), 100.0f), nullptr);
    EXPECT_EQ(Sprite::Create(nullptr, engine::Rect(0, 0, 1, 1), engine::Vector2(), 100.0f), nullptr);
    EXPECT_EQ(Sprite::Create(texture, engine::Rect(0, 0, 0, 5), engine::Vector2(), 100.0f), nullptr);
    engine::Debug::SetConsole(true);
    EXPECT_EQ(log.Count("Sprite.Create"), 3u);
}

}  // namespace
}  // namespace uikit
