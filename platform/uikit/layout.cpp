/*
 * Sizes and places UI rectangles from the layout elements and groups on them. Changes do not lay
 * anything out directly: they mark a rectangle, the mark climbs to the outermost group affected,
 * and that root waits in one shared queue for the layout tick. A rebuild takes the horizontal axis
 * first and then the vertical, measuring from the children up and placing from the parent down.
 * Groups keep the totals from measuring and use them when placing, so the two steps must run in
 * that order for each axis.
 */
#include "platform/uikit/layout.h"

#include <algorithm>
#include <vector>

#include "platform/engine/runtime.h"

namespace uikit {

namespace {

// The waiting roots, held by Ref because an object may be destroyed between being marked and being
// rebuilt. The flag is true while RebuildPending runs its roots, and marks made in that time are
// ignored.
struct Pending {
    std::vector<engine::Ref<RectTransform>> roots;
    bool rebuilding = false;
};

Pending& Queue() {
    static Pending pending;
    return pending;
}

void RunLayoutStep() { LayoutRebuilder::RebuildPending(); }

bool IsLive(const engine::Component* c) {
    if (auto* b = dynamic_cast<const engine::Behaviour*>(c)) return b->isActiveAndEnabled();
    return c->isActiveAndEnabled();
}

// Gives the first active and enabled component of the type, so a disabled group counts as no group
// at all.
template <class T>
T* LiveComponent(const engine::GameObject& object) {
    for (T* c : object.GetComponents<T>()) {
        if (IsLive(dynamic_cast<const engine::Component*>(c))) return c;
    }
    return nullptr;
}

bool HasLayoutGroup(const engine::GameObject* object) { return object && LiveComponent<LayoutGroup>(*object); }

// Over the object's live layout elements: the highest priority decides, the largest value
// among equal priorities; negative values have no say.
template <class Getter>
float LayoutProperty(const RectTransform& rect, Getter get, float fallback) {
    float value = fallback;
    // Starts at the lowest value so that the first element with a usable size is taken whatever
    // its priority.
    int priority = std::numeric_limits<int>::min();
    for (const auto& c : rect.gameObject()->components()) {
        auto* element = dynamic_cast<const ILayoutElement*>(c.get());
        if (!element || !IsLive(c.get())) continue;
        if (auto* le = dynamic_cast<const LayoutElement*>(element); le && le->ignoreLayout()) continue;
        int p = element->layoutPriority();
        if (p < priority) continue;
        float v = get(*element);
        // Tested before the priority is recorded, so an element with no say does not hide lower
        // ones: -1 at priority 1 and 50 at priority 0 give 50.
        if (v < 0.0f) continue;
        // A higher priority wins even with a smaller value: 50 at priority 0 and 30 at priority 1
        // give 30, in whichever order they are visited.
        if (p > priority) {
            value = v;
            priority = p;
        } else if (v > value) {
            value = v;
        }
    }
    return value;
}

// Measures bottom-up: children of groups first, then the object's own controllers.
void CalculateInputs(RectTransform& rect, int axis) {
    engine::GameObject* object = rect.gameObject();
    if (!object->activeInHierarchy()) return;
    // A group works out its own size from those of its children, so they have to be measured
    // before it is.
    if (HasLayoutGroup(object)) {
        for (const auto& child : object->children()) {
            if (RectTransform* r = RectOf(child.get())) CalculateInputs(*r, axis);
        }
    }
    for (LayoutController* c : object->GetComponents<LayoutController>()) {
        if (c->isActiveAndEnabled()) c->CalculateLayoutInput(axis);
    }
}

// Places top-down: fitters on the object first, then its groups, then its children.
void Control(RectTransform& rect, int axis) {
    engine::GameObject* object = rect.gameObject();
    if (!object->activeInHierarchy()) return;
    auto controllers = object->GetComponents<LayoutController>();
    for (LayoutController* c : controllers) {
        // Fitters change the object's own size, and a group on the same object reads that size to
        // share it out, so the groups wait for the second loop.
        if (c->isActiveAndEnabled() && !dynamic_cast<LayoutGroup*>(c)) c->SetLayout(axis);
    }
    for (LayoutController* c : controllers) {
        if (c->isActiveAndEnabled() && dynamic_cast<LayoutGroup*>(c)) c->SetLayout(axis);
    }
    // Children come last because the groups above have just set the sizes that the children's own
    // layouts work with.
    for (const auto& child : object->children()) {
        if (RectTransform* r = RectOf(child.get())) Control(*r, axis);
    }
}

void Rebuild(RectTransform& root) {
    // The horizontal axis is finished, placing included, before the vertical is measured, so a
    // height that depends on the width, as with wrapped text, sees the final width.
    for (int axis = 0; axis < 2; ++axis) {
        CalculateInputs(root, axis);
        Control(root, axis);
    }
}

}  // namespace

// ---- LayoutUtility ---------------------------------------------------------------------------

float LayoutUtility::GetMinSize(const RectTransform& rect, int axis) {
    return axis == 0 ? LayoutProperty(rect, [](const ILayoutElement& e) { return e.minWidth(); }, 0.0f)
                     : LayoutProperty(rect, [](const ILayoutElement& e) { return e.minHeight(); }, 0.0f);
}

float LayoutUtility::GetPreferredSize(const RectTransform& rect, int axis) {
    float preferred = axis == 0 ? LayoutProperty(rect, [](const ILayoutElement& e) { return e.preferredWidth(); }, 0.0f)
                                : LayoutProperty(rect, [](const ILayoutElement& e) { return e.preferredHeight(); }, 0.0f);
    // A preferred size is never below the minimum: a minimum of 100 with a preferred 60 gives 100.
    return std::max(GetMinSize(rect, axis), preferred);
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, int axis) {
    return axis == 0 ? LayoutProperty(rect, [](const ILayoutElement& e) { return e.flexibleWidth(); }, 0.0f)
                     : LayoutProperty(rect, [](const ILayoutElement& e) { return e.flexibleHeight(); }, 0.0f);
}

// ---- LayoutRebuilder -------------------------------------------------------------------------

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* rect) {
    // Rebuilds this rectangle right away without going through the queue; roots already waiting
    // stay there. A null or inactive rectangle is skipped.
    if (!rect || !rect->gameObject()->activeInHierarchy()) return;
    Rebuild(*rect);
}

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform* rect) {
    if (!rect) return;
    Pending& q = Queue();
    // Sizes set by a rebuild would ask for it again; the pass itself settles them.
    if (q.rebuilding) return;
    RectTransform* root = rect;
    // Climbs while the parent has a live group, since a changed child can alter the size of every
    // group above it. For a label in a row in a column the root is the column; a parent without a
    // group ends the climb.
    while (true) {
        engine::GameObject* parent = root->gameObject()->parentObject();
        RectTransform* parentRect = RectOf(parent);
        if (!parentRect || !HasLayoutGroup(parent)) break;
        root = parentRect;
    }
    // With no group above and no live controller on the object itself, a rebuild would have
    // nothing to arrange.
    if (root == rect && !LiveComponent<LayoutController>(*rect->gameObject())) return;
    for (auto& r : q.roots) {
        // A root already waiting covers this request too. Refs to destroyed objects do not match
        // and are dropped when the queue runs.
        if (r.Get() == root) return;
    }
    q.roots.emplace_back(root);
    // Without a runtime no tick is added, but the root stays queued and a direct call to
    // RebuildPending still handles it.
    if (engine::Runtime::Current())
        engine::Runtime::AddTick(engine::Runtime::Tick(&RunLayoutStep), engine::TickPhase::Layout);
}

void LayoutRebuilder::RebuildPending() {
    Pending& q = Queue();
    // Refuses to start a pass inside another, for instance when something called during a rebuild
    // ends up here.
    if (q.rebuilding || q.roots.empty()) return;
    std::vector<engine::Ref<RectTransform>> roots;
    // The queue is emptied before any work, so HasPending is already false while the pass runs.
    roots.swap(q.roots);
    // Parents first, so a nested root is placed within its parent's final size.
    std::vector<std::pair<int, RectTransform*>> ordered;
    for (auto& ref : roots) {
        if (RectTransform* r = ref.Get()) {
            int depth = 0;
            // Depth is the number of ancestors: 0 for a top object, 1 for its children.
            for (auto* g = r->gameObject()->parentObject(); g; g = g->parentObject()) ++depth;
            ordered.emplace_back(depth, r);
        }
    }
    // A stable sort keeps roots of equal depth in the order they were marked.
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // The sorted list holds plain pointers, and rebuilding one root may destroy a later one, so
    // the pass walks Refs and looks each one up just before use.
    std::vector<engine::Ref<RectTransform>> alive;
    for (auto& [depth, r] : ordered) alive.emplace_back(r);
    q.rebuilding = true;
    for (auto& ref : alive) {
        if (RectTransform* r = ref.Get(); r && r->gameObject()->activeInHierarchy()) Rebuild(*r);
    }
    q.rebuilding = false;
}

bool LayoutRebuilder::HasPending() { return !Queue().roots.empty(); }

// Marks the parent rather than the child, because it is the parent's group that must close or open
// the gap. A child without a parent is ignored, as HasLayoutGroup is false for null.
void detail::LayoutChildActivityChanged(RectTransform& child) {
    engine::GameObject* parent = child.gameObject()->parentObject();
    if (HasLayoutGroup(parent)) LayoutRebuilder::MarkLayoutForRebuild(RectOf(parent));
}

// ---- LayoutElement ---------------------------------------------------------------------------

void LayoutElement::Changed() { LayoutRebuilder::MarkLayoutForRebuild(rectTransform()); }

// Like the setters after it, stores the value and asks for a rebuild even if the value is the
// same. Several calls in a row cost one rebuild, because the root is queued once.
void LayoutElement::SetIgnoreLayout(bool value) {
    m_ignoreLayout = value;
    Changed();
}
// A negative size means this element has no opinion, and the other elements on the object decide.
void LayoutElement::SetMinWidth(float value) {
    m_minWidth = value;
    Changed();
}
void LayoutElement::SetMinHeight(float value) {
    m_minHeight = value;
    Changed();
}
void LayoutElement::SetPreferredWidth(float value) {
    m_preferredWidth = value;
    Changed();
}
void LayoutElement::SetPreferredHeight(float value) {
    m_preferredHeight = value;
    Changed();
}
void LayoutElement::SetFlexibleWidth(float value) {
    m_flexibleWidth = value;
    Changed();
}
void LayoutElement::SetFlexibleHeight(float value) {
    m_flexibleHeight = value;
    Changed();
}
void LayoutElement::SetLayoutPriority(int value) {
    m_priority = value;
    Changed();
}

// Switching the element on or off changes which sizes count for the object, so both ask for a new
// layout.
void LayoutElement::OnEnable() { Changed(); }
void LayoutElement::OnDisable() { Changed(); }

void LayoutElement::CopyStateFrom(const engine::Component& original) {
    if (auto* other = dynamic_cast<const LayoutElement*>(&original)) {
        static_cast<LayoutElementSettings&>(*this) = other->settings();
    }
}

// ---- LayoutController ------------------------------------------------------------------------

void LayoutController::SetDirty() {
    // An inactive object is not laid out, so it is not queued either; OnEnable marks it when it
    // comes back.
    if (gameObject() && gameObject()->activeInHierarchy()) LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

void LayoutController::OnEnable() { SetDirty(); }

// Marks the parent itself instead of calling SetDirty, which does nothing once the object is
// inactive.
void LayoutController::OnDisable() {
    // Let an enclosing layout take the space this one gave up.
    if (RectTransform* parent = RectOf(gameObject()->parentObject())) LayoutRebuilder::MarkLayoutForRebuild(parent);
}

// Catches size changes from outside the layout. Those made by RebuildPending's own pass arrive
// here too, but the rebuilding flag discards them, so a layout does not keep asking for itself.
void LayoutController::OnRectTransformDimensionsChange() { SetDirty(); }

// ---- LayoutGroup -----------------------------------------------------------------------------

void LayoutGroup::SetPadding(RectOffset padding) {
    m_padding = padding;
    SetDirty();
}

void LayoutGroup::SetChildAlignment(TextAnchor alignment) {
    m_childAlignment = alignment;
    SetDirty();
}

// The children a group arranges, in hierarchy order: active themselves, with a RectTransform, and
// without an enabled LayoutElement that ignores layout. Measuring and placing both start from this
// list, so they agree on who takes part.
std::vector<RectTransform*> LayoutGroup::RectChildren() const {
    std::vector<RectTransform*> out;
    for (const auto& child : gameObject()->children()) {
        if (!child->activeSelf()) continue;
        RectTransform* r = RectOf(child.get());
        if (!r) continue;
        bool ignored = false;
        for (LayoutElement* le : child->GetComponents<LayoutElement>()) {
            if (le->enabled() && le->ignoreLayout()) ignored = true;
        }
        if (!ignored) out.push_back(r);
    }
    return out;
}

void LayoutGroup::OnTransformChildrenChanged() { SetDirty(); }

// Totals are kept per axis, 0 for horizontal and 1 for vertical, and include the padding.
// SetLayout reads them, so they must be fresh for that axis before placing.
void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis) {
    m_totalMin[axis] = totalMin;
    m_totalPreferred[axis] = totalPreferred;
    m_totalFlexible[axis] = totalFlexible;
}

float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    const int a = static_cast<int>(m_childAlignment);
    // Reads the anchor as three rows of three: the remainder gives the column and the quotient the
    // row, each as 0, 0.5 or 1. Value 5 is column 2 and row 1, so 1.0 across and 0.5 down.
    return axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
}

float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    float required = requiredSpaceWithoutPadding + PaddingOf(axis);
    float available = axis == 0 ? rectTransform()->rect().width : rectTransform()->rect().height;
    float surplus = available - required;
    // Example: a width of 200 with content of 100, total padding 20 and left padding 10 leaves 80
    // over; centred, the content starts at 10 + 40 = 50. Content that is too large gives a
    // negative surplus and moves the start the other way.
    return static_cast<float>(axis == 0 ? m_padding.left : m_padding.top) + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
    child.SetInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, pos, size);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos) {
    // For children whose size the group does not control: the current size is handed back
    // unchanged, so only the position moves.
    float size = child.sizeDelta()[axis];
    child.SetInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, pos, size);
}

// ---- HorizontalOrVerticalLayoutGroup ---------------------------------------------------------

void HorizontalOrVerticalLayoutGroup::SetSpacing(float spacing) {
    m_spacing = spacing;
    SetDirty();
}
void HorizontalOrVerticalLayoutGroup::SetChildForceExpandWidth(bool value) {
    m_forceExpand[0] = value;
    SetDirty();
}
void HorizontalOrVerticalLayoutGroup::SetChildForceExpandHeight(bool value) {
    m_forceExpand[1] = value;
    SetDirty();
}
void HorizontalOrVerticalLayoutGroup::SetChildControlWidth(bool value) {
    m_control[0] = value;
    SetDirty();
}
void HorizontalOrVerticalLayoutGroup::SetChildControlHeight(bool value) {
    m_control[1] = value;
    SetDirty();
}
void HorizontalOrVerticalLayoutGroup::SetReverseArrangement(bool value) {
    m_reverse = value;
    SetDirty();
}

std::vector<RectTransform*> HorizontalOrVerticalLayoutGroup::OrderedChildren() const {
    std::vector<RectTransform*> children = RectChildren();
    // Reversed once here, so measuring and placing see the children in the same order.
    if (m_reverse) std::reverse(children.begin(), children.end());
    return children;
}

void HorizontalOrVerticalLayoutGroup::GetChildSizes(RectTransform& child, int axis, float& min, float& preferred,
                                                    float& flexible) const {
    if (!m_control[axis]) {
        // A child the group does not control is taken at its present size, as both minimum and
        // preferred, so it cannot shrink.
        min = child.sizeDelta()[axis];
        preferred = min;
        flexible = 0.0f;
    } else {
        min = LayoutUtility::GetMinSize(child, axis);
        preferred = LayoutUtility::GetPreferredSize(child, axis);
        flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    // Gives each child a weight of at least 1 in sharing spare room. For an uncontrolled child
    // this widens its cell, not the child itself.
    if (m_forceExpand[axis]) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalculateLayoutInput(int axis) {
    const float padding = PaddingOf(axis);
    float totalMin = padding, totalPreferred = padding, totalFlexible = 0.0f;
    // True when the axis runs across the direction of stacking: the width of a vertical group or
    // the height of a horizontal one. There the largest child decides; along the stack the
    // children add up.
    const bool alongOtherAxis = m_vertical ^ (axis == 1);
    auto children = OrderedChildren();
    for (RectTransform* child : children) {
        float min, preferred, flexible;
        GetChildSizes(*child, axis, min, preferred, flexible);
        if (alongOtherAxis) {
            totalMin = std::max(min + padding, totalMin);
            totalPreferred = std::max(preferred + padding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + m_spacing;
            totalPreferred += preferred + m_spacing;
            totalFlexible += flexible;
        }
    }
    // The loop adds spacing after each child, one more than there are gaps. Three children of 100
    // with spacing 10 and padding 20 give 20 + 330 - 10 = 340. With no children there is nothing
    // to take back.
    if (!alongOtherAxis && !children.empty()) {
        totalMin -= m_spacing;
        totalPreferred -= m_spacing;
    }
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetLayout(int axis) {
    const engine::Rect r = rectTransform()->rect();
    const float size = axis == 0 ? r.width : r.height;
    const bool alongOtherAxis = m_vertical ^ (axis == 1);
    const float alignment = GetAlignmentOnAxis(axis);
    auto children = OrderedChildren();
    if (alongOtherAxis) {
        const float inner = size - PaddingOf(axis);
        for (RectTransform* child : children) {
            float min, preferred, flexible;
            GetChildSizes(*child, axis, min, preferred, flexible);
            // Across the stack a flexible child fills the inner size and others stop at their
            // preferred size. With an inner size of 180, minimum 50 and preferred 120 that is 180
            // or 120. Taking the larger of min and the upper bound keeps the range valid for
            // std::clamp.
            float required = std::clamp(inner, min, flexible > 0.0f ? std::max(min, size) : std::max(min, preferred));
            float start = GetStartOffset(axis, required);
            if (m_control[axis]) {
                SetChildAlongAxis(*child, axis, start, required);
            } else {
                // Places the child within its cell by the group's alignment: 100 wide in a cell of
                // 180, centred, gives an offset of 40.
                float offsetInCell = (required - child->sizeDelta()[axis]) * alignment;
                SetChildAlongAxis(*child, axis, start + offsetInCell);
            }
        }
        return;
    }
    float pos = static_cast<float>(axis == 0 ? m_padding.left : m_padding.top);
    float flexibleMultiplier = 0.0f;
    // Room left once every child has its preferred size. With no flexible child the whole block is
    // aligned in it; otherwise it is divided by weight: 60 over weights 1 and 2 gives 20 and 40.
    const float surplus = size - m_totalPreferred[axis];
    if (surplus > 0.0f) {
        if (m_totalFlexible[axis] == 0.0f)
            pos = GetStartOffset(axis, m_totalPreferred[axis] - PaddingOf(axis));
        else if (m_totalFlexible[axis] > 0.0f)
            flexibleMultiplier = surplus / m_totalFlexible[axis];
    }
    float minMaxLerp = 0.0f;
    // How far the children can grow from minimum to preferred: totals of 100 and 300 in a size of
    // 200 give 0.5, so each child gets half of its own range. Equal totals would divide by zero,
    // and then 0 is right because minimum and preferred match.
    if (m_totalMin[axis] != m_totalPreferred[axis])
        minMaxLerp = std::clamp((size - m_totalMin[axis]) / (m_totalPreferred[axis] - m_totalMin[axis]), 0.0f, 1.0f);
    for (RectTransform* child : children) {
        float min, preferred, flexible;
        GetChildSizes(*child, axis, min, preferred, flexible);
        float childSize = min + (preferred - min) * minMaxLerp + flexible * flexibleMultiplier;
        if (m_control[axis]) {
            SetChildAlongAxis(*child, axis, pos, childSize);
        } else {
            float offsetInCell = (childSize - child->sizeDelta()[axis]) * alignment;
            SetChildAlongAxis(*child, axis, pos + offsetInCell);
        }
        // Moves on by the cell rather than the child's own size, so an uncontrolled child smaller
        // than its cell does not pull the next one closer.
        pos += childSize + m_spacing;
    }
}

void LayoutGroup::CopyStateFrom(const engine::Component& original) {
    if (auto* other = dynamic_cast<const LayoutGroup*>(&original)) {
        static_cast<LayoutGroupSettings&>(*this) = other->LayoutGroup::settings();
    }
}

void HorizontalOrVerticalLayoutGroup::CopyStateFrom(const engine::Component& original) {
    // The base copies padding and alignment from any kind of group; spacing and the per-axis flags
    // follow only when the original is of this kind too.
    LayoutGroup::CopyStateFrom(original);
    if (auto* other = dynamic_cast<const HorizontalOrVerticalLayoutGroup*>(&original)) {
        static_cast<HorizontalOrVerticalLayoutGroupSettings&>(*this) = other->settings();
    }
}

// ---- ContentSizeFitter -----------------------------------------------------------------------

void ContentSizeFitter::SetHorizontalFit(FitMode mode) {
    m_fit[0] = mode;
    SetDirty();
}

void ContentSizeFitter::SetVerticalFit(FitMode mode) {
    m_fit[1] = mode;
    SetDirty();
}

void ContentSizeFitter::SetLayout(int axis) {
    RectTransform* rect = rectTransform();
    // An unconstrained axis keeps the size it has, so one axis can follow the content while the
    // other is set by hand or by a parent.
    if (!rect || m_fit[axis] == FitMode::Unconstrained) return;
    // The sizes read here include those of a group on the same object, which CalculateInputs has
    // measured for this axis before Control calls this.
    float size = m_fit[axis] == FitMode::MinSize ? LayoutUtility::GetMinSize(*rect, axis)
                                                 : LayoutUtility::GetPreferredSize(*rect, axis);
    rect->SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
}

void ContentSizeFitter::CopyStateFrom(const engine::Component& original) {
    if (auto* other = dynamic_cast<const ContentSizeFitter*>(&original)) {
        static_cast<ContentSizeFitterSettings&>(*this) = other->settings();
    }
}

}  // namespace uikit
