#include "app/app_scenes.h"

#include <optional>
#include <string>
#include <vector>

#include "app/game_scene.h"
#include "app/platform_templates.h"
#include "core/orvel_api_launcher.h"
#include "core/orvel_manager.h"
#include "core/quinterra_settings.h"
#include "core/scene_launcher.h"
#include "core/so_third_party_trackers.h"
#include "platform/engine/camera.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene_manager.h"
#include "platform/uikit/canvas.h"
#include "platform/uikit/event_system.h"
#include "platform/uikit/graphic.h"
#include "platform/uikit/rect_transform.h"
#include "platform/uikit/view_kit.h"
#include "ui/ui_utilities.h"

namespace Quinterra::App {
namespace {

std::vector<std::string>& RegisteredScenes() {
    static std::vector<std::string> names;
    return names;
}

void AddScene(const std::string& name, void (*build)()) {
    RegisteredScenes().push_back(name);
    engine::SceneRegistry::Register(name, [build](engine::Scene) { build(); });
}

// A screen-filling canvas behind everything else of its scene.
engine::GameObject* MakeCanvas(const std::string& name, engine::Transform* parent = nullptr) {
    engine::GameObject* object = engine::GameObject::Create(name, parent);
    uikit::MakeOverlay(*object, -100, std::nullopt);
    return object;
}

// A picture stretched over its canvas; its sprite comes from the settings when shown.
uikit::Image* AddPicture(uikit::RectTransform* rect) {
    auto* image = rect->gameObject()->AddComponent<uikit::Image>();
    image->SetRaycastTarget(false);
    return image;
}

// The game's first scene: its background, the event system and the launcher. The launcher is at
// the scene root, so the manager it makes (a child of the launcher's parent) is a root object
// kept across loads.
void BuildFirstScene() {
    engine::GameObject* canvas = MakeCanvas("Background");
    uikit::Image* background = AddPicture(uikit::Stretch("Picture", canvas->transform()));

    // Presses reach the screens through it from the first frame on.
    engine::GameObject::Create("EventSystem")->AddComponent<uikit::EventSystem>();

    engine::GameObject* object = engine::GameObject::Create(LAUNCHER_OBJECT);
    object->SetActive(false);
    auto* launcher = object->AddComponent<OrvelAPILauncher>();
    launcher->m_orvelManagerTemplate = kManagerTemplate;
    launcher->m_quinterraSettings = &SettingsAsset();
    launcher->m_modulesSettings = &ModulesAsset();
    launcher->m_launcherBackground = background;
    object->SetActive(true);
}

// The transition scene: its own camera, and the scene launcher on the background picture it
// shows, enabled once it knows its camera.
void BuildLauncherScene() {
    engine::GameObject* root = MakeCanvas(SceneLauncher::LAUNCHER_SCENE);
    engine::GameObject* cameraObject = engine::GameObject::Create("Camera", root->transform());
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->SetClearFlags(engine::CameraClearFlags::SolidColor);
    camera->SetDepth(10);

    uikit::RectTransform* launcherRect = uikit::Stretch("SceneLauncher", root->transform());
    engine::GameObject* launcherObject = launcherRect->gameObject();
    launcherObject->SetActive(false);
    AddPicture(launcherRect);
    launcherObject->AddComponent<SceneLauncher>()->camera = camera;
    launcherObject->SetActive(true);
}

// The platform UI scene; the UI root joins it with the UI framework. The safe area is read as
// the scene wakes, so the first view already finds its anchors.
void BuildUIScene() { engine::GameObject::Create(SceneLauncher::UI_SCENE)->AddComponent<SafeArea>(); }

// Until the rules tutorial lands: the rules scene's name and a close button.
void BuildRulesPlaceholder() {
    const std::string name = SettingsAsset().GetValue().GameRulesScene;
    engine::GameObject* root = engine::GameObject::Create(name);
    uikit::MakeOverlay(*root, 200);
    uikit::AddLabel(uikit::Band("Title", root->transform(), {0, 0.55f}, {1, 0.7f}), uikit::TextStyle::Title, name);
    uikit::AddButton(uikit::Band("CloseButton", root->transform(), {0.25f, 0.3f}, {0.75f, 0.38f}), "CLOSE", [] {
        if (ORVELManager* manager = ORVELManager::Instance()) manager->HideQuickTutorial();
    });
}

}  // namespace

SO::SO_ThirdPartyTrackers& ModulesAsset() {
    static SO::SO_ThirdPartyTrackers asset;
    return asset;
}

void RegisterScenesAndTemplates() {
    UnregisterScenesAndTemplates();
    AddScene(SettingsAsset().GetValue().InitialScene, &BuildFirstScene);
    AddScene(SceneLauncher::LAUNCHER_SCENE, &BuildLauncherScene);
    AddScene(SceneLauncher::UI_SCENE, &BuildUIScene);
    if (const std::string& game = SettingsAsset().GetValue().GameScene; !game.empty()) AddScene(game, &BuildGameScene);
    if (const std::string& rules = SettingsAsset().GetValue().GameRulesScene; !rules.empty())
        AddScene(rules, &BuildRulesPlaceholder);
    RegisterPlatformTemplates();
}

void UnregisterScenesAndTemplates() {
    for (const std::string& name : RegisteredScenes()) engine::SceneRegistry::Unregister(name);
    RegisteredScenes().clear();
    UnregisterPlatformTemplates();
}

}  // namespace Quinterra::App
