#pragma once
// The app's own scenes and templates for one test: registered as orvel registers them (the
// first scene under the settings asset's InitialScene, as read at construction), and taken away
// again at the end, overrides included. A test replaces only what it must:
//
//   testing_support::ScopedAppRegistry app;
//   app.OverrideScene(SceneLauncher::UI_SCENE, [](engine::Scene) { ... a recording UI root ... });
//   app.OverrideTemplate(kMaintenancePopupTemplate, [](engine::GameObject& root) { ... });
#include <string>
#include <vector>

#include "platform/engine/scene_manager.h"
#include "platform/engine/template_registry.h"

namespace Quinterra::testing_support {

class ScopedAppRegistry {
public:
    ScopedAppRegistry();
    ~ScopedAppRegistry();
    ScopedAppRegistry(const ScopedAppRegistry&) = delete;
    ScopedAppRegistry& operator=(const ScopedAppRegistry&) = delete;

    // Replaces (or adds) one template or scene for this test.
    void OverrideTemplate(const std::string& name, engine::TemplateRegistry::Builder builder);
    void OverrideScene(const std::string& name, engine::SceneRegistry::Builder builder);

private:
    std::vector<std::string> m_templates;
    std::vector<std::string> m_scenes;
};

}  // namespace Quinterra::testing_support
