#pragma once
// The rectangle of a UI object, laid out against its parent's rectangle:
//
//   size              = parent size * (anchorMax - anchorMin) + sizeDelta
//   rect              = (-pivot * size, size), in the object's own space
//   localPosition.xy  = parent rect position + parent size * lerp(anchorMin, anchorMax, pivot)
//                       + anchoredPosition
//
// The anchored position is the stored truth: when the parent's rectangle changes, the local
// position follows, and setting the local position (through Transform) re-derives it.
// World matrices are cached with dirty flags, so reading corners of an unchanged tree costs no
// recomputation; a move marks the moved subtree. A plain Transform between two rectangles is
// read when a matrix is computed, and its own moves are noticed when corners are asked for
// (GetWorldCorners and the like), not by the event system's and renderer's cached passes.
#include <array>
#include <string>

#include "platform/engine/event.h"
#include "platform/engine/game_object.h"
#include "platform/engine/math_types.h"
#include "platform/engine/transform.h"

namespace engine {
class Camera;
}

namespace uikit {

// Bottom-left, top-left, top-right, bottom-right.
using WorldCorners = std::array<engine::Vector3, 4>;

// The state a copy of a RectTransform carries: a field added here is copied with the rest.
struct RectTransformSettings {
    engine::Vector2 m_anchorMin{0.5f, 0.5f};
    engine::Vector2 m_anchorMax{0.5f, 0.5f};
    engine::Vector2 m_pivot{0.5f, 0.5f};
    engine::Vector2 m_anchoredPosition;
    engine::Vector2 m_sizeDelta{100.0f, 100.0f};

    bool operator==(const RectTransformSettings&) const = default;
};

class RectTransform : public engine::Transform, protected RectTransformSettings {
public:
    // What a copy made by Instantiate carries over.
    const RectTransformSettings& settings() const { return *this; }
    enum class Edge { Left, Right, Top, Bottom };
    enum class Axis { Horizontal, Vertical };

    RectTransform() = default;

    engine::Vector2 anchorMin() const { return m_anchorMin; }
    void SetAnchorMin(engine::Vector2 value);
    engine::Vector2 anchorMax() const { return m_anchorMax; }
    void SetAnchorMax(engine::Vector2 value);
    // Both anchors in one step (one size notice).
    void SetAnchors(engine::Vector2 min, engine::Vector2 max);
    engine::Vector2 pivot() const { return m_pivot; }
    // Keeps the anchored position, so the rectangle moves around the pivot point.
    void SetPivot(engine::Vector2 value);
    engine::Vector2 anchoredPosition() const { return m_anchoredPosition; }
    void SetAnchoredPosition(engine::Vector2 value);
    engine::Vector3 anchoredPosition3D() const;
    void SetAnchoredPosition3D(engine::Vector3 value);
    engine::Vector2 sizeDelta() const { return m_sizeDelta; }
    void SetSizeDelta(engine::Vector2 value);
    // Lower-left and upper-right corners relative to the anchors.
    engine::Vector2 offsetMin() const;
    void SetOffsetMin(engine::Vector2 value);
    engine::Vector2 offsetMax() const;
    void SetOffsetMax(engine::Vector2 value);

    // In the object's own space, relative to its pivot.
    engine::Rect rect() const { return m_rect; }

    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors the axis to one parent edge, `inset` from it, `size` long.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    void GetLocalCorners(WorldCorners& corners) const;
    void GetWorldCorners(WorldCorners& corners) const;
    WorldCorners GetWorldCorners() const;
    // Lengths of the bottom and left edges in world space.
    float worldWidth() const;
    float worldHeight() const;
    // The smallest world-aligned rectangle holding the world corners.
    engine::Rect worldRect() const;

    const engine::Matrix4x4& localToWorldMatrix() const;
    // A world point in this rectangle's space (z dropped); false when the matrix is singular.
    bool WorldToLocal(engine::Vector2 world, engine::Vector2& local) const;

    // Raised after OnRectTransformDimensionsChange has reached the object's components.
    engine::Event<> dimensionsChanged;

    void CopyStateFrom(const engine::Component& original) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTransformParentChanged() override;
    void OnTransformChildrenChanged() override;

    // ---- for the toolkit's cached passes ----
    // The cached matrix without checking plain Transforms above (see the header comment).
    const engine::Matrix4x4& CachedWorldMatrix() const;
    // Notices a plain parent that moved since the matrices were cached.
    void RefreshFromPlainAncestors() const;
    // A world-aligned box round the world corners, padded a little: a point outside it is
    // outside the rectangle, so hit tests reject most rectangles with four comparisons.
    struct HitBox {
        float xMin, yMin, xMax, yMax;
    };
    const HitBox& CachedHitBox() const {
        if (m_worldDirty || !m_hitBoxValid) ComputeHitBox();
        return m_hitBox;
    }

protected:
    void OnTransformChanged() override;

private:
    engine::Rect ParentRect() const;
    engine::Vector2 AnchorReference() const;
    // Recomputes the rectangle and the local position; notices and children follow a change.
    void UpdateGeometry();
    void ApplyLocalPosition();
    void NotifySizeChanged();
    void MarkWorldDirty() const;
    void ComputeHitBox() const;
    static void ValidateUp(const engine::Transform& t);

    engine::Rect m_rect{-50.0f, -50.0f, 100.0f, 100.0f};
    const engine::GameObject* m_lastParent = nullptr;
    bool m_syncing = false;
    bool m_laidOutChildren = false;

    mutable bool m_worldDirty = true;
    mutable bool m_hitBoxValid = false;
    mutable HitBox m_hitBox{};
    mutable engine::Matrix4x4 m_world;
    mutable engine::Matrix4x4 m_plainParentWorld;  // what a plain parent's matrix was when cached
};

// The RectTransform of a UI object (null for an object with a plain Transform).
RectTransform* RectOf(const engine::GameObject* object);
RectTransform* RectOf(const engine::Component* component);

// A new active UI object with a RectTransform, under `parent` (a scene root when null).
engine::GameObject* CreateUIObject(std::string name, engine::Transform* parent = nullptr);

// Puts the children of `parent` in the opposite sibling order.
void ReverseChildren(engine::Transform& parent);

class RectTransformUtility {
public:
    // A screen point in the rectangle's space. UI canvases are in screen pixels, so `camera`
    // is only used for rectangles under a plain world object.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, engine::Vector2 screenPoint,
                                                   const engine::Camera* camera, engine::Vector2& localPoint);
    static bool RectangleContainsScreenPoint(const RectTransform& rect, engine::Vector2 screenPoint,
                                             const engine::Camera* camera = nullptr);
};

namespace detail {
// Bumped whenever the shape of a UI tree may have changed (objects enabled or disabled,
// parents, sibling order, graphics, canvases, groups, masks), so cached draw lists rebuild.
void MarkUiStructureChanged();
std::uint64_t UiStructureEpoch();
// Bumped whenever a rectangle's world matrix or size may have changed, so cached hit boxes
// refresh.
inline std::uint64_t g_uiGeometryEpoch = 1;
inline std::uint64_t UiGeometryEpoch() { return g_uiGeometryEpoch; }
}  // namespace detail

}  // namespace uikit

namespace uikit {

// Base of the toolkit's components: a Behaviour that lives on a RectTransform.
class UIBehaviour : public engine::Behaviour {
public:
    RectTransform* rectTransform() const { return RectOf(this); }
};

}  // namespace uikit
