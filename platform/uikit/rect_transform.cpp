/*
 * Turns anchors, pivot, size delta and anchored position into a rectangle and a local position,
 * and derives world matrices and hit boxes from them on demand. Changes flow down: a setter stores
 * its value, and UpdateGeometry recomputes the rectangle, writes the local position, lays out the
 * children and then reports a new size. Matrices are pulled the other way: a read recomputes a
 * dirty matrix after asking the parent for its own. Position writes made here run with m_syncing
 * set, so that OnTransformChanged can tell them from moves made by other code. Two global counters
 * let caches elsewhere notice changes in structure or geometry.
 */
#include "platform/uikit/rect_transform.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <typeinfo>
#include <vector>

#include "platform/engine/camera.h"
#include "platform/uikit/layout.h"
#include "platform/uikit/raster_surface.h"

namespace uikit {

using engine::Matrix4x4;
using engine::Rect;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;

namespace detail {
namespace {
// A plain counter without synchronisation, so UI trees have to be changed from one thread. It
// starts at 1, which makes a cache that remembers 0 stale from the beginning.
std::uint64_t g_uiEpoch = 1;
}
void MarkUiStructureChanged() { ++g_uiEpoch; }
std::uint64_t UiStructureEpoch() { return g_uiEpoch; }
}  // namespace detail

namespace {

// Compares without a tolerance, so even the smallest move counts as a change. A NaN is unequal to
// itself and therefore counts as a change as well.
bool SameExactly(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// The casts on the hot paths: almost every transform is exactly a Transform or exactly a
// RectTransform, which a type comparison tells apart far more cheaply than a dynamic_cast.
const RectTransform* AsRect(const Transform* t) {
    // typeid on a dereferenced null pointer would throw, so null is answered first.
    if (!t) return nullptr;
    const std::type_info& type = typeid(*t);
    if (type == typeid(RectTransform)) return static_cast<const RectTransform*>(t);
    if (type == typeid(Transform)) return nullptr;
    // Only classes derived from Transform or RectTransform get this far.
    return dynamic_cast<const RectTransform*>(t);
}
RectTransform* AsRect(Transform* t) { return const_cast<RectTransform*>(AsRect(static_cast<const Transform*>(t))); }
bool SameExactly(Vector2 a, Vector2 b) { return a.x == b.x && a.y == b.y; }

// Builds translation * rotation * scale. Scaling columns 0 to 2 applies the scale before the
// rotation: a scale of (2, 1, 1) doubles column 0, the image of the local x axis.
Matrix4x4 LocalMatrix(const Transform& t) {
    const engine::Quaternion q = t.localRotation();
    // Unrotated transforms skip the quaternion conversion. The test is exact, so even a tiny
    // rotation takes the full path.
    const bool turned = q.x != 0.0f || q.y != 0.0f || q.z != 0.0f || q.w != 1.0f;
    Matrix4x4 m = turned ? Matrix4x4::Rotate(q) : Matrix4x4::identity();
    Vector3 s = t.localScale();
    Vector3 p = t.localPosition();
    for (int row = 0; row < 3; ++row) {
        m(row, 0) *= s.x;
        m(row, 1) *= s.y;
        m(row, 2) *= s.z;
    }
    m(0, 3) = p.x;
    m(1, 3) = p.y;
    m(2, 3) = p.z;
    return m;
}

// Affine product; the bottom rows of both are (0, 0, 0, 1).
Matrix4x4 Compose(const Matrix4x4& a, const Matrix4x4& b) {
    // Only rows 0 to 2 are written below. The bottom row keeps what default construction gave it,
    // and it has to be (0, 0, 0, 1) for the result to be composed again.
    Matrix4x4 r;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 4; ++col) {
            float s = a(row, 0) * b(0, col) + a(row, 1) * b(1, col) + a(row, 2) * b(2, col);
            // The bottom row of b ends in 1, so a's translation enters column 3 once.
            if (col == 3) s += a(row, 3);
            r(row, col) = s;
        }
    }
    return r;
}

// Plain transforms have no cache, so their matrices are rebuilt on each call, up to the nearest
// RectTransform, whose cached matrix ends the walk.
Matrix4x4 WorldOf(const Transform& t) {
    if (auto* rect = AsRect(&t)) return rect->CachedWorldMatrix();
    Transform* p = t.parent();
    return p ? Compose(WorldOf(*p), LocalMatrix(t)) : LocalMatrix(t);
}

// All four corners are transformed because rotation can make any of them the extreme one. A 100 by
// 100 square turned by 45 degrees gives a box about 141 wide.
Rect WorldBounds(const Matrix4x4& m, const Rect& local) {
    Corners corners = CornersOf(local);
    for (Vector2& p : corners) p = Vector2(m.MultiplyPoint3x4(Vector3(p.x, p.y, 0.0f)));
    return BoundsOf(corners);
}

// Compares bits, so 0.0 and -0.0 count as different, which only costs an extra recomputation. A
// NaN with unchanged bits counts as equal and doesn't force a refresh at every check.
bool SameMatrix(const Matrix4x4& a, const Matrix4x4& b) { return std::memcmp(a.m, b.m, sizeof a.m) == 0; }

// Calls fn for the nearest rectangles below the object: it passes through plain objects but stops
// at each RectTransform, so fn has to recurse itself to go deeper. Inactive children aren't
// filtered out. The child lists are walked live, so fn must not add, remove or reorder children.
template <class F>
void ForEachRectBelow(const engine::GameObject& object, F&& fn) {
    for (const auto& child : object.children()) {
        if (RectTransform* rect = AsRect(child->transform()))
            fn(*rect);
        else
            ForEachRectBelow(*child, fn);
    }
}

}  // namespace

// ---- geometry --------------------------------------------------------------------------------

Rect RectTransform::ParentRect() const {
    // Only the direct parent counts. Under a plain Transform or at the root the rectangle is laid
    // out against a default Rect.
    const RectTransform* p = AsRect(parent());
    return p ? p->m_rect : Rect();
}

// The point in the parent's space from which the anchored position is measured. With a parent
// rectangle from -50 to 50 and both anchors at 1, it is -50 + 100 * 1 = 50. It depends on the
// pivot only while the anchors are apart.
Vector2 RectTransform::AnchorReference() const {
    Rect parentRect = ParentRect();
    Vector2 anchor(m_anchorMin.x + (m_anchorMax.x - m_anchorMin.x) * m_pivot.x,
                   m_anchorMin.y + (m_anchorMax.y - m_anchorMin.y) * m_pivot.y);
    return {parentRect.x + parentRect.width * anchor.x, parentRect.y + parentRect.height * anchor.y};
}

// For a parent 200 wide, anchors 0 and 1, sizeDelta -20 and pivot 0.5, the width is 200 - 20 = 180
// and the rectangle starts at -90. m_rect has to be stored before the children are visited,
// because they read it through ParentRect.
void RectTransform::UpdateGeometry() {
    Rect parentRect = ParentRect();
    Vector2 size(parentRect.width * (m_anchorMax.x - m_anchorMin.x) + m_sizeDelta.x,
                 parentRect.height * (m_anchorMax.y - m_anchorMin.y) + m_sizeDelta.y);
    Rect next(-m_pivot.x * size.x, -m_pivot.y * size.y, size.x, size.y);
    const bool sizeChanged = next.width != m_rect.width || next.height != m_rect.height;
    // A new pivot shifts the rectangle without resizing it. Children must then be laid out again,
    // but no size notice is due.
    const bool moved = next != m_rect;
    m_rect = next;
    if (moved) {
        // The hit box is built from m_rect, so it goes stale even when the world matrix stays the
        // same.
        m_hitBoxValid = false;
        ++detail::g_uiGeometryEpoch;
    }
    // Runs even when the rectangle is unchanged, since moving both anchors together keeps the size
    // but changes the reference point.
    ApplyLocalPosition();
    if (gameObject() && moved) {
        for (const auto& child : gameObject()->children()) {
            // Rectangles below a plain child don't depend on this rectangle's size, so the
            // recursion looks at direct children only.
            if (RectTransform* rect = RectOf(child.get())) rect->UpdateGeometry();
        }
    }
    // Comes last, so listeners find the children already laid out; a resized child has sent its
    // own notice before its parent does.
    if (sizeChanged) NotifySizeChanged();
}

// Writes x and y from the anchored position and keeps the current z. The early return avoids a
// needless change notice and dirty marking.
void RectTransform::ApplyLocalPosition() {
    Vector3 current = localPosition();
    Vector2 reference = AnchorReference();
    Vector3 wanted(reference.x + m_anchoredPosition.x, reference.y + m_anchoredPosition.y, current.z);
    if (SameExactly(current, wanted)) return;
    // Without the flag, OnTransformChanged would derive the anchored position back from the local
    // one, and rounding could alter the stored value.
    m_syncing = true;
    SetLocalPosition(wanted);
    m_syncing = false;
}

void RectTransform::NotifySizeChanged() {
    engine::GameObject* object = gameObject();
    // While the object is inactive, neither the components nor dimensionsChanged hear of a new
    // size.
    if (!object || !object->activeInHierarchy()) return;
    // The callbacks may add or remove components, so the loop runs over its own list of references
    // and skips those that no longer resolve.
    std::vector<engine::Ref<engine::Component>> components;
    components.reserve(object->components().size());
    for (const auto& c : object->components()) components.emplace_back(c.get());
    for (auto& ref : components) {
        if (engine::Component* c = ref.Get()) c->OnRectTransformDimensionsChange();
    }
    dimensionsChanged.Invoke();
}

// When other code moves the object, the anchored position follows: with the reference at 50, a
// local x of 70 stores 20. The matrices are marked dirty in both cases.
void RectTransform::OnTransformChanged() {
    if (!m_syncing) {
        Vector3 p = localPosition();
        Vector2 reference = AnchorReference();
        m_anchoredPosition = {p.x - reference.x, p.y - reference.y};
    }
    MarkWorldDirty();
}

void RectTransform::MarkWorldDirty() const {
    // A dirty rectangle's descendants are dirty already: a clean one was computed from its
    // parent, which left the parent clean.
    if (m_worldDirty) return;
    m_worldDirty = true;
    // Counted only on the step from clean to dirty. A cache that stores this epoch must also read
    // the matrices or hit boxes it depends on, because a rectangle left dirty doesn't raise the
    // counter when it moves again.
    ++detail::g_uiGeometryEpoch;
    if (gameObject()) ForEachRectBelow(*gameObject(), [](RectTransform& child) { child.MarkWorldDirty(); });
}

// ---- properties ------------------------------------------------------------------------------

void RectTransform::SetAnchorMin(Vector2 value) {
    if (SameExactly(value, m_anchorMin)) return;
    m_anchorMin = value;
    UpdateGeometry();
}

void RectTransform::SetAnchorMax(Vector2 value) {
    if (SameExactly(value, m_anchorMax)) return;
    m_anchorMax = value;
    UpdateGeometry();
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    if (SameExactly(min, m_anchorMin) && SameExactly(max, m_anchorMax)) return;
    m_anchorMin = min;
    m_anchorMax = max;
    UpdateGeometry();
}

void RectTransform::SetPivot(Vector2 value) {
    if (SameExactly(value, m_pivot)) return;
    m_pivot = value;
    UpdateGeometry();
}

// The size doesn't depend on this value, so moving the local position is enough;
// ApplyLocalPosition returns early if nothing changes.
void RectTransform::SetAnchoredPosition(Vector2 value) {
    m_anchoredPosition = value;
    ApplyLocalPosition();
}

Vector3 RectTransform::anchoredPosition3D() const {
    return {m_anchoredPosition.x, m_anchoredPosition.y, localPosition().z};
}

// The z value goes straight into the local position. Writing all three coordinates at once avoids
// a separate change for z.
void RectTransform::SetAnchoredPosition3D(Vector3 value) {
    m_anchoredPosition = {value.x, value.y};
    Vector2 reference = AnchorReference();
    Vector3 wanted(reference.x + value.x, reference.y + value.y, value.z);
    if (SameExactly(localPosition(), wanted)) return;
    m_syncing = true;
    SetLocalPosition(wanted);
    m_syncing = false;
}

void RectTransform::SetSizeDelta(Vector2 value) {
    if (SameExactly(value, m_sizeDelta)) return;
    m_sizeDelta = value;
    UpdateGeometry();
}

// With anchored position 10, size delta 100 and pivot 0.5 this is 10 - 50 = -40, and offsetMax is
// 60.
Vector2 RectTransform::offsetMin() const {
    return m_anchoredPosition - Vector2::Scale(m_sizeDelta, m_pivot);
}

// Moves the lower-left corner while offsetMax stays put. In the example above, going from -40 to
// -20 makes the size delta 80 and the anchored position 20, and offsetMax is still 20 + 40 = 60.
void RectTransform::SetOffsetMin(Vector2 value) {
    Vector2 offset = value - offsetMin();
    m_sizeDelta -= offset;
    m_anchoredPosition += Vector2::Scale(offset, Vector2::one() - m_pivot);
    UpdateGeometry();
}

Vector2 RectTransform::offsetMax() const {
    return m_anchoredPosition + Vector2::Scale(m_sizeDelta, Vector2::one() - m_pivot);
}

// The mirror case: the shift is weighted by the pivot, so offsetMin stays put. Going from 60 to 80
// gives size delta 120 and anchored position 20, and offsetMin is still -40.
void RectTransform::SetOffsetMax(Vector2 value) {
    Vector2 offset = value - offsetMax();
    m_sizeDelta += offset;
    m_anchoredPosition += Vector2::Scale(offset, m_pivot);
    UpdateGeometry();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = axis == Axis::Horizontal ? 0 : 1;
    Rect parentRect = ParentRect();
    float parentSize = i == 0 ? parentRect.width : parentRect.height;
    // Solves the size formula for the size delta. With a parent 200 wide and anchors 0 and 1, a
    // size of 150 stores -50, so the rectangle still stretches if the parent grows later.
    m_sizeDelta[i] = size - parentSize * (m_anchorMax[i] - m_anchorMin[i]);
    UpdateGeometry();
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    const int i = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    const bool farEdge = edge == Edge::Top || edge == Edge::Right;
    const float anchor = farEdge ? 1.0f : 0.0f;
    m_anchorMin[i] = anchor;
    m_anchorMax[i] = anchor;
    m_sizeDelta[i] = size;
    // For the right edge, inset 10, size 100 and pivot 0.5 give -10 - 50 = -60, which puts the
    // right side at -60 + 50 = -10 from the parent's edge. The pivot is read as it stands and
    // isn't changed.
    m_anchoredPosition[i] = farEdge ? -inset - size * (1.0f - m_pivot[i]) : inset + size * m_pivot[i];
    UpdateGeometry();
}

// ---- corners and matrices --------------------------------------------------------------------

void RectTransform::GetLocalCorners(WorldCorners& corners) const {
    corners = {Vector3(m_rect.xMin(), m_rect.yMin(), 0), Vector3(m_rect.xMin(), m_rect.yMax(), 0),
               Vector3(m_rect.xMax(), m_rect.yMax(), 0), Vector3(m_rect.xMax(), m_rect.yMin(), 0)};
}

void RectTransform::GetWorldCorners(WorldCorners& corners) const {
    const Matrix4x4& m = localToWorldMatrix();
    GetLocalCorners(corners);
    for (Vector3& c : corners) c = m.MultiplyPoint3x4(c);
}

WorldCorners RectTransform::GetWorldCorners() const {
    WorldCorners corners;
    GetWorldCorners(corners);
    return corners;
}

// Measured along the edge, so rotation doesn't change it, unlike the width of worldRect.
float RectTransform::worldWidth() const {
    WorldCorners c = GetWorldCorners();
    return Vector3::Distance(c[0], c[3]);
}

float RectTransform::worldHeight() const {
    WorldCorners c = GetWorldCorners();
    return Vector3::Distance(c[0], c[1]);
}

Rect RectTransform::worldRect() const { return WorldBounds(localToWorldMatrix(), m_rect); }

// Returns the member itself, so a reference kept by the caller changes with a later recomputation.
// Asking the parent first cleans it too, which upholds the rule MarkWorldDirty relies on: a clean
// rectangle has clean rectangles above it.
const Matrix4x4& RectTransform::CachedWorldMatrix() const {
    if (!m_worldDirty) return m_world;
    Matrix4x4 local = LocalMatrix(*this);
    Transform* p = parent();
    if (!p) {
        m_world = local;
    } else if (const RectTransform* rect = AsRect(p)) {
        m_world = Compose(rect->CachedWorldMatrix(), local);
    } else {
        // Kept so that ValidateUp can later see whether the plain parent has moved, since plain
        // transforms don't mark the rectangles below them.
        m_plainParentWorld = WorldOf(*p);
        m_world = Compose(m_plainParentWorld, local);
    }
    m_worldDirty = false;
    m_hitBoxValid = false;
    return m_world;
}

void RectTransform::ComputeHitBox() const {
    const Rect b = WorldBounds(CachedWorldMatrix(), m_rect);
    // Padded so that rounding never makes the box refuse a point the exact test would take.
    const float pad =
        1e-4f * (1.0f + std::max({std::fabs(b.xMin()), std::fabs(b.xMax()), std::fabs(b.yMin()), std::fabs(b.yMax())}));
    // The padding grows with the coordinates as float rounding does: at a largest coordinate of
    // 1000 it is about 0.1.
    m_hitBox = {b.xMin() - pad, b.yMin() - pad, b.xMax() + pad, b.yMax() + pad};
    // Set last, because CachedWorldMatrix clears the flag when it recomputes.
    m_hitBoxValid = true;
}

// Checks each rectangle whose parent is a plain Transform, from the top down, so that a lower
// check reads matrices the upper one already refreshed.
void RectTransform::ValidateUp(const Transform& t) {
    Transform* p = t.parent();
    if (!p) return;
    ValidateUp(*p);
    const RectTransform* rect = AsRect(&t);
    // A dirty rectangle will be recomputed anyway, and one directly under another rectangle is
    // marked through that parent.
    if (rect && !rect->m_worldDirty && !AsRect(p) &&
        !SameMatrix(WorldOf(*p), rect->m_plainParentWorld))
        rect->MarkWorldDirty();
}

void RectTransform::RefreshFromPlainAncestors() const { ValidateUp(*this); }

// The check has to come before the read, otherwise a moved plain ancestor would leave the old
// matrix in use.
const Matrix4x4& RectTransform::localToWorldMatrix() const {
    RefreshFromPlainAncestors();
    return CachedWorldMatrix();
}

// Inverts the 2D part of the matrix. With scale 2 and translation (10, 0), det is 4 and world (30,
// 0) gives 2 * 20 / 4 = 10.
bool RectTransform::WorldToLocal(Vector2 world, Vector2& local) const {
    const Matrix4x4& m = localToWorldMatrix();
    float a = m(0, 0), b = m(0, 1), c = m(1, 0), d = m(1, 1);
    float det = a * d - b * c;
    // A zero scale on x or y, for example, ends here, and local is left unwritten.
    if (det == 0.0f) return false;
    float x = world.x - m(0, 3), y = world.y - m(1, 3);
    local = {(d * x - b * y) / det, (a * y - c * x) / det};
    return true;
}

// ---- life cycle ------------------------------------------------------------------------------

void RectTransform::CopyStateFrom(const engine::Component& original) {
    // Keeps the base class's position writes from overwriting the anchored position while the
    // state is only half copied.
    m_syncing = true;
    Transform::CopyStateFrom(original);
    m_syncing = false;
    // Recorded so that a later parent notice for this same parent doesn't count as a new one.
    if (gameObject()) m_lastParent = gameObject()->parentObject();
    if (auto* other = dynamic_cast<const RectTransform*>(&original)) {
        // Assigns only the settings base, so the rectangle, caches and event listeners of the
        // original aren't carried over.
        static_cast<RectTransformSettings&>(*this) = other->settings();
        UpdateGeometry();
        return;
    }
    // Taking the place of a plain Transform: the local position stays where it was.
    Rect parentRect = ParentRect();
    // UpdateGeometry isn't used here because it would move the object to its anchored position;
    // the anchored position is derived from the local one below instead.
    Vector2 size(parentRect.width * (m_anchorMax.x - m_anchorMin.x) + m_sizeDelta.x,
                 parentRect.height * (m_anchorMax.y - m_anchorMin.y) + m_sizeDelta.y);
    m_rect = Rect(-m_pivot.x * size.x, -m_pivot.y * size.y, size.x, size.y);
    m_hitBoxValid = false;
    ++detail::g_uiGeometryEpoch;
    Vector3 p = localPosition();
    Vector2 reference = AnchorReference();
    m_anchoredPosition = {p.x - reference.x, p.y - reference.y};
    MarkWorldDirty();
}

void RectTransform::OnEnable() {
    detail::MarkUiStructureChanged();
    detail::LayoutChildActivityChanged(*this);
    // Children made before this replaced a plain Transform were laid out against nothing.
    if (!m_laidOutChildren) {
        m_laidOutChildren = true;
        ForEachRectBelow(*gameObject(), [](RectTransform& child) { child.UpdateGeometry(); });
    }
}

void RectTransform::OnDisable() {
    detail::MarkUiStructureChanged();
    detail::LayoutChildActivityChanged(*this);
}

// Marks the matrices even if only a higher ancestor changed, since the world position depends on
// the whole chain. m_lastParent is only compared, never dereferenced.
void RectTransform::OnTransformParentChanged() {
    detail::MarkUiStructureChanged();
    MarkWorldDirty();
    const engine::GameObject* parentNow = gameObject()->parentObject();
    if (parentNow == m_lastParent) return;  // an ancestor moved, not this one
    m_lastParent = parentNow;
    UpdateGeometry();
}

void RectTransform::OnTransformChildrenChanged() { detail::MarkUiStructureChanged(); }

// ---- helpers ---------------------------------------------------------------------------------

RectTransform* RectOf(const engine::GameObject* object) { return object ? AsRect(object->transform()) : nullptr; }

RectTransform* RectOf(const engine::Component* component) {
    return component ? RectOf(component->gameObject()) : nullptr;
}

engine::GameObject* CreateUIObject(std::string name, Transform* parent) {
    engine::GameObject* object = engine::GameObject::Create(std::move(name), parent);
    // Adding the component replaces the plain Transform, so transform pointers should be taken
    // from the object after this step.
    if (object && !RectOf(object)) object->AddComponent<RectTransform>();
    return object;
}

// The pointers are collected first because each move changes the order. A B C becomes B C A, then
// C B A, and the last step leaves C in front.
void ReverseChildren(Transform& parent) {
    const int count = parent.childCount();
    std::vector<Transform*> children;
    children.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) children.push_back(parent.GetChild(i));
    for (int i = 0; i < count; ++i) children[static_cast<std::size_t>(i)]->SetSiblingIndex(count - 1 - i);
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                              const engine::Camera* camera, Vector2& localPoint) {
    // Without a camera, screen coordinates are taken as world coordinates.
    Vector2 world = screenPoint;
    if (camera) world = Vector2(camera->ScreenToWorldPoint(Vector3(screenPoint.x, screenPoint.y, 0.0f)));
    return rect.WorldToLocal(world, localPoint);
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint,
                                                        const engine::Camera* camera) {
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local)) return false;
    Rect r = rect.rect();
    // All four edges are inclusive, so a point on an edge shared by two rectangles lies in both.
    return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

}  // namespace uikit
