/*
 * Moves a content rectangle behind a viewport in response to drags, the wheel, leftover velocity
 * and normalized positions. UpdateBounds measures both rectangles in the viewport's local space,
 * CalculateOffset tells how far the content must shift to cover the view again, and
 * SetContentAnchoredPosition applies a move. Drag and wheel handlers move the content as events
 * arrive; LateUpdate then springs or coasts it, derives velocity from a drag and reports changes.
 * CalculateOffset reads cached bounds, so UpdateBounds has to run before it.
 */
#include "platform/uikit/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/time.h"
#include "platform/uikit/layout.h"
#include "platform/uikit/mathf.h"

namespace uikit {

using engine::Vector2;
using engine::Vector3;

RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* v = m_viewport.Get()) return v;
    return rectTransform();
}

ScrollRect::Bounds ScrollRect::ContentBoundsInView() const {
    RectTransform* content = m_content.Get();
    RectTransform* view = viewRect();
    if (!content || !view) return {};
    WorldCorners corners = content->GetWorldCorners();
    // Starts inverted so that the first corner replaces both ends. Taking all the corners gives an
    // axis-aligned box even when the content is rotated relative to the view.
    Bounds b{Vector2(Mathf::Infinity, Mathf::Infinity), Vector2(Mathf::NegativeInfinity, Mathf::NegativeInfinity)};
    for (const Vector3& c : corners) {
        Vector2 local;
        if (!view->WorldToLocal(Vector2(c), local)) return {};
        b.min = Vector2::Min(b.min, local);
        b.max = Vector2::Max(b.max, local);
    }
    return b;
}

void ScrollRect::UpdateBounds() const {
    RectTransform* view = viewRect();
    engine::Rect viewRectLocal = view ? view->rect() : engine::Rect();
    m_viewBounds = {viewRectLocal.min(), viewRectLocal.max()};
    m_contentBounds = ContentBoundsInView();
    RectTransform* content = m_content.Get();
    if (!content) return;
    // Content smaller than the view counts as view-sized, placed by its pivot, so it rests
    // where its pivot says rather than drifting.
    Vector2 size = m_contentBounds.size();
    Vector2 centre = m_contentBounds.center();
    Vector2 pivot = content->pivot();
    Vector2 excess = m_viewBounds.size() - size;
    if (excess.x > 0.0f) {
        // Keeps the pivot's side fixed while the box grows. With a view of 0..100, content at
        // 0..60 and pivot 0, excess is 40 and the centre moves from 30 to 50, so the box becomes
        // 0..100 and its left edge stays put.
        centre.x -= excess.x * (pivot.x - 0.5f);
        size.x = m_viewBounds.size().x;
    }
    if (excess.y > 0.0f) {
        centre.y -= excess.y * (pivot.y - 0.5f);
        size.y = m_viewBounds.size().y;
    }
    m_contentBounds = {centre - size * 0.5f, centre + size * 0.5f};
}

// Returns the correction to add after a proposed move of delta, or zero where the view stays
// covered or the axis is off. With a view of 0..100, content at 0..300 and delta 20, the left edge
// would land at 20, so the offset is -20.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (m_movementType == MovementType::Unrestricted) return offset;
    Vector2 min = m_contentBounds.min, max = m_contentBounds.max;
    if (m_horizontal) {
        min.x += delta.x;
        max.x += delta.x;
        const float maxOffset = m_viewBounds.max.x - max.x;
        const float minOffset = m_viewBounds.min.x - min.x;
        // UpdateBounds has made the content at least as large as the view, so at most one of the
        // two edges can be inside it.
        if (minOffset < -0.001f)
            offset.x = minOffset;
        else if (maxOffset > 0.001f)
            offset.x = maxOffset;
    }
    if (m_vertical) {
        min.y += delta.y;
        max.y += delta.y;
        const float maxOffset = m_viewBounds.max.y - max.y;
        const float minOffset = m_viewBounds.min.y - min.y;
        if (maxOffset > 0.001f)
            offset.y = maxOffset;
        else if (minOffset < -0.001f)
            offset.y = minOffset;
    }
    return offset;
}

// Softens an overshoot: it starts at about 0.55 of the pull and approaches viewSize without
// reaching it. In a view of 100, a pull of 100 gives (1 - 1 / 1.55) * 100, about 35.5.
float ScrollRect::RubberDelta(float overStretching, float viewSize) {
    if (viewSize == 0.0f) return 0.0f;
    return (1.0f - 1.0f / (std::fabs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize * Mathf::Sign(overStretching);
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* content = m_content.Get();
    if (!content) return;
    Vector2 current = content->anchoredPosition();
    if (!m_horizontal) position.x = current.x;
    if (!m_vertical) position.y = current.y;
    if (position.x != current.x || position.y != current.y) {
        content->SetAnchoredPosition(position);
        // Refreshes the cache so that later steps in the same frame, such as the change test in
        // LateUpdate, see the moved content.
        UpdateBounds();
    }
}

// ---- normalized positions --------------------------------------------------------------------

float ScrollRect::NormalizedPosition(int axis) const {
    UpdateBounds();
    const float contentSize = m_contentBounds.size()[axis];
    const float viewSize = m_viewBounds.size()[axis];
    // Content that fits has nothing hidden, and dividing by the difference would be meaningless,
    // so the answer is just one end or the other.
    if (contentSize <= viewSize || Mathf::Approximately(contentSize, viewSize))
        return m_viewBounds.min[axis] > m_contentBounds.min[axis] ? 1.0f : 0.0f;
    // The share of the hidden length lying before the view's min edge. With a view of 0..100 and
    // content at -50..250, that is 50 / 200 = 0.25.
    return (m_viewBounds.min[axis] - m_contentBounds.min[axis]) / (contentSize - viewSize);
}

void ScrollRect::SetNormalizedPosition(float value, int axis) {
    RectTransform* content = m_content.Get();
    if (!content) return;
    LayoutRebuilder::RebuildPending();
    UpdateBounds();
    const float hidden = m_contentBounds.size()[axis] - m_viewBounds.size()[axis];
    // The inverse of NormalizedPosition: for 0.25 with 200 hidden, the content's min edge goes 50
    // below the view's. The value is not clamped, so one outside 0..1 places the content past an
    // edge.
    const float contentMin = m_viewBounds.min[axis] - value * hidden;
    Vector3 local = content->localPosition();
    const float wanted = local[axis] + contentMin - m_contentBounds.min[axis];
    if (std::fabs(local[axis] - wanted) > 0.01f) {
        local[axis] = wanted;
        content->SetLocalPosition(local);
        // Without this, leftover coasting would carry the content away from the position just set.
        m_velocity[axis] = 0.0f;
        UpdateBounds();
    }
}

Vector2 ScrollRect::normalizedPosition() const { return {NormalizedPosition(0), NormalizedPosition(1)}; }

void ScrollRect::SetNormalizedPosition(Vector2 position) {
    SetNormalizedPosition(position.x, 0);
    SetNormalizedPosition(position.y, 1);
}

float ScrollRect::horizontalNormalizedPosition() const { return NormalizedPosition(0); }
void ScrollRect::SetHorizontalNormalizedPosition(float value) { SetNormalizedPosition(value, 0); }
float ScrollRect::verticalNormalizedPosition() const { return NormalizedPosition(1); }
void ScrollRect::SetVerticalNormalizedPosition(float value) { SetNormalizedPosition(value, 1); }

// ---- drags -----------------------------------------------------------------------------------

void ScrollRect::OnInitializePotentialDrag(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    m_velocity = Vector2::zero();
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left || !isActiveAndEnabled()) return;
    RectTransform* view = viewRect();
    if (!view || !m_content) return;
    UpdateBounds();
    m_pointerStartLocalCursor = Vector2::zero();
    RectTransformUtility::ScreenPointToLocalPointInRectangle(*view, eventData.position, nullptr, m_pointerStartLocalCursor);
    m_contentStartPosition = m_content->anchoredPosition();
    m_dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    if (!m_dragging || eventData.button != PointerEventData::InputButton::Left || !isActiveAndEnabled()) return;
    RectTransform* view = viewRect();
    RectTransform* content = m_content.Get();
    if (!view || !content) return;
    Vector2 localCursor;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*view, eventData.position, nullptr, localCursor)) return;
    UpdateBounds();
    // Measured from where the drag began rather than from the last event, so resistance applied on
    // earlier events does not accumulate.
    Vector2 position = m_contentStartPosition + (localCursor - m_pointerStartLocalCursor);
    // Offset needed to keep the content in the view, if it were at `position`.
    Vector2 offset = CalculateOffset(position - content->anchoredPosition());
    position += offset;
    // Adding offset has put the content exactly at the edge; subtracting the softened offset lets
    // it pass by a reduced amount. For an offset of -100 in a view of 100, it ends about 35.5 past
    // the edge. Other movement types keep the full correction.
    if (m_movementType == MovementType::Elastic) {
        if (offset.x != 0.0f) position.x -= RubberDelta(offset.x, m_viewBounds.size().x);
        if (offset.y != 0.0f) position.y -= RubberDelta(offset.y, m_viewBounds.size().y);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    // Velocity is left alone, so LateUpdate can coast with what the drag built up.
    m_dragging = false;
}

void ScrollRect::OnScroll(PointerEventData& eventData) {
    if (!isActiveAndEnabled() || !m_content) return;
    LayoutRebuilder::RebuildPending();
    UpdateBounds();
    Vector2 delta = eventData.scrollDelta;
    delta.y *= -1.0f;  // wheel down is positive; the UI's y goes up
    // A view with one axis takes whichever wheel component is larger, so a sideways wheel also
    // scrolls a vertical list.
    if (m_vertical && !m_horizontal) {
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0.0f;
    }
    if (m_horizontal && !m_vertical) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
        delta.y = 0.0f;
    }
    if (eventData.IsScrolling()) m_scrolling = true;
    Vector2 position = m_content->anchoredPosition() + delta * m_scrollSensitivity;
    // Only Clamped is corrected here. An elastic view may overshoot, and LateUpdate springs it
    // back.
    if (m_movementType == MovementType::Clamped) position += CalculateOffset(position - m_content->anchoredPosition());
    SetContentAnchoredPosition(position);
}

// ---- the frame -------------------------------------------------------------------------------

void ScrollRect::LateUpdate() {
    RectTransform* content = m_content.Get();
    if (!content) return;
    LayoutRebuilder::RebuildPending();
    UpdateBounds();
    const float dt = engine::Time::unscaledDeltaTime();
    // A zero delta asks how far out of bounds the content is now.
    Vector2 offset = CalculateOffset(Vector2::zero());
    if (!m_dragging && (offset != Vector2::zero() || m_velocity != Vector2::zero()) && dt > 0.0f) {
        Vector2 position = content->anchoredPosition();
        // The axes are handled separately, so one can spring back while the other coasts.
        for (int axis = 0; axis < 2; ++axis) {
            if (m_movementType == MovementType::Elastic && offset[axis] != 0.0f) {
                float speed = m_velocity[axis];
                float smoothTime = m_elasticity;
                if (m_scrolling) smoothTime *= 3.0f;
                // The target is the position at the edge. speed goes in from m_velocity and is
                // stored back, so the spring continues smoothly from the speed of the previous
                // frame.
                position[axis] = Mathf::SmoothDamp(position[axis], position[axis] + offset[axis], speed, smoothTime,
                                                   Mathf::Infinity, dt);
                if (std::fabs(speed) < 1.0f) speed = 0.0f;
                m_velocity[axis] = speed;
            } else if (m_inertia) {
                // Raising the rate to dt makes the slowdown independent of frame rate: at 0.135, a
                // speed of 1000 falls to 135 after one second however many frames that took.
                // Speeds below 1 become zero so that the motion ends.
                m_velocity[axis] *= std::pow(m_decelerationRate, dt);
                if (std::fabs(m_velocity[axis]) < 1.0f) m_velocity[axis] = 0.0f;
                position[axis] += m_velocity[axis] * dt;
            } else {
                m_velocity[axis] = 0.0f;
            }
        }
        if (m_movementType == MovementType::Clamped) {
            // Tests the position coasting would reach, so a clamped view stops at the edge instead
            // of crossing it.
            offset = CalculateOffset(position - content->anchoredPosition());
            position += offset;
        }
        SetContentAnchoredPosition(position);
    }
    if (m_dragging && m_inertia && dt > 0.0f) {
        // Uses m_prevPosition from an earlier frame, so it must come before UpdatePrevData. The
        // blend evens out jerky input: at 60 frames per second, velocity moves about a sixth of
        // the way to the new value each frame.
        Vector2 newVelocity = (content->anchoredPosition() - m_prevPosition) / dt;
        m_velocity = Vector2::Lerp(m_velocity, newVelocity, dt * 10.0f);
    }
    const bool changed = !m_hasPrevData || !(m_viewBounds == m_prevViewBounds) ||
                         !(m_contentBounds == m_prevContentBounds) || content->anchoredPosition() != m_prevPosition;
    if (changed) {
        // Recorded before the event fires, so if a listener moves the content, the next LateUpdate
        // sees that as a new change.
        UpdatePrevData();
        onValueChanged.Invoke(normalizedPosition());
    }
    // The flag lasts from a wheel event to the end of this update, which limits the slower spring
    // to frames with wheel input.
    m_scrolling = false;
}

void ScrollRect::UpdatePrevData() {
    m_prevPosition = m_content ? m_content->anchoredPosition() : Vector2::zero();
    m_prevViewBounds = m_viewBounds;
    m_prevContentBounds = m_contentBounds;
    m_hasPrevData = true;
}

void ScrollRect::OnEnable() {
    // Makes the next LateUpdate that has content fire onValueChanged even if nothing moved.
    m_hasPrevData = false;
    m_velocity = Vector2::zero();
}

void ScrollRect::OnDisable() {
    // Ends a drag in progress; OnDrag then ignores further events until another OnBeginDrag.
    m_dragging = false;
    m_scrolling = false;
    m_velocity = Vector2::zero();
}

void ScrollRect::CopyStateFrom(const engine::Component& original) {
    if (auto* other = dynamic_cast<const ScrollRect*>(&original)) {
        // Assigns only the settings base. The content and viewport references, the velocity and
        // the drag state of this object are left as they were, and an original of another type
        // changes nothing.
        static_cast<ScrollRectSettings&>(*this) = other->settings();
    }
}

}  // namespace uikit
