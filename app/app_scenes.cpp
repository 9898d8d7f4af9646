#include "app/app_scenes.h"

#include <optional>
#include <string>
#include <vector>

#include "account/avatar_database.h"
#include "app/debug_templates.h"
#include "app/game_scene.h"
#include "app/platform_templates.h"
#include "app/shell_templates.h"
#include "app/ui_databases.h"
#include "core/orvel_api_launcher.h"
#include "lobby/play_modes.h"
#include "core/orvel_manager.h"
#include "core/play_orvel.h"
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
#include "platform/uikit/selectable.h"
#include "platform/uikit/text.h"
#include "platform/uikit/view_kit.h"
#include "ui/loading.h"
#include "ui/pop_up.h"
#include "ui/ui_manager.h"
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

// The game's first scene: its background, the event system, the launcher, the button that
// opens the platform (for a run that does not enter it by itself) and the developer overlay.
// The launcher is at the scene root, so the manager it makes (a child of the launcher's parent)
// is a root object kept across loads.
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

    uikit::RectTransform* playRect = uikit::Band("PlayOrvel", canvas->transform(), {0.25f, 0.24f}, {0.75f, 0.31f});
    uikit::ButtonParts play = uikit::AddButton(playRect, "#PLAY");
    playRect->gameObject()->AddComponent<PlayOrvel>()->playOrvelButton = play.button;
    // The texts come with the manager the launcher makes: the caption is read once it is ready.
    engine::Ref<uikit::Text> caption(play.label);
    ORVELManager::AddOnORVELManagerInitializedOneShootListener(engine::Delegate<void()>::Bind(play.label, [caption] {
        if (caption) caption->SetText(UIUtilities::Localized("#PLAY", false));
    }));

    BuildDebugOverlay();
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

// The platform UI scene: the UI root on its canvas, scaled to a 1080 x 1920 portrait screen,
// with the deploy area and the pool (inactive, so never drawn). The safe area is read as the
// scene wakes, so the first view already finds its anchors.
void BuildUIScene() {
    engine::GameObject* root = engine::GameObject::Create(SceneLauncher::UI_SCENE);
    root->SetActive(false);
    uikit::MakeOverlay(*root, 0, std::nullopt);
    auto* scaler = root->AddComponent<uikit::CanvasScaler>();
    scaler->SetUiScaleMode(uikit::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({1080, 1920});
    scaler->SetMatchWidthOrHeight(0.5f);
    root->AddComponent<SafeArea>();
    auto* ui = root->AddComponent<UIManager>();
    ui->layoutDatabase = &ShellLayoutDatabase();
    ui->viewsDatabase = &ViewsDatabaseAsset();
    ui->popUpsDatabase = &PopupsDatabaseAsset();
    ui->sideMenuDatabase = &ShellSideMenuDatabase();
    ui->avatarDatabase = &AvatarDatabaseAsset();
    ui->avatarTournamentDatabase = &AvatarTournamentDatabaseAsset();
    ui->deployArea = UIUtilities::CreateFullSizeContainer(root->GetComponent<uikit::RectTransform>(), "DeployArea");
    ui->poolDeployArea =
        UIUtilities::CreateFullSizeContainer(root->GetComponent<uikit::RectTransform>(), "PoolDeployArea");
    ui->poolDeployArea->gameObject()->SetActive(false);
    ui->loadingTemplate = std::string(LoadingTemplate.name);
    ui->BackgroundPopupFace = std::string(BackgroundPopupFaceTemplate.name);
    root->SetActive(true);
}

// The onboarding until it lands: its name on a screen of its own.
void BuildTutorialScene() {
    engine::GameObject* canvas = MakeCanvas(SceneLauncher::TUTORIAL_SCENE);
    canvas->GetComponent<uikit::Canvas>()->SetSortingOrder(50);
    canvas->AddComponent<uikit::Image>()->SetColor(uikit::DefaultTheme().panel);
    uikit::AddLabel(uikit::Band("Name", canvas->transform(), {0, 0.45f}, {1, 0.55f}, 24), uikit::TextStyle::Title,
                    SceneLauncher::TUTORIAL_SCENE);
}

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
    AddScene(SceneLauncher::TUTORIAL_SCENE, &BuildTutorialScene);
    if (const std::string& game = SettingsAsset().GetValue().GameScene; !game.empty()) AddScene(game, &BuildGameScene);
    if (const std::string& rules = SettingsAsset().GetValue().GameRulesScene; !rules.empty())
        AddScene(rules, &BuildRulesPlaceholder);
    RegisterPlatformTemplates();
    TournamentBaseMode::avatarAddress = [](const std::string& repo, const std::string& file) {
        return AvatarAddress(repo, file);
    };
}

void UnregisterScenesAndTemplates() {
    for (const std::string& name : RegisteredScenes()) engine::SceneRegistry::Unregister(name);
    RegisteredScenes().clear();
    UnregisterPlatformTemplates();
    TournamentBaseMode::avatarAddress = nullptr;
}

}  // namespace Quinterra::App
