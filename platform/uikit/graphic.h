#pragma once
// Graphics: what a canvas draws and what the event system hits. Every graphic has a colour and
// a renderer tint that cross-fades animate (the colour itself stays as set, so code that reads
// it back sees its own value); what is drawn is colour times tint.
#include <memory>
#include <vector>

#include "platform/engine/math_types.h"
#include "platform/uikit/color.h"
#include "platform/uikit/frame_steps.h"
#include "platform/uikit/layout_element.h"
#include "platform/uikit/raster_surface.h"
#include "platform/uikit/rect_transform.h"
#include "platform/uikit/sprite.h"
#include "platform/uikit/texture.h"

namespace uikit {

class Canvas;

// The state a copy of a Graphic carries: a field added here is copied with the rest.
struct GraphicSettings {
    Color m_color = Color::white();
    Color m_rendererColor = Color::white();
    bool m_raycastTarget = true;

    bool operator==(const GraphicSettings&) const = default;
};

class Graphic : public UIBehaviour,
                public ILayoutElement,
                private detail::AnimationStep,
                protected GraphicSettings {
public:
    // What a copy made by Instantiate carries over.
    const GraphicSettings& settings() const { return *this; }
    Color color() const { return m_color; }
    virtual void SetColor(Color color) { m_color = color; }
    // Off: the event system looks through it.
    bool raycastTarget() const { return m_raycastTarget; }
    void SetRaycastTarget(bool value);

    // The nearest canvas at or above this object.
    Canvas* canvas() const;

    // The renderer tint (white when nothing faded it).
    Color rendererColor() const { return m_rendererColor; }
    void SetRendererColor(Color color);
    float rendererAlpha() const { return m_rendererColor.a; }
    void SetRendererAlpha(float alpha);
    // Colour times renderer tint: what is drawn, before canvas groups.
    Color drawColor() const { return m_color * m_rendererColor; }

    // Moves the renderer tint to `target` over `duration` seconds, stepped once per frame in the
    // animation step (scaled time unless ignoreTimeScale). A zero duration, or an inactive
    // object, applies it at once. useRGB / useAlpha pick the channels that move.
    void CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha, bool useRGB = true);
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
    bool isCrossFading() const { return m_fade.active; }

    // Called when the object's size or content changes what layout groups measure.
    void SetLayoutDirty();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void CopyStateFrom(const engine::Component& original) override;

protected:
    Graphic() = default;

private:
    void StepAnimation(float deltaTime, float unscaledDeltaTime) override;

    struct Fade {
        bool active = false;
        Color from;
        Color to;
        float elapsed = 0.0f;
        float duration = 0.0f;
        bool ignoreTimeScale = false;
        bool rgb = true;
        bool alpha = true;
    };

    Fade m_fade;
};

// The state a copy of a Image carries: a field added here is copied with the rest.
struct ImageSettings {
    enum class Type { Simple, Sliced, Tiled, Filled };

    std::shared_ptr<Sprite> m_sprite;
    Type m_type = Type::Simple;
    FillMethod m_fillMethod = FillMethod::Radial360;
    float m_fillAmount = 1.0f;
    int m_fillOrigin = 0;
    bool m_fillClockwise = true;
    bool m_preserveAspect = false;

    bool operator==(const ImageSettings&) const = default;
};

class Image : public Graphic, protected ImageSettings {
public:
    using Type = ImageSettings::Type;
    // What a copy made by Instantiate carries over.
    const ImageSettings& settings() const { return *this; }

    const std::shared_ptr<Sprite>& sprite() const { return m_sprite; }
    void SetSprite(std::shared_ptr<Sprite> sprite);
    Type type() const { return m_type; }
    void SetType(Type type) { m_type = type; }
    FillMethod fillMethod() const { return m_fillMethod; }
    void SetFillMethod(FillMethod method) { m_fillMethod = method; }
    float fillAmount() const { return m_fillAmount; }
    void SetFillAmount(float amount);  // clamped to 0..1
    int fillOrigin() const { return m_fillOrigin; }
    void SetFillOrigin(int origin) { m_fillOrigin = origin; }
    bool fillClockwise() const { return m_fillClockwise; }
    void SetFillClockwise(bool clockwise) { m_fillClockwise = clockwise; }
    bool preserveAspect() const { return m_preserveAspect; }
    void SetPreserveAspect(bool value) { m_preserveAspect = value; }

    // Sizes the rectangle to the sprite's pixels.
    void SetNativeSize();
    // Where the picture is drawn in the rectangle's space: the whole rectangle, or with
    // preserveAspect the largest part of it with the sprite's proportions, placed by the pivot.
    engine::Rect DrawRect() const;
    // The fill the renderer applies (whole for non-filled images).
    ImageFill Fill() const;

    float preferredWidth() const override;
    float preferredHeight() const override;

    void CopyStateFrom(const engine::Component& original) override;
};

// The state a copy of a RawImage carries: a field added here is copied with the rest.
struct RawImageSettings {
    std::shared_ptr<Texture> m_texture;
    engine::Rect m_uvRect{0.0f, 0.0f, 1.0f, 1.0f};

    bool operator==(const RawImageSettings&) const = default;
};

// A texture (a downloaded picture, a video frame) drawn over the rectangle.
class RawImage : public Graphic, protected RawImageSettings {
public:
    // What a copy made by Instantiate carries over.
    const RawImageSettings& settings() const { return *this; }
    const std::shared_ptr<Texture>& texture() const { return m_texture; }
    void SetTexture(std::shared_ptr<Texture> texture);
    // The part of the texture shown, 0..1 across it.
    engine::Rect uvRect() const { return m_uvRect; }
    void SetUvRect(const engine::Rect& rect) { m_uvRect = rect; }
    void SetNativeSize();

    float preferredWidth() const override;
    float preferredHeight() const override;

    void CopyStateFrom(const engine::Component& original) override;
};

// The state a copy of a UILineRenderer carries: a field added here is copied with the rest.
struct UILineRendererSettings {
    std::vector<engine::Ref<RectTransform>> m_points;
    float m_thickness = 2.0f;

    bool operator==(const UILineRendererSettings&) const = default;
};

// A line through the centres of an ordered list of UI objects (objects that are gone are left
// out). Thickness is in the line's own units, scaled like its rectangle. Not a raycast target
// unless switched on.
class UILineRenderer : public Graphic, protected UILineRendererSettings {
public:
    // What a copy made by Instantiate carries over.
    const UILineRendererSettings& settings() const { return *this; }
    UILineRenderer();

    void SetPoints(const std::vector<RectTransform*>& points);
    void AddPoint(RectTransform* point);
    void ClearPoints() { m_points.clear(); }
    const std::vector<engine::Ref<RectTransform>>& points() const { return m_points; }
    float thickness() const { return m_thickness; }
    void SetThickness(float thickness) { m_thickness = thickness; }

    // World centres of the live points, in order.
    std::vector<engine::Vector2> WorldPoints() const;
    // Thickness in world units.
    float WorldThickness() const;

    void CopyStateFrom(const engine::Component& original) override;
};

// The state a copy of a Shadow carries: a field added here is copied with the rest.
struct ShadowSettings {
    Color m_effectColor{0.0f, 0.0f, 0.0f, 0.5f};
    engine::Vector2 m_effectDistance{1.0f, -1.0f};
    bool m_useGraphicAlpha = true;

    bool operator==(const ShadowSettings&) const = default;
};

// Draws a copy of the object's graphic behind it, offset by effectDistance, in effectColor.
class Shadow : public UIBehaviour, protected ShadowSettings {
public:
    // What a copy made by Instantiate carries over.
    const ShadowSettings& settings() const { return *this; }
    Color effectColor() const { return m_effectColor; }
    void SetEffectColor(Color color) { m_effectColor = color; }
    engine::Vector2 effectDistance() const { return m_effectDistance; }
    void SetEffectDistance(engine::Vector2 distance) { m_effectDistance = distance; }
    // The effect's alpha is multiplied by the graphic's.
    bool useGraphicAlpha() const { return m_useGraphicAlpha; }
    void SetUseGraphicAlpha(bool value) { m_useGraphicAlpha = value; }

    // Offsets of the copies drawn, in the graphic's units.
    virtual std::vector<engine::Vector2> Offsets() const { return {m_effectDistance}; }

    void CopyStateFrom(const engine::Component& original) override;
};

// Four shadows, one towards each diagonal.
class Outline : public Shadow {
public:
    std::vector<engine::Vector2> Offsets() const override;
};

}  // namespace uikit
