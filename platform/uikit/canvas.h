#pragma once
// Canvases, their scaler, canvas groups, masks and safe-area anchors.
//
// A root canvas in overlay mode covers the screen: world coordinates are screen pixels with y
// up, its rectangle is the screen divided by the scale factor, centred on the screen and scaled
// by the factor. Canvases are drawn and hit-tested by sort order (a nested canvas keeps its
// parent's order unless it overrides the sorting); equal orders go by hierarchy order, the
// later one on top.
#include <vector>

#include "platform/engine/camera.h"
#include "platform/engine/math_types.h"
#include "platform/uikit/rect_transform.h"

namespace uikit {

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

// The state a copy of a Canvas carries: a field added here is copied with the rest.
struct CanvasSettings {
    RenderMode m_renderMode = RenderMode::ScreenSpaceOverlay;
    int m_sortingOrder = 0;
    bool m_overrideSorting = false;
    float m_scaleFactor = 1.0f;
    engine::Ref<engine::Camera> m_worldCamera;

    bool operator==(const CanvasSettings&) const = default;
};

class Canvas : public UIBehaviour, protected CanvasSettings {
public:
    // What a copy made by Instantiate carries over.
    const CanvasSettings& settings() const { return *this; }
    RenderMode renderMode() const { return m_renderMode; }
    void SetRenderMode(RenderMode mode);
    int sortingOrder() const { return m_sortingOrder; }
    void SetSortingOrder(int order);
    bool overrideSorting() const { return m_overrideSorting; }
    void SetOverrideSorting(bool value);
    // The factor the root canvas is drawn at: its own, or its enabled CanvasScaler's.
    float scaleFactor() const { return m_scaleFactor; }
    void SetScaleFactor(float factor);
    engine::Camera* worldCamera() const { return m_worldCamera.Get(); }
    void SetWorldCamera(engine::Camera* camera);

    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    // The order this canvas is drawn and hit-tested with.
    int renderOrder() const;
    // True for a root canvas or a nested one that overrides the sorting.
    bool sortsOnItsOwn() const { return isRootCanvas() || m_overrideSorting; }

    // Sizes every root canvas to the screen now (the frame does this in its tick step).
    static void ForceUpdateCanvases();
    // Enabled canvases, roots and nested, in the order they were enabled.
    static const std::vector<Canvas*>& allCanvases();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTransformParentChanged() override;
    void CopyStateFrom(const engine::Component& original) override;

    // Sizes this canvas's rectangle to the screen when it is a root overlay canvas.
    void UpdateRootRect();
};

// The state a copy of a CanvasScaler carries: a field added here is copied with the rest.
struct CanvasScalerSettings {
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize, ConstantPhysicalSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    ScaleMode m_mode = ScaleMode::ConstantPixelSize;
    engine::Vector2 m_referenceResolution{800.0f, 600.0f};
    ScreenMatchMode m_matchMode = ScreenMatchMode::MatchWidthOrHeight;
    float m_match = 0.0f;
    float m_scaleFactor = 1.0f;
    float m_referencePixelsPerUnit = 100.0f;
    float m_fallbackDpi = 96.0f;

    bool operator==(const CanvasScalerSettings&) const = default;
};

class CanvasScaler : public UIBehaviour, protected CanvasScalerSettings {
public:
    using ScaleMode = CanvasScalerSettings::ScaleMode;
    using ScreenMatchMode = CanvasScalerSettings::ScreenMatchMode;
    // What a copy made by Instantiate carries over.
    const CanvasScalerSettings& settings() const { return *this; }

    ScaleMode uiScaleMode() const { return m_mode; }
    void SetUiScaleMode(ScaleMode mode);
    engine::Vector2 referenceResolution() const { return m_referenceResolution; }
    void SetReferenceResolution(engine::Vector2 resolution);
    ScreenMatchMode screenMatchMode() const { return m_matchMode; }
    void SetScreenMatchMode(ScreenMatchMode mode);
    // 0 matches the width, 1 the height; between them the factors blend on a log scale.
    float matchWidthOrHeight() const { return m_match; }
    void SetMatchWidthOrHeight(float match);
    float scaleFactor() const { return m_scaleFactor; }  // for ConstantPixelSize
    void SetScaleFactor(float factor);
    float referencePixelsPerUnit() const { return m_referencePixelsPerUnit; }
    void SetReferencePixelsPerUnit(float value) { m_referencePixelsPerUnit = value; }
    // Dots per inch assumed for ConstantPhysicalSize when the screen reports none.
    float fallbackScreenDPI() const { return m_fallbackDpi; }
    void SetFallbackScreenDPI(float dpi);

    float ComputeScaleFactor(engine::Vector2 screenSize) const;

    void OnEnable() override;
    void OnDisable() override;
    void CopyStateFrom(const engine::Component& original) override;

private:
    void Apply();
};

// The state a copy of a CanvasGroup carries: a field added here is copied with the rest.
struct CanvasGroupSettings {
    float m_alpha = 1.0f;
    bool m_interactable = true;
    bool m_blocksRaycasts = true;
    bool m_ignoreParentGroups = false;

    bool operator==(const CanvasGroupSettings&) const = default;
};

// Alpha, interaction and raycast blocking for a subtree. Groups multiply and combine down the
// tree until one ignores its parents.
class CanvasGroup : public UIBehaviour, protected CanvasGroupSettings {
public:
    // What a copy made by Instantiate carries over.
    const CanvasGroupSettings& settings() const { return *this; }
    float alpha() const { return m_alpha; }
    void SetAlpha(float alpha);
    bool interactable() const { return m_interactable; }
    void SetInteractable(bool value);
    bool blocksRaycasts() const { return m_blocksRaycasts; }
    void SetBlocksRaycasts(bool value) { m_blocksRaycasts = value; }
    bool ignoreParentGroups() const { return m_ignoreParentGroups; }
    void SetIgnoreParentGroups(bool value);

    // Over the enabled groups on `object` and its ancestors.
    static float EffectiveAlpha(const engine::GameObject* object);
    static bool AllowsInteraction(const engine::GameObject* object);
    static bool AllowsRaycasts(const engine::GameObject* object);

    void OnEnable() override;
    void OnDisable() override;
    void CopyStateFrom(const engine::Component& original) override;

private:
    void NotifySelectables();
};

// Clips what its descendants draw, and where they can be hit, to its rectangle.
class RectMask2D : public UIBehaviour {
public:
    void OnEnable() override;
    void OnDisable() override;
};

// Clips like RectMask2D; the object's own graphic shows only with showMaskGraphic.
class Mask : public UIBehaviour {
public:
    bool showMaskGraphic() const { return m_showMaskGraphic; }
    void SetShowMaskGraphic(bool value) { m_showMaskGraphic = value; }
    void OnEnable() override;
    void OnDisable() override;

private:
    bool m_showMaskGraphic = true;
};

// A canvas is hit-tested unless it has a GraphicRaycaster that is disabled.
class GraphicRaycaster : public UIBehaviour {
public:
    void OnEnable() override;
    void OnDisable() override;
};

// Anchors its rectangle to the screen's safe area (its parent is expected to cover the screen)
// and follows the safe area when it changes.
class SafeAreaFitter : public UIBehaviour {
public:
    // Anchors of `safeArea` within a screen of `screenSize`.
    static void ApplySafeArea(RectTransform& rect, const engine::Rect& safeArea, engine::Vector2 screenSize);

    void OnEnable() override;
    void Update() override;

private:
    void Fit();
    engine::Rect m_applied{-1.0f, -1.0f, -1.0f, -1.0f};
    engine::Vector2 m_screen;
};

}  // namespace uikit
