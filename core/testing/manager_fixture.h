#pragma once
// A Runtime on a virtual clock with one platform manager on its own object, per test.
#include <gtest/gtest.h>

#include <memory>

#include "core/orvel_manager.h"
#include "platform/engine/clock.h"
#include "platform/engine/game_object.h"
#include "platform/engine/runtime.h"
#include "platform/engine/testing/runtime_fixture.h"

namespace Quinterra::testing_support {

// The manager's object lives while the value does.
class ScopedManager {
public:
    ScopedManager() : m_manager(engine::GameObject::Create("ORVELManager")->AddComponent<ORVELManager>()) {}
    ~ScopedManager() { engine::Object::DestroyImmediate(m_manager->gameObject()); }
    ScopedManager(const ScopedManager&) = delete;
    ScopedManager& operator=(const ScopedManager&) = delete;

    ORVELManager* operator->() const { return m_manager; }
    ORVELManager& operator*() const { return *m_manager; }
    ORVELManager* get() const { return m_manager; }

private:
    ORVELManager* m_manager;
};

class ManagerTest : public ::testing::Test {
protected:
    engine::Runtime runtime{std::make_unique<engine::VirtualClock>(orvel::testing::kStartTicks)};
    ScopedManager manager;
};

}  // namespace Quinterra::testing_support
