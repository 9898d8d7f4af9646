// The buttons of the game's scenes that open the platform.
#include "core/play_orvel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "core/orvel_manager.h"
#include "core/scene_launcher.h"
#include "core/testing/first_scene_fixture.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/selectable.h"
#include "platform/uikit/view_kit.h"

namespace orvel::testing {
namespace {

using ::testing::ElementsAre;

constexpr const char* kPlayButton = "Background/PlayOrvel";

std::size_t CountOf(const std::string& line) {
    const Trace& events = Events();
    return static_cast<std::size_t>(std::count(events.begin(), events.end(), line));
}

class PlayOrvelTest : public FirstSceneTest {};

// The first scene of a run that does not enter the platform by itself opens it from its button;
// a second tap while the switch runs sends nothing twice.
TEST_F(PlayOrvelTest, TheFirstScenesButtonOpensThePlatformOnceForTwoQuickTaps) {
    ORVELManager* manager = LoadFirstScene();
    ASSERT_NE(manager, nullptr);
    EXPECT_FALSE(IsLoaded(SceneLauncher::UI_SCENE));
    RecordSceneOperations();
    log.Clear();
    ASSERT_TRUE(driver.Press(kPlayButton));
    RunFor(0.1);
    ASSERT_TRUE(driver.Press(kPlayButton));
    ASSERT_TRUE(RunUntilLauncherGone());
    EXPECT_TRUE(manager->isOrvelOpen());
    EXPECT_EQ(log.Count("Launch action EnterOrvel"), 1u);
    EXPECT_EQ(CountOf("load orVelUI"), 1u);
    EXPECT_EQ(log.Count("a scene switch is under way"), 1u);

    // Open now: the shared handler refrains again.
    PlayOrvel::OpenPlatform();
    RunFor(0.5);
    EXPECT_EQ(log.Count("the platform is open"), 1u);
    EXPECT_EQ(CountOf("load Launcher"), 1u);
}

TEST_F(PlayOrvelTest, EachButtonOfAFirstSceneLoadedTwiceHasOneHandler) {
    ASSERT_NE(LoadFirstScene(), nullptr);
    ASSERT_NE(LoadFirstScene(engine::LoadSceneMode::Additive), nullptr);
    const std::vector<PlayOrvel*> buttons = engine::Object::FindObjectsOfType<PlayOrvel>();
    ASSERT_EQ(buttons.size(), 2u);
    for (PlayOrvel* button : buttons) EXPECT_EQ(button->playOrvelButton->onClick.listenerCount(), 1u);
    log.Clear();
    // Both buttons lie at the same place: the finger reaches the top one.
    driver.Tap(uikit::UiDriver::ScreenCenter(*buttons.front()->gameObject()));
    ASSERT_TRUE(RunUntilLauncherGone());
    EXPECT_EQ(log.Count("Launch action EnterOrvel"), 1u);
}

// A game scene run on its own (the practice run) has no manager.
TEST_F(PlayOrvelTest, WithoutAManagerATapLogsAndOpensNothing) {
    uikit::Canvas* canvas = MakeCanvas("Game");
    uikit::ButtonParts button = uikit::AddButton(uikit::Band("Play", canvas->transform(), {0.3f, 0.4f}, {0.7f, 0.5f}), "#PLAY");
    button.button->onClick.AddListener([] { Events().push_back("scene listener"); });
    button.button->gameObject()->AddComponent<PlayOrvel>()->playOrvelButton = button.button;
    runtime.RunFrames(1);
    ASSERT_TRUE(driver.Press("Game/Play"));
    runtime.RunFrames(2);
    EXPECT_TRUE(log.Contains("PlayOrvel: the platform is not opened: there is no platform manager"));
    EXPECT_TRUE(Events().empty());  // the scene's own listener went at start
    EXPECT_FALSE(IsLoaded(SceneLauncher::LAUNCHER_SCENE));
}

// The attribution hook hears the tap first, only when its module runs and the hook is filled.
TEST_F(PlayOrvelTest, TheCustomButtonReportsTheTapFirstOnlyWithTheAttributionModule) {
    ORVELManager* manager = LoadFirstScene();
    ASSERT_NE(manager, nullptr);
    uikit::Canvas* canvas = MakeCanvas("Landing", 10);
    uikit::ButtonParts button = uikit::AddButton(uikit::Band("Play", canvas->transform(), {0.3f, 0.4f}, {0.7f, 0.5f}), "#PLAY");
    button.button->gameObject()->AddComponent<CustomPlayOrvelButton>()->m_playOrvelButton = button.button;
    engine::Object::DontDestroyOnLoad(canvas->gameObject());
    runtime.RunFrames(1);
    RecordSceneOperations();

    struct Row {
        const char* name;
        bool hasAdjust;
        bool hook;
        std::vector<std::string> firstEvents;
    };
    for (const Row& row : {Row{"no module", false, true, {"load Launcher", "load orVelUI"}},
                           Row{"module without a hook", true, false, {"load Launcher", "load orVelUI"}},
                           Row{"module", true, true, {"adjust LANDING_PLAY", "load Launcher", "load orVelUI"}}}) {
        SCOPED_TRACE(row.name);
        manager->hasAdjust = row.hasAdjust;
        manager->adjustEvent = nullptr;
        if (row.hook) manager->adjustEvent = [](const std::string& name) { Events().push_back("adjust " + name); };
        Events().clear();
        ASSERT_TRUE(driver.Press("Landing/Play"));
        ASSERT_TRUE(RunUntilLauncherGone());
        EXPECT_TRUE(manager->isOrvelOpen());
        ASSERT_GE(Events().size(), row.firstEvents.size());
        EXPECT_EQ(std::vector<std::string>(Events().begin(), Events().begin() + row.firstEvents.size()), row.firstEvents);
        manager->HideOrvel(LaunchAction::ExitOrvel);
        ASSERT_TRUE(RunUntilLauncherGone());
    }
}

}  // namespace
}  // namespace orvel::testing
