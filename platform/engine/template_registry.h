#pragma once
// Templates (prefabs): functions that build an object tree, registered by name. Instantiate
// creates the root, runs the builder on it, and only then wakes the tree, so a builder sets up
// its components before any Awake runs.
//
//   TemplateRegistry::Register("LoginView", [](GameObject& root) {
//       root.AddComponent<LoginView>();
//       Object::Instantiate("BackButton", root.transform());
//   });
//
// A template a class owns is declared once beside it as a typed handle, so its name is spelled
// in one place and a table of handles is what gets registered and unregistered:
//
//   inline constexpr engine::TemplateHandle<LoginView> LoginViewTemplate{"LoginView", &LoginView::Build};
//   LoginView* view = LoginViewTemplate.Instantiate(parent);
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace engine {

class GameObject;
class Transform;

class TemplateRegistry {
public:
    using Builder = std::function<void(GameObject& root)>;

    // Registering a name again replaces its builder.
    static void Register(std::string name, Builder builder);
    static void Unregister(std::string_view name);
    static bool Contains(std::string_view name);
    static const Builder* Find(std::string_view name);
};

// A template's name and builder, whatever its root's class.
struct TemplateEntry {
    std::string_view name;
    void (*build)(GameObject& root) = nullptr;

    void Register() const { TemplateRegistry::Register(std::string(name), build); }
    void Unregister() const { TemplateRegistry::Unregister(name); }
};

// A template whose root carries a T.
template <class T>
struct TemplateHandle : TemplateEntry {
    constexpr TemplateHandle(std::string_view templateName, void (*builder)(GameObject& root))
        : TemplateEntry{templateName, builder} {}
    // The root's T, or null (logged) when the name is not registered.
    T* Instantiate(Transform* parent = nullptr) const;
};

// Registers (or unregisters) every entry of a table of templates.
void RegisterTemplates(std::span<const TemplateEntry> table);
void UnregisterTemplates(std::span<const TemplateEntry> table);

}  // namespace engine

#include "platform/engine/game_object.h"

namespace engine {

template <class T>
T* TemplateHandle<T>::Instantiate(Transform* parent) const {
    return Object::Instantiate<T>(name, parent);
}

}  // namespace engine
