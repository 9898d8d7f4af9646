/*
 * Renders small scenes on a 360 x 640 screen and checks single pixels or counts of them. Most
 * pictures have the screen's size, so a rectangle's coordinates are also the pixel coordinates to
 * look at, with y counted from the bottom. Scenes are built through the fixture's helpers, then
 * rendered once or twice; points are chosen well inside or outside a shape so that softened edges
 * do not matter. Text is checked by counting pixels of a colour, as exact glyph shapes would tie
 * the tests to a font.
 */
#include "platform/uikit/renderer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/engine/screen.h"
#include "platform/engine/testing/temp_dir.h"
#include "platform/engine/camera.h"
#include "platform/uikit/layout.h"
#include "platform/uikit/sprite_renderer.h"
#include "platform/uikit/testing/ui_fixture.h"
#include "platform/uikit/text.h"

namespace uikit {
namespace {

using engine::Vector2;

class RendererTest : public orvel::testing::UiTest {
protected:
    // Set in the constructor, so each test's canvases are made on a screen that already has this
    // size.
    RendererTest() { engine::Screen::SetResolution(360, 640); }

    // Turned into 8-bit channels, the form in which the expected colours are written.
    static Color32 At(const RasterSurface& s, int x, int y) { return Color32(s.GetPixel(x, y)); }
};

// Allows a difference of 2 in each channel, because blending and rounding can miss the exact
// value: half of 255 is 127.5. On failure the actual colour is printed.
MATCHER_P4(IsRgba, r, g, b, a, "") {
    auto near = [](int x, int y) { return std::abs(x - y) <= 2; };
    *result_listener << "rgba(" << int(arg.r) << "," << int(arg.g) << "," << int(arg.b) << "," << int(arg.a) << ")";
    return near(arg.r, r) && near(arg.g, g) && near(arg.b, b) && near(arg.a, a);
}

// Three layers in one picture: red, white text, then half-transparent black. The overlay halves
// all that lies below it, so the red becomes 128 and pure white glyphs become grey at about 128.
TEST_F(RendererTest, RedScreenWithACentredWhiteTextUnderAHalfBlackOverlay) {
    Canvas* canvas = MakeCanvas();
    Add<Image>(Fill("Background", canvas->transform()))->SetColor(Color::red());
    Text* title = Add<Text>(MakeRect("Title", canvas->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 100}));
    title->SetText("ORVEL");
    title->SetFontSize(60);
    title->SetFontStyle(FontStyle::Bold);
    title->SetColor(Color::white());
    title->SetAlignment(TextAnchor::MiddleCenter);
    // Made last, so it is the last sibling and is drawn over the title.
    Add<Image>(Fill("Overlay", canvas->transform()))->SetColor(Color(0, 0, 0, 0.5f));

    const RasterSurface picture = RenderSurface(canvas->gameObject(), 360, 640);
    EXPECT_THAT(At(picture, 5, 5), IsRgba(128, 0, 0, 255));
    EXPECT_THAT(At(picture, 354, 634), IsRgba(128, 0, 0, 255));
    EXPECT_THAT(At(picture, 180, 100), IsRgba(128, 0, 0, 255));
    // Inside the text's box, some pixels are the white glyphs under the overlay, none are brighter.
    int glyphPixels = 0;
    // The title's box spans x 30..330 and y 270..370; the middle 60 rows are enough to hold the
    // line of text.
    for (int y = 290; y < 350; ++y)
        for (int x = 30; x < 330; ++x) {
            Color32 p = At(picture, x, y);
            // The background has no green, so green shows the text alone. A value above 130 would
            // mean that glyphs were drawn over the overlay.
            EXPECT_LE(p.g, 130);
            if (p.r > 125 && p.g > 125 && p.b > 125) ++glyphPixels;
        }
    EXPECT_GT(glyphPixels, 300);
    // The text is centred: its glyphs straddle the middle column.
    int left = 0, right = 0;
    for (int y = 290; y < 350; ++y)
        for (int x = 30; x < 330; ++x)
            if (At(picture, x, y).g > 125) (x < 180 ? left : right)++;
    // The left share may lie between 0.35 and 0.65, since letters differ in weight even when the
    // word is centred.
    EXPECT_NEAR(static_cast<double>(left) / (left + right), 0.5, 0.15);

    orvel::testing::TempDir dir;
    std::string error;
    ASSERT_TRUE(RenderToFile(canvas->gameObject(), 360, 640, dir / "screen.png", &error)) << error;
    EXPECT_GT(std::filesystem::file_size(dir / "screen.png"), 100u);
    const auto png = Render(canvas, 360, 640);
    // A PNG begins with an 8-byte signature whose second byte is 'P'. The size is asserted first,
    // so that the index below is valid.
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png[1], 'P');
}

// One picture for many rules, with each item in its own area of the screen so that a single pixel
// can speak for it.
TEST_F(RendererTest, DrawOrderGroupsFillsAndSkippedObjects) {
    Canvas* back = MakeCanvas("Back", 0);
    Canvas* front = MakeCanvas("Front", 1);
    // The front canvas was made after, and sorts above whatever its place in the hierarchy.
    front->transform()->SetAsFirstSibling();
    Add<Image>(MakeRect("Left", front->transform(), {0, 0}, {0.5f, 1}, {0, 0}, {0, 0}))->SetColor(Color::blue());
    Add<Image>(Fill("Full", back->transform()))->SetColor(Color::green());

    RectTransform* faded = MakeRect("Faded", back->transform(), {0.5f, 0}, {1, 0.5f}, {0, 0}, {0, 0});
    // Covers the lower right quarter. Nested groups multiply, 0.5 * 0.5 = 0.25, so red over green
    // gives 255 * 0.25 = 64 red and 255 * 0.75 = 191 green.
    Add<CanvasGroup>(faded)->SetAlpha(0.5f);
    RectTransform* inner = Fill("Inner", faded);
    Add<CanvasGroup>(inner)->SetAlpha(0.5f);
    Add<Image>(inner)->SetColor(Color::red());  // a quarter of red over green

    // The bar fills the upper right quarter, x 180..360. Half of it is filled, up to x 270, so the
    // points at 225 and 315 lie on either side of the cut.
    RectTransform* fill = MakeRect("Fill", back->transform(), {0.5f, 0.5f}, {1, 1}, {0, 0}, {0, 0});
    auto* bar = Add<Image>(fill);
    bar->SetColor(Color::white());
    bar->SetType(Image::Type::Filled);
    bar->SetFillMethod(FillMethod::Horizontal);
    bar->SetFillAmount(0.5f);

    // A raw image showing the right half of a red | blue texture, and a shadowed square.
    auto texture = std::make_shared<Texture2D>(2, 1);
    texture->SetPixel(0, 0, Color::red());
    texture->SetPixel(1, 0, Color::blue());
    // Point filtering keeps the two texels apart; smoothing would mix red into the blue half.
    texture->filterMode = FilterMode::Point;
    auto* raw = Add<RawImage>(MakeRect("Raw", back->transform(), {0, 0}, {0, 0}, {200, 0}, {40, 40}, {0, 0}));
    raw->SetTexture(texture);
    // Starts at half the width and takes half of it: only the blue texel.
    raw->SetUvRect({0.5f, 0, 0.5f, 1});
    // The square covers x 300..340, y 560..600. Moved by (10, -10) its shadow covers x 310..350, y
    // 550..590, so it shows in a strip on the right and one below.
    RectTransform* square = MakeRect("Square", back->transform(), {0, 0}, {0, 0}, {300, 560}, {40, 40}, {0, 0});
    Add<Image>(square)->SetColor(Color::white());
    auto* shadow = Add<Shadow>(square);
    shadow->SetEffectColor(Color::black());
    shadow->SetEffectDistance({10, -10});

    // These two are full size and the last siblings on their canvas, so if either were drawn it
    // would cover the other checks on the back canvas.
    Add<Image>(Fill("Hidden", back->transform()))->gameObject()->SetActive(false);
    Add<Image>(Fill("Disabled", back->transform()))->SetEnabled(false);

    // A null root takes in both canvases, which the check of their order needs.
    const RasterSurface s = RenderSurface(nullptr, 360, 640);
    EXPECT_THAT(At(s, 90, 320), IsRgba(0, 0, 255, 255));     // front canvas on top
    EXPECT_THAT(At(s, 270, 160), IsRgba(64, 191, 0, 255));   // 0.25 red over green
    EXPECT_THAT(At(s, 225, 480), IsRgba(255, 255, 255, 255)); // filled half
    EXPECT_THAT(At(s, 315, 480), IsRgba(0, 255, 0, 255));     // unfilled half
    EXPECT_THAT(At(s, 220, 20), IsRgba(0, 0, 255, 255));      // the raw image's right half
    EXPECT_THAT(At(s, 320, 580), IsRgba(255, 255, 255, 255));
    EXPECT_THAT(At(s, 345, 555), IsRgba(0, 0, 0, 255));       // the shadow, under and beside it
    EXPECT_THAT(At(s, 335, 554), IsRgba(0, 0, 0, 255));
}

// Covers a real sprite with a tint, a file that exists but is no picture, and a path with nothing
// behind it. The last two give a null sprite, and their images fall back to plain rectangles in
// their own colour.
TEST_F(RendererTest, SpritesFromTheAssetsAndFilesThatAreNotPictures) {
    Canvas* canvas = MakeCanvas();
    auto* qr = Add<Image>(MakeRect("Qr", canvas->transform(), {0, 0}, {0, 0}, {0, 0}, {200, 200}, {0, 0}));
    qr->SetSprite(Sprites::Load("textures/orvel_qr"));
    // Stops here if the asset did not load; the image would then be a flat red square and the
    // pixel checks below would mislead.
    ASSERT_NE(qr->sprite(), nullptr);
    qr->SetColor(Color(1, 0, 0, 1));  // tinted: the white turns red, the blue modules dark red
    auto* broken = Add<Image>(MakeRect("Broken", canvas->transform(), {1, 1}, {1, 1}, {0, 0}, {100, 100}, {1, 1}));
    broken->SetSprite(Sprites::Load("settings.json"));
    broken->SetColor(Color::green());
    auto* missing = Add<Image>(MakeRect("Missing", canvas->transform(), {0, 1}, {0, 1}, {0, 0}, {100, 100}, {0, 1}));
    missing->SetSprite(Sprites::Load("icons/nowhere"));
    missing->SetColor(Color::blue());
    EXPECT_EQ(broken->sprite(), nullptr);
    EXPECT_EQ(missing->sprite(), nullptr);
    // Asks for the missing path a second time: the answer is null again, and the log must not
    // grow.
    EXPECT_EQ(Sprites::Load("icons/nowhere"), nullptr);
    EXPECT_EQ(log.Count("icons/nowhere"), 1u);  // logged once, however often it is asked for
    EXPECT_EQ(log.Count("not a PNG"), 1u);

    const RasterSurface s = RenderSurface(nullptr, 360, 640);
    EXPECT_THAT(At(s, 330, 610), IsRgba(0, 255, 0, 255));
    EXPECT_THAT(At(s, 30, 610), IsRgba(0, 0, 255, 255));
    // Samples every third pixel, keeping 10 away from the edges. The tint has no green, so green
    // must stay near zero, while the red channel still shows the light and dark parts of the
    // sprite.
    bool sawRed = false, sawDark = false;
    for (int y = 10; y < 190; y += 3)
        for (int x = 10; x < 190; x += 3) {
            Color32 p = At(s, x, y);
            EXPECT_LE(p.g, 10);
            sawRed |= p.r > 245;
            sawDark |= p.r < 120;
        }
    EXPECT_TRUE(sawRed);
    EXPECT_TRUE(sawDark);
}

// Each shape is checked by one point inside it and one outside, on the black background.
TEST_F(RendererTest, RotatedScaledRectanglesMasksAndLines) {
    Canvas* canvas = MakeCanvas();
    // The pivot, its bottom left corner, is at the screen's centre (180, 320). The width becomes
    // 100 * 1.5 = 150, and the half turn makes the shape extend left and down from there.
    RectTransform* turned = MakeRect("Turned", canvas->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 40}, {0, 0});
    turned->SetLocalEulerAngles({0, 0, 180});
    turned->SetLocalScale({1.5f, 1, 1});
    Add<Image>(turned)->SetColor(Color::red());  // covers x 30..180, y 280..320

    RectTransform* mask = MakeRect("Mask", canvas->transform(), {0, 0}, {0, 0}, {0, 0}, {100, 100}, {0, 0});
    Add<RectMask2D>(mask);
    // The child is 300 x 300 but its mask only 100 x 100, so the point at x 50 is blue and the one
    // at x 150, still inside the child, is not.
    Add<Image>(MakeRect("Big", mask, {0, 0}, {0, 0}, {0, 0}, {300, 300}, {0, 0}))->SetColor(Color::blue());

    // The two end rectangles carry no graphic and only give the line its ends. At 6 thick, the
    // line along y 500 covers about 497 to 503, so 510 is background.
    RectTransform* a = MakeRect("A", canvas->transform(), {0, 0}, {0, 0}, {200, 500}, {10, 10});
    RectTransform* b = MakeRect("B", canvas->transform(), {0, 0}, {0, 0}, {340, 500}, {10, 10});
    auto* line = Add<UILineRenderer>(Fill("Line", canvas->transform()));
    line->SetPoints({a, b});
    line->SetThickness(6);
    line->SetColor(Color::green());

    const RasterSurface s = RenderSurface(nullptr, 360, 640);
    EXPECT_THAT(At(s, 100, 300), IsRgba(255, 0, 0, 255));
    EXPECT_THAT(At(s, 200, 300), IsRgba(0, 0, 0, 255));
    EXPECT_THAT(At(s, 50, 50), IsRgba(0, 0, 255, 255));
    EXPECT_THAT(At(s, 150, 50), IsRgba(0, 0, 0, 255));
    EXPECT_THAT(At(s, 270, 500), IsRgba(0, 255, 0, 255));
    EXPECT_THAT(At(s, 270, 510), IsRgba(0, 0, 0, 255));
}

// Pixels of a box that are mostly one colour: (r, g, b) each above 200 or below 60.
int CountPixels(const RasterSurface& s, const engine::Rect& box, bool r, bool g, bool b) {
    // Values from 60 to 200 fit neither wish, so the blended edges of glyphs are not counted for
    // any colour.
    auto on = [](int v, bool want) { return want ? v > 200 : v < 60; };
    int n = 0;
    // The upper bounds are left out, so boxes that touch do not count a shared pixel twice.
    for (int y = static_cast<int>(box.yMin()); y < static_cast<int>(box.yMax()); ++y)
        for (int x = static_cast<int>(box.xMin()); x < static_cast<int>(box.xMax()); ++x) {
            Color32 p(s.GetPixel(x, y));
            if (on(p.r, r) && on(p.g, g) && on(p.b, b)) ++n;
        }
    return n;
}

// Compares labels drawn in the same picture. "Plain" is the control: it has no green and no red,
// so those colours elsewhere must come from the tag and the outline.
TEST_F(RendererTest, RichTextColoursBoldOutlinesAndLabelsWithRichTextOff) {
    Canvas* canvas = MakeCanvas();
    // Four 180 x 100 boxes, one quarter of the upper screen each.
    auto label = [&](const char* name, Vector2 at, const std::string& content) {
        // The pivot is at the bottom left, so `at` is the corner of the box, and the same numbers
        // serve for the counting boxes below.
        Text* t = Add<Text>(MakeRect(name, canvas->transform(), {0, 0}, {0, 0}, at, {180, 100}, {0, 0}));
        t->SetText(content);
        t->SetFontSize(40);
        t->SetColor(Color::white());
        t->SetAlignment(TextAnchor::MiddleCenter);
        return t;
    };
    // The same word twice, once inside the tag and once after it, shows that the colour also ends
    // where the tag does.
    label("Rich", {0, 540}, "<color=#00FF00FF>GO</color>GO");
    label("Bold", {180, 540}, "<b>HHH</b>");
    label("Plain", {180, 440}, "HHH");
    Outline* outline = Add<Outline>(label("Outlined", {0, 440}, "HHH")->rectTransform());
    outline->SetEffectColor(Color::red());
    outline->SetEffectDistance({2, -2});
    Text* literal = label("Literal", {0, 300}, "<color=#00FF00FF>x</color>");
    // With the tags shown as text the label has 26 characters, so it gets the full screen width
    // and a smaller font.
    literal->rectTransform()->SetSizeDelta({360, 100});
    literal->SetFontSize(24);
    literal->SetSupportRichText(false);

    const RasterSurface s = RenderSurface(nullptr, 360, 640);
    const engine::Rect rich(0, 540, 180, 100), bold(180, 540, 180, 100), plain(180, 440, 180, 100),
        outlined(0, 440, 180, 100), literalBox(0, 300, 360, 100);
    EXPECT_GT(CountPixels(s, rich, false, true, false), 100);  // green "GO"
    EXPECT_GT(CountPixels(s, rich, true, true, true), 100);    // white "GO"
    EXPECT_EQ(CountPixels(s, plain, false, true, false), 0);
    // Bold strokes are wider.
    EXPECT_GT(CountPixels(s, bold, true, true, true), CountPixels(s, plain, true, true, true) * 11 / 10);
    EXPECT_GT(CountPixels(s, outlined, true, false, false), 50);  // red edges round white strokes
    EXPECT_GT(CountPixels(s, outlined, true, true, true), 50);
    EXPECT_EQ(CountPixels(s, plain, true, false, false), 0);
    // With rich text off the tags are drawn as white characters, and nothing turns green.
    EXPECT_EQ(CountPixels(s, literalBox, false, true, false), 0);
    EXPECT_GT(CountPixels(s, literalBox, true, true, true), 300);
}

// Sprites in the world are placed by the camera and stacked by their place in the hierarchy, with
// canvases over them all.
TEST_F(RendererTest, WorldPicturesThroughTheCameraUnderTheCanvasesInHierarchyOrder) {
    auto* camera = engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
    camera->gameObject()->SetTag("MainCamera");
    // The camera looks along z at the world's origin, which therefore lands in the middle of the
    // picture, at (180, 320).
    camera->transform()->SetPosition({0, 0, -10});
    camera->SetOrthographicSize(5);  // 64 pixels a unit on 360 x 640
    auto card = [](const char* name, engine::Transform* parent, Color color, Vector2 size) {
        engine::GameObject* g = engine::GameObject::Create(name, parent);
        auto* r = g->AddComponent<SpriteRenderer>();
        r->SetColor(color);
        r->SetSize(size);
        return g;
    };
    // The column is 2 units, 128 pixels, and reaches 64 from the centre; the card on it reaches
    // 32. A point 48 to the right thus lies on the column only.
    engine::GameObject* column = card("Column", nullptr, Color::red(), {2, 2});
    card("Card", column->transform(), Color::green(), {1, 1});
    engine::GameObject* turned = card("Turned", nullptr, Color::blue(), {1, 1});
    turned->transform()->SetPosition({0, 3, 0});
    // Turned about the vertical axis, a 1 unit square looks cos 60 = 0.5 as wide: 16 pixels on
    // each side of its centre. The points at 12 and 20 lie within and beyond that.
    turned->transform()->SetEulerAngles({0, 60, 0});  // half as wide
    engine::GameObject* later = card("Later", nullptr, Color::white(), {1, 1});
    later->transform()->SetPosition({0, -2.5f, 0});
    card("Earlier", nullptr, Color::black(), {1, 1})->transform()->SetPosition({0, -2.5f, 0});
    // "Later" was created before "Earlier" but is now the last sibling. Both are in the same
    // place, so white on top proves that sibling order decides, not the order of creation.
    later->transform()->SetAsLastSibling();
    Canvas* canvas = MakeCanvas();
    // A bar 20 high along the top edge, where no sprite is, to show the canvas in the same
    // picture.
    Add<Image>(MakeRect("Bar", canvas->transform(), {0, 1}, {1, 1}, {0, -10}, {0, 20}))->SetColor(Color::white());

    RasterSurface s = RenderSurface(nullptr, 360, 640);
    EXPECT_THAT(At(s, 180, 320), IsRgba(0, 255, 0, 255));        // the child over its parent
    EXPECT_THAT(At(s, 180 + 48, 320), IsRgba(255, 0, 0, 255));   // the parent around it
    EXPECT_THAT(At(s, 180 + 12, 320 + 192), IsRgba(0, 0, 255, 255));
    EXPECT_THAT(At(s, 180 + 20, 320 + 192), IsRgba(0, 0, 0, 255));  // beyond cos 60 of its half width
    EXPECT_THAT(At(s, 180, 320 - 160), IsRgba(255, 255, 255, 255));  // the later sibling on top
    EXPECT_THAT(At(s, 180, 635), IsRgba(255, 255, 255, 255));     // the canvas over the world
    // With the parent's renderer disabled, the point that was red shows the background in a new
    // picture.
    column->GetComponent<SpriteRenderer>()->SetEnabled(false);
    EXPECT_THAT(At(RenderSurface(nullptr, 360, 640), 180 + 48, 320), IsRgba(0, 0, 0, 255));
}

// The picture has half the screen's size, so the 180 x 320 corner becomes 90 x 160: (80, 150) is
// inside and (100, 170) outside.
TEST_F(RendererTest, PictureSizeScalesTheScreen) {
    Canvas* canvas = MakeCanvas();
    Add<Image>(MakeRect("Corner", canvas->transform(), {0, 0}, {0, 0}, {0, 0}, {180, 320}, {0, 0}))->SetColor(Color::white());
    const RasterSurface s = RenderSurface(nullptr, 180, 320);
    EXPECT_THAT(At(s, 80, 150), IsRgba(255, 255, 255, 255));
    EXPECT_THAT(At(s, 100, 170), IsRgba(0, 0, 0, 255));
    // A width of zero gives no bytes at all, not a PNG without pixels.
    EXPECT_TRUE(Render(canvas, 0, 10).empty());
}

}  // namespace
}  // namespace uikit
