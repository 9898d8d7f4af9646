#pragma once
// Every GameObject's position in the hierarchy and in space: local position, rotation and scale
// relative to the parent, world values derived from the parent chain, and the children in
// sibling order (the order they are drawn and hit-tested in).
//
// The UI toolkit's RectTransform derives from this: AddComponent<RectTransform>() replaces an
// object's Transform (keeping its local values and its place in the hierarchy). It hears about
// changes through OnTransformChanged (local values), OnTransformParentChanged and
// OnTransformChildrenChanged, and copies its own fields in CopyStateFrom.
#include <cstdint>
#include <string_view>

#include "platform/engine/component.h"
#include "platform/engine/math_types.h"

namespace engine {

// The state a copy of a Transform carries: a field added here is copied with the rest.
struct TransformSettings {
    Vector3 m_localPosition;
    Quaternion m_localRotation;
    Vector3 m_localScale = Vector3::one();

    bool operator==(const TransformSettings&) const = default;
};

class Transform : public Component, protected TransformSettings {
public:
    // What a copy made by Instantiate carries over.
    const TransformSettings& settings() const { return *this; }
    Transform() = default;

    Vector3 localPosition() const { return m_localPosition; }
    void SetLocalPosition(const Vector3& position);
    Quaternion localRotation() const { return m_localRotation; }
    void SetLocalRotation(const Quaternion& rotation);
    Vector3 localEulerAngles() const { return m_localRotation.eulerAngles(); }
    void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }
    Vector3 localScale() const { return m_localScale; }
    void SetLocalScale(const Vector3& scale);

    Vector3 position() const;
    void SetPosition(const Vector3& position);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& rotation);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(const Vector3& degrees) { SetRotation(Quaternion::Euler(degrees)); }
    // World scale, ignoring the skew a rotated parent with uneven scale would add.
    Vector3 lossyScale() const;
    void SetLocalPositionAndRotation(const Vector3& position, const Quaternion& rotation);

    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    Vector3 forward() const { return rotation() * Vector3::forward(); }

    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 TransformDirection(const Vector3& local) const { return rotation() * local; }
    Vector3 InverseTransformDirection(const Vector3& world) const { return Quaternion::Inverse(rotation()) * world; }
    void Translate(const Vector3& delta) { SetLocalPosition(m_localPosition + delta); }
    void Rotate(const Vector3& eulerDegrees) { SetLocalRotation(m_localRotation * Quaternion::Euler(eulerDegrees)); }

    // ---- hierarchy ----
    Transform* parent() const;
    // Keeping the world position (the default) recomputes the local values under the new
    // parent; otherwise the local values stay as they are.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root() const;
    int childCount() const;
    Transform* GetChild(int index) const;
    // A child by name, or a path of names ("Panel/Button"); inactive children included.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* ancestor) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling();
    void SetAsLastSibling();
    void DetachChildren();

    // Bumped by every change of a parent, a sibling order, an activeSelf, or an object made or
    // destroyed, in any scene: a cache of a walk over the hierarchy is still good while this
    // reads as it did when the cache was built. Changes that change nothing leave it alone.
    static std::uint64_t hierarchyVersion() { return s_hierarchyVersion; }

    void CopyStateFrom(const Component& original) override;

protected:
    // Local position, rotation or scale changed.
    virtual void OnTransformChanged() {}

private:
    friend class GameObject;
    friend class detail::ObjectModel;
    static void HierarchyChanged() { ++s_hierarchyVersion; }
    static inline std::uint64_t s_hierarchyVersion = 1;
};

}  // namespace engine
