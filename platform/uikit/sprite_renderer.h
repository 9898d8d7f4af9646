#pragma once
// A picture on a world object (a card on the table), drawn through the main camera under every
// canvas. Renderers go in hierarchy order: a child over its parent, a later sibling over an
// earlier one; the event system breaks ties between equally distant world hits the same way.
#include <memory>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math_types.h"
#include "platform/uikit/color.h"
#include "platform/uikit/raster_surface.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

namespace uikit {

class Sprite;

// The state a copy of a SpriteRenderer carries: a field added here is copied with the rest.
struct SpriteRendererSettings {
    std::shared_ptr<Sprite> m_sprite;
    Color m_color = Color::white();
    // The rectangle drawn, in the object's own units, centred on it.
    engine::Vector2 m_size{1.0f, 1.0f};

    bool operator==(const SpriteRendererSettings&) const = default;
};

class SpriteRenderer : public engine::Behaviour, protected SpriteRendererSettings {
public:
    const SpriteRendererSettings& settings() const { return *this; }
    const std::shared_ptr<Sprite>& sprite() const { return m_sprite; }
    void SetSprite(std::shared_ptr<Sprite> sprite) { m_sprite = std::move(sprite); }
    Color color() const { return m_color; }
    void SetColor(Color color) { m_color = color; }
    engine::Vector2 size() const { return m_size; }
    void SetSize(engine::Vector2 size) { m_size = size; }

    // The rectangle's corners on the screen, in pixels, seen through `camera`.
    Corners ScreenCorners(const engine::Camera& camera) const;

    void CopyStateFrom(const engine::Component& original) override;
};

// Enabled renderers on active objects under `root` (every scene when null), in drawing order.
std::vector<const SpriteRenderer*> WorldRenderers(const engine::GameObject* root);

// The place of every object in a walk of the whole hierarchy, parents first; objects not found
// give -1.
int HierarchyPosition(const engine::GameObject* object);

}  // namespace uikit
