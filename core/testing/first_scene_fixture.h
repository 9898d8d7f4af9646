#pragma once
// The app's own scenes, the game's first scene among them, on the start-up fixture: the first
// scene's launcher makes the manager from the app's template on the app's settings asset, as a
// run of orvel does (the platform is not entered by itself unless a test asks for it).
#include <string>

#include "app/app_scenes.h"
#include "app/platform_templates.h"
#include "core/app_settings.h"
#include "core/orvel_manager.h"
#include "core/scene_launcher.h"
#include "core/testing/startup_fixture.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/screen.h"

namespace orvel::testing {

class FirstSceneTest : public StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        if (HasFatalFailure()) return;
        std::string error;
        ASSERT_TRUE(LoadSettingsAsset(AppSettings::Shared(), error)) << error;
        App::RegisterScenesAndTemplates();
        engine::Screen::ResetForTests();
        app().EnterOrvelAutomatically = false;
    }
    void TearDown() override {
        StartupTest::TearDown();
        App::UnregisterScenesAndTemplates();
    }

    // The app's settings record, as the first scene's launcher hands it to the manager.
    static QuinterraSettings& app() { return SettingsAsset().GetValue(); }

    // Loads the first scene (in place of everything) and runs until the manager it makes is
    // initialised.
    ORVELManager* LoadFirstScene(engine::LoadSceneMode mode = engine::LoadSceneMode::Single) {
        engine::SceneManager::LoadSceneAsync(app().InitialScene, mode);
        EXPECT_TRUE(runtime.RunUntil([] { return ORVELManager::IsInitialized(); }, 30));
        runtime.RunFrames(2);
        return ORVELManager::Instance();
    }

    // "orVelUI" loaded anew, then SetUI and LaunchUI, as the scene launcher and the finishing
    // state do: the manager's new root, null unless it has deployed.
    UIManager* OpenPlatform(ORVELManager& manager) {
        engine::SceneManager::LoadSceneAsync(SceneLauncher::UI_SCENE, engine::LoadSceneMode::Additive);
        runtime.RunFrames(2);
        manager.SetUI();
        manager.LaunchUI();
        UIManager* root = manager.uIManager<UIManager>();
        return root && root->allDeployed() ? root : nullptr;
    }
};

}  // namespace orvel::testing
