#pragma once
// Pointer, selection and keyboard events.
//
// Each frame the EventSystem reads engine::Input (touches, else the mouse; typed text; the back
// key) and turns it into handler calls, as the engine's touch input module did:
//   press    hit-test from the top; the selection is dropped if the pressed object would not
//            keep it; pointer down goes to the nearest handler at or above the hit object, and
//            that object (or the nearest click handler) becomes the pressed one;
//   move     past the drag threshold the nearest drag handler begins a drag (the pressed
//            object gets pointer up and loses its click), then drags each move;
//   release  pointer up to the pressed object; a click only when released over the object
//            that was pressed; end drag to a dragged object;
//   wheel    scroll to the nearest scroll handler under the mouse.
// An event reaches every live handler component of its target, in component order.
// Hit-testing goes from the top canvas (highest sort order) down, from the last drawn graphic
// to the first, honouring active state, raycastTarget, canvas groups that do not block
// raycasts, and masks; world objects with a BoxCollider2D are hit through the main camera
// after every canvas.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/input.h"
#include "platform/engine/math_types.h"
#include "platform/uikit/rect_transform.h"

namespace uikit {

class EventSystem;

class BaseEventData {
public:
    explicit BaseEventData(EventSystem* system = nullptr) : m_system(system) {}
    virtual ~BaseEventData() = default;

    bool used() const { return m_used; }
    void Use() { m_used = true; }
    void Reset() { m_used = false; }
    EventSystem* eventSystem() const { return m_system; }
    engine::GameObject* selectedObject() const;

private:
    EventSystem* m_system;
    bool m_used = false;
};

struct RaycastResult {
    engine::Ref<engine::GameObject> gameObject;
    engine::Vector2 screenPosition;
    engine::Vector3 worldPosition;
    float distance = 0.0f;   // from the camera, for world objects
    int sortingOrder = 0;    // of the canvas
    int depth = 0;           // draw position within its canvas (later is higher)
    bool worldObject = false;

    bool isValid() const { return static_cast<bool>(gameObject); }
};

class PointerEventData : public BaseEventData {
public:
    enum class InputButton { Left = 0, Right = 1, Middle = 2 };

    using BaseEventData::BaseEventData;

    int pointerId = -1;  // a finger id, or -1 for the mouse
    engine::Vector2 position;
    engine::Vector2 delta;  // since the last event of this pointer
    engine::Vector2 pressPosition;
    engine::Vector2 scrollDelta;
    InputButton button = InputButton::Left;

    engine::Ref<engine::GameObject> pointerEnter;
    engine::Ref<engine::GameObject> pointerPress;
    engine::Ref<engine::GameObject> lastPress;
    engine::Ref<engine::GameObject> rawPointerPress;
    engine::Ref<engine::GameObject> pointerDrag;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;

    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
    int clickCount = 0;
    float clickTime = 0.0f;

    bool IsPointerMoving() const { return delta.sqrMagnitude() > 0.0f; }
    bool IsScrolling() const { return scrollDelta.sqrMagnitude() > 0.0f; }
};

// ---- handler interfaces ----------------------------------------------------------------------

class IEventSystemHandler {
public:
    virtual ~IEventSystemHandler() = default;
};
class IPointerEnterHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};
class IPointerExitHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};
class IPointerDownHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
class IPointerUpHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
class IPointerClickHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
class IInitializePotentialDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};
class IBeginDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
class IDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnDrag(PointerEventData& eventData) = 0;
};
class IEndDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};
class IDropHandler : public virtual IEventSystemHandler {
public:
    virtual void OnDrop(PointerEventData& eventData) = 0;
};
class IScrollHandler : public virtual IEventSystemHandler {
public:
    virtual void OnScroll(PointerEventData& eventData) = 0;
};
class ISelectHandler : public virtual IEventSystemHandler {
public:
    virtual void OnSelect(BaseEventData& eventData) = 0;
};
class IDeselectHandler : public virtual IEventSystemHandler {
public:
    virtual void OnDeselect(BaseEventData& eventData) = 0;
};
class ISubmitHandler : public virtual IEventSystemHandler {
public:
    virtual void OnSubmit(BaseEventData& eventData) = 0;
};
// The back key, sent to the selected object.
class ICancelHandler : public virtual IEventSystemHandler {
public:
    virtual void OnCancel(BaseEventData& eventData) = 0;
};

// ---- sending events --------------------------------------------------------------------------

namespace ExecuteEvents {

template <class H>
using EventFunction = void (*)(H& handler, BaseEventData& eventData);

namespace detail {
template <class H, void (H::*Method)(PointerEventData&)>
void CallPointer(H& handler, BaseEventData& data) {
    if (auto* pointer = dynamic_cast<PointerEventData*>(&data)) (handler.*Method)(*pointer);
}
template <class H, void (H::*Method)(BaseEventData&)>
void CallBase(H& handler, BaseEventData& data) {
    (handler.*Method)(data);
}
// The object's live handler components of type H, in component order.
template <class H>
std::vector<std::pair<engine::Ref<engine::Component>, H*>> Handlers(const engine::GameObject& target) {
    std::vector<std::pair<engine::Ref<engine::Component>, H*>> out;
    for (const auto& c : target.components()) {
        if (H* h = dynamic_cast<H*>(c.get()); h && c->isActiveAndEnabled()) out.emplace_back(c.get(), h);
    }
    return out;
}
}  // namespace detail

inline constexpr EventFunction<IPointerEnterHandler> pointerEnterHandler =
    &detail::CallPointer<IPointerEnterHandler, &IPointerEnterHandler::OnPointerEnter>;
inline constexpr EventFunction<IPointerExitHandler> pointerExitHandler =
    &detail::CallPointer<IPointerExitHandler, &IPointerExitHandler::OnPointerExit>;
inline constexpr EventFunction<IPointerDownHandler> pointerDownHandler =
    &detail::CallPointer<IPointerDownHandler, &IPointerDownHandler::OnPointerDown>;
inline constexpr EventFunction<IPointerUpHandler> pointerUpHandler =
    &detail::CallPointer<IPointerUpHandler, &IPointerUpHandler::OnPointerUp>;
inline constexpr EventFunction<IPointerClickHandler> pointerClickHandler =
    &detail::CallPointer<IPointerClickHandler, &IPointerClickHandler::OnPointerClick>;
inline constexpr EventFunction<IInitializePotentialDragHandler> initializePotentialDrag =
    &detail::CallPointer<IInitializePotentialDragHandler, &IInitializePotentialDragHandler::OnInitializePotentialDrag>;
inline constexpr EventFunction<IBeginDragHandler> beginDragHandler =
    &detail::CallPointer<IBeginDragHandler, &IBeginDragHandler::OnBeginDrag>;
inline constexpr EventFunction<IDragHandler> dragHandler = &detail::CallPointer<IDragHandler, &IDragHandler::OnDrag>;
inline constexpr EventFunction<IEndDragHandler> endDragHandler =
    &detail::CallPointer<IEndDragHandler, &IEndDragHandler::OnEndDrag>;
inline constexpr EventFunction<IDropHandler> dropHandler = &detail::CallPointer<IDropHandler, &IDropHandler::OnDrop>;
inline constexpr EventFunction<IScrollHandler> scrollHandler =
    &detail::CallPointer<IScrollHandler, &IScrollHandler::OnScroll>;
inline constexpr EventFunction<ISelectHandler> selectHandler = &detail::CallBase<ISelectHandler, &ISelectHandler::OnSelect>;
inline constexpr EventFunction<IDeselectHandler> deselectHandler =
    &detail::CallBase<IDeselectHandler, &IDeselectHandler::OnDeselect>;
inline constexpr EventFunction<ISubmitHandler> submitHandler = &detail::CallBase<ISubmitHandler, &ISubmitHandler::OnSubmit>;
inline constexpr EventFunction<ICancelHandler> cancelHandler = &detail::CallBase<ICancelHandler, &ICancelHandler::OnCancel>;

// Sends the event to every live handler on `target`; false when it has none.
template <class H>
bool Execute(engine::GameObject* target, BaseEventData& eventData, EventFunction<H> function) {
    if (!target) return false;
    auto handlers = detail::Handlers<H>(*target);
    for (auto& [ref, handler] : handlers) {
        if (ref) function(*handler, eventData);
    }
    return !handlers.empty();
}

template <class H>
bool CanHandleEvent(const engine::GameObject* object) {
    if (!object || !object->activeInHierarchy()) return false;
    for (const auto& c : object->components()) {
        if (dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled()) return true;
    }
    return false;
}

// The nearest object at or above `root` with a live handler, or null.
template <class H>
engine::GameObject* GetEventHandler(engine::GameObject* root) {
    for (engine::GameObject* g = root; g; g = g->parentObject()) {
        if (CanHandleEvent<H>(g)) return g;
    }
    return nullptr;
}

// Sends the event to the nearest handler at or above `root`; returns that object, or null.
template <class H>
engine::GameObject* ExecuteHierarchy(engine::GameObject* root, BaseEventData& eventData, EventFunction<H> function) {
    engine::GameObject* target = GetEventHandler<H>(root);
    if (target) Execute<H>(target, eventData, function);
    return target;
}

}  // namespace ExecuteEvents

// ---- the event system ------------------------------------------------------------------------

class EventSystem : public UIBehaviour {
public:
    // The first enabled event system, or null.
    static EventSystem* current();
    static void SetCurrent(EventSystem* system);

    engine::GameObject* currentSelectedGameObject() const { return m_selected.Get(); }
    // Deselects the old object and selects the new one (each told through its handlers). A
    // call made while a selection is being changed is ignored.
    void SetSelectedGameObject(engine::GameObject* selected, BaseEventData* eventData = nullptr);
    bool alreadySelecting() const { return m_selecting; }

    // Pixels a pointer moves before a drag begins (10).
    int pixelDragThreshold() const { return m_dragThreshold; }
    void SetPixelDragThreshold(int pixels) { m_dragThreshold = pixels; }

    // Every hit under the screen point, the top one first.
    void RaycastAll(engine::Vector2 screenPosition, std::vector<RaycastResult>& results) const;
    // The top hit only.
    RaycastResult Raycast(engine::Vector2 screenPosition) const;
    // True while the pointer (a finger id, or -1 for the mouse) is over a UI object.
    bool IsPointerOverGameObject(int pointerId = -1) const;

    // ---- direct feeding, as engine::Input feeds it each frame ----
    void PointerDown(int pointerId, engine::Vector2 position);
    void PointerMove(int pointerId, engine::Vector2 position);
    void PointerUp(int pointerId, engine::Vector2 position);
    void Scroll(engine::Vector2 position, engine::Vector2 delta);
    // Typed text for the focused input field; '\b' deletes, '\n' ends a single-line edit.
    void SendText(std::string_view text);
    // The back key: ends a focused input field's edit (restoring its text) and sends cancel to
    // the selected object.
    void SendBack();
    // A pointer that is down, or null.
    const PointerEventData* PointerState(int pointerId) const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void ProcessPress(PointerEventData& data, engine::GameObject* hit);
    void ProcessRelease(PointerEventData& data, engine::GameObject* hit);
    void ProcessDrag(PointerEventData& data);
    void ReleaseAll();

    engine::Ref<engine::GameObject> m_selected;
    bool m_selecting = false;
    int m_dragThreshold = 10;
    std::map<int, PointerEventData> m_pointers;
    engine::Vector2 m_lastMouse;
    bool m_mouseOverUi = false;
};

}  // namespace uikit
