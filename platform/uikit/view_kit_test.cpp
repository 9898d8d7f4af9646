// The view kit's builders laid out and pressed on a 1080x1920 screen, and the theme's contrast.
#include "platform/uikit/view_kit.h"

#include <gtest/gtest.h>

#include "platform/engine/template_registry.h"
#include "platform/uikit/scroll_rect.h"
#include "platform/uikit/selectable.h"
#include "platform/uikit/testing/ui_fixture.h"
#include "platform/uikit/text.h"

namespace uikit {
namespace {

using engine::Vector2;

// Owns the canvas the tests build under. The rectangle test reads world corners straight after
// making an object, so the frame run here is the one layout pass it can rely on.
class ViewKitTest : public orvel::testing::UiTest {
protected:
    ViewKitTest() : canvas(MakeCanvas()) { runtime.RunFrame(); }

    // Takes corners 0 and 2, which are diagonal opposites, as the minimum and maximum. That holds
    // for unrotated rectangles, the kind made here.
    static engine::Rect WorldRect(RectTransform* rect) {
        const WorldCorners c = rect->GetWorldCorners();
        return engine::Rect::MinMaxRect(c[0].x, c[0].y, c[2].x, c[2].y);
    }

    Canvas* canvas;
};

TEST_F(ViewKitTest, RectanglesSitWhereTheirAnchorsAndInsetsSay) {
    // Expected values are x, y, width, height from the bottom left of 1080x1920. For "band", y is
    // 0.5 * 1920 + 24 = 984 and the height is 0.25 * 1920 - 48 = 432. For "place", the top-centre
    // pivot sits 10 below the top edge at y 1910, so a 100 high rectangle starts at 1810, and x is
    // 540 - 100 = 440. The lambdas capture nothing, which lets them convert to plain function
    // pointers.
    const struct {
        const char* name;
        RectTransform* (*make)(engine::Transform*);
        engine::Rect expected;
    } cases[] = {
        {"stretch", [](engine::Transform* p) { return Stretch("a", p); }, {0, 0, 1080, 1920}},
        {"stretch inset", [](engine::Transform* p) { return Stretch("a", p, {10, 20, 30, 40}); }, {10, 20, 1040, 1860}},
        {"band", [](engine::Transform* p) { return Band("a", p, {0, 0.5f}, {1, 0.75f}, 24); }, {24, 984, 1032, 432}},
        {"band without margin", [](engine::Transform* p) { return Band("a", p, {0.25f, 0}, {0.75f, 0.1f}); },
         {270, 0, 540, 192}},
        {"place", [](engine::Transform* p) { return Place("a", p, {0.5f, 1}, {0.5f, 1}, {0, -10}, {200, 100}, {0.5f, 1}); },
         {440, 1810, 200, 100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const engine::Rect got = WorldRect(c.make(canvas->transform()));
        EXPECT_FLOAT_EQ(got.x, c.expected.x);
        EXPECT_FLOAT_EQ(got.y, c.expected.y);
        EXPECT_FLOAT_EQ(got.width, c.expected.width);
        EXPECT_FLOAT_EQ(got.height, c.expected.height);
    }
}

TEST_F(ViewKitTest, LabelsAndButtonsTakeTheThemeAndAButtonRunsItsHandler) {
    Theme theme;
    // 77 differs from the default title size of 64, so the check below fails if the builder
    // ignores the theme it was given.
    theme.title.fontSize = 77;
    Text* title = AddLabel(Stretch("Title", canvas->transform()), TextStyle::Title, "#TITLE", theme);
    EXPECT_EQ(title->text(), "#TITLE");
    EXPECT_EQ(title->fontSize(), 77);
    EXPECT_EQ(title->fontStyle(), FontStyle::Bold);
    EXPECT_EQ(title->color(), theme.title.color);

    int clicks = 0;
    // The theme is left out here, so the face is compared with the default theme rather than the
    // local one.
    const ButtonParts ok = AddButton(Band("Ok", canvas->transform(), {0.25f, 0.2f}, {0.75f, 0.3f}), "#ACCEPT",
                                     [&clicks] { ++clicks; });
    ASSERT_NE(ok.label, nullptr);
    EXPECT_EQ(ok.label->gameObject()->name(), "Label");
    EXPECT_EQ(ok.label->text(), "#ACCEPT");
    EXPECT_EQ(ok.face->color(), DefaultTheme().buttonFace);
    // The press goes through the caption to the button under it.
    ASSERT_TRUE(driver.Press("Canvas/Ok"));
    EXPECT_EQ(clicks, 1);
}

// The popup is a later sibling of the button and covers it, so a press aimed at the button has to
// fail and leave the handler uncalled.
TEST_F(ViewKitTest, AnOverlayDimsAndTakesThePressesMeantForWhatIsUnder) {
    int clicks = 0;
    AddButton(Stretch("Under", canvas->transform()), "", [&clicks] { ++clicks; });
    engine::GameObject* popup = CreateUIObject("Popup", canvas->transform());
    Canvas* overlay = MakeOverlay(*popup, 5);
    EXPECT_TRUE(overlay->overrideSorting());  // inside another canvas it sorts on its own
    EXPECT_EQ(overlay->sortingOrder(), 5);
    ASSERT_NE(popup->GetComponent<Image>(), nullptr);
    EXPECT_EQ(popup->GetComponent<Image>()->color(), DefaultTheme().dimmer);
    // A frame passes before the press so the new overlay is laid out and sorted by then.
    runtime.RunFrame();
    EXPECT_FALSE(driver.Press("Canvas/Under"));
    EXPECT_EQ(clicks, 0);

    // The opposite case: no parent, so no sorting override, and no dimmer colour, so no image is
    // added.
    engine::GameObject* plain = CreateUIObject("Plain");
    EXPECT_FALSE(MakeOverlay(*plain, 1, std::nullopt)->overrideSorting());
    EXPECT_EQ(plain->GetComponent<Image>(), nullptr);
}

// The root must already carry a RectTransform, which the template adds before calling this. The
// height of 150 differs from the theme's 96, so the two cells can be told apart by size.
void BuildCell(engine::GameObject& root) {
    RectOf(&root)->SetSizeDelta({0, 150});
    root.AddComponent<Text>()->SetText("from the template");
}

TEST_F(ViewKitTest, AScrollListStacksItsCellsTopDown) {
    // The registry is shared by name beyond this test, hence the matching Unregister at the end.
    engine::TemplateRegistry::Register("Cell", [](engine::GameObject& root) {
        root.AddComponent<RectTransform>();
        BuildCell(root);
    });
    ScrollList list("List", Band("Frame", canvas->transform(), {0, 0.5f}, {1, 1}));
    list.AddCell("first", [](RectTransform& cell) { AddLabel(&cell, TextStyle::Body, "one"); });
    ASSERT_NE(list.AddCell("Cell"), nullptr);
    // An unknown template returns null and adds nothing, which the count of 2 below confirms.
    EXPECT_EQ(list.AddCell("NoSuchCell"), nullptr);
    EXPECT_EQ(list.cellCount(), 2);
    runtime.RunFrame();
    ASSERT_EQ(list.scroll()->content(), list.content());
    const float rowHeight = DefaultTheme().rowHeight;
    // 96 for the built row plus 150 for the template cell gives 246, with no spacing between them.
    EXPECT_FLOAT_EQ(list.content()->rect().height, rowHeight + 150);
    RectTransform* first = RectOf(list.content()->GetChild(0)->gameObject());
    RectTransform* second = RectOf(list.content()->GetChild(1)->gameObject());
    EXPECT_FLOAT_EQ(WorldRect(first).yMax(), 1920);
    // The frame's top is the screen's top, so the second cell starts one row lower, at 1920 - 96 =
    // 1824.
    EXPECT_FLOAT_EQ(WorldRect(second).yMax(), 1920 - rowHeight);
    EXPECT_FLOAT_EQ(WorldRect(second).width, 1080);
    engine::TemplateRegistry::Unregister("Cell");
}

TEST(ThemeTest, EveryTextStyleReadsAgainstWhatItIsDrawnOver) {
    // Black and white give (1 + 0.05) / (0 + 0.05) = 21, the top of the scale, and equal colours
    // give 1, the bottom.
    EXPECT_NEAR(ContrastRatio(Color::white(), Color::black()), 21.0f, 0.01f);
    EXPECT_NEAR(ContrastRatio(Color::gray(), Color::gray()), 1.0f, 0.001f);
    const Theme& theme = DefaultTheme();
    // A popup's texts lie on its dimmer over whatever the screen shows: white is the worst case.
    for (const Color under : {Color::white(), Color::black(), Color::gray()}) {
        // ContrastRatio expects opaque colours, so the translucent dimmer is flattened first. Over
        // white, an alpha of 0.8 leaves 0.2 in each channel.
        const Color dimmed = Composite(theme.dimmer, under);
        EXPECT_GE(ContrastRatio(theme.title.color, dimmed), 4.5f);
        EXPECT_GE(ContrastRatio(theme.body.color, dimmed), 4.5f);
    }
    EXPECT_GE(ContrastRatio(theme.button.color, theme.buttonFace), 4.5f);
    EXPECT_GE(ContrastRatio(theme.caption.color, theme.panel), 4.5f);
    EXPECT_GE(ContrastRatio(theme.body.color, theme.panel), 4.5f);
}

}  // namespace
}  // namespace uikit
