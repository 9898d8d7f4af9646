/*
 * Keeps one table of builders by name for the whole process, and makes live object trees either
 * from a name or by copying an existing object. Both Instantiate overloads open a batch on the
 * current ObjectModel, call Build or Clone, and close it, so the tree is complete before its Awake
 * hooks run. Copying goes through CloneTree, which makes a fresh tree, and CopyInto, which brings
 * the source's state onto it; the two call each other down through the children.
 */
#include "platform/engine/template_registry.h"

#include <typeinfo>

#include "platform/engine/debug.h"
#include "platform/engine/guard.h"
#include "platform/engine/named_registry.h"
#include "platform/engine/object_model.h"

namespace engine {
namespace {

using detail::NamedRegistry;

// Made on the first call, so static initializers elsewhere may register templates whatever order
// they run in.
NamedRegistry<TemplateRegistry::Builder>& Builders() {
    static NamedRegistry<TemplateRegistry::Builder> builders;
    return builders;
}

}  // namespace

void TemplateRegistry::Register(std::string name, Builder builder) {
    Builders().Register(std::move(name), std::move(builder));
}
void TemplateRegistry::Unregister(std::string_view name) { Builders().Unregister(name); }
bool TemplateRegistry::Contains(std::string_view name) { return Find(name) != nullptr; }
const TemplateRegistry::Builder* TemplateRegistry::Find(std::string_view name) { return Builders().Find(name); }

void RegisterTemplates(std::span<const TemplateEntry> table) {
    for (const TemplateEntry& entry : table) entry.Register();
}
void UnregisterTemplates(std::span<const TemplateEntry> table) {
    for (const TemplateEntry& entry : table) entry.Unregister();
}

// ---- Instantiate ---------------------------------------------------------------------------

GameObject* Object::Instantiate(std::string_view templateName, Transform* parent) {
    auto* model = detail::ObjectModel::Current();
    if (!model) return nullptr;
    model->BeginBatch();
    GameObject* root = model->Build(templateName, parent ? parent->gameObject() : nullptr);
    Ref<GameObject> result(root);
    // The suffix goes on after the builder but before EndBatch, so Awake already sees the final
    // name, such as "LoginView(Clone)".
    if (root) root->SetName(root->name() + "(Clone)");
    model->EndBatch();
    return result.Get();  // Awake may have destroyed it
}

GameObject* Object::Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays) {
    auto* model = detail::ObjectModel::Current();
    if (!model || !original) return nullptr;
    model->BeginBatch();
    Ref<GameObject> result(model->Clone(*original, parent ? parent->gameObject() : nullptr, worldPositionStays));
    model->EndBatch();
    return result.Get();
}

namespace detail {

GameObject* ObjectModel::Build(std::string_view templateName, GameObject* parent) {
    const TemplateRegistry::Builder* builder = TemplateRegistry::Find(templateName);
    if (!builder) {
        Debug::LogError("Template '" + std::string(templateName) + "' is not registered");
        return nullptr;
    }
    if (parent && parent->m_destroying) return nullptr;
    GameObject* root = CreateObject(std::string(templateName), parent);
    // Remembered so that CloneTree can run the same builder again for a copy of this object.
    root->m_templateName = std::string(templateName);
    // The builder is free to destroy its own root, so the result is read back through the Ref.
    Ref<GameObject> alive(root);
    const std::string where = "the template '" + std::string(templateName) + "'";
    Guarded(where, [&] { (*builder)(*root); });
    return alive.Get();
}

GameObject* ObjectModel::Clone(const GameObject& original, GameObject* parent, bool worldPositionStays) {
    if (parent && parent->m_destroying) return nullptr;
    GameObject* copy = CloneTree(original, parent);
    if (!copy) return nullptr;
    // CopyInto has just given the copy the original's plain name, so the suffix must come after
    // CloneTree. Only the root gets it: children keep their names, by which CopyInto pairs them.
    copy->m_name = original.m_name + "(Clone)";
    if (worldPositionStays) {
        Transform* t = copy->transform();
        t->SetPosition(original.transform()->position());
        t->SetRotation(original.transform()->rotation());
        // World scale is turned back into a local one: an original of world scale 2 under a parent
        // of 4 gets 0.5. An axis on which the parent's scale is 0 gets 0, which avoids dividing by
        // zero.
        Vector3 scale = original.transform()->lossyScale();
        Transform* p = t->parent();
        if (p) {
            Vector3 ps = p->lossyScale();
            auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
            scale = {div(scale.x, ps.x), div(scale.y, ps.y), div(scale.z, ps.z)};
        }
        t->SetLocalScale(scale);
    }
    return copy;
}

// Running the template's builder first gives the copy whatever the builder sets up that CopyInto
// doesn't carry. A source without a registered template starts as a bare object, and CopyInto adds
// its components and children.
GameObject* ObjectModel::CloneTree(const GameObject& source, GameObject* parent) {
    GameObject* copy = nullptr;
    if (!source.m_templateName.empty() && TemplateRegistry::Contains(source.m_templateName)) {
        copy = Build(source.m_templateName, parent);
    } else {
        copy = CreateObject(source.m_name, parent);
    }
    if (copy) CopyInto(source, *copy);
    return copy;
}

void ObjectModel::CopyInto(const GameObject& source, GameObject& copy) {
    copy.m_name = source.m_name;
    copy.m_tag = source.m_tag;
    copy.m_layer = source.m_layer;
    if (copy.m_activeSelf != source.m_activeSelf) Transform::HierarchyChanged();
    copy.m_activeSelf = source.m_activeSelf;

    // Components pair up by type and by position among those of the same type; ones the copy
    // lacks (added at run time, or an object made by code) are made again by type.
    for (const auto& sourcePtr : source.m_components) {
        const Component& from = *sourcePtr;
        if (from.m_destroying) continue;
        const std::type_info& type = typeid(from);
        // With source components A, B, A, the last has ordinal 1 and pairs with the copy's second
        // A. Components being destroyed are still counted, so those after them keep their place.
        std::size_t ordinal = 0;
        for (const auto& c : source.m_components) {
            if (c.get() == &from) break;
            if (typeid(*c) == type) ++ordinal;
        }
        Component* match = nullptr;
        std::size_t seen = 0;
        for (const auto& c : copy.m_components) {
            // The counter moves only on a type match, because && stops before seen++ otherwise.
            if (typeid(*c) == type && seen++ == ordinal) {
                match = c.get();
                break;
            }
        }
        if (!match) {
            if (!from.m_factory) {
                Debug::LogWarning("'" + source.m_name + "' has a component that can't be copied");
                continue;
            }
            match = from.m_factory(copy);
            if (!match) continue;
        }
        match->m_enabled = from.m_enabled;
        match->CopyStateFrom(from);
    }

    // Children pair up in order by name; the original's others are copied, the template's
    // others (removed from the original since) are dropped.
    std::vector<const GameObject*> sourceChildren;
    for (const auto& c : source.m_children) {
        if (!c->m_destroying) sourceChildren.push_back(c.get());
    }
    std::vector<GameObject*> built;
    // Listed before the loop below, since CloneTree appends new children to the same m_children.
    for (const auto& c : copy.m_children) built.push_back(c.get());
    std::vector<Ref<GameObject>> ordered;
    std::size_t next = 0;
    for (const GameObject* child : sourceChildren) {
        // Source A, X, B against built A, B pairs A, clones X, then pairs B. The search doesn't
        // look ahead: source B against built A, B clones B, and both built children are dropped
        // below.
        if (next < built.size() && built[next]->m_name == child->m_name) {
            CopyInto(*child, *built[next]);
            ordered.emplace_back(built[next++]);
        } else {
            ordered.emplace_back(CloneTree(*child, &copy));
        }
    }
    // Dropped before the reordering, so that sibling indexes count just the children that stay.
    for (; next < built.size(); ++next) DestroyObjectNow(*built[next]);
    // Clones were appended at the end, so A, X, B from the case above is stored as A, B, X; moving
    // X to index 1 restores the source's order.
    for (std::size_t i = 0; i < ordered.size(); ++i) {
        if (GameObject* g = ordered[i].Get()) g->transform()->SetSiblingIndex(static_cast<int>(i));
    }
}

}  // namespace detail
}  // namespace engine
