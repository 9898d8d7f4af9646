/*
 * Registers the app's scenes and templates on construction and, on destruction, removes them and
 * then each name an override recorded, so that registrations do not carry over into the next test.
 */
#include "app/testing/app_registry.h"

#include "app/app_scenes.h"

namespace Quinterra::testing_support {

ScopedAppRegistry::ScopedAppRegistry() { App::RegisterScenesAndTemplates(); }

ScopedAppRegistry::~ScopedAppRegistry() {
    App::UnregisterScenesAndTemplates();
    for (const std::string& name : m_templates) engine::TemplateRegistry::Unregister(name);
    for (const std::string& name : m_scenes) engine::SceneRegistry::Unregister(name);
}

void ScopedAppRegistry::OverrideTemplate(const std::string& name, engine::TemplateRegistry::Builder builder) {
    // The destructor unregisters from this list, so a name missing here would outlive the test.
    m_templates.push_back(name);
    engine::TemplateRegistry::Register(name, std::move(builder));
}

void ScopedAppRegistry::OverrideScene(const std::string& name, engine::SceneRegistry::Builder builder) {
    m_scenes.push_back(name);
    engine::SceneRegistry::Register(name, std::move(builder));
}

}  // namespace Quinterra::testing_support
