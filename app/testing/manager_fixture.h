#pragma once
// The third rung of the test fixtures: UiTest with the app's own scenes and templates
// registered (ScopedAppRegistry) and one platform manager made from the app's manager template,
// so with the app's parts and assets; not initialised. A fault in the real template fails here.
#include <gtest/gtest.h>

#include "app/platform_templates.h"
#include "app/testing/app_registry.h"
#include "core/orvel_manager.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/testing/ui_fixture.h"

namespace Quinterra {}

namespace orvel::testing {
using namespace ::Quinterra;

// The manager's object lives while the value does: a bare manager, or one from a template.
class ScopedManager {
public:
    ScopedManager() : m_manager(engine::GameObject::Create("ORVELManager")->AddComponent<ORVELManager>()) {}
    explicit ScopedManager(const char* templateName)
        : m_manager(engine::Object::Instantiate<ORVELManager>(templateName)) {}
    ~ScopedManager() { Destroy(); }
    ScopedManager(const ScopedManager&) = delete;
    ScopedManager& operator=(const ScopedManager&) = delete;

    ORVELManager* operator->() const { return m_manager; }
    ORVELManager& operator*() const { return *m_manager; }
    ORVELManager* get() const { return m_manager; }
    explicit operator bool() const { return m_manager != nullptr; }
    // Ends the manager now (its routines, its data hub).
    void Destroy() {
        if (m_manager) engine::Object::DestroyImmediate(m_manager->gameObject());
        m_manager = nullptr;
    }

private:
    ORVELManager* m_manager;
};

class ManagerTest : public UiTest {
protected:
    ScopedAppRegistry app;
    ScopedManager manager{kManagerTemplate};
};

}  // namespace orvel::testing
