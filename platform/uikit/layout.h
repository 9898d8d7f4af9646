#pragma once
// Automatic layout: vertical and horizontal layout groups, content size fitters and layout
// elements. A change marks the layout root (the highest of a chain of layout groups above it)
// and the frame's layout step rebuilds it once; ForceRebuildLayoutImmediate rebuilds at once.
// A rebuild measures bottom-up and places top-down, widths first, then heights.
#include "platform/uikit/layout_element.h"
#include "platform/uikit/rect_transform.h"
#include "platform/uikit/text_layout.h"

namespace uikit {

struct RectOffset {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;

    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }

    bool operator==(const RectOffset&) const = default;
};

// The state a copy of a LayoutElement carries: a field added here is copied with the rest.
struct LayoutElementSettings {
    bool m_ignoreLayout = false;
    float m_minWidth = -1.0f;
    float m_minHeight = -1.0f;
    float m_preferredWidth = -1.0f;
    float m_preferredHeight = -1.0f;
    float m_flexibleWidth = -1.0f;
    float m_flexibleHeight = -1.0f;
    int m_priority = 1;

    bool operator==(const LayoutElementSettings&) const = default;
};

// Overrides of the sizes an object's other components report (each -1 when not set).
class LayoutElement : public UIBehaviour, public ILayoutElement, protected LayoutElementSettings {
public:
    // What a copy made by Instantiate carries over.
    const LayoutElementSettings& settings() const { return *this; }
    LayoutElement() = default;

    bool ignoreLayout() const { return m_ignoreLayout; }
    void SetIgnoreLayout(bool value);
    float minWidth() const override { return m_minWidth; }
    void SetMinWidth(float value);
    float minHeight() const override { return m_minHeight; }
    void SetMinHeight(float value);
    float preferredWidth() const override { return m_preferredWidth; }
    void SetPreferredWidth(float value);
    float preferredHeight() const override { return m_preferredHeight; }
    void SetPreferredHeight(float value);
    float flexibleWidth() const override { return m_flexibleWidth; }
    void SetFlexibleWidth(float value);
    float flexibleHeight() const override { return m_flexibleHeight; }
    void SetFlexibleHeight(float value);
    int layoutPriority() const override { return m_priority; }
    void SetLayoutPriority(int value);

    void OnEnable() override;
    void OnDisable() override;
    void CopyStateFrom(const engine::Component& original) override;

private:
    void Changed();
};

// Something that sets sizes in the layout step: groups (their children) and fitters (their own
// rectangle).
class LayoutController : public UIBehaviour {
public:
    virtual void CalculateLayoutInput(int axis) {}
    virtual void SetLayout(int axis) = 0;
    void SetDirty();

    void OnEnable() override;
    void OnDisable() override;
    void OnRectTransformDimensionsChange() override;
};

// The state a copy of a LayoutGroup carries: a field added here is copied with the rest.
struct LayoutGroupSettings {
    RectOffset m_padding;
    TextAnchor m_childAlignment = TextAnchor::UpperLeft;

    bool operator==(const LayoutGroupSettings&) const = default;
};

class LayoutGroup : public LayoutController, public ILayoutElement, protected LayoutGroupSettings {
public:
    // What a copy made by Instantiate carries over.
    const LayoutGroupSettings& settings() const { return *this; }
    RectOffset padding() const { return m_padding; }
    void SetPadding(RectOffset padding);
    TextAnchor childAlignment() const { return m_childAlignment; }
    void SetChildAlignment(TextAnchor alignment);

    float minWidth() const override { return m_totalMin[0]; }
    float preferredWidth() const override { return m_totalPreferred[0]; }
    float flexibleWidth() const override { return m_totalFlexible[0]; }
    float minHeight() const override { return m_totalMin[1]; }
    float preferredHeight() const override { return m_totalPreferred[1]; }
    float flexibleHeight() const override { return m_totalFlexible[1]; }

    // The children laid out: active, with a RectTransform, not ignoring layout.
    std::vector<RectTransform*> RectChildren() const;

    void OnTransformChildrenChanged() override;
    void CopyStateFrom(const engine::Component& original) override;

protected:
    void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    float GetAlignmentOnAxis(int axis) const;
    float PaddingOf(int axis) const { return static_cast<float>(axis == 0 ? m_padding.horizontal() : m_padding.vertical()); }
    // Places a child `pos` from the left (axis 0) or top (axis 1) edge, with or without a size.
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size);
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos);

    float m_totalMin[2] = {0, 0};
    float m_totalPreferred[2] = {0, 0};
    float m_totalFlexible[2] = {0, 0};
};

// The state a copy of a HorizontalOrVerticalLayoutGroup carries: a field added here is
// copied with the rest.
struct HorizontalOrVerticalLayoutGroupSettings {
    float m_spacing = 0.0f;
    bool m_forceExpand[2] = {true, true};
    bool m_control[2] = {true, true};
    bool m_reverse = false;

    bool operator==(const HorizontalOrVerticalLayoutGroupSettings&) const = default;
};

// Children in a row (horizontal) or a column (vertical).
class HorizontalOrVerticalLayoutGroup : public LayoutGroup,
                                        protected HorizontalOrVerticalLayoutGroupSettings {
public:
    // What a copy made by Instantiate carries over.
    const HorizontalOrVerticalLayoutGroupSettings& settings() const { return *this; }
    float spacing() const { return m_spacing; }
    void SetSpacing(float spacing);
    bool childForceExpandWidth() const { return m_forceExpand[0]; }
    void SetChildForceExpandWidth(bool value);
    bool childForceExpandHeight() const { return m_forceExpand[1]; }
    void SetChildForceExpandHeight(bool value);
    bool childControlWidth() const { return m_control[0]; }
    void SetChildControlWidth(bool value);
    bool childControlHeight() const { return m_control[1]; }
    void SetChildControlHeight(bool value);
    // Lay out the children from the last to the first.
    bool reverseArrangement() const { return m_reverse; }
    void SetReverseArrangement(bool value);

    void CopyStateFrom(const engine::Component& original) override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : m_vertical(vertical) {}
    void CalculateLayoutInput(int axis) override;
    void SetLayout(int axis) override;

private:
    void GetChildSizes(RectTransform& child, int axis, float& min, float& preferred, float& flexible) const;
    std::vector<RectTransform*> OrderedChildren() const;

    bool m_vertical;
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

// The state a copy of a ContentSizeFitter carries: a field added here is copied with the rest.
struct ContentSizeFitterSettings {
    enum class FitMode { Unconstrained, MinSize, PreferredSize };

    FitMode m_fit[2] = {FitMode::Unconstrained, FitMode::Unconstrained};

    bool operator==(const ContentSizeFitterSettings&) const = default;
};

// Sizes its own rectangle to what its content asks for, per axis.
class ContentSizeFitter : public LayoutController, protected ContentSizeFitterSettings {
public:
    using FitMode = ContentSizeFitterSettings::FitMode;
    // What a copy made by Instantiate carries over.
    const ContentSizeFitterSettings& settings() const { return *this; }

    FitMode horizontalFit() const { return m_fit[0]; }
    void SetHorizontalFit(FitMode mode);
    FitMode verticalFit() const { return m_fit[1]; }
    void SetVerticalFit(FitMode mode);

    void SetLayout(int axis) override;
    void CopyStateFrom(const engine::Component& original) override;
};

class LayoutUtility {
public:
    // What the object's enabled layout elements say, the highest priority deciding (and the
    // largest value among equals); axis 0 is the width.
    static float GetMinSize(const RectTransform& rect, int axis);
    static float GetPreferredSize(const RectTransform& rect, int axis);
    static float GetFlexibleSize(const RectTransform& rect, int axis);
    static float GetPreferredWidth(const RectTransform& rect) { return GetPreferredSize(rect, 0); }
    static float GetPreferredHeight(const RectTransform& rect) { return GetPreferredSize(rect, 1); }
};

class LayoutRebuilder {
public:
    // Measures and places the layout under `rect` now.
    static void ForceRebuildLayoutImmediate(RectTransform* rect);
    // Asks for a rebuild of the layout `rect` belongs to in this frame's layout step.
    static void MarkLayoutForRebuild(RectTransform* rect);
    // Rebuilds what was marked (the layout step does this).
    static void RebuildPending();
    static bool HasPending();
};

namespace detail {
// A UI object became active or inactive: its parent's layout group, if any, re-lays out.
void LayoutChildActivityChanged(RectTransform& child);
}  // namespace detail

}  // namespace uikit
