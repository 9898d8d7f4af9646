/*
 * Builds a sprite from a texture and a rectangle, checking the arguments in turn before allocating
 * anything.
 */
#include "platform/uikit/sprite.h"

#include "platform/engine/debug.h"

namespace uikit {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, engine::Rect rect, engine::Vector2 pivot,
                                       float pixelsPerUnit) {
    if (!texture) {
        engine::Debug::LogError("Sprite.Create: no texture");
        return nullptr;
    }
    // Written as a negated conjunction so that a NaN in any field is refused too. On a
    // 64-pixel-wide texture, x 32 with width 32 passes and width 33 does not.
    if (!(rect.width > 0.0f && rect.height > 0.0f && rect.x >= 0.0f && rect.y >= 0.0f &&
          rect.xMax() <= static_cast<float>(texture->width()) && rect.yMax() <= static_cast<float>(texture->height()))) {
        engine::Debug::LogError("Sprite.Create: rect " + rect.ToString() + " is not inside the texture");
        return nullptr;
    }
    if (!(pixelsPerUnit > 0.0f)) {
        engine::Debug::LogError("Sprite.Create: pixels per unit must be positive");
        return nullptr;
    }
    std::shared_ptr<Sprite> sprite(new Sprite());
    sprite->m_texture = std::move(texture);
    sprite->m_rect = rect;
    sprite->m_pivot = pivot;
    sprite->m_pixelsPerUnit = pixelsPerUnit;
    // Read through m_texture, because the parameter has been moved from and is empty by now.
    sprite->name = sprite->m_texture->name;
    return sprite;
}

}  // namespace uikit
