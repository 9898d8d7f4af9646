/*
 * Stores placement relative to the parent, works out world values by walking up the parents on
 * each call, and edits the object tree itself. A GameObject is owned by a unique_ptr in its
 * parent's m_children or, for a root, in its scene's roots, so reparenting moves that pointer
 * between lists and reordering moves it within one. World setters convert into the parent's space
 * and go through the local setters, which end in OnTransformChanged.
 */
#include "platform/engine/transform.h"

#include <algorithm>

#include "platform/engine/debug.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object_model.h"

namespace engine {
namespace {

// Divides per axis, giving 0 where the divisor is 0: (2, 3, 4) by (2, 0, 4) is (1, 0, 1).
Vector3 SafeDivide(Vector3 a, Vector3 b) {
    auto div = [](float x, float y) { return y == 0 ? 0.0f : x / y; };
    return {div(a.x, b.x), div(a.y, b.y), div(a.z, b.z)};
}

}  // namespace

void Transform::SetLocalPosition(const Vector3& position) {
    m_localPosition = position;
    OnTransformChanged();
}

void Transform::SetLocalRotation(const Quaternion& rotation) {
    m_localRotation = rotation;
    OnTransformChanged();
}

void Transform::SetLocalScale(const Vector3& scale) {
    m_localScale = scale;
    OnTransformChanged();
}

// Sets both fields before a single change notice, where two separate setters would send two.
void Transform::SetLocalPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
    m_localPosition = position;
    m_localRotation = rotation;
    OnTransformChanged();
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
    // Scale, then rotation, then offset: with scale 2, no rotation and position 10, local 3
    // becomes 16.
    Vector3 inParent = m_localPosition + m_localRotation * Vector3::Scale(m_localScale, local);
    Transform* p = parent();
    return p ? p->TransformPoint(inParent) : inParent;
}

// Undoes TransformPoint in reverse, the outermost parent first: 16 goes back to (16 - 10) / 2 = 3.
// An axis scaled to 0 can't be recovered and comes out as 0.
Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    Transform* p = parent();
    Vector3 inParent = p ? p->InverseTransformPoint(world) : world;
    return SafeDivide(Quaternion::Inverse(m_localRotation) * (inParent - m_localPosition), m_localScale);
}

Vector3 Transform::position() const {
    Transform* p = parent();
    // m_localPosition is already in the parent's space, so it goes through the parent's
    // TransformPoint, not this one's.
    return p ? p->TransformPoint(m_localPosition) : m_localPosition;
}

void Transform::SetPosition(const Vector3& position) {
    Transform* p = parent();
    SetLocalPosition(p ? p->InverseTransformPoint(position) : position);
}

Quaternion Transform::rotation() const {
    Transform* p = parent();
    return p ? p->rotation() * m_localRotation : m_localRotation;
}

void Transform::SetRotation(const Quaternion& rotation) {
    Transform* p = parent();
    // World rotation is parent * local, so the parent's inverse has to be multiplied on the left.
    SetLocalRotation(p ? Quaternion::Inverse(p->rotation()) * rotation : rotation);
}

// Multiplies scales axis by axis and ignores rotation, so under a rotated, unevenly scaled parent
// it is only an approximation.
Vector3 Transform::lossyScale() const {
    Transform* p = parent();
    return p ? Vector3::Scale(p->lossyScale(), m_localScale) : m_localScale;
}

// ---- hierarchy -----------------------------------------------------------------------------

Transform* Transform::parent() const {
    GameObject* g = gameObject();
    return g && g->m_parent ? g->m_parent->transform() : nullptr;
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (Transform* p = t->parent()) t = p;
    return const_cast<Transform*>(t);
}

// Counts children being destroyed too, as GetChild's indexes do; Find skips them.
int Transform::childCount() const { return static_cast<int>(gameObject()->m_children.size()); }

Transform* Transform::GetChild(int index) const {
    const auto& children = gameObject()->m_children;
    if (index < 0 || index >= static_cast<int>(children.size())) {
        Debug::LogError("Transform child out of bounds");
        return nullptr;
    }
    return children[static_cast<std::size_t>(index)]->transform();
}

// Follows names one level at a time, taking the first match without going back: if two children
// are called "Panel" and only the second has a "Title", "Panel/Title" gives null. Empty parts are
// skipped, so "Panel//Title" works too, and a path with no names gives null.
Transform* Transform::Find(std::string_view path) const {
    const GameObject* g = gameObject();
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (part.empty()) continue;
        const GameObject* next = nullptr;
        for (const auto& child : g->m_children) {
            if (!child->m_destroying && child->name() == part) {
                next = child.get();
                break;
            }
        }
        if (!next) return nullptr;
        g = next;
    }
    return g == gameObject() ? nullptr : g->transform();
}

// Counts a transform as a child of itself, which SetParent relies on to refuse both itself and its
// descendants as the new parent.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent()) {
        if (t == ancestor) return true;
    }
    return false;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject* self = gameObject();
    GameObject* oldParent = self->m_parent;
    GameObject* target = newParent ? newParent->gameObject() : nullptr;
    if (target == oldParent || self->m_destroying) return;
    if (target && (target->m_destroying || newParent->IsChildOf(this))) {
        Debug::LogError("Can't make '" + self->name() + "' a child of '" + target->name() + "'");
        return;
    }
    auto* model = detail::ObjectModel::Current();
    // Read while still under the old parent, since these are all worked out through the parent
    // chain.
    const bool wasActive = self->activeInHierarchy();
    const Vector3 worldPosition = position();
    const Quaternion worldRotation = rotation();
    const Vector3 worldScale = lossyScale();

    std::shared_ptr<detail::SceneData> scene = self->scene().data();
    auto& from = detail::ObjectModel::Siblings(*self);
    auto it = std::find_if(from.begin(), from.end(), [&](const auto& p) { return p.get() == self; });
    // Ownership is taken out before the erase, which would otherwise destroy the object.
    std::unique_ptr<GameObject> moving = std::move(*it);
    from.erase(it);
    if (target) {
        self->m_parent = target;
        // Only roots hold a scene of their own, so it is dropped here and set again when the
        // object becomes a root.
        self->m_scene.reset();
        target->m_children.push_back(std::move(moving));
    } else {
        self->m_parent = nullptr;
        self->m_scene = scene;  // a root again, in the scene it was in
        scene->roots.push_back(std::move(moving));
    }
    HierarchyChanged();

    if (worldPositionStays) {
        Transform* p = parent();
        // Written straight to the fields, so that listeners get one change notice after all three
        // are consistent.
        m_localPosition = p ? p->InverseTransformPoint(worldPosition) : worldPosition;
        m_localRotation = p ? Quaternion::Inverse(p->rotation()) * worldRotation : worldRotation;
        m_localScale = p ? SafeDivide(worldScale, p->lossyScale()) : worldScale;
        OnTransformChanged();
    }
    detail::ObjectModel::NotifyChildrenChanged(oldParent);
    detail::ObjectModel::NotifyChildrenChanged(target);
    detail::ObjectModel::NotifyParentChanged(*self);
    // The object's own active flag hasn't changed, but moving under or out of an inactive parent
    // changes whether it is active in the hierarchy.
    if (model && wasActive != self->activeInHierarchy()) model->Touch(*self);
}

int Transform::GetSiblingIndex() const {
    GameObject* self = gameObject();
    auto& siblings = detail::ObjectModel::Siblings(*self);
    for (std::size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == self) return static_cast<int>(i);
    }
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    GameObject* self = gameObject();
    auto& siblings = detail::ObjectModel::Siblings(*self);
    const int count = static_cast<int>(siblings.size());
    const int from = GetSiblingIndex();
    // Out-of-range indexes go to the nearest end, so a large one means last.
    const int to = std::clamp(index, 0, count - 1);
    if (from == to) return;
    auto first = siblings.begin();
    // Rotating shifts the siblings in between by one and keeps their order. In A B C D, moving A
    // to 2 gives B C A D; moving C to 0 gives C A B D.
    if (from < to) {
        std::rotate(first + from, first + from + 1, first + to + 1);
    } else {
        std::rotate(first + to, first + from, first + from + 1);
    }
    HierarchyChanged();
    detail::ObjectModel::NotifyChildrenChanged(self->m_parent);
}

void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }
void Transform::SetAsLastSibling() {
    SetSiblingIndex(static_cast<int>(detail::ObjectModel::Siblings(*gameObject()).size()) - 1);
}

void Transform::DetachChildren() {
    // Collected first because SetParent removes each child from m_children, which would break a
    // loop over that list.
    std::vector<Transform*> children;
    for (const auto& child : gameObject()->m_children) children.push_back(child->transform());
    for (Transform* child : children) child->SetParent(nullptr, true);
}

void Transform::CopyStateFrom(const Component& original) {
    if (auto* t = dynamic_cast<const Transform*>(&original)) {
        // Copies the settings part alone; the parent and place among siblings stay the copy's own.
        static_cast<TransformSettings&>(*this) = t->settings();
        OnTransformChanged();
    }
}

}  // namespace engine
