#pragma once
// A scroll view: a content rectangle dragged within a viewport. Past its edges an elastic view
// follows the finger less and less and springs back (a critically damped spring of
// `elasticity` seconds); released with speed it coasts, slowing by decelerationRate per
// second. Normalized positions are 0..1 with 1 at the top (and at the right). The drag
// handlers are virtual so that a list can pass a drag it does not want to its parent.
#include "platform/engine/event.h"
#include "platform/engine/math_types.h"
#include "platform/uikit/event_system.h"
#include "platform/uikit/rect_transform.h"

namespace uikit {

// The state a copy of a ScrollRect carries: a field added here is copied with the rest.
struct ScrollRectSettings {
    enum class MovementType { Unrestricted, Elastic, Clamped };

    bool m_horizontal = true;
    bool m_vertical = true;
    MovementType m_movementType = MovementType::Elastic;
    float m_elasticity = 0.1f;
    bool m_inertia = true;
    float m_decelerationRate = 0.135f;
    float m_scrollSensitivity = 1.0f;

    bool operator==(const ScrollRectSettings&) const = default;
};

class ScrollRect : public UIBehaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler, protected ScrollRectSettings {
public:
    using MovementType = ScrollRectSettings::MovementType;
    // What a copy made by Instantiate carries over.
    const ScrollRectSettings& settings() const { return *this; }

    RectTransform* content() const { return m_content.Get(); }
    void SetContent(RectTransform* content) { m_content = content; }
    // The visible area; the scroll view's own rectangle when not set.
    RectTransform* viewport() const { return m_viewport.Get(); }
    void SetViewport(RectTransform* viewport) { m_viewport = viewport; }
    bool horizontal() const { return m_horizontal; }
    void SetHorizontal(bool value) { m_horizontal = value; }
    bool vertical() const { return m_vertical; }
    void SetVertical(bool value) { m_vertical = value; }
    MovementType movementType() const { return m_movementType; }
    void SetMovementType(MovementType type) { m_movementType = type; }
    float elasticity() const { return m_elasticity; }
    void SetElasticity(float seconds) { m_elasticity = seconds; }
    bool inertia() const { return m_inertia; }
    void SetInertia(bool value) { m_inertia = value; }
    float decelerationRate() const { return m_decelerationRate; }
    void SetDecelerationRate(float rate) { m_decelerationRate = rate; }
    float scrollSensitivity() const { return m_scrollSensitivity; }
    void SetScrollSensitivity(float value) { m_scrollSensitivity = value; }

    // Content units per second.
    engine::Vector2 velocity() const { return m_velocity; }
    void SetVelocity(engine::Vector2 velocity) { m_velocity = velocity; }
    void StopMovement() { m_velocity = engine::Vector2::zero(); }
    bool dragging() const { return m_dragging; }

    engine::Vector2 normalizedPosition() const;
    void SetNormalizedPosition(engine::Vector2 position);
    float horizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float value);
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float value);

    // The normalized position, each time the content moved or resized.
    engine::WidgetEvent<engine::Vector2> onValueChanged;

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void CopyStateFrom(const engine::Component& original) override;

protected:
    // Moves the content, on the enabled axes only.
    virtual void SetContentAnchoredPosition(engine::Vector2 position);
    RectTransform* viewRect() const;

private:
    struct Bounds {
        engine::Vector2 min;
        engine::Vector2 max;
        engine::Vector2 size() const { return max - min; }
        engine::Vector2 center() const { return (min + max) * 0.5f; }
        bool operator==(const Bounds& o) const { return min == o.min && max == o.max; }
    };

    void UpdateBounds() const;
    Bounds ContentBoundsInView() const;
    engine::Vector2 CalculateOffset(engine::Vector2 delta) const;
    void SetNormalizedPosition(float value, int axis);
    float NormalizedPosition(int axis) const;
    void UpdatePrevData();
    static float RubberDelta(float overStretching, float viewSize);

    engine::Ref<RectTransform> m_content;
    engine::Ref<RectTransform> m_viewport;

    engine::Vector2 m_velocity;
    bool m_dragging = false;
    bool m_scrolling = false;
    engine::Vector2 m_pointerStartLocalCursor;
    engine::Vector2 m_contentStartPosition;

    mutable Bounds m_viewBounds;
    mutable Bounds m_contentBounds;
    Bounds m_prevViewBounds;
    Bounds m_prevContentBounds;
    engine::Vector2 m_prevPosition;
    bool m_hasPrevData = false;
};

}  // namespace uikit
