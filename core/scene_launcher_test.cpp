/*
 * Runs the launcher's sequences against registered scenes and checks the order of scene
 * operations, the scenes left loaded and the state of the shared record. The fixture starts a
 * manager with a single recording state, and Switch requests an action and runs frames until its
 * sequence has ended. Scene operations and the return from a game go into one event list, which
 * the tests clear before the part they measure. Recording adds listeners to the static scene
 * events, so the tests clear those listeners before recording again.
 */
#include "core/scene_launcher.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/orvel_manager.h"
#include "core/orvel_states.h"
#include "core/testing/startup_fixture.h"
#include "data/data_manager.h"
#include "platform/engine/application.h"
#include "platform/engine/gc.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/screen.h"
#include "platform/engine/time.h"
#include "platform/uikit/graphic.h"
#include "platform/uikit/sprite.h"

namespace Quinterra {
namespace {

using ::testing::ElementsAre;
using orvel::testing::Events;
using orvel::testing::StartupTest;

// The idle state, recording that the platform is back after a game.
class ReturnState : public OrvelBaseState {
public:
    using OrvelBaseState::OrvelBaseState;
    std::string GetID() override { return "ReturnState"; }
    void OnEnter() override {}
    void OnExit() override {}
    void OnUpdate() override {}
    void OnNetworkConnectionTurnedOn() override {}
    void OnNetworkConnectionTurnedOff() override {}
    // The one callback that records anything. It marks the end of ExitGame, which leaves
    // "Launcher" loaded and so gives no unload to wait for.
    void OnGameFinished() override { Events().push_back("game finished"); }
};

class SceneLauncherTest : public StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        RegisterAppScenes(false);
        manager = StartManager();
        ASSERT_NE(manager, nullptr);
        std::vector<std::unique_ptr<OrvelBaseState>> states;
        states.push_back(std::make_unique<ReturnState>(manager));
        // The pointer is taken before the vector is moved away. Moving a unique_ptr does not move
        // the state it owns, so the pointer can still be used for SetCurrentState.
        OrvelBaseState* state = states.back().get();
        manager->BuildStateMachine(std::move(states));
        manager->SetCurrentState(state);
    }

    void Load(const std::vector<std::string>& scenes) {
        for (const auto& name : scenes) engine::SceneManager::LoadSceneAsync(name, engine::LoadSceneMode::Additive);
        // The loads are only requested above; these frames let them finish before a test looks at
        // the scenes.
        runtime.RunFrames(2);
    }

    // Writes the action, loads "Launcher" and runs until the sequence has ended: "Launcher"
    // unloaded, or, after ExitGame, the platform told that the game is over.
    void Switch(LaunchAction action) {
        manager->RequestLaunch(action);
        // The other actions end when "Launcher" is gone. The check for an empty list must come
        // first, as back() on an empty list is undefined.
        if (action == LaunchAction::ExitGame) {
            ASSERT_TRUE(runtime.RunUntil(
                [] { return !Events().empty() && Events().back() == "game finished"; }, 5));
            return;
        }
        ASSERT_TRUE(RunUntilLauncherGone());
    }

    ORVELManager* manager = nullptr;
};

TEST_F(SceneLauncherTest, EachSequenceLoadsAndUnloadsItsScenesInOrder) {
    struct Row {
        const char* name;
        std::vector<std::string> before;
        bool rulesShown;
        LaunchAction action;
        std::vector<std::string> operations;
        std::vector<std::string> after;
    };
    // The rows differ in the scenes present at the start and in whether the rules were shown
    // before. An unseen tutorial makes the first game go on to "ZB21Rules", while a later game
    // stops at "ZB21Game".
    const std::vector<Row> rows = {
        {"enter the platform", {"ZB21"}, false, LaunchAction::EnterOrvel,
         {"load Launcher", "load orVelUI", "ui init", "unload Launcher"}, {"ZB21", "orVelUI"}},
        {"leave the platform", {"ZB21", "orVelUI"}, false, LaunchAction::ExitOrvel,
         {"load Launcher", "unload orVelUI", "unload Launcher"}, {"ZB21"}},
        {"leave the onboarding", {"ZB21", "orVelUI", "Tutorial"}, false, LaunchAction::ExitOrvel,
         {"load Launcher", "unload orVelUI", "unload Tutorial", "unload Launcher"}, {"ZB21"}},
        {"first game", {"ZB21", "orVelUI"}, false, LaunchAction::EnterGame,
         {"load Launcher", "unload orVelUI", "unload ZB21", "load ZB21Game", "load ZB21Rules", "unload Launcher"},
         {"ZB21Game", "ZB21Rules"}},
        {"later game from the onboarding", {"ZB21", "orVelUI", "Tutorial"}, true, LaunchAction::EnterGame,
         {"load Launcher", "unload orVelUI", "unload Tutorial", "unload ZB21", "load ZB21Game", "unload Launcher"},
         {"ZB21Game"}},
        {"game over", {"ZB21Game"}, true, LaunchAction::ExitGame,
         {"load Launcher", "load ZB21", "unload ZB21Game", "game finished"}, {"Launcher", "ZB21"}},
        {"open the rules", {"ZB21Game"}, true, LaunchAction::OpenQT,
         {"load Launcher", "load ZB21Rules", "unload Launcher"}, {"ZB21Game", "ZB21Rules"}},
        {"close the rules", {"ZB21Game", "ZB21Rules"}, true, LaunchAction::CloseQT,
         {"load Launcher", "unload ZB21Rules", "unload Launcher"}, {"ZB21Game"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // All rows share one manager and scene list, so what the previous row left, such as
        // "Launcher" after a finished game, is unloaded first.
        for (const std::string& name : LoadedScenes())
            engine::SceneManager::UnloadSceneAsync(name);
        runtime.RunFrames(2);
        Load(row.before);
        manager->dataManager->SetQTShown(row.rulesShown);
        // Cleared after the setup loads, so the list holds only what the switch itself does.
        Events().clear();
        RecordSceneOperations();
        const int collected = engine::GC::collectCount();

        Switch(row.action);
        // Drops the recording listeners; otherwise the next row would record each operation twice.
        engine::SceneManager::sceneLoaded.Clear();
        engine::SceneManager::sceneUnloaded.Clear();
        EXPECT_EQ(Events(), row.operations);
        EXPECT_EQ(LoadedScenes(), row.after);
        EXPECT_EQ(record().action, LaunchAction::None);
        // OpenQT is the one sequence without a CleanLoop. A first game also passes through OpenQT,
        // but EnterGame has cleaned up before that.
        if (row.action != LaunchAction::OpenQT) {
            EXPECT_GT(engine::GC::collectCount(), collected);
        }
        if (row.action == LaunchAction::EnterGame) {
            // Holds for both game rows: the first game sets the mark on its way to the rules, and
            // the later one started with it set.
            EXPECT_TRUE(manager->dataManager->IsQTShown());
        }
    }
}

TEST_F(SceneLauncherTest, TheRulesSequencesShowTheGameBeneathTheLauncher) {
    Load({"ZB21Game"});
    struct Seen {
        engine::CameraClearFlags flags;
        bool background;
    };
    std::vector<Seen> seen;
    // Looks at the launcher at the moment the rules scene has loaded. That is the last chance,
    // since OpenQT unloads "Launcher" next.
    engine::SceneManager::sceneLoaded += [&](engine::Scene scene, engine::LoadSceneMode) {
        if (scene.name() != "ZB21Rules") return;
        auto* launcher = engine::Object::FindObjectOfType<SceneLauncher>();
        ASSERT_NE(launcher, nullptr);
        seen.push_back({launcher->camera->clearFlags(), launcher->background()->enabled()});
    };
    engine::SceneManager::sceneUnloaded += [&](engine::Scene scene) {
        if (scene.name() != "ZB21Rules") return;
        auto* launcher = engine::Object::FindObjectOfType<SceneLauncher>();
        ASSERT_NE(launcher, nullptr);
        seen.push_back({launcher->camera->clearFlags(), launcher->background()->enabled()});
    };
    Switch(LaunchAction::OpenQT);
    Switch(LaunchAction::CloseQT);
    // One entry must come from the load and one from the unload. Without this check, the loop
    // below would pass on an empty list.
    ASSERT_EQ(seen.size(), 2u);
    for (const Seen& s : seen) {
        EXPECT_EQ(s.flags, engine::CameraClearFlags::Depth);
        EXPECT_FALSE(s.background);
    }
}

TEST_F(SceneLauncherTest, TheLauncherShowsTheSettingsBackground) {
    auto texture = std::make_shared<uikit::Texture2D>(4, 4);
    record().LayoutBackground = uikit::Sprite::Create(texture, engine::Rect(0, 0, 4, 4), {0.5f, 0.5f});
    std::shared_ptr<uikit::Sprite> shown;
    engine::SceneManager::sceneLoaded += [&](engine::Scene scene, engine::LoadSceneMode) {
        // The sprite is captured as soon as "Launcher" loads, because EnterOrvel ends by unloading
        // that scene and its image.
        if (scene.name() == "Launcher") shown = engine::Object::FindObjectOfType<SceneLauncher>()->background()->sprite();
    };
    Switch(LaunchAction::EnterOrvel);
    EXPECT_EQ(shown, record().LayoutBackground);
}

TEST_F(SceneLauncherTest, OnlyALandscapeGameOnAPhoneRotatesAroundTheGame) {
    struct Row {
        ORIENTATION orientation;
        engine::RuntimePlatform platform;
        bool rotates;
    };
    // Two rows rotate, one for each mobile platform. The others each break one condition: a
    // portrait game, the editor, and a desktop player.
    const Row rows[] = {{ORIENTATION::LANDSCAPE, engine::RuntimePlatform::Android, true},
                        {ORIENTATION::LANDSCAPE, engine::RuntimePlatform::IPhonePlayer, true},
                        {ORIENTATION::PORTRAIT, engine::RuntimePlatform::Android, false},
                        {ORIENTATION::LANDSCAPE, engine::RuntimePlatform::LinuxEditor, false},
                        {ORIENTATION::LANDSCAPE, engine::RuntimePlatform::LinuxPlayer, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(engine::ToString(row.platform)) + " " + std::string(ToString(row.orientation)));
        engine::Screen::ResetForTests();
        engine::Application::SetPlatform(row.platform);
        record().GameOrientation = row.orientation;
        // With the rules already seen, EnterGame ends after the game scene, and the expected list
        // is the same for all rows.
        manager->dataManager->SetQTShown(true);
        for (const std::string& name : LoadedScenes()) engine::SceneManager::UnloadSceneAsync(name);
        runtime.RunFrames(2);
        Load({"ZB21", "orVelUI"});
        Events().clear();
        RecordSceneOperations();

        Switch(LaunchAction::EnterGame);
        // Set between the two switches, so the final check for 1 shows that ExitGame restores the
        // scale.
        engine::Time::SetTimeScale(0.25f);  // the game ends slowed down
        Switch(LaunchAction::ExitGame);
        engine::SceneManager::sceneLoaded.Clear();
        engine::SceneManager::sceneUnloaded.Clear();

        // Only operations made while the screen is turned carry the suffix. The turn comes just
        // before "load ZB21Game" and is undone before "load ZB21", so the three operations between
        // those points are marked, counting the game load itself.
        auto turned = [&](const std::string& line) { return row.rotates ? line + " (landscape)" : line; };
        EXPECT_THAT(Events(), ElementsAre("load Launcher", "unload orVelUI", "unload ZB21", turned("load ZB21Game"),
                                          turned("unload Launcher"), turned("load Launcher"), "load ZB21",
                                          "unload ZB21Game", "game finished"));
        EXPECT_EQ(engine::Screen::orientation(), engine::ScreenOrientation::Portrait);
        EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    }
}

TEST_F(SceneLauncherTest, AfterLaunchTheActionIsNoneAndNoneOrAnUnknownValueDoesNothing) {
    Load({"ZB21"});
    manager->RequestLaunch(LaunchAction::EnterOrvel);
    // Two frames are enough to load "Launcher" and start the sequence, but EnterOrvel first waits
    // 0.33 seconds, so the scene is still there to inspect.
    runtime.RunFrames(2);
    ASSERT_TRUE(IsLoaded("Launcher"));
    EXPECT_EQ(record().action, LaunchAction::None);  // reset as soon as the sequence started
    ASSERT_TRUE(RunUntilLauncherGone());

    // The two values take different paths. None makes OnEnable subscribe and wait, while 7, one
    // past CloseQT, goes into Launch and leaves through its default case before the record is
    // reset.
    for (const LaunchAction action : {LaunchAction::None, static_cast<LaunchAction>(7)}) {
        Events().clear();
        RecordSceneOperations();
        manager->SetLaunchAction(action);
        engine::SceneManager::LoadSceneAsync("Launcher", engine::LoadSceneMode::Additive);
        // Two seconds is well beyond the 0.33 second delay, so a sequence started by mistake would
        // show up in the list.
        runtime.RunFor(2);
        engine::SceneManager::sceneLoaded.Clear();
        engine::SceneManager::sceneUnloaded.Clear();
        EXPECT_THAT(Events(), ElementsAre("load Launcher"));  // it stays until someone unloads it
        EXPECT_EQ(record().action, action);
        engine::SceneManager::UnloadSceneAsync("Launcher");
        runtime.RunFrames(2);
    }
}

TEST_F(SceneLauncherTest, ALauncherEnabledWithoutAnActionRunsOnlyOnAnAnnouncedOne) {
    // No action is pending when "Launcher" loads, so its component subscribes to the asset instead
    // of launching.
    Load({"ZB21", "Launcher"});
    auto* launcher = engine::Object::FindObjectOfType<SceneLauncher>();
    ASSERT_NE(launcher, nullptr);
    // The writers' in-place form announces nothing, so nothing starts.
    manager->SetLaunchAction(LaunchAction::EnterOrvel);
    runtime.RunFor(2);
    EXPECT_FALSE(IsLoaded("orVelUI"));
    EXPECT_EQ(record().action, LaunchAction::EnterOrvel);

    // A record with another action announces itself: the launcher carries it out.
    manager->SetLaunchAction(LaunchAction::None);
    // The stored action was put back to None first. Had it stayed EnterOrvel, SetValue would have
    // found equal actions and dropped this copy.
    QuinterraSettings other = record();
    other.action = LaunchAction::EnterOrvel;
    settings.SetValue(other);
    // No frame has run since SetValue: the announcement called Launch directly, and Launch has
    // already reset the action.
    EXPECT_EQ(record().action, LaunchAction::None);
    ASSERT_TRUE(RunUntilLauncherGone());
    EXPECT_TRUE(IsLoaded("orVelUI"));
}

}  // namespace
}  // namespace Quinterra
