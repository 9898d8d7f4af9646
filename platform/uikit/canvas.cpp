/*
 * Fits root canvases to the screen and answers what canvas groups allow for an object. Enabled
 * canvases sit in one shared registry, and a frame tick runs UpdateRootRect on each; canvas and
 * scaler setters that affect the fit call it at once. A CanvasScaler on the same object supplies
 * the factor between screen pixels and canvas units. Group questions are answered by walking up
 * the parents at each call, and group changes are passed down to the selectables below.
 * SafeAreaFitter turns the screen's safe area into anchors.
 */
#include "platform/uikit/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/camera.h"
#include "platform/engine/runtime.h"
#include "platform/engine/screen.h"
#include "platform/uikit/selectable.h"

namespace uikit {

using engine::Vector2;
using engine::Vector3;

namespace {

// Holds the enabled canvases in the order they were enabled. OnEnable and OnDisable are what
// change it.
std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> canvases;
    return canvases;
}

void UpdateAllCanvases() { Canvas::ForceUpdateCanvases(); }

bool Differs(Vector3 a, Vector3 b) { return a.x != b.x || a.y != b.y || a.z != b.z; }

// A parent flattened to zero scale yields 0 here instead of an infinite or undefined scale.
float SafeDivide(float a, float b) { return b == 0.0f ? 0.0f : a / b; }

}  // namespace

// ---- Canvas ----------------------------------------------------------------------------------

void Canvas::SetRenderMode(RenderMode mode) {
    // Stored first, because UpdateRootRect reads it. Switching to WorldSpace leaves the rect as it
    // last was.
    m_renderMode = mode;
    UpdateRootRect();
}

void Canvas::SetSortingOrder(int order) {
    if (order == m_sortingOrder) return;
    m_sortingOrder = order;
    detail::MarkUiStructureChanged();
}

void Canvas::SetOverrideSorting(bool value) {
    if (value == m_overrideSorting) return;
    m_overrideSorting = value;
    detail::MarkUiStructureChanged();
}

void Canvas::SetWorldCamera(engine::Camera* camera) { m_worldCamera = camera; }

void Canvas::SetScaleFactor(float factor) {
    // Zero, negative and NaN all become 1. An enabled scaler replaces this value during the update
    // that follows.
    m_scaleFactor = factor > 0.0f ? factor : 1.0f;
    UpdateRootRect();
}

// The search starts at the parent, since one from this object would find this canvas itself.
bool Canvas::isRootCanvas() const {
    engine::GameObject* parent = gameObject()->parentObject();
    return !parent || !parent->GetComponentInParent<Canvas>();
}

// Climbs to the top instead of stopping at the first hit, so the last canvas found is the
// outermost. With none above it returns this one, never null.
Canvas* Canvas::rootCanvas() const {
    const Canvas* top = this;
    for (engine::GameObject* g = gameObject()->parentObject(); g; g = g->parentObject()) {
        if (Canvas* c = g->GetComponent<Canvas>()) top = c;
    }
    return const_cast<Canvas*>(top);
}

int Canvas::renderOrder() const {
    if (sortsOnItsOwn()) return m_sortingOrder;
    // A nested canvas without its own sorting takes the order of the nearest canvas above, which
    // may inherit in turn. The parent object is used untested, so sortsOnItsOwn has to be true for
    // an object without a parent.
    Canvas* parent = gameObject()->parentObject()->GetComponentInParent<Canvas>();
    return parent ? parent->renderOrder() : m_sortingOrder;
}

// This is the live registry: enabling or disabling a canvas while looping over it invalidates the
// iterators.
const std::vector<Canvas*>& Canvas::allCanvases() { return Registry(); }

void Canvas::ForceUpdateCanvases() {
    // Works on a copy, because moving a rect can run code that enables, disables or destroys
    // canvases. The references test false for those destroyed meanwhile.
    std::vector<engine::Ref<Canvas>> canvases(Registry().begin(), Registry().end());
    for (auto& c : canvases) {
        if (c) c->UpdateRootRect();
    }
}

void Canvas::Awake() {
    // UpdateRootRect does nothing without a RectTransform, so one is added before the canvas is
    // first fitted.
    if (!rectTransform()) gameObject()->AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
    Registry().push_back(this);
    detail::MarkUiStructureChanged();
    if (engine::Runtime::Current())
        engine::Runtime::AddTick(engine::Runtime::Tick(&UpdateAllCanvases), engine::TickPhase::Frame);
    UpdateRootRect();
}

void Canvas::OnDisable() {
    auto& list = Registry();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    detail::MarkUiStructureChanged();
}

// A new parent can make a nested canvas a root one or the reverse, and only root canvases are
// fitted.
void Canvas::OnTransformParentChanged() { UpdateRootRect(); }

void Canvas::CopyStateFrom(const engine::Component& original) {
    if (auto* other = dynamic_cast<const Canvas*>(&original)) {
        // Assigns just the settings base, so registration and object links stay this canvas's own.
        // A component of another type copies nothing.
        static_cast<CanvasSettings&>(*this) = other->settings();
    }
}

void Canvas::UpdateRootRect() {
    // World-space canvases keep the placement they were given, and nested ones are left to their
    // parents.
    if (m_renderMode == RenderMode::WorldSpace || !gameObject() || !isRootCanvas()) return;
    RectTransform* rect = rectTransform();
    if (!rect) return;
    Vector2 screen(static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height()));
    float factor = m_scaleFactor;
    auto* scaler = GetComponent<CanvasScaler>();
    if (scaler && scaler->enabled()) factor = scaler->ComputeScaleFactor(screen);
    // Written as a negated test so that NaN is caught too. The factor is a divisor below and must
    // be positive and finite.
    if (!(factor > 0.0f) || !std::isfinite(factor)) factor = 1.0f;
    // What scaleFactor() reports: the scaler's factor while it scales the canvas.
    if (scaler && scaler->enabled()) m_scaleFactor = factor;

    // With both anchors at one point, sizeDelta is the whole size. On a 1920 by 1080 screen with
    // factor 2, the rect is 960 by 540, scaled by 2 and centred at (960, 540), so it covers the
    // screen exactly.
    rect->SetAnchors(Vector2::zero(), Vector2::zero());
    rect->SetPivot({0.5f, 0.5f});
    rect->SetSizeDelta({screen.x / factor, screen.y / factor});
    const Vector3 centre(screen.x / 2.0f, screen.y / 2.0f, 0.0f);
    engine::Transform* parent = rect->parent();
    if (!parent) {
        // This runs every frame, so values are written only when they differ, and an unchanged
        // canvas does not touch its transform.
        if (Differs(rect->localPosition(), centre)) rect->SetLocalPosition(centre);
        if (Differs(rect->localScale(), Vector3(factor, factor, factor))) rect->SetLocalScale({factor, factor, factor});
        if (rect->localRotation() != engine::Quaternion::identity()) rect->SetLocalRotation(engine::Quaternion::identity());
        return;
    }
    // Under a plain object the screen placement still wins, as an overlay canvas ignores it.
    if (rect->position() != centre) rect->SetPosition(centre);
    // Cancels the parent's scale: with factor 2 under a parent scaled by 4, the local scale is 0.5
    // and the world scale is 2.
    Vector3 parentScale = parent->lossyScale();
    Vector3 scale(SafeDivide(factor, parentScale.x), SafeDivide(factor, parentScale.y), SafeDivide(factor, parentScale.z));
    if (rect->localScale() != scale) rect->SetLocalScale(scale);
    if (rect->rotation() != engine::Quaternion::identity()) rect->SetRotation(engine::Quaternion::identity());
}

// ---- CanvasScaler ----------------------------------------------------------------------------

void CanvasScaler::SetUiScaleMode(ScaleMode mode) {
    m_mode = mode;
    Apply();
}

void CanvasScaler::SetReferenceResolution(Vector2 resolution) {
    m_referenceResolution = resolution;
    Apply();
}

void CanvasScaler::SetScreenMatchMode(ScreenMatchMode mode) {
    m_matchMode = mode;
    Apply();
}

void CanvasScaler::SetMatchWidthOrHeight(float match) {
    m_match = std::clamp(match, 0.0f, 1.0f);
    Apply();
}

void CanvasScaler::SetScaleFactor(float factor) {
    // Stored unchecked; UpdateRootRect turns an unusable result into 1.
    m_scaleFactor = factor;
    Apply();
}

void CanvasScaler::SetFallbackScreenDPI(float dpi) {
    m_fallbackDpi = dpi;
    Apply();
}

float CanvasScaler::ComputeScaleFactor(Vector2 screen) const {
    switch (m_mode) {
        case ScaleMode::ConstantPixelSize:
            return m_scaleFactor;
        case ScaleMode::ConstantPhysicalSize: {
            float dpi = engine::Screen::dpi();
            // A reading of zero, below zero or NaN counts as unknown, and the fallback takes over.
            if (!(dpi > 0.0f)) dpi = m_fallbackDpi;
            return dpi / 72.0f;  // sizes are in points
        }
        case ScaleMode::ScaleWithScreenSize:
            break;
    }
    // Keeps zero out of the divisions and logarithms below, where it would give infinities.
    if (!(m_referenceResolution.x > 0.0f) || !(m_referenceResolution.y > 0.0f) || !(screen.x > 0.0f) ||
        !(screen.y > 0.0f))
        return 1.0f;
    const float byWidth = screen.x / m_referenceResolution.x;
    const float byHeight = screen.y / m_referenceResolution.y;
    switch (m_matchMode) {
        case ScreenMatchMode::Expand:
            // For a reference of 800 by 600 on a 1600 by 900 screen the ratios are 2 and 1.5.
            // Taking 1.5 makes the canvas about 1067 by 600, so it is never smaller than the
            // reference on either axis.
            return std::min(byWidth, byHeight);
        case ScreenMatchMode::Shrink:
            // The same screen gives 2 and a canvas of 800 by 450, which never exceeds the
            // reference.
            return std::max(byWidth, byHeight);
        case ScreenMatchMode::MatchWidthOrHeight:
            break;
    }
    // Blending the logarithms keeps a half-way match fair to both axes.
    const float logWidth = std::log2(byWidth);
    const float logHeight = std::log2(byHeight);
    // With ratios 2 and 0.5 and a match of 0.5, the logarithms 1 and -1 meet at 0, giving a factor
    // of 1; a plain average would give 1.25. Match 0 follows the width and 1 the height.
    return std::exp2(logWidth + (logHeight - logWidth) * m_match);
}

void CanvasScaler::Apply() {
    if (!gameObject()) return;
    // Only a canvas on the same object is refitted. Setters must store their value before calling
    // Apply, as the canvas reads it back through ComputeScaleFactor.
    if (auto* canvas = GetComponent<Canvas>()) canvas->UpdateRootRect();
}

// UpdateRootRect counts the scaler only while it is enabled, so both changes need a refit.
void CanvasScaler::OnEnable() { Apply(); }
void CanvasScaler::OnDisable() { Apply(); }

void CanvasScaler::CopyStateFrom(const engine::Component& original) {
    if (auto* other = dynamic_cast<const CanvasScaler*>(&original)) {
        static_cast<CanvasScalerSettings&>(*this) = other->settings();
    }
}

// ---- CanvasGroup -----------------------------------------------------------------------------

namespace {

// Calls fn on each enabled group from `object` upwards until one ignores its parents.
template <class F>
void ForEachGroupUp(const engine::GameObject* object, F&& fn) {
    for (const engine::GameObject* g = object; g; g = g->parentObject()) {
        for (CanvasGroup* group : g->GetComponents<CanvasGroup>()) {
            if (!group->enabled()) continue;
            fn(*group);
            // Tested after fn, so a group that ignores its parents still counts itself. The walk
            // ends there, before further groups on the same object as well.
            if (group->ignoreParentGroups()) return;
        }
    }
}

}  // namespace

// Nobody is notified, since EffectiveAlpha multiplies the values anew at each call.
void CanvasGroup::SetAlpha(float alpha) { m_alpha = std::clamp(alpha, 0.0f, 1.0f); }

void CanvasGroup::SetInteractable(bool value) {
    if (value == m_interactable) return;
    m_interactable = value;
    NotifySelectables();
}

void CanvasGroup::SetIgnoreParentGroups(bool value) {
    if (value == m_ignoreParentGroups) return;
    m_ignoreParentGroups = value;
    NotifySelectables();
}

void CanvasGroup::NotifySelectables() {
    if (!gameObject()) return;
    // Whether a selectable may be used depends on groups above it, so a change here has to be
    // announced to those below.
    for (Selectable* s : gameObject()->GetComponentsInChildren<Selectable>(true)) s->OnCanvasGroupChanged();
}

float CanvasGroup::EffectiveAlpha(const engine::GameObject* object) {
    float alpha = 1.0f;
    // Two nested groups at 0.5 give 0.25, and an object without groups gives 1.
    ForEachGroupUp(object, [&](const CanvasGroup& g) { alpha *= g.alpha(); });
    return alpha;
}

bool CanvasGroup::AllowsInteraction(const engine::GameObject* object) {
    bool allowed = true;
    // One group that is not interactable is enough to block the object. Without groups it is
    // allowed.
    ForEachGroupUp(object, [&](const CanvasGroup& g) { allowed = allowed && g.interactable(); });
    return allowed;
}

bool CanvasGroup::AllowsRaycasts(const engine::GameObject* object) {
    bool allowed = true;
    ForEachGroupUp(object, [&](const CanvasGroup& g) { allowed = allowed && g.blocksRaycasts(); });
    return allowed;
}

void CanvasGroup::OnEnable() {
    detail::MarkUiStructureChanged();
    NotifySelectables();
}

void CanvasGroup::OnDisable() {
    detail::MarkUiStructureChanged();
    // Needed on disabling too: the walk skips disabled groups, so the answer for objects below may
    // change.
    NotifySelectables();
}

void CanvasGroup::CopyStateFrom(const engine::Component& original) {
    if (auto* other = dynamic_cast<const CanvasGroup*>(&original)) {
        static_cast<CanvasGroupSettings&>(*this) = other->settings();
    }
}

// ---- masks and raycasters --------------------------------------------------------------------

void RectMask2D::OnEnable() { detail::MarkUiStructureChanged(); }
// Taking a mask or raycaster away changes the structure as much as adding one, so both directions
// mark it.
void RectMask2D::OnDisable() { detail::MarkUiStructureChanged(); }
void Mask::OnEnable() { detail::MarkUiStructureChanged(); }
void Mask::OnDisable() { detail::MarkUiStructureChanged(); }
void GraphicRaycaster::OnEnable() { detail::MarkUiStructureChanged(); }
void GraphicRaycaster::OnDisable() { detail::MarkUiStructureChanged(); }

// ---- SafeAreaFitter --------------------------------------------------------------------------

void SafeAreaFitter::ApplySafeArea(RectTransform& rect, const engine::Rect& safeArea, Vector2 screenSize) {
    if (!(screenSize.x > 0.0f) || !(screenSize.y > 0.0f)) return;
    // Turns pixels into fractions: on a 1000 by 2000 screen, a safe area from y 100 to 1900 over
    // the full width gives anchors (0, 0.05) and (1, 0.95). Anchors are relative to the parent, so
    // the result matches the safe area only if the parent covers the screen.
    rect.SetAnchors({safeArea.xMin() / screenSize.x, safeArea.yMin() / screenSize.y},
                    {safeArea.xMax() / screenSize.x, safeArea.yMax() / screenSize.y});
    // With no offsets left, the rect follows its anchors exactly.
    rect.SetSizeDelta(Vector2::zero());
    rect.SetAnchoredPosition(Vector2::zero());
}

void SafeAreaFitter::Fit() {
    RectTransform* rect = rectTransform();
    if (!rect) return;
    engine::Rect safe = engine::Screen::safeArea();
    Vector2 screen(static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height()));
    // Called every frame, so it acts only on a change. The screen size is compared too, because
    // the same safe area on another size gives other anchors.
    if (safe == m_applied && screen.x == m_screen.x && screen.y == m_screen.y) return;
    m_applied = safe;
    m_screen = screen;
    ApplySafeArea(*rect, safe, screen);
}

void SafeAreaFitter::OnEnable() { Fit(); }
void SafeAreaFitter::Update() { Fit(); }

}  // namespace uikit
