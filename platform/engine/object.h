#pragma once
// Base of everything the scene graph owns, and the weak handle everyone else holds.
// An Object's control block outlives it: once the object is gone, every Ref reads empty, so
// holding a Ref can never lead to a use after free.
#include <cassert>
#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>

namespace engine {

class Object;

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
