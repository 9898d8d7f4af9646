/*
 * Tests a screen point against one box by carrying it into the object's local space, and keeps one
 * shared list of colliders. OnEnable appends and OnDisable removes, so the raw, non-owning
 * pointers stay valid only if a collider is disabled before it is destroyed.
 */
#include "platform/uikit/collider.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/camera.h"
#include "platform/engine/game_object.h"

namespace uikit {

namespace {
std::vector<BoxCollider2D*>& Registry() {
    static std::vector<BoxCollider2D*> colliders;
    return colliders;
}
}  // namespace

const std::vector<BoxCollider2D*>& BoxCollider2D::allColliders() { return Registry(); }

bool BoxCollider2D::HitTest(const engine::Camera& camera, engine::Vector2 screenPoint, engine::Vector3& world) const {
    const engine::Transform* t = transform();
    // Onto the collider's plane: the screen point at the camera's distance to the object.
    float depth = t->position().z - camera.transform()->position().z;
    world = camera.ScreenToWorldPoint(engine::Vector3(screenPoint.x, screenPoint.y, depth));
    // Local space undoes the object's rotation and scale, so size and offset compare directly.
    // Edges count as hits: size 1 and offset 0 accept -0.5 to 0.5.
    engine::Vector3 local = t->InverseTransformPoint(world);
    return std::fabs(local.x - m_offset.x) <= m_size.x / 2.0f && std::fabs(local.y - m_offset.y) <= m_size.y / 2.0f;
}

void BoxCollider2D::OnEnable() { Registry().push_back(this); }

void BoxCollider2D::OnDisable() {
    auto& list = Registry();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void BoxCollider2D::CopyStateFrom(const engine::Component& original) {
    if (auto* other = dynamic_cast<const BoxCollider2D*>(&original)) {
        static_cast<BoxCollider2DSettings&>(*this) = other->settings();
    }
}

}  // namespace uikit
