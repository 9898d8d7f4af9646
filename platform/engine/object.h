#pragma once
// Base of everything the scene graph owns, and the weak handle everyone else holds.
// An Object's control block outlives it: once the object is gone, every Ref reads empty, so
// holding a Ref can never lead to a use after free.
#include <cassert>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>
#include <type_traits>

namespace engine {

class Object;
class GameObject;
class Transform;

namespace detail {
struct LifeBlock {
    Object* object = nullptr;
};
}  // namespace detail

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    int GetInstanceID() const { return m_instanceId; }

    // How logs name this object.
    virtual std::string DebugName() const { return {}; }

    // Shared with every Ref to this object; its `object` reads null once this is destroyed.
    const std::shared_ptr<detail::LifeBlock>& lifeBlock() const { return m_life; }

    // ---- the scene graph's entry points (defined with GameObject) ----

    // Marks a GameObject (with its children) or a component for destruction in step 9 of this
    // frame, or after `delaySeconds` of scaled time. Destroying twice does nothing.
    static void Destroy(Object* object, float delaySeconds = 0);
    static void DestroyImmediate(Object* object);
    // Moves a root object (and its children) out of the scenes, so scene loads keep it.
    static void DontDestroyOnLoad(Object* object);

    // Builds the template registered under `templateName` under `parent` (a root of the
    // active scene when null). Null, and an error in the log, for an unknown name.
    static GameObject* Instantiate(std::string_view templateName, Transform* parent = nullptr);
    // A copy of a live object: its template is run again (or, for an object not built from a
    // template, its components are made again by type), then each component copies the state
    // it declares (Component::CopyStateFrom). Keeping the world position places the copy where
    // the original is in the world; otherwise the original's local values are used under
    // `parent`.
    static GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr,
                                   bool worldPositionStays = false);
    // Copies the component's object; returns the copy's matching component.
    template <class T>
        requires(!std::is_same_v<T, GameObject> && !std::is_same_v<T, char>)
    static T* Instantiate(const T* original, Transform* parent = nullptr, bool worldPositionStays = false);
    // Builds a template and returns its root's component of type T.
    template <class T>
    static T* Instantiate(std::string_view templateName, Transform* parent = nullptr);

    // Over all loaded scenes (and the kept objects), in hierarchy order.
    template <class T>
    static T* FindObjectOfType(bool includeInactive = false);
    template <class T>
    static std::vector<T*> FindObjectsOfType(bool includeInactive = false);

private:
    std::shared_ptr<detail::LifeBlock> m_life;
    int m_instanceId;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : m_life(object ? object->lifeBlock() : nullptr), m_ptr(object) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : m_life(other.m_life), m_ptr(other.m_ptr) {}

    // Null once the object is destroyed.
    T* Get() const { return (m_life && m_life->object) ? m_ptr : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const {
        T* p = Get();
        assert(p && "Ref used after its object was destroyed");
        return p;
    }
    T& operator*() const { return *operator->(); }

    void Reset() {
        m_life.reset();
        m_ptr = nullptr;
    }

    // True when both name the same object (or both are empty); a destroyed object still
    // equals itself, but compares equal to nullptr as well.
    template <class U>
    bool operator==(const Ref<U>& other) const {
        return m_life == other.m_life;
    }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const T* other) const { return Get() == other; }

    template <class U>
    Ref<U> As() const {
        Ref<U> out;
        if (U* p = dynamic_cast<U*>(Get())) out = Ref<U>(p);
        return out;
    }

    const std::shared_ptr<detail::LifeBlock>& lifeBlock() const { return m_life; }

private:
    template <class U>
    friend class Ref;
    std::shared_ptr<detail::LifeBlock> m_life;
    T* m_ptr = nullptr;
};

}  // namespace engine
