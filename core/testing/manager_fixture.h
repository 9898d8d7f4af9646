#pragma once
// A Runtime on a virtual clock with one platform manager per test, made from the app's own
// manager template (so with the app's parts and assets); not initialised.
#include <gtest/gtest.h>

#include <memory>

#include "app/platform_templates.h"
#include "core/orvel_manager.h"
#include "platform/engine/clock.h"
#include "platform/engine/game_object.h"
#include "platform/engine/runtime.h"
#include "platform/engine/template_registry.h"
#include "platform/engine/testing/runtime_fixture.h"

namespace Quinterra::testing_support {

// The manager's object lives while the value does: a bare manager, or one from a template.
class ScopedManager {
public:
    ScopedManager() : m_manager(engine::GameObject::Create("ORVELManager")->AddComponent<ORVELManager>()) {}
    explicit ScopedManager(const char* templateName)
        : m_manager(engine::Object::Instantiate<ORVELManager>(templateName)) {}
    ~ScopedManager() { engine::Object::DestroyImmediate(m_manager->gameObject()); }
    ScopedManager(const ScopedManager&) = delete;
    ScopedManager& operator=(const ScopedManager&) = delete;

    ORVELManager* operator->() const { return m_manager; }
    ORVELManager& operator*() const { return *m_manager; }
    ORVELManager* get() const { return m_manager; }

private:
    ORVELManager* m_manager;
};

// The app's manager and maintenance notice templates, registered while the value lives.
class ScopedPlatformTemplates {
public:
    ScopedPlatformTemplates() { RegisterPlatformTemplates(); }
    ~ScopedPlatformTemplates() {
        engine::TemplateRegistry::Unregister(kManagerTemplate);
        engine::TemplateRegistry::Unregister(kMaintenancePopupTemplate);
    }
    ScopedPlatformTemplates(const ScopedPlatformTemplates&) = delete;
    ScopedPlatformTemplates& operator=(const ScopedPlatformTemplates&) = delete;
};

class ManagerTest : public ::testing::Test {
protected:
    engine::Runtime runtime{std::make_unique<engine::VirtualClock>(orvel::testing::kStartTicks)};
    ScopedPlatformTemplates templates;
    ScopedManager manager{kManagerTemplate};
};

}  // namespace Quinterra::testing_support
