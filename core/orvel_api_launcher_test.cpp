/*
 * Runs the launcher through whole start-ups with registered scenes and templates, then looks at
 * the loaded scenes, the manager and the shared event list. StartGame brings the game to its
 * settled state and ExitPlatform leaves the platform again; a test that changes the settings does
 * so before StartGame, because the launcher reads them during start-up. The tests cover first
 * start, a reloaded first scene, entry switched off, reopening after an exit, and the background
 * picture.
 */
#include "core/orvel_api_launcher.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "core/orvel_events.h"
#include "core/orvel_manager.h"
#include "core/testing/startup_fixture.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/template_registry.h"
#include "platform/uikit/graphic.h"
#include "platform/uikit/sprite.h"

namespace Quinterra {
namespace {

using ::testing::ElementsAre;
using orvel::testing::Events;
using orvel::testing::RecordingModule;
using orvel::testing::StartupTest;

// Adds three templates to the start-up fixture: two that carry a RecordingModule and one that
// carries no module at all.
class OrvelAPILauncherTest : public StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        RegisterAppScenes(true);
        for (const char* name : {"Attribution", "Engagement"})
            engine::TemplateRegistry::Register(name, [](engine::GameObject& root) { root.AddComponent<RecordingModule>(); });
        engine::TemplateRegistry::Register("NotAModule", [](engine::GameObject&) {});
        // The template without a module stands between the two good ones, so a launcher that
        // stopped at the first failure would never start Engagement.
        modules.m_modulesTemplates = {"Attribution", "NotAModule", "Engagement"};
        record().Environment = ENVIRONMENT::BETA;
        record().BuildType = BUILD_TYPE::NoPayments;
    }
    void TearDown() override {
        // The registry is static and outlives the fixture, so the names are taken out again for
        // the tests that follow.
        for (const char* name : {"Attribution", "Engagement", "NotAModule"}) engine::TemplateRegistry::Unregister(name);
        StartupTest::TearDown();
    }

    // The game starts: its first scene loads, and start-up runs until the platform has settled.
    void StartGame() {
        engine::SceneManager::LoadSceneAsync("ZB21", engine::LoadSceneMode::Single);
        // Initialisation comes first and the launcher scene goes later, so the two waits are
        // needed in this order.
        ASSERT_TRUE(runtime.RunUntil([] { return ORVELManager::IsInitialized(); }, 10));
        ASSERT_TRUE(RunUntilLauncherGone());
    }

    std::vector<std::string> ModuleStarts() const {
        std::vector<std::string> starts;
        // The event list also holds scene and interface events; only entries that begin with
        // "module " count as starts.
        for (const auto& e : Events())
            if (e.rfind("module ", 0) == 0) starts.push_back(e);
        return starts;
    }

    // Leaves the platform as sign-out does, and runs until every switch has settled.
    void ExitPlatform() {
        ::OrvelEvents::OrvelExit();
        ASSERT_TRUE(RunUntilLauncherGone());
        ASSERT_TRUE(RunUntilLauncherGone());  // a reopening runs a sequence of its own
    }
};

TEST_F(OrvelAPILauncherTest, TheFirstSceneMakesTheManagerStartsTheModulesOnceAndOpensThePlatform) {
    StartGame();
    const auto managers = engine::Object::FindObjectsOfType<ORVELManager>(true);
    ASSERT_EQ(managers.size(), 1u);
    EXPECT_EQ(managers[0], ORVELManager::Instance());
    EXPECT_EQ(&managers[0]->Settings(), &settings);
    // Instantiated objects carry the "(Clone)" suffix, and the two words after it are the
    // environment and build type set in SetUp.
    EXPECT_THAT(ModuleStarts(), ElementsAre("module Attribution(Clone) BETA NoPayments",
                                            "module Engagement(Clone) BETA NoPayments"));
    for (const char* name : {"Attribution(Clone)", "Engagement(Clone)"}) {
        engine::GameObject* module = engine::GameObject::Find(name);
        ASSERT_NE(module, nullptr);
        EXPECT_EQ(module->transform()->parent(), managers[0]->transform());  // kept across loads
    }
    EXPECT_TRUE(log.Contains("module NotAModule has no module component"));
    // The launcher scene is absent because it is only passed through on the way to orVelUI.
    EXPECT_THAT(LoadedScenes(), ElementsAre("ZB21", "orVelUI"));
    EXPECT_TRUE(managers[0]->isOrvelOpen());
}

TEST_F(OrvelAPILauncherTest, AReloadedFirstSceneMakesNoManagerAndStartsNoModule) {
    StartGame();
    ORVELManager* manager = ORVELManager::Instance();
    // A game's round trip: the first scene goes and comes back.
    engine::SceneManager::UnloadSceneAsync("ZB21");
    // The scene operations are asynchronous; the frames let the unload finish before the same
    // scene is loaded again.
    runtime.RunFrames(2);
    engine::SceneManager::LoadSceneAsync("ZB21", engine::LoadSceneMode::Additive);
    runtime.RunFrames(3);
    EXPECT_EQ(engine::Object::FindObjectsOfType<ORVELManager>(true).size(), 1u);
    EXPECT_EQ(ORVELManager::Instance(), manager);
    // The events were not cleared, so these are the two starts of StartGame and the reload added
    // none.
    EXPECT_EQ(ModuleStarts().size(), 2u);
    auto* launcher = engine::Object::FindObjectOfType<OrvelAPILauncher>();
    ASSERT_NE(launcher, nullptr);
    // An empty reference shows that the new launcher found the existing manager and made none
    // itself.
    EXPECT_FALSE(launcher->m_orvelManagerInstance);
}

TEST_F(OrvelAPILauncherTest, WithoutAutomaticEntryThePlatformNeverOpens) {
    record().EnterOrvelAutomatically = false;
    StartGame();
    EXPECT_THAT(LoadedScenes(), ElementsAre("ZB21"));
    // Modules start whether or not the platform opens; the setting is read only in LaunchOrvel.
    EXPECT_EQ(ModuleStarts().size(), 2u);
    RecordSceneOperations();
    // The exit still arms the wait for the launcher scene, but LaunchOrvel then declines to open
    // anything.
    ExitPlatform();
    EXPECT_FALSE(IsLoaded("orVelUI"));
    EXPECT_THAT(LoadedScenes(), ElementsAre("ZB21"));
}

TEST_F(OrvelAPILauncherTest, WithAutomaticEntryThePlatformOpensAgainOnceLauncherIsUnloaded) {
    StartGame();
    // Drops the start-up events, so the exact comparison below sees the exit and the reopening
    // alone.
    Events().clear();
    RecordSceneOperations();
    ExitPlatform();
    // The first three events are the exit; the other four are the reopening, which passes through
    // Launcher a second time.
    EXPECT_THAT(Events(), ElementsAre("load Launcher", "unload orVelUI", "unload Launcher", "load Launcher",
                                      "load orVelUI", "ui init", "unload Launcher"));
    EXPECT_THAT(LoadedScenes(), ElementsAre("ZB21", "orVelUI"));

    // A reloaded first scene subscribes its new launcher while the old one's subscription went
    // with it: one exit still reopens once.
    engine::SceneManager::UnloadSceneAsync("ZB21");
    runtime.RunFrames(2);
    engine::SceneManager::LoadSceneAsync("ZB21", engine::LoadSceneMode::Additive);
    runtime.RunFrames(3);
    Events().clear();
    ExitPlatform();
    // Two launchers answering the same exit would give 2 here.
    EXPECT_EQ(std::count(Events().begin(), Events().end(), "load orVelUI"), 1);
    EXPECT_THAT(LoadedScenes(), ElementsAre("ZB21", "orVelUI"));
}

TEST_F(OrvelAPILauncherTest, TheFirstScenesBackgroundShowsTheSettingsPicture) {
    auto texture = std::make_shared<uikit::Texture2D>(2, 2);
    // Set before the game starts, because Start hands the picture over once and does not follow
    // later changes.
    record().LayoutBackground = uikit::Sprite::Create(texture, engine::Rect(0, 0, 2, 2), {0.5f, 0.5f});
    StartGame();
    auto* launcher = engine::Object::FindObjectOfType<OrvelAPILauncher>();
    ASSERT_NE(launcher, nullptr);
    ASSERT_TRUE(launcher->m_launcherBackground);
    EXPECT_EQ(launcher->m_launcherBackground->sprite(), record().LayoutBackground);
}

}  // namespace
}  // namespace Quinterra
