#include "app/app_scenes.h"

#include <vector>

#include "account/maintenance_popup.h"
#include "analytics/so_third_party_trackers.h"
#include "core/app_settings.h"
#include "core/error_database.h"
#include "core/error_translator.h"
#include "core/localization_manager.h"
#include "core/orvel_api_launcher.h"
#include "core/orvel_manager.h"
#include "core/quinterra_settings.h"
#include "core/scene_launcher.h"
#include "core/so_variables.h"
#include "data/preferences_data.h"
#include "data/storage_manager.h"
#include "platform/engine/assets.h"
#include "platform/engine/camera.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/template_registry.h"
#include "platform/uikit/canvas.h"
#include "platform/uikit/graphic.h"
#include "platform/uikit/rect_transform.h"

namespace Quinterra::App {
namespace {

std::vector<std::string>& RegisteredScenes() {
    static std::vector<std::string> names;
    return names;
}

SO::SO_StringVariable& VersionAsset() {
    static SO::SO_StringVariable version = [] {
        SO::SO_StringVariable made;
        made.SetValue(ORVEL_VERSION);
        return made;
    }();
    return version;
}

void AddScene(const std::string& name, void (*build)()) {
    RegisteredScenes().push_back(name);
    engine::SceneRegistry::Register(name, [build](engine::Scene) { build(); });
}

// A full-screen picture behind everything else of its scene.
void AddBackground(engine::Transform* parent) {
    engine::GameObject* canvasObject = engine::GameObject::Create("Background", parent);
    canvasObject->AddComponent<uikit::RectTransform>();
    auto* canvas = canvasObject->AddComponent<uikit::Canvas>();
    canvas->SetSortingOrder(-100);
    engine::GameObject* picture = engine::GameObject::Create("Picture", canvasObject->transform());
    auto* rect = picture->AddComponent<uikit::RectTransform>();
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetSizeDelta({0, 0});
    auto* image = picture->AddComponent<uikit::Image>();
    image->SetSprite(SettingsAsset().GetValue().LayoutBackground);
    image->SetRaycastTarget(false);
}

// The game's first scene: only the launcher, at the scene root, so the manager it makes (a
// child of the launcher's parent) is a root object kept across loads.
void BuildFirstScene() {
    engine::GameObject* object = engine::GameObject::Create(LAUNCHER_OBJECT);
    object->SetActive(false);
    auto* launcher = object->AddComponent<OrvelAPILauncher>();
    launcher->m_orvelManagerTemplate = MANAGER_TEMPLATE;
    launcher->m_quinterraSettings = &SettingsAsset();
    launcher->m_modulesSettings = &ModulesAsset();
    object->SetActive(true);
}

// The transition scene: its own camera and background, and the scene launcher, enabled once
// it knows its camera.
void BuildLauncherScene() {
    engine::GameObject* root = engine::GameObject::Create(SceneLauncher::LAUNCHER_SCENE);
    engine::GameObject* cameraObject = engine::GameObject::Create("Camera", root->transform());
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->SetClearFlags(engine::CameraClearFlags::SolidColor);
    camera->SetDepth(10);
    AddBackground(root->transform());
    engine::GameObject* launcherObject = engine::GameObject::Create("SceneLauncher", root->transform());
    launcherObject->SetActive(false);
    launcherObject->AddComponent<SceneLauncher>()->camera = camera;
    launcherObject->SetActive(true);
}

// The platform UI scene; the UI root joins it with the UI framework.
void BuildUIScene() { engine::GameObject::Create(SceneLauncher::UI_SCENE); }

void BuildManager(engine::GameObject& root) {
    auto* manager = root.AddComponent<ORVELManager>();
    manager->OrvelVersion = &VersionAsset();
    manager->LoadKeyMaterial(AppSettings::Shared());
    manager->errorDatabase = &engine::Assets::Load<ErrorDatabase>("errors/error_database");
    manager->errorTranslator = &engine::Assets::Load<ErrorTranslator>("errors/error_translator");
    manager->SetLocalizationManager(&LocalizationManager::LoadAsset("localization/localization_manager"));
    manager->preferenceData = &engine::Assets::Load<PreferencesData>("preference_data");
    manager->storageData = &engine::Assets::Load<StorageData>("storage_data");
    manager->m_maintenancePopupTemplate = MAINTENANCE_POPUP_TEMPLATE;
}

}  // namespace

SO::SO_QuinterraSettings& SettingsAsset() {
    static SO::SO_QuinterraSettings asset;
    return asset;
}

SO::SO_ThirdPartyTrackers& ModulesAsset() {
    static SO::SO_ThirdPartyTrackers asset;
    return asset;
}

void RegisterScenesAndTemplates() {
    UnregisterScenesAndTemplates();
    AddScene(SettingsAsset().GetValue().InitialScene, &BuildFirstScene);
    AddScene(SceneLauncher::LAUNCHER_SCENE, &BuildLauncherScene);
    AddScene(SceneLauncher::UI_SCENE, &BuildUIScene);
    engine::TemplateRegistry::Register(MANAGER_TEMPLATE, &BuildManager);
    engine::TemplateRegistry::Register(MAINTENANCE_POPUP_TEMPLATE,
                                       [](engine::GameObject& root) { root.AddComponent<MaintenancePopup>(); });
}

void UnregisterScenesAndTemplates() {
    for (const std::string& name : RegisteredScenes()) engine::SceneRegistry::Unregister(name);
    RegisteredScenes().clear();
    engine::TemplateRegistry::Unregister(MANAGER_TEMPLATE);
    engine::TemplateRegistry::Unregister(MAINTENANCE_POPUP_TEMPLATE);
}

}  // namespace Quinterra::App
