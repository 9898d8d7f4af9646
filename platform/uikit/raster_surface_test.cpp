/*
 * Draws into small RasterSurface objects and compares chosen pixels with colours worked out by
 * hand from the fill, its alpha and its coverage. The expected values use 8 bits per channel and
 * mostly go through Near, which forgives one step of rounding. Tests that compare two outputs of
 * the same surface ask for exact equality instead. Each test builds its own surfaces, so none
 * depends on the order they run in; only the first test touches the disk, through a folder that is
 * deleted afterwards.
 */
#include "platform/uikit/raster_surface.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/uikit/sprite.h"

namespace uikit {
namespace {

using engine::Rect;
using engine::Vector2;

// The conversion to Color32 rounds the surface's float channels to 8 bits, so half intensity reads
// as 128.
Color32 At(const RasterSurface& surface, int x, int y) { return Color32(surface.GetPixel(x, y)); }

::testing::AssertionResult Near(Color32 got, Color32 expected, int tolerance = 1) {
    // The channels are widened to int before subtracting, and abs makes the check symmetric, so
    // 127 and 129 both pass for 128 at the default tolerance.
    auto off = [&](std::uint8_t a, std::uint8_t b) { return std::abs(int(a) - int(b)) > tolerance; };
    if (off(got.r, expected.r) || off(got.g, expected.g) || off(got.b, expected.b) || off(got.a, expected.a))
        return ::testing::AssertionFailure() << "got #" << ColorUtility::ToHtmlStringRGBA(got) << ", expected #"
                                             << ColorUtility::ToHtmlStringRGBA(expected);
    return ::testing::AssertionSuccess();
}

// A scratch directory tied to the object's scope: it is made in the constructor and removed with
// its contents in the destructor. Setting UIKIT_KEEP_PICTURES leaves it on disk so the picture can
// be looked at.
class TempFolder {
public:
    TempFolder() {
        // The random seed alone may repeat between runs, and the address separates objects that
        // live at the same time within one process.
        m_path = std::filesystem::temp_directory_path() /
                 ("uikit-raster-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        std::filesystem::create_directories(m_path);
    }
    ~TempFolder() {
        // The error_code overload reports a failed removal without throwing; an exception leaving
        // a destructor would end the whole test program.
        std::error_code ec;
        if (!std::getenv("UIKIT_KEEP_PICTURES")) std::filesystem::remove_all(m_path, ec);
    }
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

TEST(RasterSurfaceTest, ScreenWithImageTextAndOverlay) {
    auto font = Font::Default();
    ASSERT_NE(font, nullptr);
    RasterSurface screen(360, 640);
    // Pure red has no green, and the later black overlay adds none, so the scan below can tell
    // text from background by the green channel alone.
    screen.FillRect(Rect(0, 0, 360, 640), Color::red());
    TextSettings settings;
    settings.font = font;
    settings.fontSize = 48;
    settings.color = Color::white();
    screen.DrawText("ORVEL", settings, Rect(0, 0, 360, 640), TextAnchor::MiddleCenter);
    // Half-transparent black over everything halves each channel: red 255 becomes 128 and white
    // becomes 128 in all three, while alpha stays 255.
    screen.FillRect(Rect(0, 0, 360, 640), Color(0.0f, 0.0f, 0.0f, 0.5f));

    const Color32 dimRed(128, 0, 0, 255);
    const Color32 dimWhite(128, 128, 128, 255);
    // Two opposite corners, a point left of the text and points above and below it must show only
    // dimmed background.
    for (auto [x, y] : {std::pair{0, 0}, {359, 639}, {10, 320}, {180, 600}, {180, 40}}) EXPECT_TRUE(Near(At(screen, x, y), dimRed)) << x << "," << y;

    // The text's pixels: where they are and that the solid ones are white under the overlay.
    int minX = 360, maxX = -1, minY = 640, maxY = -1, solid = 0;
    for (int y = 0; y < 640; ++y)
        for (int x = 0; x < 360; ++x) {
            Color32 c = At(screen, x, y);
            // Antialiased glyph edges have some green too, so they widen the bounds; only pixels
            // close to full dimmed white count as solid.
            if (c.g == 0) continue;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
            if (Near(c, dimWhite)) ++solid;
        }
    // maxX keeps its starting value of -1 when no pixel had green, and the bounds would then mean
    // nothing, so the test stops here.
    ASSERT_GE(maxX, 0) << "no text drawn";
    float textWidth = PreferredWidth("ORVEL", settings);
    // maxX is the last inked column, so maxX + 1 is the right edge. Ink from column 100 to 259
    // would have its centre at (100 + 260) / 2 = 180.
    EXPECT_NEAR((minX + maxX + 1) / 2.0f, 180.0f, 2.0f);
    EXPECT_NEAR(maxX + 1 - minX, textWidth, 6.0f);
    // Capitals stand on the baseline: centred on the line's box, the ink sits a little high.
    EXPECT_GT(minY, 320 - 48);
    EXPECT_LT(maxY, 320 + 48);
    // 48 * 0.73 is about 35 pixels, so ink heights from roughly 31 to 39 pass.
    EXPECT_NEAR(maxY + 1 - minY, 48 * 0.73f, 4.0f);  // DejaVu's capital height
    EXPECT_GT(solid, 500);

    TempFolder folder;
    std::filesystem::path file = folder.path() / "screen.png";
    std::string error;
    ASSERT_TRUE(screen.WritePNG(file.string(), &error)) << error;
    std::ifstream in(file, std::ios::binary);
    // The extra parentheses round the first argument keep this from being parsed as a function
    // declaration. The stream buffer iterators copy raw bytes, with no skipping of whitespace.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Texture2D loaded;
    ASSERT_TRUE(loaded.LoadImage(bytes));
    ASSERT_EQ(loaded.width(), 360);
    ASSERT_EQ(loaded.height(), 640);
    for (auto [x, y] : {std::pair{0, 0}, {180, 320}, {minX + 3, minY + 3}})
        EXPECT_EQ(Color32(loaded.GetPixel(x, y)), At(screen, x, y)) << x << "," << y;
    if (std::getenv("UIKIT_KEEP_PICTURES")) std::cout << "picture: " << file << "\n";

    // The folder "missing" is never created, so the file can't be opened. The call has to report
    // that by its result and by a message.
    EXPECT_FALSE(screen.WritePNG((folder.path() / "missing" / "x.png").string(), &error));
    EXPECT_FALSE(error.empty());
}

// The picture a surface gives (texture, PNG) holds, pixel for pixel, what GetPixel reads, with
// Color32's rounding: half-covered edges and stacked see-through fills give every kind of
// fraction, ties included.
TEST(RasterSurfaceTest, PictureHoldsTheSurfacePixelsExactly) {
    RasterSurface screen(256, 64, Color(0, 0, 0, 0));
    for (int i = 0; i < 64; ++i) {
        const float f = static_cast<float>(i) / 63.0f;
        // For i = 0 the bar spans x from 0.5 to 3.8: column 0 is half covered, 1 and 2 fully, 3 by
        // 0.8. Colour, alpha and height change with i, which varies the fractions from bar to bar.
        screen.FillRect(Rect(i * 4.0f + 0.5f, 0.25f, 3.3f, 63.5f - i), Color(f, 1 - f, 0.5f, 0.02f + f * 0.97f));
        // Each strip covers the upper half of row i at alpha 0.5, so it blends with weight 0.25
        // over whatever the bars have left there so far.
        screen.FillRect(Rect(0.0f, i + 0.5f, 255.0f - i * 2, 0.5f), Color(0.5f, 0.25f, 1, 0.5f));
    }
    // Channels outside 0..1 have to end up the same in the texture, the PNG and GetPixel.
    screen.FillRect(Rect(10.2f, 10.7f, 100.1f, 20.4f), Color(2.0f, -1.0f, 0.5f, 1));
    const Texture2D texture = screen.ToTexture();
    Texture2D decoded;
    ASSERT_TRUE(decoded.LoadImage(screen.EncodeToPNG()));
    // The decoded PNG is compared with the texture here, and the texture with GetPixel below, so
    // together the two checks tie all three outputs to each other.
    ASSERT_EQ(decoded.GetPixels32(), texture.GetPixels32());
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x)
            ASSERT_EQ(Color32(texture.GetPixel(x, y)), At(screen, x, y)) << x << "," << y;
}

TEST(RasterSurfaceTest, EdgesAreAntiAliasedAndBlended) {
    RasterSurface surface(20, 10, Color::black());
    // The fill spans x 2 to 12.5 and y 2 to 6. Pixel 12 is covered from 12 to 12.5, hence 128,
    // while row 6 begins where the rectangle ends and stays black.
    surface.FillRect(Rect(2.0f, 2.0f, 10.5f, 4.0f), Color::white());
    EXPECT_TRUE(Near(At(surface, 2, 2), Color32(255, 255, 255, 255)));
    EXPECT_TRUE(Near(At(surface, 12, 3), Color32(128, 128, 128, 255)));  // half covered
    EXPECT_TRUE(Near(At(surface, 13, 3), Color32(0, 0, 0, 255)));
    EXPECT_TRUE(Near(At(surface, 5, 6), Color32(0, 0, 0, 255)));

    // On a transparent surface the alpha accumulates as "over" does.
    RasterSurface clear(4, 4);
    clear.FillRect(Rect(0, 0, 4, 4), Color(1.0f, 0.0f, 0.0f, 0.5f));
    clear.FillRect(Rect(0, 0, 4, 4), Color(0.0f, 0.0f, 1.0f, 0.5f));
    // Alpha is 0.5 + 0.5 * 0.5 = 0.75, or 191. Red keeps 0.25 of that and blue 0.5; divided by
    // 0.75 they are 1/3 and 2/3, or 85 and 170. GetPixel therefore gives colour not multiplied by
    // alpha.
    EXPECT_TRUE(Near(At(clear, 1, 1), Color32(85, 0, 170, 191)));

    // The global alpha multiplies, the clip rectangle confines.
    RasterSurface grouped(10, 10, Color::black());
    grouped.SetGlobalAlpha(0.5f);
    grouped.SetClipRect(Rect(0, 0, 5, 10));
    grouped.FillRect(Rect(0, 0, 10, 10), Color::white());
    EXPECT_TRUE(Near(At(grouped, 2, 2), Color32(128, 128, 128, 255)));
    EXPECT_TRUE(Near(At(grouped, 7, 2), Color32(0, 0, 0, 255)));
    // With both settings undone, a rectangle reaching past the surface from 9 to 14 must still
    // fill the last pixel at full strength.
    grouped.ResetClipRect();
    grouped.SetGlobalAlpha(1.0f);
    grouped.FillRect(Rect(9, 9, 5, 5), Color::white());
    EXPECT_TRUE(Near(At(grouped, 9, 9), Color32(255, 255, 255, 255)));

    // A square turned 45 degrees: its centre is filled, its bounding box's corners are not.
    RasterSurface turned(40, 40, Color::black());
    turned.FillQuad({Vector2(20, 5), Vector2(5, 20), Vector2(20, 35), Vector2(35, 20)}, Color::white());
    EXPECT_TRUE(Near(At(turned, 20, 20), Color32(255, 255, 255, 255)));
    EXPECT_TRUE(Near(At(turned, 7, 7), Color32(0, 0, 0, 255)));
    EXPECT_TRUE(Near(At(turned, 31, 31), Color32(0, 0, 0, 255)));
    // The diamond is |x - 20| + |y - 20| <= 15. The centre of pixel (12, 12) is (12.5, 12.5),
    // which gives exactly 15, so the edge cuts through it; the bounds are wide because only
    // partial coverage is asked for.
    Color32 edge = At(turned, 12, 12);  // on the diagonal edge
    EXPECT_GT(edge.r, 40);
    EXPECT_LT(edge.r, 215);
}

TEST(RasterSurfaceTest, TexturesAreTintedAndFilled) {
    auto texture = std::make_shared<Texture2D>(2, 1);
    texture->SetPixel(0, 0, Color::red());
    texture->SetPixel(1, 0, Color::green());

    RasterSurface surface(100, 50);
    // The source rectangle is in texels. Stretched to 100 pixels, the texel centres fall at x = 25
    // and 75, so x = 5 and 95 lie outside them and show pure colours.
    surface.DrawTexture(*texture, Rect(0, 0, 2, 1), CornersOf(Rect(0, 0, 100, 50)), Color::white());
    EXPECT_TRUE(Near(At(surface, 5, 25), Color32(255, 0, 0, 255)));
    EXPECT_TRUE(Near(At(surface, 95, 25), Color32(0, 255, 0, 255)));
    // Pixel 50 has its centre at 50.5, a little past the middle: red 0.49 and green 0.51 give
    // about 125 and 130, which is why the tolerance is 3.
    EXPECT_TRUE(Near(At(surface, 50, 25), Color32(128, 128, 0, 255), 3));  // bilinear between them

    // Rotated by 180 degrees: the corners swap, and so do the colours.
    RasterSurface turned(100, 50);
    // The texture's left edge is mapped to x = 100 and its right edge to x = 0, so the green texel
    // appears on the left.
    turned.DrawTexture(*texture, Rect(0, 0, 2, 1),
                       {Vector2(100, 50), Vector2(100, 0), Vector2(0, 0), Vector2(0, 50)}, Color::white());
    EXPECT_TRUE(Near(At(turned, 5, 25), Color32(0, 255, 0, 255)));

    // A sprite of the right half, tinted half-transparent blue.
    auto sprite = Sprite::Create(texture, Rect(1, 0, 1, 1), Vector2(0.5f, 0.5f));
    ASSERT_NE(sprite, nullptr);
    RasterSurface tinted(10, 10, Color::black());
    // The tint multiplies: green (0, 1, 0, 1) times (0, 1, 1, 0.5) is (0, 1, 0, 0.5), which over
    // black gives green 128.
    tinted.DrawSprite(*sprite, CornersOf(Rect(0, 0, 10, 10)), Color(0.0f, 1.0f, 1.0f, 0.5f));
    EXPECT_TRUE(Near(At(tinted, 5, 5), Color32(0, 128, 0, 255)));

    struct FillCase {
        const char* name;
        ImageFill fill;
        std::vector<std::pair<Vector2, bool>> shown;  // (u, v) in the image -> drawn?
    };
    // The fill values are method, amount, origin and clockwise. Origin 0 means left or bottom, 1
    // the opposite side for straight fills, and 2 the top for Radial360. Radial90 at 0.5 from the
    // bottom-left sweeps 45 degrees from the left edge, so (0.2, 0.8) above the diagonal is drawn
    // and (0.8, 0.2) is not.
    const FillCase cases[] = {
        {"horizontal left", {FillMethod::Horizontal, 0.3f, 0, true}, {{{0.1f, 0.5f}, true}, {{0.5f, 0.5f}, false}}},
        {"horizontal right", {FillMethod::Horizontal, 0.3f, 1, true}, {{{0.1f, 0.5f}, false}, {{0.9f, 0.5f}, true}}},
        {"vertical bottom", {FillMethod::Vertical, 0.5f, 0, true}, {{{0.5f, 0.2f}, true}, {{0.5f, 0.8f}, false}}},
        {"vertical top", {FillMethod::Vertical, 0.5f, 1, true}, {{{0.5f, 0.2f}, false}, {{0.5f, 0.8f}, true}}},
        {"empty", {FillMethod::Horizontal, 0.0f, 0, true}, {{{0.01f, 0.5f}, false}}},
        // From the bottom, clockwise: the lower left quarter first.
        {"radial360 bottom cw", {FillMethod::Radial360, 0.25f, 0, true},
         {{{0.3f, 0.2f}, true}, {{0.2f, 0.4f}, true}, {{0.7f, 0.2f}, false}, {{0.3f, 0.8f}, false}}},
        {"radial360 bottom ccw", {FillMethod::Radial360, 0.25f, 0, false},
         {{{0.3f, 0.2f}, false}, {{0.7f, 0.2f}, true}}},
        {"radial360 top cw", {FillMethod::Radial360, 0.5f, 2, true},
         {{{0.8f, 0.5f}, true}, {{0.2f, 0.5f}, false}}},
        {"radial180 bottom cw", {FillMethod::Radial180, 0.5f, 0, true},
         {{{0.2f, 0.3f}, true}, {{0.8f, 0.3f}, false}}},
        {"radial90 bottom-left cw", {FillMethod::Radial90, 0.5f, 0, true},
         {{{0.2f, 0.8f}, true}, {{0.8f, 0.2f}, false}}},
    };
    // A single white texel has no detail of its own, so whatever shape appears comes from the
    // fill, and the textured and plain paths must agree on it.
    auto white = std::make_shared<Texture2D>(1, 1);
    white->SetPixel(0, 0, Color::white());
    for (const FillCase& c : cases) {
        RasterSurface filled(100, 100);
        filled.DrawTexture(*white, Rect(0, 0, 1, 1), CornersOf(Rect(0, 0, 100, 100)), Color::white(), c.fill);
        RasterSurface plain(100, 100);
        plain.FillQuad(CornersOf(Rect(0, 0, 100, 100)), Color::white(), c.fill);
        for (auto [uv, shown] : c.shown) {
            int x = static_cast<int>(uv.x * 100), y = static_cast<int>(uv.y * 100);
            // Both surfaces start transparent, so alpha above one half means the pixel was drawn.
            EXPECT_EQ(filled.GetPixel(x, y).a > 0.5f, shown) << c.name << " at " << uv.ToString();
            EXPECT_EQ(plain.GetPixel(x, y).a > 0.5f, shown) << c.name << " plain at " << uv.ToString();
        }
    }
}

TEST(RasterSurfaceTest, ThickLinesThroughPoints) {
    RasterSurface surface(100, 100, Color::black());
    const Vector2 points[] = {{10, 10}, {90, 10}, {90, 90}};
    // Width 3 around y = 10 covers 8.5 to 11.5. Rows 9 and 10 are full and blend to 128; row 11 is
    // half covered, 0.5 * 0.5 = 0.25, hence 64. Pixel (89, 10) lies in both segments and would
    // reach about 191 if each were blended separately.
    surface.DrawLine(points, 3.0f, Color(1.0f, 1.0f, 1.0f, 0.5f));
    EXPECT_TRUE(Near(At(surface, 50, 10), Color32(128, 128, 128, 255)));
    EXPECT_TRUE(Near(At(surface, 50, 9), Color32(128, 128, 128, 255)));
    EXPECT_TRUE(Near(At(surface, 50, 11), Color32(64, 64, 64, 255)));  // the line's soft edge: half covered
    EXPECT_TRUE(Near(At(surface, 50, 13), Color32(0, 0, 0, 255)));
    EXPECT_TRUE(Near(At(surface, 90, 50), Color32(128, 128, 128, 255)));
    // The join is blended once, not once per segment.
    EXPECT_TRUE(Near(At(surface, 89, 10), Color32(128, 128, 128, 255)));
    EXPECT_TRUE(Near(At(surface, 50, 50), Color32(0, 0, 0, 255)));

    RasterSurface none(10, 10);
    // One point makes no segment, so nothing is drawn and the surface stays clear.
    none.DrawLine(std::span<const Vector2>(points, 1), 4.0f, Color::white());
    EXPECT_EQ(none.GetPixel(5, 5), Color::clear());
}

}  // namespace
}  // namespace uikit
