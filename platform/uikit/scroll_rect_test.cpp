/*
 * Checks the scroll view by running frames and reading back where its content ends up. Content
 * hangs from the view's top left, so its y starts at 0 and grows as the list scrolls down, up to
 * content height minus view height. Tests set positions directly or feed touches, drags and wheel
 * steps, then run frames before they look at position, normalized position or velocity. Views come
 * from one builder, so the numbers expected in a test follow from the sizes it passes in.
 */
#include "platform/uikit/scroll_rect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/engine/input.h"
#include "platform/uikit/testing/ui_fixture.h"

namespace uikit {
namespace {

using engine::Input;
using engine::TouchPhase;
using engine::Vector2;

// A list that gives a mostly sideways drag to the scroll view it sits in.
class NestedList : public ScrollRect {
public:
    // The drag's direction is not known yet, so parent and list both get this call; whichever
    // takes the drag later has then seen it.
    void OnInitializePotentialDrag(PointerEventData& e) override {
        if (ScrollRect* p = Parent()) p->OnInitializePotentialDrag(e);
        ScrollRect::OnInitializePotentialDrag(e);
    }
    void OnBeginDrag(PointerEventData& e) override {
        // Decided once per drag and kept until it ends, so a drag that curves does not change
        // hands. The comparison is strict: a delta of (-40, 0) goes to the parent, while an exact
        // diagonal stays with the list.
        m_toParent = Parent() && std::fabs(e.delta.x) > std::fabs(e.delta.y);
        m_toParent ? Parent()->OnBeginDrag(e) : ScrollRect::OnBeginDrag(e);
    }
    void OnDrag(PointerEventData& e) override { m_toParent ? Parent()->OnDrag(e) : ScrollRect::OnDrag(e); }
    void OnEndDrag(PointerEventData& e) override {
        m_toParent ? Parent()->OnEndDrag(e) : ScrollRect::OnEndDrag(e);
        // Cleared after the end is passed on; cleared before, the parent would miss the end of a
        // drag it had begun.
        m_toParent = false;
    }

private:
    // The search starts at the parent object, so the list cannot find itself and forward to
    // itself.
    ScrollRect* Parent() const { return gameObject()->parentObject()->GetComponentInParent<ScrollRect>(); }
    bool m_toParent = false;
};

class ScrollRectTest : public orvel::testing::UiTest {
protected:
    // A scroll view with a masked viewport and a content rectangle anchored to its top left,
    // filled with rows to press on.
    template <class T = ScrollRect>
    T* MakeScrollView(engine::Transform* parent, const std::string& name, Vector2 size, Vector2 contentSize,
                      bool horizontal, bool vertical, Vector2 anchor = {0.5f, 0.5f}) {
        RectTransform* view = MakeRect(name, parent, anchor, anchor, {0, 0}, size);
        Add<Image>(view)->SetColor(Color::clear());
        Add<RectMask2D>(view);
        // Anchor and pivot share the top left corner, so an anchored position of {0, 0} means
        // scrolled to the top and a positive y moves the content up.
        RectTransform* content = MakeRect("Content", view, {0, 1}, {0, 1}, {0, 0}, contentSize, {0, 1});
        // Five rows of 100 cover the top 500 of the content, which includes the middle of a 600
        // high view, where the tests press.
        for (int i = 0; i < 5; ++i)
            Add<Image>(MakeRect("Row" + std::to_string(i), content, {0, 1}, {1, 1}, {0, -100.0f * i}, {0, 100}, {0.5f, 1}));
        auto* scroll = Add<T>(view);
        scroll->SetContent(content);
        scroll->SetHorizontal(horizontal);
        scroll->SetVertical(vertical);
        return scroll;
    }

    // Presses here must land on a view anchored at {0.5, 0.5}.
    const Vector2 centre{540, 960};
};

// The content can travel 1500 - 600 = 900, so normalized 0 is y = 900 and 0.5 is y = 450.
TEST_F(ScrollRectTest, NormalizedPositionIsOneAtTheTopAndZeroAtTheBottom) {
    ScrollRect* scroll = MakeScrollView(MakeCanvas()->transform(), "Scroll", {400, 600}, {400, 1500}, false, true);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f);
    scroll->SetVerticalNormalizedPosition(0.0f);
    EXPECT_NEAR(scroll->content()->anchoredPosition().y, 900, 1e-3);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.0f, 1e-5);
    scroll->SetNormalizedPosition({0, 0.5f});
    EXPECT_NEAR(scroll->content()->anchoredPosition().y, 450, 1e-3);
    EXPECT_NEAR(scroll->normalizedPosition().y, 0.5f, 1e-5);
}

TEST_F(ScrollRectTest, DragPastTheTopStretchesElasticallyAndSpringsBack) {
    ScrollRect* scroll = MakeScrollView(MakeCanvas()->transform(), "Scroll", {400, 600}, {400, 1500}, false, true);
    std::vector<Vector2> reported;
    scroll->onValueChanged.AddListener([&](Vector2 p) { reported.push_back(p); });
    runtime.RunFrame();

    Input::SimulateTouch(0, TouchPhase::Began, centre);
    runtime.RunFrame();
    for (int i = 1; i <= 10; ++i) {
        // Ten steps of 30 pull the content 300 down from the top, where it has no travel left, so
        // any movement is stretch.
        Input::SimulateTouch(0, TouchPhase::Moved, centre + Vector2(0, -30.0f * i));
        runtime.RunFrame();
    }
    const float stretched = scroll->content()->anchoredPosition().y;
    EXPECT_LT(stretched, -20.0f);   // it moved down with the finger...
    EXPECT_GT(stretched, -200.0f);  // ...but less and less past the edge
    EXPECT_GT(scroll->verticalNormalizedPosition(), 1.0f);
    // An assert, not an expect, because back() on an empty vector is undefined.
    ASSERT_FALSE(reported.empty());
    EXPECT_GT(reported.back().y, 1.0f);

    // Released, it carries on a little with the finger's speed, then springs back without
    // passing the top.
    Input::SimulateTouch(0, TouchPhase::Ended, centre + Vector2(0, -300));
    float previous = stretched;
    bool returning = false;
    for (int frame = 0; frame < 60; ++frame) {
        runtime.RunFrame();
        const float y = scroll->content()->anchoredPosition().y;
        EXPECT_GT(y, stretched - 20.0f) << "frame " << frame;
        EXPECT_LE(y, 1e-3f) << "frame " << frame;
        // Once the content has turned back it may not move down again. Before that, the check
        // above lets it coast at most 20 further than where it was released.
        if (returning) {
            EXPECT_GE(y, previous - 1e-3f) << "frame " << frame;
        }
        returning = returning || y > previous;
        previous = y;
    }
    EXPECT_TRUE(returning);
    EXPECT_NEAR(scroll->content()->anchoredPosition().y, 0.0f, 0.5f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-3);
}

TEST_F(ScrollRectTest, DraggedBeyondTheBottomItSettlesAtZero) {
    ScrollRect* scroll = MakeScrollView(MakeCanvas()->transform(), "Scroll", {400, 600}, {400, 1500}, false, true);
    // 1400 of finger travel is more than the 900 available, so the release comes past the bottom
    // edge.
    driver.DragFrom(centre, {0, 1400}, 10);
    runtime.RunFor(2.0);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.0f, 1e-3);
    EXPECT_NEAR(scroll->content()->anchoredPosition().y, 900, 0.5f);
}

TEST_F(ScrollRectTest, ReleasedWithSpeedItCoastsAndSlowsDown) {
    // 3000 - 600 = 2400 of travel leaves room to coast after a drag of 200.
    ScrollRect* scroll = MakeScrollView(MakeCanvas()->transform(), "Scroll", {400, 600}, {400, 3000}, false, true);
    driver.DragFrom(centre, {0, 200}, 4);
    const float atRelease = scroll->content()->anchoredPosition().y;
    EXPECT_GT(scroll->velocity().y, 100.0f);
    runtime.RunFrame();
    // Distance covered in the first frame after release, to compare with that of the twelfth.
    const float step1 = scroll->content()->anchoredPosition().y - atRelease;
    runtime.RunFrames(10);
    const float before = scroll->content()->anchoredPosition().y;
    runtime.RunFrame();
    const float step2 = scroll->content()->anchoredPosition().y - before;
    EXPECT_GT(step1, 0.0f);
    EXPECT_GT(step2, 0.0f);
    EXPECT_LT(step2, step1);
    runtime.RunFor(10.0);
    // Compared exactly: the velocity has to reach zero, not just become small.
    EXPECT_EQ(scroll->velocity(), Vector2::zero());
}

TEST_F(ScrollRectTest, NestedListHandsASidewaysDragToItsParent) {
    ScrollRect* pager = MakeScrollView(MakeCanvas()->transform(), "Pager", {400, 600}, {1200, 600}, true, false);
    // Without inertia the positions below come from the drags alone.
    pager->SetInertia(false);
    auto* list = MakeScrollView<NestedList>(pager->content(), "List", {400, 600}, {400, 1500}, false, true, {0, 1});
    // With anchor and pivot both at the top left, the list fills the first 400 by 600 of the
    // pager's content.
    list->rectTransform()->SetPivot({0, 1});
    list->SetInertia(false);
    const Vector2 onList = driver.ScreenCenter(*list->gameObject());

    // A drag counts from where it began, one 40-pixel step past the press.
    driver.DragFrom(onList, {-200, 0}, 5);
    EXPECT_NEAR(pager->content()->anchoredPosition().x, -160, 1e-3);
    EXPECT_NEAR(list->content()->anchoredPosition().y, 0, 1e-3);

    // The pager has moved 160 left, so the list still covers the first 240 of the view and the
    // same point, 200 in, hits it. Steps are 30 this time, which gives 150 - 30 = 120.
    driver.DragFrom(onList, {0, 150}, 5);
    EXPECT_NEAR(pager->content()->anchoredPosition().x, -160, 1e-3);
    EXPECT_NEAR(list->content()->anchoredPosition().y, 120, 1e-3);
}

TEST_F(ScrollRectTest, ClampedContentNeverLeavesTheView) {
    ScrollRect* scroll = MakeScrollView(MakeCanvas()->transform(), "Scroll", {400, 600}, {400, 1500}, false, true);
    scroll->SetMovementType(ScrollRect::MovementType::Clamped);
    Input::SimulateTouch(0, TouchPhase::Began, centre);
    runtime.RunFrame();
    Input::SimulateTouch(0, TouchPhase::Moved, centre + Vector2(0, -300));
    runtime.RunFrame();
    // Checked with the finger still down: clamped content does not stretch even during the drag.
    EXPECT_NEAR(scroll->content()->anchoredPosition().y, 0, 1e-3);
    Input::SimulateTouch(0, TouchPhase::Ended, centre + Vector2(0, -300));
    runtime.RunFrame();
}

TEST_F(ScrollRectTest, WheelScrollsTheList) {
    ScrollRect* scroll = MakeScrollView(MakeCanvas()->transform(), "Scroll", {400, 600}, {400, 1500}, false, true);
    scroll->SetMovementType(ScrollRect::MovementType::Clamped);
    scroll->SetScrollSensitivity(50);
    driver.Scroll(centre, {0, 2});  // wheel up: towards the top, already there
    EXPECT_NEAR(scroll->content()->anchoredPosition().y, 0, 1e-3);
    driver.Scroll(centre, {0, -3});
    // Three notches at a sensitivity of 50 make 150. The two upward notches before would have
    // given -100 and were held at 0.
    EXPECT_NEAR(scroll->content()->anchoredPosition().y, 150, 1e-3);
}

}  // namespace
}  // namespace uikit
