/*
 * Implements the drawable UI components: tint fades, fitting a picture to its rectangle, natural
 * sizes for layout, line points in world space, and copying of state. A fade is a record on the
 * graphic: CrossFadeColor fills it and registers the graphic with the animation step,
 * StepAnimation moves the tint, and finishing or disabling clears the record and unregisters. A
 * new picture or a change of enabled state marks the layout for rebuilding. State is copied by
 * assigning each class's settings base.
 */
#include "platform/uikit/graphic.h"

#include <algorithm>

#include "platform/uikit/canvas.h"
#include "platform/uikit/layout.h"

namespace uikit {

using engine::Rect;
using engine::Vector2;

namespace {

// Channels that are not selected keep their value from `from`. With alpha only, going from (1, 1,
// 1, 1) to (0, 0, 0, 0) at t = 0.25 gives (1, 1, 1, 0.75).
Color Mix(const Color& from, const Color& to, float t, bool rgb, bool alpha) {
    Color lerped = Color::LerpUnclamped(from, to, t);
    Color out = from;
    if (rgb) {
        out.r = lerped.r;
        out.g = lerped.g;
        out.b = lerped.b;
    }
    if (alpha) out.a = lerped.a;
    return out;
}

}  // namespace

// ---- Graphic ---------------------------------------------------------------------------------

void Graphic::SetRaycastTarget(bool value) {
    if (value == m_raycastTarget) return;
    m_raycastTarget = value;
    detail::MarkUiStructureChanged();
}

Canvas* Graphic::canvas() const { return GetComponentInParent<Canvas>(); }

void Graphic::SetRendererColor(Color color) { m_rendererColor = color; }

void Graphic::SetRendererAlpha(float alpha) { m_rendererColor.a = alpha; }

void Graphic::CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha, bool useRGB) {
    if (!useRGB && !useAlpha) return;
    // At t = 1 this is the tint the fade would end on, with the unselected channels as they are
    // now.
    Color wanted = Mix(m_rendererColor, target, 1.0f, useRGB, useAlpha);
    // The tint is already there, so a fade still running towards another colour is stopped as
    // well.
    if (wanted == m_rendererColor) {
        m_fade.active = false;
        detail::RemoveAnimationStep(*this);
        return;
    }
    // The negated test also sends a NaN duration down the immediate path, so StepAnimation always
    // divides by a positive duration.
    if (!(duration > 0.0f) || !gameObject()->activeInHierarchy()) {
        m_fade.active = false;
        detail::RemoveAnimationStep(*this);
        m_rendererColor = wanted;
        return;
    }
    // Starting from the current tint lets a new fade take over from a running one without a jump.
    m_fade = {true, m_rendererColor, target, 0.0f, duration, ignoreTimeScale, useRGB, useAlpha};
    detail::AddAnimationStep(*this, *this);
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    // The black is a placeholder: with useRGB off its channels are never read.
    CrossFadeColor(Color(0.0f, 0.0f, 0.0f, alpha), duration, ignoreTimeScale, true, false);
}

void Graphic::StepAnimation(float deltaTime, float unscaledDeltaTime) {
    if (!m_fade.active || !isActiveAndEnabled()) return;
    m_fade.elapsed += m_fade.ignoreTimeScale ? unscaledDeltaTime : deltaTime;
    // With 0.5 s elapsed of 2 s, t is 0.25. The clamp is needed because Mix extrapolates: a long
    // last frame would otherwise carry the tint past its target.
    float t = std::clamp(m_fade.elapsed / m_fade.duration, 0.0f, 1.0f);
    // The whole tint is computed from the fade's start, not from the last step, so a tint set by
    // hand during a fade is replaced here.
    m_rendererColor = Mix(m_fade.from, m_fade.to, t, m_fade.rgb, m_fade.alpha);
    if (t >= 1.0f) {
        m_fade.active = false;
        detail::RemoveAnimationStep(*this);
    }
}

void Graphic::SetLayoutDirty() {
    // Does nothing while the component has no game object yet.
    if (gameObject()) LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

void Graphic::Awake() {
    if (!rectTransform()) gameObject()->AddComponent<RectTransform>();
}

void Graphic::OnEnable() {
    detail::MarkUiStructureChanged();
    SetLayoutDirty();
}

void Graphic::OnDisable() {
    detail::MarkUiStructureChanged();
    // A fade stops where it is when its object goes inactive.
    m_fade.active = false;
    detail::RemoveAnimationStep(*this);
    SetLayoutDirty();
}

void Graphic::CopyStateFrom(const engine::Component& original) {
    if (auto* other = dynamic_cast<const Graphic*>(&original)) {
        // Assigning through the settings base leaves the rest of the object alone: the tint is
        // copied as it stands, but a fade in progress is not.
        static_cast<GraphicSettings&>(*this) = other->settings();
    }
}

// ---- Image -----------------------------------------------------------------------------------

void Image::SetSprite(std::shared_ptr<Sprite> sprite) {
    if (sprite == m_sprite) return;
    m_sprite = std::move(sprite);
    SetLayoutDirty();
}

void Image::SetFillAmount(float amount) { m_fillAmount = std::clamp(amount, 0.0f, 1.0f); }

void Image::SetNativeSize() {
    if (!m_sprite || !rectTransform()) return;
    RectTransform* rect = rectTransform();
    // The anchors are joined first so that the size delta alone gives the rectangle's size, not an
    // amount added to a stretched one.
    rect->SetAnchorMax(rect->anchorMin());
    rect->SetSizeDelta(m_sprite->rect().size());
}

Rect Image::DrawRect() const {
    RectTransform* rt = rectTransform();
    if (!rt) return {};
    Rect r = rt->rect();
    // Sliced and tiled images cover the whole rectangle whatever preserveAspect says.
    if (!m_preserveAspect || !m_sprite || m_type == Type::Sliced || m_type == Type::Tiled) return r;
    Vector2 size = m_sprite->rect().size();
    // Guards the two divisions below against empty sprites and collapsed rectangles.
    if (size.x <= 0.0f || size.y <= 0.0f || r.width <= 0.0f || r.height <= 0.0f) return r;
    const float spriteRatio = size.x / size.y;
    const float rectRatio = r.width / r.height;
    Vector2 pivot = rt->pivot();
    // The sprite is wider in proportion, so the width stays and the height shrinks. A 200x100
    // sprite in a 100x100 rectangle gets height 50, and with pivot y 0.5 the spare 50 moves it up
    // by 25.
    if (spriteRatio > rectRatio) {
        float oldHeight = r.height;
        r.height = r.width / spriteRatio;
        r.y += (oldHeight - r.height) * pivot.y;
    } else {
        float oldWidth = r.width;
        r.width = r.height * spriteRatio;
        r.x += (oldWidth - r.width) * pivot.x;
    }
    return r;
}

ImageFill Image::Fill() const {
    if (m_type != Type::Filled) return {};
    return {m_fillMethod, m_fillAmount, m_fillOrigin, m_fillClockwise};
}

float Image::preferredWidth() const { return m_sprite ? m_sprite->rect().width : 0.0f; }
float Image::preferredHeight() const { return m_sprite ? m_sprite->rect().height : 0.0f; }

void Image::CopyStateFrom(const engine::Component& original) {
    Graphic::CopyStateFrom(original);
    if (auto* other = dynamic_cast<const Image*>(&original)) {
        static_cast<ImageSettings&>(*this) = other->settings();
    }
}

// ---- RawImage --------------------------------------------------------------------------------

void RawImage::SetTexture(std::shared_ptr<Texture> texture) {
    if (texture == m_texture) return;
    m_texture = std::move(texture);
    SetLayoutDirty();
}

void RawImage::SetNativeSize() {
    if (!m_texture || !rectTransform()) return;
    RectTransform* rect = rectTransform();
    rect->SetAnchorMax(rect->anchorMin());
    // The size counts only the part of the texture shown: 512 pixels wide with a uv width of 0.5
    // gives 256.
    rect->SetSizeDelta({m_texture->width() * m_uvRect.width, m_texture->height() * m_uvRect.height});
}

float RawImage::preferredWidth() const { return m_texture ? m_texture->width() * m_uvRect.width : 0.0f; }
float RawImage::preferredHeight() const { return m_texture ? m_texture->height() * m_uvRect.height : 0.0f; }

void RawImage::CopyStateFrom(const engine::Component& original) {
    Graphic::CopyStateFrom(original);
    if (auto* other = dynamic_cast<const RawImage*>(&original)) {
        static_cast<RawImageSettings&>(*this) = other->settings();
    }
}

// ---- UILineRenderer --------------------------------------------------------------------------

UILineRenderer::UILineRenderer() { SetRaycastTarget(false); }

void UILineRenderer::SetPoints(const std::vector<RectTransform*>& points) {
    m_points.assign(points.begin(), points.end());
}

void UILineRenderer::AddPoint(RectTransform* point) { m_points.emplace_back(point); }

std::vector<Vector2> UILineRenderer::WorldPoints() const {
    std::vector<Vector2> out;
    out.reserve(m_points.size());
    for (const auto& ref : m_points) {
        RectTransform* point = ref.Get();
        if (!point) continue;
        Rect r = point->rect();
        // The centre is found in the point's own space and then transformed, so the point's pivot,
        // rotation and scale are all accounted for.
        out.emplace_back(point->localToWorldMatrix().MultiplyPoint3x4(engine::Vector3(r.center().x, r.center().y, 0)));
    }
    return out;
}

float UILineRenderer::WorldThickness() const {
    RectTransform* rt = rectTransform();
    if (!rt) return m_thickness;
    const engine::Matrix4x4& m = rt->localToWorldMatrix();
    // The length of the matrix's first column is the world scale along the local x axis, whatever
    // the rotation. A thickness of 2 under a scale of 3 gives 6; the y scale plays no part.
    return m_thickness * engine::Vector3(m(0, 0), m(1, 0), m(2, 0)).magnitude();
}

void UILineRenderer::CopyStateFrom(const engine::Component& original) {
    Graphic::CopyStateFrom(original);
    if (auto* other = dynamic_cast<const UILineRenderer*>(&original)) {
        static_cast<UILineRendererSettings&>(*this) = other->settings();
    }
}

// ---- Shadow and Outline ----------------------------------------------------------------------

void Shadow::CopyStateFrom(const engine::Component& original) {
    if (auto* other = dynamic_cast<const Shadow*>(&original)) {
        static_cast<ShadowSettings&>(*this) = other->settings();
    }
}

std::vector<Vector2> Outline::Offsets() const {
    Vector2 d = effectDistance();
    // The default distance (1, -1) gives (1, -1), (1, 1), (-1, -1) and (-1, 1); the signs of the
    // distance change only the order.
    return {{d.x, d.y}, {d.x, -d.y}, {-d.x, d.y}, {-d.x, -d.y}};
}

}  // namespace uikit
