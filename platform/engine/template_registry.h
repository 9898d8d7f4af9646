#pragma once
// Templates (prefabs): functions that build an object tree, registered by name. Instantiate
// creates the root, runs the builder on it, and only then wakes the tree, so a builder sets up
// its components before any Awake runs.
//
//   TemplateRegistry::Register("LoginView", [](GameObject& root) {
//       root.AddComponent<LoginView>();
//       Object::Instantiate("BackButton", root.transform());
//   });
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class GameObject;

class TemplateRegistry {
public:
    using Builder = std::function<void(GameObject& root)>;

    // Registering a name again replaces its builder.
    static void Register(std::string name, Builder builder);
    static void Unregister(std::string_view name);
    static bool Contains(std::string_view name);
    static const Builder* Find(std::string_view name);
};

}  // namespace engine
