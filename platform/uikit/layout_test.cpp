/*
 * Checks the layout system by building small UI trees and comparing the resulting rectangles with
 * sums worked out by hand. Two tests share a 300-wide column whose height comes from its rows,
 * while the third divides a fixed-width row among its children. Layout is brought up to date
 * either by running a frame or by forcing a rebuild, and sizes are read only after that, except
 * where a test shows that nothing has changed yet. The expected positions are world coordinates
 * with y growing upwards, the screen's top at 1920 and its horizontal centre at 540.
 */
#include "platform/uikit/layout.h"

#include <gtest/gtest.h>

#include "platform/uikit/testing/ui_fixture.h"
#include "platform/uikit/text.h"

namespace uikit {
namespace {

using engine::Vector2;

class LayoutTest : public orvel::testing::UiTest {
protected:
    // A list 300 wide, anchored to the top of the screen, sized by its content.
    VerticalLayoutGroup* MakeList(ContentSizeFitter** fitter = nullptr) {
        // Anchors and pivot sit on the top edge, so the list grows downwards from height 0 and its
        // top stays at 1920.
        RectTransform* list = MakeRect("List", MakeCanvas()->transform(), {0.5f, 1}, {0.5f, 1}, {0, 0}, {300, 0}, {0.5f, 1});
        auto* group = Add<VerticalLayoutGroup>(list);
        // Left, right, top, bottom: 20 in all across the width and 25 down the height.
        group->SetPadding({10, 10, 20, 5});
        group->SetSpacing(4);
        group->SetChildForceExpandHeight(false);
        auto* f = Add<ContentSizeFitter>(list);
        f->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
        if (fitter) *fitter = f;
        return group;
    }

    // The row starts at 50 by 50, but the group controls child sizes by default, so the preferred
    // height replaces that 50.
    static RectTransform* Row(VerticalLayoutGroup* group, float height, const std::string& name = "Row") {
        RectTransform* row = MakeRect(name, group->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {50, 50});
        Add<LayoutElement>(row)->SetPreferredHeight(height);
        return row;
    }
};

TEST_F(LayoutTest, VerticalGroupStacksChildrenAndTheFitterSizesTheList) {
    VerticalLayoutGroup* group = MakeList();
    RectTransform* a = Row(group, 40);
    RectTransform* b = Row(group, 60);
    RectTransform* c = Row(group, 30);
    auto* rect = group->rectTransform();
    EXPECT_EQ(rect->rect().height, 0.0f);  // not before the frame's layout step
    runtime.RunFrame();

    EXPECT_FLOAT_EQ(rect->rect().height, 20 + 40 + 4 + 60 + 4 + 30 + 5);
    const float top = 1920;
    // Corner 1 is the top left and corner 0 the bottom left. The second row starts 44 below the
    // first: 40 of row plus 4 of spacing.
    EXPECT_NEAR(a->GetWorldCorners()[1].y, top - 20, 1e-3);
    EXPECT_NEAR(b->GetWorldCorners()[1].y, top - 20 - 44, 1e-3);
    EXPECT_NEAR(c->GetWorldCorners()[0].y, top - 20 - 44 - 64 - 30, 1e-3);
    // Widths are controlled and expanded to the padded width.
    EXPECT_FLOAT_EQ(b->rect().width, 280);
    EXPECT_NEAR(b->GetWorldCorners()[0].x, 540 - 150 + 10, 1e-3);

    // An inactive child gives up its height and one gap, 64 in all, so the list shrinks from 163
    // to 99 and the third row moves up into the second's place.
    b->gameObject()->SetActive(false);
    runtime.RunFrame();
    EXPECT_FLOAT_EQ(rect->rect().height, 20 + 40 + 4 + 30 + 5);
    EXPECT_NEAR(c->GetWorldCorners()[1].y, top - 20 - 44, 1e-3);
}

TEST_F(LayoutTest, ForcedRebuildAppliesAtOnceAndTextRowsFollowTheirText) {
    VerticalLayoutGroup* group = MakeList();
    RectTransform* row = MakeRect("Label", group->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {50, 50});
    Text* label = Add<Text>(row);
    label->SetText("one line");
    label->SetFontSize(20);
    LayoutRebuilder::ForceRebuildLayoutImmediate(group->rectTransform());
    const float oneLine = row->rect().height;
    EXPECT_NEAR(oneLine, label->preferredHeight(), 1e-3);
    EXPECT_GT(oneLine, 15.0f);

    label->SetText("first\nsecond\nthird");
    runtime.RunFrame();
    EXPECT_NEAR(row->rect().height, label->preferredHeight(), 1e-3);
    // Three lines should be about three times as tall as one; 2.5 leaves room for line spacing.
    EXPECT_GT(row->rect().height, 2.5f * oneLine);
    // A single row has no spacing, so only the vertical padding of 20 + 5 is added.
    EXPECT_FLOAT_EQ(group->rectTransform()->rect().height, row->rect().height + 25);
}

TEST_F(LayoutTest, FlexibleChildrenShareTheSpaceLeft) {
    RectTransform* bar = MakeRect("Bar", MakeCanvas()->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 50});
    auto* group = Add<HorizontalLayoutGroup>(bar);
    group->SetChildForceExpandWidth(false);
    RectTransform* fixed = MakeRect("Fixed", bar, {0, 0}, {0, 0}, {0, 0}, {10, 10});
    Add<LayoutElement>(fixed)->SetPreferredWidth(100);
    RectTransform* grow1 = MakeRect("Grow1", bar, {0, 0}, {0, 0}, {0, 0}, {10, 10});
    Add<LayoutElement>(grow1)->SetFlexibleWidth(1);
    RectTransform* grow3 = MakeRect("Grow3", bar, {0, 0}, {0, 0}, {0, 0}, {10, 10});
    Add<LayoutElement>(grow3)->SetFlexibleWidth(3);
    LayoutRebuilder::ForceRebuildLayoutImmediate(bar);
    EXPECT_FLOAT_EQ(fixed->rect().width, 100);
    // The fixed child takes 100 of 400, and the remaining 300 is split 1 to 3 into 75 and 225.
    EXPECT_FLOAT_EQ(grow1->rect().width, 75);
    EXPECT_FLOAT_EQ(grow3->rect().width, 225);
    EXPECT_NEAR(grow3->GetWorldCorners()[0].x, 540 - 200 + 175, 1e-3);
    EXPECT_FLOAT_EQ(grow3->rect().height, 50);
}

}  // namespace
}  // namespace uikit
