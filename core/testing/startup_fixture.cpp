#include "core/testing/startup_fixture.h"

#include "app/app_scenes.h"
#include "app/platform_templates.h"
#include "core/orvel_api_launcher.h"
#include "core/scene_launcher.h"
#include "core/app_settings.h"
#include "core/error_database.h"
#include "core/error_manager.h"
#include "core/error_translator.h"
#include "core/events_manager.h"
#include "core/orvel_events.h"
#include "core/ui_events.h"
#include "data/data_manager.h"
#include "data/ranking_records.h"
#include "data/storage_utilities.h"
#include "data/testing/shipped_tables.h"
#include "data/testing/storage_fixture.h"
#include "platform/crypto/bytes.h"
#include "platform/engine/application.h"
#include "platform/engine/assets.h"
#include "platform/engine/clock.h"
#include "platform/engine/game_object.h"
#include "platform/engine/gc.h"
#include "platform/engine/input.h"
#include "platform/engine/resources.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/screen.h"
#include "platform/engine/template_registry.h"
#include "platform/engine/testing/runtime_fixture.h"
#include "platform/engine/time.h"
#include "platform/net/tls.h"
#include "platform/uikit/graphic.h"

namespace orvel::testing {
using namespace ::Quinterra;

namespace {

// The pointer form of any_cast gives null on a type mismatch instead of throwing, so an argument
// of another type still leaves a mark in the trace. Populating with one ranking result and one
// string gives "populate <type> <amount> ?".
std::string Describe(const std::any& arg) {
    if (const auto* result = std::any_cast<RankingResultsData>(&arg))
        return result->type + " " + Log::TextOf(result->amount);
    return "?";
}

}  // namespace

// The static is built on the first call and shared by the whole process, so SetUp and TearDown
// both clear it to keep one test's lines out of the next.
Trace& Events() {
    static Trace trace;
    return trace;
}

// Reports success whatever the type and remembers it, so currentType() keeps giving the last popup
// opened. The trace holds the enum's number, not its name.
bool RecordingPops::OpenPopup(Type type, bool isNew) {
    Events().push_back("open popup " + std::to_string(static_cast<int>(type)) + (isNew ? " new" : ""));
    m_current = type;
    return true;
}

void RecordingPops::Populate(std::vector<std::any> args) {
    std::string line = "populate";
    for (const auto& arg : args) line += " " + Describe(arg);
    Events().push_back(line);
}

void RecordingModule::SetEnviroment(ENVIRONMENT environment, BUILD_TYPE buildType) {
    Events().push_back("module " + gameObject()->name() + " " + std::string(ToString(environment)) + " " +
                       std::string(ToString(buildType)));
}

// The order matters: a failed ASSERT leaves SetUp at once, and later steps use what earlier ones
// prepared. The settings are loaded before single values are replaced, and the sandbox is started
// before its authorities are asked for.
void StartupTest::SetUp() {
    Events().clear();
    ASSERT_FALSE(dir.path().empty());
    engine::Debug::SetConsole(false);
    engine::Application::SetPersistentDataPath(dir.path().string());
    std::string error;
    ASSERT_TRUE(StorageUtilities::Configure(*crypto::FromHex(orvel::testing::kTestKeyHex),
                                            *crypto::FromHex(orvel::testing::kTestKeydHex),
                                            *crypto::FromHex(orvel::testing::kTestIvHex), error))
        << error;
    // The lookup passed here answers nullopt for every name, so it adds no value to those of the
    // default file.
    ASSERT_TRUE(AppSettings::Shared().Load(
        {AppSettings::DefaultFile(), {}, [](const std::string&) { return std::nullopt; }}, error))
        << error;
    ASSERT_TRUE(sandbox.Start());
    net::SetCaFile(sandbox.caFile());
    // Both hosts must be replaced before ReadQuinterraSettings below fills the fixture's settings
    // asset from these settings.
    AppSettings::Shared().Set("hosts.content", sandbox.Authority(sandbox::HostKind::ContentHost));
    AppSettings::Shared().Set("hosts.sand_box.realtime", sandbox.Authority(sandbox::HostKind::Realtime));
    sandbox::SeedConfiguration(sandbox.Content(), AppSettings::Shared().GetString("quinterra.GameID"));
    ASSERT_TRUE(ReadQuinterraSettings(AppSettings::Shared(), settings.GetValue(), error)) << error;

    preferences = orvel::testing::ShippedPreferences();
    blocks = orvel::testing::ShippedBlocks();

    RegisterPlatformTemplates();
}

// GoogleTest calls this even after a fatal failure in SetUp, so it may run when the templates were
// never registered.
void StartupTest::TearDown() {
    // The objects go with the runtime; what outlives it is put back here.
    for (const auto& name : m_scenes) engine::SceneRegistry::Unregister(name);
    // The flag is set only once RegisterAppScenes has registered the app's scenes; a test that
    // never did so skips this.
    if (m_appScenes) App::UnregisterScenesAndTemplates();
    engine::TemplateRegistry::Unregister(kManagerTemplate);
    engine::TemplateRegistry::Unregister(kMaintenancePopupTemplate);
    Events().clear();
}

// Returns null when the template yields no manager. The manager gets plain pointers to fixture
// members, which therefore have to outlive it; only the parts are held through a shared pointer.
ORVELManager* StartupTest::MakeManager(engine::Transform* parent) {
    ORVELManager* manager = engine::Object::Instantiate<ORVELManager>(kManagerTemplate, parent);
    if (!manager) return nullptr;
    manager->SetSettings(&settings);
    manager->preferenceData = &preferences;
    manager->storageData = &blocks;
    manager->SetParts(parts);
    return manager;
}

// `configure` runs after the fixture's wiring and before Init, so it can still replace settings,
// tables or parts. A timeout is an EXPECT, since ASSERT cannot be used in a function that returns
// a value: the test fails but still gets the manager.
ORVELManager* StartupTest::StartManager(const std::function<void(ORVELManager&)>& configure) {
    ORVELManager* manager = MakeManager();
    if (!manager) return nullptr;
    if (configure) configure(*manager);
    manager->Init();
    EXPECT_TRUE(runtime.RunUntil([] { return ORVELManager::IsInitialized(); }, 30));
    return manager;
}

// Goes through two pointers of the manager without checking them, so its data manager and local
// data manager must exist by then.
void StartupTest::SetTutorialStep(ORVELManager* manager, const std::string& step) {
    manager->dataManager->localDataManager->SetTutorialStep(step, true);
}

void StartupTest::RegisterScene(const std::string& name, std::function<void(engine::GameObject&)> build) {
    m_scenes.push_back(name);
    // The name and the builder are captured by value because this runs when the scene is loaded,
    // after the caller's arguments are gone. Without a builder the scene holds just its root.
    engine::SceneRegistry::Register(name, [name, build](engine::Scene) {
        engine::GameObject* root = engine::GameObject::Create(name);
        if (build) build(*root);
    });
}

bool StartupTest::IsLoaded(const std::string& name) const {
    return engine::SceneManager::GetSceneByName(name).isLoaded();
}

void StartupTest::RegisterAppScenes(bool launcherInFirstScene) {
    // The app's own scenes ("Launcher" among them); the first scene and "orVelUI" are replaced
    // below, the first by one on the fixture's settings asset.
    std::string error;
    ASSERT_TRUE(LoadSettingsAsset(AppSettings::Shared(), error)) << error;
    // This must come before the RegisterScene calls below, whose registrations take the place of
    // the app's own under the same names.
    App::RegisterScenesAndTemplates();
    m_appScenes = true;
    const QuinterraSettings& names = record();
    // The builder captures the fixture itself, as the launcher is given pointers to its settings
    // and modules. With the flag off the first scene has only an empty root.
    RegisterScene(names.InitialScene, [this, launcherInFirstScene](engine::GameObject& root) {
        if (!launcherInFirstScene) return;
        auto* launcher = root.AddComponent<OrvelAPILauncher>();
        launcher->m_orvelManagerTemplate = "ORVELManager";
        launcher->m_quinterraSettings = &settings;
        launcher->m_modulesSettings = &modules;
        engine::GameObject* background = engine::GameObject::Create("Background", root.transform());
        launcher->m_launcherBackground = background->AddComponent<uikit::Image>();
    });
    RegisterScene(SceneLauncher::UI_SCENE, [](engine::GameObject& root) { root.AddComponent<RecordingUIManager>(); });
    RegisterScene(SceneLauncher::TUTORIAL_SCENE);
    RegisterScene(names.GameScene);
    RegisterScene(names.GameRulesScene);
}

void StartupTest::RecordSceneOperations() {
    auto line = [](const std::string& what, const engine::Scene& scene) {
        // The screen is read at each event, not when recording starts, so a rotation between two
        // scenes shows up in the trace. At 800 by 600 a load gives "load <name> (landscape)"; a
        // square screen gets no suffix.
        const bool landscape = engine::Screen::width() > engine::Screen::height();
        Events().push_back(what + " " + scene.name() + (landscape ? " (landscape)" : ""));
    };
    engine::SceneManager::sceneLoaded += [line](engine::Scene scene, engine::LoadSceneMode) { line("load", scene); };
    engine::SceneManager::sceneUnloaded += [line](engine::Scene scene) { line("unload", scene); };
}

bool StartupTest::RunUntilLauncherGone(double seconds) {
    // A switch asked for this frame has not loaded "Launcher" yet: let it start first.
    runtime.RunFrames(2);
    // Without the two frames above, this condition could hold on its first check, before the
    // launcher had appeared at all.
    return runtime.RunUntil([this] { return !IsLoaded(SceneLauncher::LAUNCHER_SCENE); }, seconds);
}

std::vector<std::string> StartupTest::LoadedScenes() const {
    std::vector<std::string> names;
    for (int i = 0; i < engine::SceneManager::sceneCount(); ++i) {
        const engine::Scene scene = engine::SceneManager::GetSceneAt(i);
        // A scene can be listed without being loaded, so the result may be shorter than
        // sceneCount().
        if (scene.isLoaded()) names.push_back(scene.name());
    }
    return names;
}

}  // namespace orvel::testing
