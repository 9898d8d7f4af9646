#pragma once
// GameObject: a named node of the scene graph holding components. The scene graph owns every
// object and component (scenes own their root objects, objects own their children and
// components); everyone else holds Refs.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/scene.h"
#include "platform/engine/transform.h"

namespace engine {

namespace detail {
template <class T>
Component* MakeComponent(GameObject& owner);
}

class GameObject final : public Object {
public:
    // A new active object: a root of the active scene (or of the scene being built), or a
    // child of `parent`.
    static GameObject* Create(std::string name = "New Game Object", Transform* parent = nullptr);

    ~GameObject() override;

    const std::string& name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    std::string DebugName() const override { return m_name; }
    const std::string& tag() const { return m_tag; }
    void SetTag(std::string tag) { m_tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return m_tag == tag; }
    int layer() const { return m_layer; }
    void SetLayer(int layer) { m_layer = layer; }

    bool activeSelf() const { return m_activeSelf; }
    bool activeInHierarchy() const;
    // Destroy has been called on this object or one of its parents (a delayed Destroy once its
    // delay is over): it goes at the end of the frame, and Find still finds it until then.
    bool markedForDestroy() const;
    void SetActive(bool active);

    Transform* transform() const { return m_transform; }
    Scene scene() const;
    // The template this object was built from (empty when made by code).
    const std::string& templateName() const { return m_templateName; }

    // Adds a component (Awake and OnEnable run at once when the object is active). Adding a
    // Transform subtype (RectTransform) replaces the object's Transform.
    template <class T>
    T* AddComponent();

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

    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }

    // An active object by name, or by path ("Canvas/Panel"; a leading '/' starts at a root).
    static GameObject* Find(std::string_view nameOrPath);
    // Active objects with the tag, in hierarchy order.
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    // Calls `fn` on this object and every descendant, parents first.
    template <class F>
    void ForEachInHierarchy(F&& fn, bool includeInactive = true) const;

    GameObject* parentObject() const { return m_parent; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return m_children; }

private:
    friend class detail::ObjectModel;
    friend class Transform;

    explicit GameObject(std::string name);
    Component* Attach(std::unique_ptr<Component> component, std::uint8_t frameHooks,
                      Component* (*factory)(GameObject&), bool isTransform);

    std::string m_name;
    std::string m_tag = "Untagged";
    std::string m_templateName;
    int m_layer = 0;
    bool m_activeSelf = true;
    bool m_pendingDestroy = false;
    bool m_destroying = false;
    unsigned m_syncEpoch = 0;
    Transform* m_transform = nullptr;
    GameObject* m_parent = nullptr;
    std::shared_ptr<detail::SceneData> m_scene;  // the scene of its root
    std::vector<std::unique_ptr<Component>> m_components;
    std::vector<std::unique_ptr<GameObject>> m_children;
};

// ---- templates -----------------------------------------------------------------------------

namespace detail {

template <class T>
Component* MakeComponent(GameObject& owner) {
    return owner.AddComponent<T>();
}

// Every loaded scene's objects, then the kept ones, parents first.
void ForEachObject(const std::function<void(GameObject&)>& fn);

}  // namespace detail

template <class T>
T* GameObject::AddComponent() {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
    auto component = std::make_unique<T>();
    T* raw = component.get();
    Component* (*factory)(GameObject&) = nullptr;
    if constexpr (std::is_default_constructible_v<T>) factory = &detail::MakeComponent<T>;
    if (!Attach(std::move(component), detail::FrameHooksOf<T>(), factory, std::is_base_of_v<Transform, T>))
        return nullptr;
    return raw;
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : m_components) {
        if (c->m_destroying) continue;
        if (T* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : m_components) {
        if (c->m_destroying) continue;
        if (T* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
}

template <class F>
void GameObject::ForEachInHierarchy(F&& fn, bool includeInactive) const {
    if (m_destroying || (!includeInactive && !activeInHierarchy())) return;
    fn(const_cast<GameObject&>(*this));
    for (const auto& child : m_children) {
        if (includeInactive || child->m_activeSelf) child->ForEachInHierarchy(fn, includeInactive);
    }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    // Walk by hand so the search stops at the first hit.
    std::vector<const GameObject*> stack{this};
    while (!stack.empty()) {
        const GameObject* g = stack.back();
        stack.pop_back();
        if (g->m_destroying || (!includeInactive && !g->activeInHierarchy())) continue;
        if ((found = g->GetComponent<T>())) return found;
        for (auto it = g->m_children.rbegin(); it != g->m_children.rend(); ++it) stack.push_back(it->get());
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    ForEachInHierarchy(
        [&](GameObject& g) {
            for (T* t : g.GetComponents<T>()) out.push_back(t);
        },
        includeInactive);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const GameObject* g = this; g; g = g->m_parent) {
        if (!includeInactive && !g->activeInHierarchy()) continue;
        if (T* t = g->GetComponent<T>()) return t;
    }
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return m_gameObject->GetComponent<T>();
}
template <class T>
std::vector<T*> Component::GetComponents() const {
    return m_gameObject->GetComponents<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return m_gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return m_gameObject->GetComponentsInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return m_gameObject->GetComponentInParent<T>(includeInactive);
}

template <class T>
T* Object::FindObjectOfType(bool includeInactive) {
    T* found = nullptr;
    detail::ForEachObject([&](GameObject& g) {
        if (found || (!includeInactive && !g.activeInHierarchy())) return;
        found = g.GetComponent<T>();
    });
    return found;
}

template <class T>
std::vector<T*> Object::FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    detail::ForEachObject([&](GameObject& g) {
        if (!includeInactive && !g.activeInHierarchy()) return;
        for (T* t : g.GetComponents<T>()) out.push_back(t);
    });
    return out;
}

template <class T>
    requires(!std::is_same_v<T, GameObject> && !std::is_same_v<T, char>)
T* Object::Instantiate(const T* original, Transform* parent, bool worldPositionStays) {
    static_assert(std::is_base_of_v<Component, T>, "Instantiate copies GameObjects or components");
    if (!original) return nullptr;
    const GameObject* source = original->gameObject();
    std::size_t ordinal = 0;
    for (const T* c : source->GetComponents<T>()) {
        if (c == original) break;
        ++ordinal;
    }
    GameObject* copy = Instantiate(source, parent, worldPositionStays);
    if (!copy) return nullptr;
    auto matches = copy->GetComponents<T>();
    return ordinal < matches.size() ? matches[ordinal] : nullptr;
}

template <class T>
T* Object::Instantiate(std::string_view templateName, Transform* parent) {
    GameObject* root = Instantiate(templateName, parent);
    return root ? root->GetComponent<T>() : nullptr;
}

}  // namespace engine
