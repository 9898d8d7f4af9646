#pragma once
// Components: behaviour attached to a GameObject, with the engine's life-cycle hooks.
//
//   Awake       once, when the object is first active (at once for AddComponent on an active
//               object; after the whole tree is built for Instantiate and scene loads)
//   OnEnable    each time it becomes active and enabled
//   Start       once, in step 4 of the next frame, before its first Update
//   FixedUpdate / Update / LateUpdate   every frame while active and enabled; only components
//               that override them are visited, so the others cost nothing per frame
//   OnDisable   when deactivated, disabled or destroyed
//   OnDestroy   when destroyed (only if it ever woke)
//
// The hooks are public so the engine can tell overridden ones apart at AddComponent; game
// code does not call them.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/object.h"
#include "platform/engine/routine.h"

namespace engine {

class GameObject;
class Transform;

namespace detail {
class ObjectModel;
class RoutineRunner;
struct InvokeRecord;

enum FrameHook : std::uint8_t { kFixedUpdateHook = 1, kUpdateHook = 2, kLateUpdateHook = 4, kStartHook = 8 };
}  // namespace detail

class Component : public Object {
public:
    ~Component() override;

    GameObject* gameObject() const { return m_gameObject; }
    Transform* transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;
    std::string DebugName() const override;

    // Active in the hierarchy, enabled, and not being destroyed.
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    // ---- life-cycle hooks ----
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationFocus(bool focused) {}
    virtual void OnApplicationQuit() {}
    // Sent to every component of the object (and of its descendants, for the parent).
    virtual void OnTransformParentChanged() {}
    virtual void OnTransformChildrenChanged() {}
    // For the UI toolkit's rectangles: a RectTransform's size changed.
    virtual void OnRectTransformDimensionsChange() {}

    // Instantiate of a live object re-runs its template, then copies the state each component
    // declares here from the original's matching component (same type, same position).
    virtual void CopyStateFrom(const Component& original) {}

    // ---- routines ----
    // Runs `routine` up to its first wait inside the call. It stops when this object is
    // deactivated or destroyed, and when `owner` (the object whose member it is, if not this
    // one) is destroyed. On an inactive object nothing starts and an error is logged.
    Coroutine StartCoroutine(Routine routine);
    Coroutine StartCoroutine(Routine routine, Ref<Object> owner);
    void StopCoroutine(const Coroutine& coroutine);
    void StopAllCoroutines();

    // ---- delayed calls (scaled time; dropped when this component is destroyed) ----
    void Invoke(std::string name, std::function<void()> action, float seconds);
    void Invoke(std::function<void()> action, float seconds);
    void InvokeRepeating(std::string name, std::function<void()> action, float seconds, float repeatRate);
    void CancelInvoke();
    void CancelInvoke(std::string_view name);
    bool IsInvoking() const;
    bool IsInvoking(std::string_view name) const;

protected:
    Component() = default;
    bool m_enabled = true;

private:
    friend class detail::ObjectModel;
    friend class GameObject;

    GameObject* m_gameObject = nullptr;
    Component* (*m_factory)(GameObject&) = nullptr;  // makes another of this type, for copies
    std::uint8_t m_frameHooks = 0;
    bool m_awoken = false;
    bool m_live = false;  // OnEnable ran and OnDisable has not yet
    bool m_started = false;
    bool m_pendingDestroy = false;
    bool m_destroying = false;
    int m_slots[4] = {-1, -1, -1, -1};  // positions in the Runtime's per-frame lists
    std::vector<std::shared_ptr<detail::RoutineRunner>> m_routines;
    std::vector<std::shared_ptr<detail::InvokeRecord>> m_invokes;
};

// A component that can be switched off (enabled), like every game script.
class Behaviour : public Component {
public:
    bool enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
};

namespace detail {

// An inaccessible hook was declared (privately) below Component: it is overridden too.
#define ORVEL_HOOK_BIT(hook, bit)                                                                 \
    if constexpr (requires { &T::hook; }) {                                                       \
        if constexpr (!std::is_same_v<decltype(&T::hook), void (Component::*)()>) bits |= bit;   \
    } else {                                                                                      \
        bits |= bit;                                                                              \
    }

template <class T>
constexpr std::uint8_t FrameHooksOf() {
    std::uint8_t bits = 0;
    ORVEL_HOOK_BIT(FixedUpdate, kFixedUpdateHook)
    ORVEL_HOOK_BIT(Update, kUpdateHook)
    ORVEL_HOOK_BIT(LateUpdate, kLateUpdateHook)
    ORVEL_HOOK_BIT(Start, kStartHook)
    return bits;
}
#undef ORVEL_HOOK_BIT

}  // namespace detail
}  // namespace engine

#include "platform/engine/game_object.h"
