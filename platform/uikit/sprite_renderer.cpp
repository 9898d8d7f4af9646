/*
 * Places world pictures on the screen and settles their order. ScreenCorners projects one renderer
 * through a camera, and WorldRenderers gathers the ones to draw. HierarchyPosition numbers objects
 * by the same ForEachObject walk that WorldRenderers uses when it has no root, so the two orders
 * agree.
 */
#include "platform/uikit/sprite_renderer.h"

#include <unordered_map>

#include "platform/engine/camera.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"

namespace uikit {

// The corners go round the rectangle from (-w, -h) to (w, -h) in local space: a size of 2 by 1
// starts at (-1, -0.5).
Corners SpriteRenderer::ScreenCorners(const engine::Camera& camera) const {
    const engine::Transform* t = transform();
    const float w = m_size.x / 2.0f, h = m_size.y / 2.0f;
    auto at = [&](float x, float y) {
        return engine::Vector2(camera.WorldToScreenPoint(t->TransformPoint({x, y, 0.0f})));
    };
    return {at(-w, -h), at(-w, h), at(w, h), at(w, -h)};
}

void SpriteRenderer::CopyStateFrom(const engine::Component& original) {
    // An original of another type leaves the settings as they were. The sprite is shared with the
    // original, not cloned.
    if (auto* other = dynamic_cast<const SpriteRenderer*>(&original)) {
        static_cast<SpriteRendererSettings&>(*this) = other->settings();
    }
}

std::vector<const SpriteRenderer*> WorldRenderers(const engine::GameObject* root) {
    std::vector<const SpriteRenderer*> out;
    auto collect = [&](engine::GameObject& object) {
        if (!object.activeInHierarchy()) return;
        for (const SpriteRenderer* r : object.GetComponents<SpriteRenderer>()) {
            if (r->enabled()) out.push_back(r);
        }
    };
    if (root) root->ForEachInHierarchy(collect, false);
    else engine::detail::ForEachObject(collect);
    return out;
}

int HierarchyPosition(const engine::GameObject* object) {
    // One walk per change of the hierarchy, however many hits ask.
    static std::uint64_t version = 0;
    static std::unordered_map<const engine::GameObject*, int> positions;
    if (version != engine::Transform::hierarchyVersion()) {
        positions.clear();
        int next = 0;
        engine::detail::ForEachObject([&](engine::GameObject& g) { positions[&g] = next++; });
        version = engine::Transform::hierarchyVersion();
    }
    auto it = positions.find(object);
    // Looked up with find, so that asking about a null or unknown object adds no entry.
    return it == positions.end() ? -1 : it->second;
}

}  // namespace uikit
