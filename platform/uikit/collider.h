#pragma once
// The hit area of a world object (a card on the table): a box in the object's own plane, hit by
// the event system through the main camera after every canvas.
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math_types.h"

namespace engine {
class Camera;
}

namespace uikit {

// The state a copy of a BoxCollider2D carries: a field added here is copied with the rest.
struct BoxCollider2DSettings {
    engine::Vector2 m_size{1.0f, 1.0f};
    engine::Vector2 m_offset;
    bool m_isTrigger = false;

    bool operator==(const BoxCollider2DSettings&) const = default;
};

class BoxCollider2D : public engine::Behaviour, protected BoxCollider2DSettings {
public:
    // What a copy made by Instantiate carries over.
    const BoxCollider2DSettings& settings() const { return *this; }
    engine::Vector2 size() const { return m_size; }
    void SetSize(engine::Vector2 size) { m_size = size; }
    engine::Vector2 offset() const { return m_offset; }
    void SetOffset(engine::Vector2 offset) { m_offset = offset; }
    bool isTrigger() const { return m_isTrigger; }
    void SetIsTrigger(bool value) { m_isTrigger = value; }

    // Whether the screen point, seen through `camera`, falls in the box; `world` is where.
    bool HitTest(const engine::Camera& camera, engine::Vector2 screenPoint, engine::Vector3& world) const;

    // Enabled colliders in the order they were enabled.
    static const std::vector<BoxCollider2D*>& allColliders();

    void OnEnable() override;
    void OnDisable() override;
    void CopyStateFrom(const engine::Component& original) override;
};

}  // namespace uikit
