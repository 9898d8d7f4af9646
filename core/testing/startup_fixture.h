#pragma once
// Start-up under test, on UiTest (a Runtime on a virtual clock, the process reset): a fresh
// data folder with test cipher values, the shipped settings with the content host on a loopback sandbox that serves the
// shipped configuration, the shipped preference and storage tables, a settings asset, the app's
// own manager and maintenance notice templates (the manager's parts recording what a test must
// see), and recording stand-ins of the UI root, its popup manager, the tutorial and a module.
#include <optional>
#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/imodule.h"
#include "core/so_third_party_trackers.h"
#include "core/orvel_manager.h"
#include "core/quinterra_settings.h"
#include "core/testing/recording_parts.h"
#include "data/preferences_data.h"
#include "data/storage_manager.h"
#include "onboarding/tutorial_base.h"
#include "platform/engine/debug.h"
#include "platform/engine/runtime.h"
#include "platform/engine/testing/temp_dir.h"
#include "platform/uikit/testing/ui_fixture.h"
#include "sandbox/sandbox.h"
#include "ui/pops_manager.h"
#include "ui/ui_manager.h"

namespace Quinterra {}

namespace orvel::testing {
using namespace ::Quinterra;

using Trace = std::vector<std::string>;

// Every test's shared record of what happened, in order.
Trace& Events();

class RecordingPops : public PopsManager {
public:
    bool OpenPopup(Type type, bool isNew) override;
    void Populate(std::vector<std::any> args) override;
    std::optional<Type> currentType() const override { return m_current; }

private:
    std::optional<Type> m_current;
};

// A UI root that records its calls; its popup manager records too.
class RecordingUIManager : public UIManager {
public:
    void Init() override { Events().push_back("ui init"); }
    void OnNetworkConnectionTurnedOn() override { Events().push_back("ui on"); }
    void OnNetworkConnectionTurnedOff() override { Events().push_back("ui off"); }
    PopsManager* popsManager() override { return &pops; }

    RecordingPops pops;
};

class RecordingTutorial : public TutorialBase {
public:
    void OnNetworkConnectionTurnedOn() override { Events().push_back("tutorial on"); }
    void OnNetworkConnectionTurnedOff() override { Events().push_back("tutorial off"); }
};

// A module component: records "module <object name> <environment> <build type>".
class RecordingModule : public engine::Behaviour, public IModule {
public:
    void SetEnviroment(ENVIRONMENT environment, BUILD_TYPE buildType) override;
};

// What the start-up's objects refer to: a base made before the fixture's Runtime and gone after
// it, so the objects it tears down still find them.
struct StartupData {
    TempDir dir;
    SO::SO_QuinterraSettings settings;
    PreferencesData preferences;
    StorageData blocks;
    SO::SO_ThirdPartyTrackers modules;
    std::shared_ptr<RecordingParts> parts = std::make_shared<RecordingParts>();
    sandbox::Sandbox sandbox;
};

class StartupTest : protected StartupData, public UiTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A manager made from the app's template under `parent`, with the fixture's settings asset,
    // tables and parts; not initialised.
    ORVELManager* MakeManager(engine::Transform* parent = nullptr);
    // MakeManager, `configure`, Init, then frames until the manager reports itself initialised.
    ORVELManager* StartManager(const std::function<void(ORVELManager&)>& configure = {});
    // The stored onboarding step of the manager's data hub.
    void SetTutorialStep(ORVELManager* manager, const std::string& step);
    // Registers a scene whose builder runs `build` on a root object named after the scene.
    void RegisterScene(const std::string& name, std::function<void(engine::GameObject&)> build = {});
    bool IsLoaded(const std::string& name) const;

    // The app's scenes from the settings: the first scene (with a launcher when asked, under a
    // background image), the app's own "Launcher", "orVelUI" (the recording UI root),
    // "Tutorial", the game and its rules scene.
    void RegisterAppScenes(bool launcherInFirstScene);
    // From now on every scene load and unload is an event: "load <name>" / "unload <name>",
    // with " (landscape)" while the screen is wider than high.
    void RecordSceneOperations();
    // Frames until no sequence is under way ("Launcher" is neither loaded nor being loaded),
    // at most `seconds`.
    bool RunUntilLauncherGone(double seconds = 5);
    // The loaded scenes, in load order.
    std::vector<std::string> LoadedScenes() const;

    QuinterraSettings& record() { return settings.GetValue(); }

private:
    std::vector<std::string> m_scenes;
    bool m_appScenes = false;
};

}  // namespace orvel::testing
