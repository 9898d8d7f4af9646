#pragma once
// A sprite: a rectangle of a texture with a pivot, what an image draws.
#include <memory>
#include <string>

#include "platform/engine/math_types.h"
#include "platform/uikit/texture.h"

namespace uikit {

class Sprite {
public:
    // rect is in texture pixels (from the bottom-left), pivot is normalized within rect (0.5,
    // 0.5 is the centre). Gives null, and logs, when there is no texture or rect does not lie
    // inside it.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, engine::Rect rect,
                                          engine::Vector2 pivot, float pixelsPerUnit = 100.0f);

    const std::shared_ptr<Texture2D>& texture() const { return m_texture; }
    engine::Rect rect() const { return m_rect; }
    // In pixels from the rect's bottom-left corner, as the engine reports it.
    engine::Vector2 pivot() const { return {m_pivot.x * m_rect.width, m_pivot.y * m_rect.height}; }
    engine::Vector2 normalizedPivot() const { return m_pivot; }
    float pixelsPerUnit() const { return m_pixelsPerUnit; }
    // Size in world units (pixels divided by pixels per unit).
    engine::Vector2 boundsSize() const { return m_rect.size() / m_pixelsPerUnit; }

    std::string name;

private:
    Sprite() = default;

    std::shared_ptr<Texture2D> m_texture;
    engine::Rect m_rect;
    engine::Vector2 m_pivot;
    float m_pixelsPerUnit = 100.0f;
};

}  // namespace uikit
