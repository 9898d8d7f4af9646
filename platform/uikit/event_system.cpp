/*
 * Hit-tests screen points against the UI tree and the world colliders, and leads each pointer
 * through press, drag and release. Update runs for the first system in a shared list and feeds
 * touches, or else the mouse, to PointerDown, PointerMove and PointerUp. A pointer owns an entry
 * in m_pointers from down to up; ProcessPress chooses its press and drag targets, ProcessDrag
 * moves them on, and ProcessRelease settles click or drop. The selection is separate state that
 * decides where typed text and the back key go. Handlers may call back into the system, so the
 * order of state changes around them matters.
 */
#include "platform/uikit/event_system.h"

#include <algorithm>

#include "platform/engine/camera.h"
#include "platform/engine/input.h"
#include "platform/uikit/canvas.h"
#include "platform/uikit/collider.h"
#include "platform/uikit/graphic.h"
#include "platform/uikit/input_field.h"
#include "platform/uikit/sprite_renderer.h"
#include "platform/uikit/ui_tree.h"

namespace uikit {

using engine::GameObject;
using engine::Vector2;

namespace {

// Holds plain pointers without owning them: OnEnable adds a system and OnDisable takes it out. The
// front entry is the current one. As a local static, the list is built on first use.
std::vector<EventSystem*>& Systems() {
    static std::vector<EventSystem*> systems;
    return systems;
}

// Visits the UI hits under `position` from the top; `visit` returns false to stop.
template <class F>
void ForEachUiHit(Vector2 position, F&& visit) {
    const detail::UiTree& tree = detail::SharedUiTree();
    detail::GroupStates groups;
    // Group states are worked out once per hit test and then looked up by index for each node.
    detail::EvaluateGroups(tree, groups);
    for (auto layer = tree.layers.rbegin(); layer != tree.layers.rend(); ++layer) {
        if (!layer->raycast) continue;
        // The decrement sits in the condition because the index is unsigned: three nodes give 2,
        // 1, 0, and an empty layer gives no pass.
        for (std::size_t i = layer->nodes.size(); i-- > 0;) {
            // The stored box, which runs parallel to the nodes, rejects most misses before the
            // tests on the rect itself and its clips.
            if (!layer->boxes[i].Holds(position)) continue;
            const detail::UiNode& node = layer->nodes[i];
            if (!node.graphic->raycastTarget()) continue;
            // A negative group means none, and must be ruled out before the cast, which would turn
            // -1 into a huge index.
            if (node.group >= 0 && !groups.blocksRaycasts[static_cast<std::size_t>(node.group)]) continue;
            if (!detail::ContainsWorldPoint(*node.rect, position)) continue;
            if (!detail::InsideClips(tree, node.clip, position)) continue;
            RaycastResult hit;
            hit.gameObject = node.object;
            hit.screenPosition = position;
            // UI hits use the screen point itself as the world point, with z at 0, just as the
            // rect test above does.
            hit.worldPosition = engine::Vector3(position.x, position.y, 0.0f);
            hit.sortingOrder = layer->sortingOrder;
            hit.depth = static_cast<int>(i);
            // Returning here leaves both loops, so Raycast pays for no more than the top hit.
            if (!visit(hit)) return;
        }
    }
}

// Appends to `out` without clearing it, which lets RaycastAll put world hits behind the UI hits.
// Without a main camera it adds nothing.
void WorldHits(Vector2 position, std::vector<RaycastResult>& out) {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    const engine::Vector3 eye = camera->transform()->position();
    std::vector<RaycastResult> hits;
    const auto& colliders = BoxCollider2D::allColliders();
    std::vector<int> order;
    for (std::size_t i = 0; i < colliders.size(); ++i) {
        engine::Vector3 world;
        if (!colliders[i]->HitTest(*camera, position, world)) continue;
        RaycastResult hit;
        hit.gameObject = colliders[i]->gameObject();
        hit.screenPosition = position;
        hit.worldPosition = world;
        hit.distance = engine::Vector3::Distance(eye, world);
        hit.worldObject = true;
        hits.push_back(hit);
        order.push_back(HierarchyPosition(colliders[i]->gameObject()));
    }
    // Nearest first; among equals what is drawn last (later in the hierarchy) is on top.
    std::vector<std::size_t> index(hits.size());
    for (std::size_t i = 0; i < index.size(); ++i) index[i] = i;
    // Sorts indices rather than hits, so `order` stays matched to `hits`. With distances 5, 3, 5
    // and hierarchy positions 1, 2, 4 the result is 1, 2, 0: the nearest first, then the later of
    // the two equal ones.
    std::stable_sort(index.begin(), index.end(), [&](std::size_t a, std::size_t b) {
        if (hits[a].distance != hits[b].distance) return hits[a].distance < hits[b].distance;
        return order[a] > order[b];
    });
    for (std::size_t i : index) out.push_back(hits[i]);
}

}  // namespace

engine::GameObject* BaseEventData::selectedObject() const {
    return m_system ? m_system->currentSelectedGameObject() : nullptr;
}

// ---- current and selection -------------------------------------------------------------------

EventSystem* EventSystem::current() { return Systems().empty() ? nullptr : Systems().front(); }

// Moves an enabled system to the front and keeps the order of the rest: A, B, C becomes C, A, B
// for C. Null or a system not in the list changes nothing.
void EventSystem::SetCurrent(EventSystem* system) {
    auto& list = Systems();
    auto it = std::find(list.begin(), list.end(), system);
    if (it == list.end()) return;
    list.erase(it);
    list.insert(list.begin(), system);
}

void EventSystem::SetSelectedGameObject(GameObject* selected, BaseEventData* eventData) {
    if (m_selecting) return;
    // Selecting the same object again sends no events.
    if (selected == m_selected.Get()) return;
    BaseEventData fallback(this);
    BaseEventData& data = eventData ? *eventData : fallback;
    m_selecting = true;
    // The old object is still the selected one while its deselect handlers run; the select
    // handlers below already see the new one. A null on either side is simply skipped by Execute.
    ExecuteEvents::Execute(m_selected.Get(), data, ExecuteEvents::deselectHandler);
    m_selected = selected;
    ExecuteEvents::Execute(m_selected.Get(), data, ExecuteEvents::selectHandler);
    m_selecting = false;
}

// ---- raycasts --------------------------------------------------------------------------------

void EventSystem::RaycastAll(Vector2 position, std::vector<RaycastResult>& results) const {
    results.clear();
    ForEachUiHit(position, [&](const RaycastResult& hit) {
        results.push_back(hit);
        return true;
    });
    WorldHits(position, results);
}

RaycastResult EventSystem::Raycast(Vector2 position) const {
    RaycastResult top;
    ForEachUiHit(position, [&](const RaycastResult& hit) {
        top = hit;
        return false;
    });
    // World colliders are tested only if no UI was hit, so UI wins however near a world object is.
    if (top.isValid()) return top;
    std::vector<RaycastResult> world;
    WorldHits(position, world);
    return world.empty() ? RaycastResult() : world.front();
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    auto it = m_pointers.find(pointerId);
    // A pointer that is down answers from its last hit test. Otherwise only the mouse can be over
    // UI, from the hover state kept by Update; a lifted finger gives false.
    if (it != m_pointers.end()) {
        const RaycastResult& hit = it->second.pointerCurrentRaycast;
        return hit.isValid() && !hit.worldObject;
    }
    return pointerId == -1 && m_mouseOverUi;
}

const PointerEventData* EventSystem::PointerState(int pointerId) const {
    auto it = m_pointers.find(pointerId);
    return it == m_pointers.end() ? nullptr : &it->second;
}

// ---- pointers --------------------------------------------------------------------------------

void EventSystem::PointerDown(int pointerId, Vector2 position) {
    // A second down without an up first finishes the old press, so its target still gets pointer
    // up and any end of drag.
    if (m_pointers.count(pointerId)) PointerUp(pointerId, position);
    PointerEventData& data = m_pointers.emplace(pointerId, PointerEventData(this)).first->second;
    data.pointerId = pointerId;
    data.position = position;
    data.pressPosition = position;
    data.pointerCurrentRaycast = Raycast(position);
    data.pointerPressRaycast = data.pointerCurrentRaycast;
    ProcessPress(data, data.pointerCurrentRaycast.gameObject.Get());
}

void EventSystem::ProcessPress(PointerEventData& data, GameObject* hit) {
    data.eligibleForClick = true;
    data.delta = Vector2::zero();
    data.dragging = false;
    // Reset before the handlers run, because a handler of the potential drag below may switch the
    // threshold off for this press.
    data.useDragThreshold = true;

    // A press elsewhere takes the selection from an object that would not keep it.
    if (ExecuteEvents::GetEventHandler<ISelectHandler>(hit) != m_selected.Get()) SetSelectedGameObject(nullptr, &data);

    // A finger enters what it touches.
    if (GameObject* enter = ExecuteEvents::ExecuteHierarchy(hit, data, ExecuteEvents::pointerEnterHandler))
        data.pointerEnter = enter;
    else
        data.pointerEnter = hit;

    GameObject* pressed = ExecuteEvents::ExecuteHierarchy(hit, data, ExecuteEvents::pointerDownHandler);
    // An object that handles clicks but not pointer down can still become the pressed one.
    if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
    data.pointerPress = pressed;
    data.rawPointerPress = hit;
    data.clickTime = 0.0f;

    // Looked up apart from the pressed object, so the two may differ, as with a button inside a
    // scrolling parent.
    data.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(hit);
    if (data.pointerDrag) ExecuteEvents::Execute(data.pointerDrag.Get(), data, ExecuteEvents::initializePotentialDrag);
}

void EventSystem::PointerMove(int pointerId, Vector2 position) {
    auto it = m_pointers.find(pointerId);
    if (it == m_pointers.end()) return;
    PointerEventData& data = it->second;
    // Taken before the position is overwritten. A zero delta ends the method below, so a resting
    // finger causes neither a hit test nor a drag event.
    data.delta = position - data.position;
    data.position = position;
    if (!data.IsPointerMoving()) return;
    data.pointerCurrentRaycast = Raycast(position);
    ProcessDrag(data);
}

void EventSystem::ProcessDrag(PointerEventData& data) {
    if (!data.pointerDrag) return;
    if (!data.dragging) {
        const float threshold = static_cast<float>(m_dragThreshold);
        // Squares are compared, measured from the press and not from the last move. With a
        // threshold of 10, an offset of (6, 8) gives 100 and starts the drag, while (7, 7) gives
        // 98 and does not.
        const bool far = (data.pressPosition - data.position).sqrMagnitude() >= threshold * threshold;
        if (!data.useDragThreshold || far) {
            ExecuteEvents::Execute(data.pointerDrag.Get(), data, ExecuteEvents::beginDragHandler);
            data.dragging = true;
        }
    }
    // Checked again because the begin handler may have made the drag target go away.
    if (!data.dragging || !data.pointerDrag) return;
    // Clearing pointerPress keeps the release from sending a second pointer up. When pressed and
    // dragged object are the same, the press stays and can still end in a click.
    if (data.pointerPress != data.pointerDrag) {
        ExecuteEvents::Execute(data.pointerPress.Get(), data, ExecuteEvents::pointerUpHandler);
        data.eligibleForClick = false;
        data.pointerPress = nullptr;
        data.rawPointerPress = nullptr;
    }
    ExecuteEvents::Execute(data.pointerDrag.Get(), data, ExecuteEvents::dragHandler);
}

void EventSystem::PointerUp(int pointerId, Vector2 position) {
    auto it = m_pointers.find(pointerId);
    if (it == m_pointers.end()) return;
    // Brings the drag up to the final position before it ends.
    PointerMove(pointerId, position);
    it = m_pointers.find(pointerId);  // a handler may have fed this system
    if (it == m_pointers.end()) return;
    // Works on a copy with the entry already erased, so release handlers find the pointer up and
    // may press the same id anew.
    PointerEventData data = it->second;
    m_pointers.erase(it);
    // Tested afresh, since the move skips its hit test when the pointer stood still and handlers
    // may have changed the UI.
    data.pointerCurrentRaycast = Raycast(position);
    ProcessRelease(data, data.pointerCurrentRaycast.gameObject.Get());
}

void EventSystem::ProcessRelease(PointerEventData& data, GameObject* hit) {
    ExecuteEvents::Execute(data.pointerPress.Get(), data, ExecuteEvents::pointerUpHandler);
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
    // A click excludes a drop. Released elsewhere, the click handler found there differs from the
    // pressed object, and no click is sent.
    if (data.pointerPress && data.pointerPress == clickHandler && data.eligibleForClick) {
        data.clickCount = 1;
        ExecuteEvents::Execute(data.pointerPress.Get(), data, ExecuteEvents::pointerClickHandler);
    } else if (data.pointerDrag && data.dragging) {
        ExecuteEvents::ExecuteHierarchy(hit, data, ExecuteEvents::dropHandler);
    }
    // Sent after the drop, while pointerDrag and dragging are still set for both handlers.
    if (data.pointerDrag && data.dragging) ExecuteEvents::Execute(data.pointerDrag.Get(), data, ExecuteEvents::endDragHandler);
    data.eligibleForClick = false;
    data.lastPress = data.pointerPress;
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
    data.dragging = false;
    data.pointerDrag = nullptr;
    // The finger leaves as it lifts.
    if (data.pointerEnter) ExecuteEvents::ExecuteHierarchy(data.pointerEnter.Get(), data, ExecuteEvents::pointerExitHandler);
    data.pointerEnter = nullptr;
}

void EventSystem::Scroll(Vector2 position, Vector2 delta) {
    // A temporary event outside m_pointers, so the wheel leaves a running press or drag untouched.
    PointerEventData data(this);
    data.position = position;
    data.scrollDelta = delta;
    data.pointerCurrentRaycast = Raycast(position);
    ExecuteEvents::ExecuteHierarchy(data.pointerCurrentRaycast.gameObject.Get(), data, ExecuteEvents::scrollHandler);
}

void EventSystem::ReleaseAll() {
    // The ids are gathered first because PointerUp erases from the map being walked. Each is then
    // looked up again, as a handler may have released it already.
    std::vector<int> ids;
    for (auto& [id, data] : m_pointers) ids.push_back(id);
    for (int id : ids) {
        auto it = m_pointers.find(id);
        if (it != m_pointers.end()) PointerUp(id, it->second.position);
    }
}

// ---- keyboard --------------------------------------------------------------------------------

void EventSystem::SendText(std::string_view text) {
    // Text is dropped unless the selected object has a focused input field.
    auto* field = m_selected ? m_selected->GetComponent<InputField>() : nullptr;
    if (field && field->isFocused()) field->ProcessText(text);
}

void EventSystem::SendBack() {
    if (auto* field = m_selected ? m_selected->GetComponent<InputField>() : nullptr; field && field->isFocused())
        field->CancelEdit();
    BaseEventData data(this);
    ExecuteEvents::Execute(m_selected.Get(), data, ExecuteEvents::cancelHandler);
}

// ---- the frame -------------------------------------------------------------------------------

void EventSystem::OnEnable() { Systems().push_back(this); }

void EventSystem::OnDisable() {
    // Pointers are released while this system is still listed; the clear that follows removes any
    // that handlers pressed again meanwhile.
    ReleaseAll();
    m_pointers.clear();
    SetSelectedGameObject(nullptr);
    auto& list = Systems();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void EventSystem::Update() {
    if (current() != this) return;
    using engine::Input;
    using engine::TouchPhase;

    const auto touches = Input::touches();
    for (const engine::Touch& t : touches) {
        switch (t.phase) {
            case TouchPhase::Began:
                PointerDown(t.fingerId, t.position);
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                PointerMove(t.fingerId, t.position);
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                // Pressed and lifted within one frame: a tap.
                if (!m_pointers.count(t.fingerId)) PointerDown(t.fingerId, t.position - t.deltaPosition);
                PointerUp(t.fingerId, t.position);
                break;
        }
        // A handler may have disabled this system, in which case the remaining touches are not
        // fed.
        if (!isActiveAndEnabled()) return;
    }
    if (touches.empty()) {
        const Vector2 mouse(Input::mousePosition());
        // Down, move and up are checked in this order, so a click that starts and ends within one
        // frame is still complete.
        if (Input::GetMouseButtonDown(0)) PointerDown(-1, mouse);
        if (Input::GetMouseButton(0) || Input::GetMouseButtonUp(0)) PointerMove(-1, mouse);
        if (Input::GetMouseButtonUp(0)) PointerUp(-1, mouse);
        if (Input::mouseScrollDelta().sqrMagnitude() > 0.0f) Scroll(mouse, Input::mouseScrollDelta());
        // Hover is tested again only when the mouse has moved; until then the last answer stands.
        if (mouse != m_lastMouse) {
            RaycastResult hit = Raycast(mouse);
            m_mouseOverUi = hit.isValid() && !hit.worldObject;
            m_lastMouse = mouse;
        }
    }
    if (!isActiveAndEnabled()) return;

    std::string typed = Input::inputString();
    // The key is added only if the typed string lacks it, so one press does not delete twice.
    // Return is treated the same way.
    if (Input::GetKeyDown(engine::KeyCode::Backspace) && typed.find('\b') == std::string::npos) typed += '\b';
    if (Input::GetKeyDown(engine::KeyCode::Return) && typed.find('\n') == std::string::npos) typed += '\n';
    if (!typed.empty()) SendText(typed);
    if (Input::GetKeyDown(engine::KeyCode::Escape)) SendBack();
}

}  // namespace uikit
