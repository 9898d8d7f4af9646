/*
 * Checks where rectangles land on the screen and how they react to change: corners, offsets, size
 * notices, sibling order, canvas scaling and the safe area. Nested cases are worked out twice, by
 * the live objects and by Reference, which does its own arithmetic in doubles; some also carry
 * corners worked by hand. The other tests build a small tree with the fixture's helpers, change it
 * step by step and read results in between, so statement order matters. Expected world values
 * assume a 1080 x 1920 portrait screen with its origin at the bottom left and its centre at (540,
 * 960), unless a test sets another size.
 */
#include "platform/uikit/rect_transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/screen.h"
#include "platform/uikit/canvas.h"
#include "platform/uikit/testing/ui_fixture.h"

namespace uikit {
namespace {

using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

// One rectangle in a chain of nested ones. The case table fills it by position, so the field order
// must not change; rotation and scale come last so that a case may leave them out and get no turn
// and unit scale.
struct Level {
    Vector2 anchorMin, anchorMax, pivot, position, sizeDelta;
    float rotationZ = 0.0f;
    Vector2 scale{1.0f, 1.0f};
};

// An independent reference: each level's rectangle and pivot placed in its parent's space,
// then mapped up through 2-D rotations and scales, in double precision.
struct RefFrame {
    double ox = 0, oy = 0;                 // where local (0, 0) lands in the world
    double ax = 1, ay = 0, bx = 0, by = 1;  // world images of the local x and y unit vectors
    double x = 0, y = 0, w = 0, h = 0;      // the rectangle, local
    // Bottom left, top left, top right, bottom right: the order of GetWorldCorners, since the test
    // compares the two index by index.
    std::array<std::array<double, 2>, 4> Corners() const {
        auto at = [&](double u, double v) { return std::array<double, 2>{ox + ax * u + bx * v, oy + ay * u + by * v}; };
        return {at(x, y), at(x, y + h), at(x + w, y + h), at(x + w, y)};
    }
};

// Walks the chain from the root down, turning each level into a frame that already holds the world
// position and axes of everything above it. The last frame therefore maps the innermost rectangle
// straight to the world.
RefFrame Reference(const std::vector<Level>& levels) {
    // The root canvas: the 1080 x 1920 screen, pivot at its centre.
    RefFrame f;
    f.ox = 540;
    f.oy = 960;
    // With the pivot at the centre, local x runs from -540 to 540, so the left edge lands at 540 -
    // 540 = 0 in the world.
    f.x = -540;
    f.y = -960;
    f.w = 1080;
    f.h = 1920;
    for (const Level& l : levels) {
        // The size is the share of the parent between the anchors plus sizeDelta. For the
        // stretched case: 1080 * 1 - 40 = 1040 wide and 1920 * 1 - 100 = 1820 high. With equal
        // anchors the share is zero and sizeDelta is the size itself.
        const double w = f.w * (l.anchorMax.x - l.anchorMin.x) + l.sizeDelta.x;
        const double h = f.h * (l.anchorMax.y - l.anchorMin.y) + l.sizeDelta.y;
        // The pivot's place in the parent's space: a point between the anchors, chosen by the
        // pivot fraction, plus the anchored position. For the stretched case x is -540 + 1080 *
        // 0.5 + 10 = 10, which is 550 in the world; the left edge is then 550 - 1040 / 2 = 30.
        const double px = f.x + f.w * (l.anchorMin.x + (l.anchorMax.x - l.anchorMin.x) * l.pivot.x) + l.position.x;
        const double py = f.y + f.h * (l.anchorMin.y + (l.anchorMax.y - l.anchorMin.y) * l.pivot.y) + l.position.y;
        const double t = l.rotationZ * 3.14159265358979323846 / 180.0;
        const double c = std::cos(t), s = std::sin(t);
        // Child x axis in parent space: R * (scale.x, 0); y axis: R * (0, scale.y).
        const double cxx = c * l.scale.x, cxy = s * l.scale.x, cyx = -s * l.scale.y, cyy = c * l.scale.y;
        RefFrame n;
        // The new origin goes through the parent's axes, so a turned or scaled parent also turns
        // or scales the child's offset.
        n.ox = f.ox + f.ax * px + f.bx * py;
        n.oy = f.oy + f.ay * px + f.by * py;
        // The child's axes are expressed in the parent's axes, not added to them, so rotation and
        // scale build up along the chain in the right order even when a scale is uneven.
        n.ax = f.ax * cxx + f.bx * cxy;
        n.ay = f.ay * cxx + f.by * cxy;
        n.bx = f.ax * cyx + f.bx * cyy;
        n.by = f.ay * cyx + f.by * cyy;
        n.w = w;
        n.h = h;
        // The rectangle is laid out around its pivot, which sits at local (0, 0); that is why
        // rotation and scale leave the pivot where it is.
        n.x = -l.pivot.x * w;
        n.y = -l.pivot.y * h;
        // Replaced only once the new frame is complete, because every line above still reads the
        // parent's values.
        f = n;
    }
    return f;
}

// An empty `expected` means the case is checked against the reference alone, as for the 30 and -75
// degree turns.
struct NestedCase {
    const char* name;
    std::vector<Level> levels;
    std::vector<Vector2> expected;  // hand-computed world corners of the last level, when given
};

class RectTransformTest : public orvel::testing::UiTest {};

// Builds each chain with real objects and compares its last rectangle with the reference and, when
// given, the hand-worked corners. The second comparison guards against a mistake shared by the
// code and the reference.
TEST_F(RectTransformTest, NestedRectanglesMatchTheReference) {
    // The scaled case by hand: the parent's origin is at (100, 200), and the child spans 50..250
    // by 50..350 inside its 300 x 400. Scaled by 2 and 0.5 that gives x 100 + 100 = 200 to 100 +
    // 500 = 600 and y 200 + 25 = 225 to 200 + 175 = 375.
    const std::vector<NestedCase> cases = {
        {"stretched with margins", {{{0, 0}, {1, 1}, {0.5f, 0.5f}, {10, 20}, {-40, -100}}},
         {{30, 70}, {30, 1890}, {1070, 1890}, {1070, 70}}},
        {"corner-anchored to the top left", {{{0, 1}, {0, 1}, {0, 1}, {20, -30}, {200, 100}}},
         {{20, 1790}, {20, 1890}, {220, 1890}, {220, 1790}}},
        {"centre-pivoted inside a panel",
         {{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 400}},
          {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {50, -25}, {100, 50}}},
         {{540, 910}, {540, 960}, {640, 960}, {640, 910}}},
        {"rotated by 180 about a corner pivot", {{{0.25f, 0.25f}, {0.25f, 0.25f}, {0, 0}, {0, 0}, {100, 50}, 180.0f}},
         {{270, 480}, {270, 430}, {170, 430}, {170, 480}}},
        {"rotated by 0", {{{0.25f, 0.25f}, {0.25f, 0.25f}, {0, 0}, {0, 0}, {100, 50}, 0.0f}},
         {{270, 480}, {270, 530}, {370, 530}, {370, 480}}},
        {"scaled parent, stretched child",
         {{{0, 0}, {0, 0}, {0, 0}, {100, 200}, {300, 400}, 0.0f, {2.0f, 0.5f}},
          {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -100}}},
         {{200, 225}, {200, 375}, {600, 375}, {600, 225}}},
        {"rotated parent, pivot off centre, stretched on one axis",
         {{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.3f, 0.7f}, {15, -40}, {500, 300}, 30.0f},
          {{0, 0.2f}, {1, 0.2f}, {0.25f, 0}, {-12, 8}, {-60, 90}, -75.0f, {1.5f, 1.5f}}},
         {}},
        {"three levels, mixed anchors and a half turn",
         {{{0.1f, 0.1f}, {0.9f, 0.6f}, {0.5f, 0.5f}, {0, 50}, {0, 0}},
          {{1, 0}, {1, 1}, {1, 0.5f}, {-10, 0}, {240, -20}, 180.0f},
          {{0, 0}, {0.5f, 0.5f}, {0.2f, 0.9f}, {5, 5}, {30, 40}, 0.0f, {0.5f, 2.0f}}},
         {}},
    };
    for (const NestedCase& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas* canvas = MakeCanvas();
        engine::Transform* parent = canvas->transform();
        RectTransform* rect = nullptr;
        for (const Level& l : c.levels) {
            // MakeRect takes the pivot last, while Level holds it third, so the arguments are not
            // in field order.
            rect = MakeRect("Level", parent, l.anchorMin, l.anchorMax, l.position, l.sizeDelta, l.pivot);
            rect->SetLocalEulerAngles({0, 0, l.rotationZ});
            rect->SetLocalScale({l.scale.x, l.scale.y, 1});
            // The next level hangs under this one, and after the loop `rect` is the innermost
            // rectangle, the one that is checked.
            parent = rect;
        }
        const RefFrame ref = Reference(c.levels);
        const auto refCorners = ref.Corners();
        const WorldCorners corners = rect->GetWorldCorners();
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(corners[i].x, refCorners[i][0], 1e-3) << "corner " << i;
            EXPECT_NEAR(corners[i].y, refCorners[i][1], 1e-3) << "corner " << i;
            if (!c.expected.empty()) {
                EXPECT_NEAR(corners[i].x, c.expected[i].x, 1e-3) << "corner " << i;
                EXPECT_NEAR(corners[i].y, c.expected[i].y, 1e-3) << "corner " << i;
            }
        }
        // Corners 0 and 3 end the bottom edge, corners 0 and 1 the left edge. Their distance is
        // taken with hypot because a turned edge has both an x and a y part.
        EXPECT_NEAR(rect->worldWidth(), std::hypot(refCorners[3][0] - refCorners[0][0], refCorners[3][1] - refCorners[0][1]), 1e-3);
        EXPECT_NEAR(rect->worldHeight(), std::hypot(refCorners[1][0] - refCorners[0][0], refCorners[1][1] - refCorners[0][1]), 1e-3);
        // rect() is in local units, before any scale: the stretched child under the scaled parent
        // is 200 wide here though 400 wide in the world.
        EXPECT_NEAR(rect->rect().width, ref.w, 1e-4);
        EXPECT_NEAR(rect->rect().height, ref.h, 1e-4);
        // Removed at once, so that no canvas of one case is still there when the next is built.
        engine::Object::DestroyImmediate(canvas->gameObject());
    }
}

// The panel spans x 340..740 and y 810..1110 in the world. The child's pivot is off centre on
// purpose: a helper that forgot to move the anchored position by the pivot would put the edges in
// the wrong place.
TEST_F(RectTransformTest, OffsetsAndEdgeHelpersAgreeWithAnchoredPositionAndSize) {
    RectTransform* panel = MakeRect("Panel", MakeCanvas()->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 300});
    RectTransform* child = MakeRect("Child", panel, {0, 0}, {1, 1}, {0, 0}, {0, 0}, {0.25f, 0.75f});

    child->SetOffsetMin({10, 20});
    child->SetOffsetMax({-30, -40});
    // 400 - 10 - 30 = 360 and 300 - 20 - 40 = 240. sizeDelta is offsetMax - offsetMin, so the
    // width gives -30 - 10 = -40.
    EXPECT_EQ(child->rect().size(), Vector2(360, 240));
    EXPECT_EQ(child->offsetMin(), Vector2(10, 20));
    EXPECT_EQ(child->offsetMax(), Vector2(-30, -40));
    EXPECT_EQ(child->sizeDelta(), Vector2(-40, -60));

    // The anchors stay stretched over the 400 wide panel, so a width of 100 needs a sizeDelta of
    // 100 - 400 = -300.
    child->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100);
    EXPECT_FLOAT_EQ(child->rect().width, 100);
    EXPECT_FLOAT_EQ(child->sizeDelta().x, -300);

    // One call for each axis, as an edge settles only its own. Top with inset 10 and size 80 gives
    // y 1020..1100; Right with inset 5 and size 50 gives x 685..735.
    child->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 10, 80);
    child->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Right, 5, 50);
    const WorldCorners c = child->GetWorldCorners();
    EXPECT_NEAR(c[1].y, 960 + 150 - 10, 1e-3);  // top edge 10 below the panel's top
    EXPECT_NEAR(c[0].y, 960 + 150 - 90, 1e-3);
    EXPECT_NEAR(c[2].x, 540 + 200 - 5, 1e-3);
    EXPECT_NEAR(c[0].x, 540 + 200 - 55, 1e-3);
}

// Anchors and pivot all sit at the top right, so (-10, -10) is the gap to the panel's corner.
// Growing the panel to 600 x 500 moves that corner to (840, 1210), and the child must follow with
// the same gap.
TEST_F(RectTransformTest, AnchoredPositionIsKeptWhenTheParentResizes) {
    RectTransform* panel = MakeRect("Panel", MakeCanvas()->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 300});
    RectTransform* topRight = MakeRect("TopRight", panel, {1, 1}, {1, 1}, {-10, -10}, {50, 50}, {1, 1});
    panel->SetSizeDelta({600, 500});
    EXPECT_EQ(topRight->anchoredPosition(), Vector2(-10, -10));
    EXPECT_NEAR(topRight->GetWorldCorners()[2].x, 540 + 300 - 10, 1e-3);
    EXPECT_NEAR(topRight->GetWorldCorners()[2].y, 960 + 250 - 10, 1e-3);

    // Setting the local position through Transform re-derives the anchored position.
    topRight->SetLocalPosition({250, 200, 0});
    // The local position counts from the panel's pivot, its centre, where the top right anchor is
    // at (300, 250); 250 - 300 and 200 - 250 both give -50.
    EXPECT_EQ(topRight->anchoredPosition(), Vector2(-50, -50));
}

// Counts the size notices sent to its object, so a test can tell one notice from none or from
// several.
class SizeProbe : public engine::Behaviour {
public:
    int notices = 0;
    void OnRectTransformDimensionsChange() override { ++notices; }
};

// A width change must travel through stretched rectangles at any depth and stop at those whose
// size does not depend on the parent. "Fixed" has equal anchors, so its 50 x 50 stays.
TEST_F(RectTransformTest, SizeNoticesReachOnlyRectanglesWhoseSizeChanged) {
    RectTransform* panel = MakeRect("Panel", MakeCanvas()->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 300});
    RectTransform* stretched = Fill("Stretched", panel);
    RectTransform* fixed = MakeRect("Fixed", panel, {0, 0}, {0, 0}, {0, 0}, {50, 50});
    RectTransform* grandchild = Fill("Grandchild", stretched);
    // The probes are added after the tree has its sizes, so the counts below concern the later
    // changes only.
    auto* panelProbe = Add<SizeProbe>(panel);
    auto* stretchedProbe = Add<SizeProbe>(stretched);
    auto* fixedProbe = Add<SizeProbe>(fixed);
    auto* grandchildProbe = Add<SizeProbe>(grandchild);
    int events = 0;
    stretched->dimensionsChanged += [&] { ++events; };

    panel->SetSizeDelta({500, 300});
    EXPECT_EQ(panelProbe->notices, 1);
    EXPECT_EQ(stretchedProbe->notices, 1);
    EXPECT_EQ(grandchildProbe->notices, 1);
    EXPECT_EQ(fixedProbe->notices, 0);
    EXPECT_EQ(events, 1);

    panel->SetAnchoredPosition({30, 0});  // a move is not a resize
    // Setting the size it already has is no change either, so the counts stay at 1.
    panel->SetSizeDelta({500, 300});
    EXPECT_EQ(panelProbe->notices, 1);
    EXPECT_EQ(stretchedProbe->notices, 1);
}

// Corners are read before and after each change, so a cached result that was not dropped would
// show up as the old number.
TEST_F(RectTransformTest, CachedCornersFollowEveryAncestorMove) {
    RectTransform* a = MakeRect("A", MakeCanvas()->transform(), {0, 0}, {0, 0}, {100, 100}, {200, 200}, {0, 0});
    RectTransform* b = MakeRect("B", a, {0, 0}, {0, 0}, {10, 10}, {50, 50}, {0, 0});
    RectTransform* c = MakeRect("C", b, {0, 0}, {0, 0}, {1, 1}, {5, 5}, {0, 0});
    // All pivots and anchors are at the bottom left, so the offsets just add up: 100 + 10 + 1 =
    // 111.
    EXPECT_NEAR(c->GetWorldCorners()[0].x, 111, 1e-4);
    a->SetAnchoredPosition({300, 100});
    EXPECT_NEAR(c->GetWorldCorners()[0].x, 311, 1e-4);
    b->SetLocalScale({2, 2, 1});
    // The far corner is 1 + 5 = 6 from its parent's origin at 310, and the parent's scale doubles
    // that to 12.
    EXPECT_NEAR(c->GetWorldCorners()[2].x, 310 + 2 * 6, 1e-4);
    // With false the local placement is kept instead of the world one: the rectangle sits 1 from
    // its new parent's corner at 300, and the doubled scale no longer applies.
    c->transform()->SetParent(a, false);
    EXPECT_NEAR(c->GetWorldCorners()[0].x, 301, 1e-4);

    // Under a plain world object, its moves are seen too.
    engine::GameObject* holder = engine::GameObject::Create("Holder");
    RectTransform* loose = MakeRect("Loose", holder->transform(), {0, 0}, {0, 0}, {0, 0}, {10, 10}, {0, 0});
    EXPECT_NEAR(loose->GetWorldCorners()[0].x, 0, 1e-4);
    holder->transform()->SetPosition({7, 3, 0});
    EXPECT_NEAR(loose->GetWorldCorners()[0].x, 7, 1e-4);
    EXPECT_NEAR(loose->GetWorldCorners()[0].y, 3, 1e-4);
}

// Each move starts from the result of the one before, so the expected strings form a chain and the
// steps cannot be reordered.
TEST_F(RectTransformTest, SiblingOrder) {
    RectTransform* parent = Fill("List", MakeCanvas()->transform());
    for (const char* name : {"a", "b", "c", "d"}) Fill(name, parent);
    // Joins the children's names in sibling order, which makes a whole order one string to
    // compare.
    auto order = [&] {
        std::string s;
        for (int i = 0; i < parent->childCount(); ++i) s += parent->GetChild(i)->name();
        return s;
    };
    parent->Find("c")->SetAsFirstSibling();
    EXPECT_EQ(order(), "cabd");
    parent->Find("c")->SetAsLastSibling();
    EXPECT_EQ(order(), "abdc");
    parent->Find("d")->SetSiblingIndex(0);
    EXPECT_EQ(order(), "dabc");
    ReverseChildren(*parent);
    EXPECT_EQ(order(), "cbad");
    EXPECT_EQ(parent->Find("a")->GetSiblingIndex(), 2);
}

// A screen, the scaler's settings for it and the factor they must give; the table fills it by
// position.
struct ScalerCase {
    int screenWidth, screenHeight;
    Vector2 reference;
    float match;
    CanvasScaler::ScreenMatchMode mode;
    float factor;
};

// The blend is on logarithms: factor = (width ratio)^(1 - match) * (height ratio)^match. For 1920
// x 1080 against 1080 x 1920 the ratios are 1.7778 and 0.5625, and a match of 0.5 gives exactly 1,
// where a plain average would give 1.17.
TEST_F(RectTransformTest, CanvasScalerBlendsWidthAndHeightOnALogScale) {
    using Mode = CanvasScaler::ScreenMatchMode;
    // The last two rows ignore the match: Expand takes the smaller ratio, 0.5625, so the whole
    // reference area fits, and Shrink the larger, 1 / 0.5625.
    const ScalerCase cases[] = {
        {1080, 1920, {1080, 1920}, 0.5f, Mode::MatchWidthOrHeight, 1.0f},
        {540, 960, {1080, 1920}, 0.0f, Mode::MatchWidthOrHeight, 0.5f},
        {1080, 2340, {1080, 1920}, 0.0f, Mode::MatchWidthOrHeight, 1.0f},
        {1080, 2340, {1080, 1920}, 1.0f, Mode::MatchWidthOrHeight, 1.21875f},
        {1080, 2340, {1080, 1920}, 0.5f, Mode::MatchWidthOrHeight, std::sqrt(1.21875f)},
        {1920, 1080, {1080, 1920}, 0.5f, Mode::MatchWidthOrHeight, 1.0f},
        {1920, 1080, {1080, 1920}, 0.0f, Mode::Expand, 0.5625f},
        {1920, 1080, {1080, 1920}, 0.0f, Mode::Shrink, 1.0f / 0.5625f},
    };
    for (const ScalerCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.screenWidth) + "x" + std::to_string(c.screenHeight) + " match " + std::to_string(c.match));
        // The screen gets its size before the canvas is made, so the canvas starts out with the
        // case's resolution.
        engine::Screen::SetResolution(c.screenWidth, c.screenHeight);
        Canvas* canvas = MakeCanvas();
        auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
        scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
        scaler->SetReferenceResolution(c.reference);
        scaler->SetScreenMatchMode(c.mode);
        scaler->SetMatchWidthOrHeight(c.match);
        RectTransform* root = canvas->rectTransform();
        EXPECT_NEAR(root->localScale().x, c.factor, 1e-5);
        EXPECT_NEAR(canvas->scaleFactor(), c.factor, 1e-5);
        // Scale and size are inverse: a 540 wide screen at factor 0.5 leaves a root 540 / 0.5 =
        // 1080 units wide.
        EXPECT_NEAR(root->rect().width, c.screenWidth / c.factor, 1e-2);
        EXPECT_NEAR(root->rect().height, c.screenHeight / c.factor, 1e-2);
        // World coordinates are screen pixels: the root covers the screen exactly.
        const WorldCorners corners = root->GetWorldCorners();
        EXPECT_NEAR(corners[0].x, 0, 1e-2);
        EXPECT_NEAR(corners[0].y, 0, 1e-2);
        EXPECT_NEAR(corners[2].x, c.screenWidth, 1e-2);
        EXPECT_NEAR(corners[2].y, c.screenHeight, 1e-2);
        engine::Object::DestroyImmediate(canvas->gameObject());
    }
}

// Turning the screen is not immediate, so the test runs the delay that Screen reports plus one
// frame before it expects width and height to be swapped.
TEST_F(RectTransformTest, RootCanvasFollowsAScreenRotation) {
    Canvas* canvas = MakeCanvas();
    engine::Screen::SetOrientation(engine::ScreenOrientation::LandscapeLeft);
    runtime.RunFrames(engine::Screen::rotationDelayFrames() + 1);
    EXPECT_EQ(canvas->rectTransform()->rect().size(), Vector2(1920, 1080));
}

TEST_F(RectTransformTest, SafeAreaFitterAnchorsToTheSafeArea) {
    // The second value insets the top and the fourth the bottom, leaving y 50..1820 of the 1920
    // high screen.
    engine::Screen::SetSafeAreaInsets(0, 100, 0, 50);
    RectTransform* safe = Fill("Safe", MakeCanvas()->transform());
    Add<SafeAreaFitter>(safe);
    // The fitter works through the anchors, as fractions of the screen height, and has done so as
    // soon as it is added: no frame has run yet.
    EXPECT_NEAR(safe->anchorMin().y, 50.0f / 1920.0f, 1e-6);
    EXPECT_NEAR(safe->anchorMax().y, 1820.0f / 1920.0f, 1e-6);
    const WorldCorners c = safe->GetWorldCorners();
    EXPECT_NEAR(c[0].y, 50, 1e-3);
    EXPECT_NEAR(c[1].y, 1820, 1e-3);

    engine::Screen::SetSafeAreaInsets(0, 0, 0, 0);
    // A later change of the insets is picked up while a frame runs, so one is needed before the
    // corners are read.
    runtime.RunFrame();
    EXPECT_NEAR(safe->GetWorldCorners()[1].y, 1920, 1e-3);
}

}  // namespace
}  // namespace uikit
