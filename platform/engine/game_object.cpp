/*
 * Builds and searches the tree of GameObjects and passes changes in it on to the current
 * ObjectModel. A scene owns its root objects and a GameObject owns its components, with the
 * Transform in front. Attach and SetActive hand what changed to the model, and the Destroy calls
 * mark, delay or carry out a removal through it. Find and the tag searches return only objects
 * active in the hierarchy.
 */
#include "platform/engine/game_object.h"

#include <algorithm>
#include <typeinfo>

#include "platform/engine/debug.h"
#include "platform/engine/object_model.h"

namespace engine {
namespace {

// Logs when there is no model, for calls that have to add something. Find asks Current() directly
// and quietly returns null instead.
detail::ObjectModel* Model(const char* what) {
    detail::ObjectModel* model = detail::ObjectModel::Current();
    if (!model) Debug::LogError(std::string(what) + " needs a Runtime");
    return model;
}

// Empty parts are dropped, so "/a//b/" gives a and b. The views point into the characters of path
// and are valid only as long as those are.
std::vector<std::string_view> SplitPath(std::string_view path) {
    std::vector<std::string_view> parts;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        if (!part.empty()) parts.push_back(part);
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return parts;
}

// Follows `parts` down from `from`, through active children only.
GameObject* FollowActive(GameObject* from, const std::vector<std::string_view>& parts, std::size_t index) {
    if (index == parts.size()) return from;
    for (const auto& child : from->children()) {
        if (child->name() == parts[index] && child->activeInHierarchy()) {
            // A dead end does not stop the search. If two children are named a and only the second
            // has a child b, a/b fails in the first and goes on to the second.
            if (GameObject* hit = FollowActive(child.get(), parts, index + 1)) return hit;
        }
    }
    return nullptr;
}

}  // namespace

// ---- Scene ---------------------------------------------------------------------------------

namespace {
// name() returns a reference, so a Scene without data needs a string that outlives the call.
const std::string kNoName;
}

const std::string& Scene::name() const { return m_data ? m_data->name : kNoName; }
bool Scene::isLoaded() const { return m_data && m_data->loaded; }
int Scene::handle() const { return m_data ? m_data->handle : 0; }
int Scene::rootCount() const { return m_data ? static_cast<int>(m_data->roots.size()) : 0; }
std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> roots;
    if (!m_data) return roots;
    for (const auto& r : m_data->roots) roots.push_back(r.get());
    return roots;
}

// ---- GameObject ----------------------------------------------------------------------------

GameObject::GameObject(std::string name) : m_name(std::move(name)) {
    // The Transform goes in first because Attach replaces the front of m_components when it swaps
    // in a subtype. Its raw pointer is taken before the move empties the unique_ptr.
    auto transform = std::make_unique<Transform>();
    transform->m_gameObject = this;
    m_transform = transform.get();
    m_components.push_back(std::move(transform));
}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
    detail::ObjectModel* model = Model("GameObject::Create");
    if (!model) return nullptr;
    GameObject* parentObject = parent ? parent->gameObject() : nullptr;
    if (parentObject && parentObject->m_destroying) {
        Debug::LogError("Can't add '" + name + "' under an object that is being destroyed");
        return nullptr;
    }
    return model->CreateObject(std::move(name), parentObject);
}

bool GameObject::activeInHierarchy() const {
    // One inactive ancestor makes everything below it inactive, whatever m_activeSelf says further
    // down.
    for (const GameObject* g = this; g; g = g->m_parent) {
        if (!g->m_activeSelf) return false;
    }
    return true;
}

bool GameObject::markedForDestroy() const {
    for (const GameObject* g = this; g; g = g->m_parent) {
        if (g->m_pendingDestroy || g->m_destroying) return true;
    }
    return false;
}

void GameObject::SetActive(bool active) {
    if (m_activeSelf == active) return;
    m_activeSelf = active;
    Transform::HierarchyChanged();
    // An object being destroyed still records the flag but is not handed to the model again.
    if (m_destroying) return;
    if (auto* model = detail::ObjectModel::Current()) model->Touch(*this);
}

Scene GameObject::scene() const {
    // The scene is read from the root: Keep changes m_scene on the root alone, so a child's own
    // value may be out of date.
    const GameObject* g = this;
    while (g->m_parent) g = g->m_parent;
    return Scene(g->m_scene);
}

Component* GameObject::Attach(std::unique_ptr<Component> component, std::uint8_t frameHooks,
                              Component* (*factory)(GameObject&), bool isTransform) {
    detail::ObjectModel* model = Model("AddComponent");
    if (!model) return nullptr;
    if (m_destroying) {
        Debug::LogError("Can't add a component to '" + m_name + "' while it is being destroyed");
        return nullptr;
    }
    // raw stays usable after ownership moves into m_components. On the error return below,
    // component still owns the object and frees it.
    Component* raw = component.get();
    raw->m_gameObject = this;
    raw->m_frameHooks = frameHooks;
    raw->m_factory = factory;
    // At most one swap per object: a plain Transform is refused, and so is a further subtype once
    // one is in place.
    if (isTransform) {
        // A Transform subtype takes the place of the plain Transform, keeping its values.
        if (typeid(*raw) == typeid(Transform) || typeid(*m_transform) != typeid(Transform)) {
            Debug::LogError("'" + m_name + "' already has a Transform of that kind");
            return nullptr;
        }
        Transform* old = m_transform;
        auto* replacement = static_cast<Transform*>(raw);
        replacement->CopyStateFrom(*old);
        // The model forgets the old Transform and its life block is cleared while it still exists,
        // because doomed frees it at the end of this branch. m_transform must point at the
        // replacement by then.
        model->Forget(*old);
        old->m_destroying = true;
        old->lifeBlock()->object = nullptr;
        m_transform = replacement;
        std::unique_ptr<Component> doomed = std::move(m_components.front());
        m_components.front() = std::move(component);
    } else {
        m_components.push_back(std::move(component));
    }
    model->Touch(*raw);
    return raw;
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
    detail::ObjectModel* model = detail::ObjectModel::Current();
    if (!model || nameOrPath.empty()) return nullptr;
    const bool fromRoot = nameOrPath.front() == '/';
    auto parts = SplitPath(nameOrPath);
    if (parts.empty()) return nullptr;
    GameObject* found = nullptr;
    auto consider = [&](GameObject& g) {
        // The first hit wins. The walk over the objects is not stopped, so later ones are turned
        // away here. FollowActive starts at index 1 because parts[0] is matched here.
        if (found || g.name() != parts[0] || !g.activeInHierarchy()) return;
        found = FollowActive(&g, parts, 1);
    };
    if (fromRoot) {
        auto visitRoots = [&](const detail::SceneData& scene) {
            for (const auto& root : scene.roots) {
                if (!root->m_destroying) consider(*root);
            }
        };
        for (const auto& scene : model->scenes) visitRoots(*scene);
        visitRoots(*model->keptScene);
    } else {
        // Without a leading slash the first part may match an object at any depth, not just a
        // root.
        model->ForEachObject(consider);
    }
    return found;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    GameObject* found = nullptr;
    detail::ForEachObject([&](GameObject& g) {
        if (!found && g.CompareTag(tag) && g.activeInHierarchy()) found = &g;
    });
    return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    detail::ForEachObject([&](GameObject& g) {
        if (g.CompareTag(tag) && g.activeInHierarchy()) out.push_back(&g);
    });
    return out;
}

// ---- Object's scene-graph entry points -------------------------------------------------------

void Object::Destroy(Object* object, float delaySeconds) {
    detail::ObjectModel* model = detail::ObjectModel::Current();
    if (!object || !model) return;
    if (delaySeconds > 0) {
        // The object may be gone before the delay ends, so the callback holds a Ref and looks it
        // up again instead of keeping the raw pointer. A delay of zero or less marks it at once.
        Ref<Object> target(object);
        model->AddInvoke(*object, "Destroy", [target] {
            if (Object* o = target.Get()) Object::Destroy(o);
        }, delaySeconds, 0);
        return;
    }
    model->MarkForDestroy(*object);
}

void Object::DestroyImmediate(Object* object) {
    detail::ObjectModel* model = detail::ObjectModel::Current();
    if (object && model) model->DestroyNow(*object);
}

void Object::DontDestroyOnLoad(Object* object) {
    detail::ObjectModel* model = detail::ObjectModel::Current();
    if (!object || !model) return;
    GameObject* g = dynamic_cast<GameObject*>(object);
    if (auto* c = dynamic_cast<Component*>(object)) g = c->gameObject();
    if (g) model->Keep(*g);
}

namespace detail {

void ObjectModel::Keep(GameObject& g) {
    if (g.m_destroying || g.m_scene == keptScene) return;
    if (g.m_parent) {
        Debug::LogWarning("DontDestroyOnLoad only works for root GameObjects ('" + g.name() + "')");
        return;
    }
    auto& roots = g.m_scene->roots;
    auto it = std::find_if(roots.begin(), roots.end(), [&](const auto& p) { return p.get() == &g; });
    if (it == roots.end()) return;
    // Ownership is moved out before the erase, since erasing an entry that still owned g would
    // destroy it. Until the push_back, moved is the sole owner.
    std::unique_ptr<GameObject> moved = std::move(*it);
    roots.erase(it);
    g.m_scene = keptScene;
    keptScene->roots.push_back(std::move(moved));
    Transform::HierarchyChanged();
}

}  // namespace detail
}  // namespace engine
