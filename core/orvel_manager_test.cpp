/*
 * Checks which manager counts as the current one, and what loading the key material reports. The
 * first test makes its own runtime and managers, while the second uses the fixture's manager and
 * reads the captured log.
 */
#include "core/orvel_manager.h"

#include <gtest/gtest.h>

#include "core/app_settings.h"
#include "app/testing/manager_fixture.h"
#include "platform/engine/debug.h"

namespace Quinterra {
namespace {

using orvel::testing::ManagerTest;
using orvel::testing::ScopedManager;

TEST(ORVELManagerTest, InstanceIsTheFirstManagerWhileItLives) {
    // Asked before anything is made, so an instance left behind by an earlier test would show
    // here.
    EXPECT_EQ(ORVELManager::Instance(), nullptr);
    engine::Runtime runtime;
    {
        ScopedManager first;
        EXPECT_EQ(ORVELManager::Instance(), first.get());
        auto* secondObject = engine::GameObject::Create("ORVELManager");
        auto* second = secondObject->AddComponent<ORVELManager>();
        // The raw pointer cannot be tested once the object is gone; the Ref can, and turns false
        // after the frame.
        engine::Ref<engine::GameObject> secondRef(secondObject);
        EXPECT_NE(second, first.get());
        EXPECT_EQ(ORVELManager::Instance(), first.get());
        runtime.RunFrame();  // the duplicate destroys itself at the end of the frame
        EXPECT_FALSE(secondRef);
        EXPECT_EQ(ORVELManager::Instance(), first.get());
    }
    EXPECT_EQ(ORVELManager::Instance(), nullptr);
}

TEST_F(ManagerTest, KeyMaterialErrorsNameNoSecret) {
    AppSettings settings;
    settings.Set("seed.key-file", "textures/no-such-key.png", true);
    settings.Set("seed.default-digits", "", true);
    engine::LogCapture capture;
    // Both settings are bad at once and both messages are expected below, so loading has to go on
    // to the digits after the key file has failed.
    EXPECT_FALSE(manager->LoadKeyMaterial(settings));
    EXPECT_TRUE(manager->QRIcon.empty());
    EXPECT_TRUE(capture.Contains("the seed key file cannot be read"));
    EXPECT_TRUE(capture.Contains("the seed default digits are not set"));
    EXPECT_FALSE(capture.Contains("no-such-key"));

    std::string error;
    ASSERT_TRUE(settings.Load({AppSettings::DefaultFile(), {}, [](const std::string&) { return std::nullopt; }}, error));
    // Drops the two errors logged above, which would otherwise fail the final check for an empty
    // log.
    capture.Clear();
    EXPECT_TRUE(manager->LoadKeyMaterial(settings));
    EXPECT_GE(manager->QRIcon.size(), 700u);
    EXPECT_EQ(manager->seedDefaultDigits.size(), 8u);
    EXPECT_TRUE(capture.Lines().empty());
}

}  // namespace
}  // namespace Quinterra
