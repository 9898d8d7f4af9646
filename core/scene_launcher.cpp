/*
 * Carries out the scene switches between the platform UI, the game and its rules tutorial.
 * OnEnable finds the settings asset through the manager and either launches the pending action or
 * subscribes to the asset's change event. Launch picks the coroutine for the action, starts it and
 * resets the shared record. The sequences are chains of awaited loads, unloads, rotations and
 * clean-ups, so each step finishes before the next begins. They read scene names from the settings
 * asset, which must be set before one starts.
 */
#include "core/scene_launcher.h"

#include "core/log.h"
#include "core/orvel_manager.h"
#include "core/scene_routines.h"
#include "platform/engine/application.h"
#include "platform/engine/screen.h"
#include "platform/engine/time.h"
#include "platform/uikit/graphic.h"

namespace Quinterra {

namespace {

using LauncherAction = engine::Delegate<void()>;

bool IsLoaded(const std::string& sceneName) { return engine::SceneManager::GetSceneByName(sceneName).isLoaded(); }

}  // namespace

void SceneLauncher::OnEnable() {
    m_background = GetComponent<uikit::Image>();
    ORVELManager* manager = ORVELManager::Instance();
    m_launcherSettings = manager ? &manager->Settings() : nullptr;
    if (manager && m_background) m_background->SetSprite(m_launcherSettings->GetValue().LayoutBackground);
    if (!m_launcherSettings) {
        Log::Show("SceneLauncher: no platform manager, so no launch action", Log::LogType::ERROR);
        return;
    }
    if (m_launcherSettings->GetValue().action != LaunchAction::None) {
        Launch();
        return;
    }
    m_launcherSettings->OnValueChanged.AddListener(LauncherAction::From<&SceneLauncher::Launch>(this));
    // Set only on the path that subscribes, so OnDisable removes a listener only when one was
    // added.
    m_waitingForAction = true;
}

void SceneLauncher::OnDisable() {
    if (m_waitingForAction && m_launcherSettings)
        m_launcherSettings->OnValueChanged.RemoveListener(LauncherAction::From<&SceneLauncher::Launch>(this));
    m_waitingForAction = false;
}

void SceneLauncher::Launch() {
    if (!m_launcherSettings) return;
    QuinterraSettings& record = m_launcherSettings->GetValue();
    // Copied out of the shared record, so the switch, the log line and the event all use the same
    // action even if a listener changes the record.
    const LaunchAction action = record.action;
    engine::Routine sequence;
    switch (action) {
        case LaunchAction::ExitOrvel: sequence = ExitOrvel(); break;
        case LaunchAction::EnterOrvel: sequence = EnterOrvel(); break;
        case LaunchAction::EnterGame: sequence = EnterGame(); break;
        case LaunchAction::ExitGame: sequence = ExitGame(); break;
        case LaunchAction::OpenQT: sequence = OpenQT(); break;
        case LaunchAction::CloseQT: sequence = CloseQT(); break;
        default: return;
    }
    Log::Show("Launch action " + std::string(ToString(action)));
    OnLaunched(action);
    StartCoroutine(std::move(sequence));
    // The record is the stored object itself, so SetValue finds equal actions and does not
    // announce; a subscribed Launch is not called again by this reset.
    record.action = LaunchAction::None;
    m_launcherSettings->SetValue(record);
}

// ---- sequences

engine::Routine SceneLauncher::EnterOrvel() {
    co_await SequenceRotateToPortraid();
    co_await LoadAsyncScene(UI_SCENE, engine::LoadSceneMode::Additive);
    // The UI scene has to be loaded before the manager builds the UI. The manager is looked up
    // after the waits rather than held across them.
    if (ORVELManager* manager = ORVELManager::Instance()) manager->InstantiateUI();
    co_await CleanLoop();
    co_await UnloadAsyncScene(LAUNCHER_SCENE);
}

engine::Routine SceneLauncher::ExitOrvel() {
    co_await engine::WaitForSeconds(UNLOAD_DELAY);
    co_await UnloadAsyncScene(UI_SCENE);
    // The tutorial scene is present only when the switch starts from the onboarding, so its unload
    // is conditional.
    if (IsLoaded(TUTORIAL_SCENE)) co_await UnloadAsyncScene(TUTORIAL_SCENE);
    if (ORVELManager* manager = ORVELManager::Instance()) manager->Clean();
    co_await CleanLoop();
    co_await UnloadAsyncScene(LAUNCHER_SCENE);
}

engine::Routine SceneLauncher::EnterGame() {
    const QuinterraSettings& settings = m_launcherSettings->GetValue();
    // The platform and initial scenes go, and their resources are cleaned up, before the game
    // scene loads, so the two sets are not held together. "Launcher" stays loaded throughout and
    // bridges the gap.
    co_await UnloadAsyncScene(UI_SCENE);
    if (IsLoaded(TUTORIAL_SCENE)) co_await UnloadAsyncScene(TUTORIAL_SCENE);
    co_await UnloadAsyncScene(settings.InitialScene);
    co_await CleanOrvelSceneResources();
    co_await SequenceRotateToLandscape();
    co_await LoadAsyncScene(settings.GameScene, engine::LoadSceneMode::Additive);
    co_await CleanLoop();
    ORVELManager* manager = ORVELManager::Instance();
    if (manager && manager->QuickTutorialAvailable()) {
        manager->SetSeenQuickTutorial();
        co_await OpenQT();
        // OpenQT has already unloaded "Launcher", so going on would unload it a second time.
        co_return;
    }
    co_await UnloadAsyncScene(LAUNCHER_SCENE);
}

engine::Routine SceneLauncher::ExitGame() {
    const QuinterraSettings& settings = m_launcherSettings->GetValue();
    // Done before the first wait, so the whole sequence runs at a time scale of 1 even if the game
    // ended at 0.25.
    if (engine::Time::timeScale() != 1.0f) engine::Time::SetTimeScale(1.0f);
    co_await SequenceRotateToPortraid();
    // Loads before it unloads, the reverse of EnterGame: the initial scene is there before the
    // game scene goes.
    co_await LoadAsyncScene(settings.InitialScene, engine::LoadSceneMode::Additive);
    co_await UnloadAsyncScene(settings.GameScene);
    co_await CleanLoop();
    // The finishing state goes on from here and unloads "Launcher" itself.
    if (ORVELManager* manager = ORVELManager::Instance()) manager->OrvelLoaded();
}

engine::Routine SceneLauncher::OpenQT() {
    SeeThrough();
    co_await LoadAsyncScene(m_launcherSettings->GetValue().GameRulesScene, engine::LoadSceneMode::Additive);
    co_await UnloadAsyncScene(LAUNCHER_SCENE);
}

engine::Routine SceneLauncher::CloseQT() {
    SeeThrough();
    co_await UnloadAsyncScene(m_launcherSettings->GetValue().GameRulesScene);
    co_await CleanLoop();
    co_await UnloadAsyncScene(LAUNCHER_SCENE);
}

void SceneLauncher::SeeThrough() {
    // Clearing only depth keeps what other cameras have already drawn, and the background image
    // would cover it, so both must change.
    if (camera) camera->SetClearFlags(engine::CameraClearFlags::Depth);
    if (m_background) m_background->SetEnabled(false);
}

// ---- helpers

engine::Routine SceneLauncher::SequenceRotateToPortraid() {
    co_await engine::WaitForSeconds(UNLOAD_DELAY);
    co_await RotateToPortrait();
}

engine::Routine SceneLauncher::SequenceRotateToLandscape() {
    co_await engine::WaitForSeconds(UNLOAD_DELAY);
    co_await RotateToLandscape();
}

bool SceneLauncher::RotatesForGame() const {
    return m_launcherSettings && m_launcherSettings->GetValue().GameOrientation == ORIENTATION::LANDSCAPE &&
           engine::Application::isMobilePlatform() && !engine::Application::isEditor();
}

engine::Routine SceneLauncher::RotateToPortrait() {
    if (!RotatesForGame()) {
        co_await engine::NextFrame();
        co_return;
    }
    // A size of 1920 by 1080 keeps the loop waiting, 1080 by 1920 ends it, and so does a square
    // one.
    engine::Screen::SetOrientation(engine::ScreenOrientation::Portrait);
    while (engine::Screen::height() < engine::Screen::width()) co_await engine::NextFrame();
    co_await engine::NextFrame();
}

engine::Routine SceneLauncher::RotateToLandscape() {
    if (!RotatesForGame()) {
        co_await engine::NextFrame();
        co_return;
    }
    engine::Screen::SetOrientation(engine::ScreenOrientation::LandscapeLeft);
    while (engine::Screen::width() < engine::Screen::height()) co_await engine::NextFrame();
    co_await engine::NextFrame();
}

engine::Routine SceneLauncher::CleanOrvelSceneResources() {
    if (ORVELManager* manager = ORVELManager::Instance()) manager->Clean();
    co_await CleanLoop();
}

engine::Routine SceneLauncher::CleanLoop(std::function<void()> finished) {
    return CleanLoopRoutine(std::move(finished));
}

engine::Routine SceneLauncher::LoadAsyncScene(std::string sceneName, engine::LoadSceneMode mode,
                                              std::function<void()> finished) {
    // The name is the function's own copy, so moving it on leaves the string in the settings
    // record intact.
    return LoadSceneRoutine(std::move(sceneName), mode, std::move(finished));
}

engine::Routine SceneLauncher::UnloadAsyncScene(std::string sceneName, std::function<void()> finished) {
    return UnloadSceneRoutine(std::move(sceneName), std::move(finished));
}

}  // namespace Quinterra
