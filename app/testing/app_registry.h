#pragma once
// The app's own scenes and templates for one test: registered as orvel registers them (the
// first scene under the settings asset's InitialScene, as read at construction), and taken away
// again at the end, overrides included. A test replaces only what it must:
//
//   orvel::testing::ScopedAppRegistry app;
//   app.OverrideScene(SceneLauncher::UI_SCENE, [](engine::Scene) { ... a recording UI root ... });
//   app.OverrideTemplate(kMaintenancePopupTemplate, [](engine::GameObject& root) { ... });
#include <string>
#include <utility>
#include <vector>

#include "app/app_scenes.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/template_registry.h"

namespace Quinterra {}

namespace orvel::testing {
using namespace ::Quinterra;

class ScopedAppRegistry {
public:
    ScopedAppRegistry() { App::RegisterScenesAndTemplates(); }
    ~ScopedAppRegistry() {
        App::UnregisterScenesAndTemplates();
        for (const std::string& name : m_templates) engine::TemplateRegistry::Unregister(name);
        for (const std::string& name : m_scenes) engine::SceneRegistry::Unregister(name);
    }
    ScopedAppRegistry(const ScopedAppRegistry&) = delete;
    ScopedAppRegistry& operator=(const ScopedAppRegistry&) = delete;

    // Replaces (or adds) one template or scene for this test.
    void OverrideTemplate(const std::string& name, engine::TemplateRegistry::Builder builder) {
        m_templates.push_back(name);
        engine::TemplateRegistry::Register(name, std::move(builder));
    }
    void OverrideScene(const std::string& name, engine::SceneRegistry::Builder builder) {
        m_scenes.push_back(name);
        engine::SceneRegistry::Register(name, std::move(builder));
    }

private:
    std::vector<std::string> m_templates;
    std::vector<std::string> m_scenes;
};

}  // namespace orvel::testing
