/*
 * Brings the platform up from a scene component and reopens it after exits. Start makes the
 * manager and registers OnOrvelManagerInitialized, which instantiates the modules and then calls
 * LaunchOrvel. A later exit takes another route to the same call: ReLaunchOrvel hooks
 * WaitForShowOrvel to sceneUnloaded, and that handler waits for the launcher scene to go.
 */
#include "core/orvel_api_launcher.h"

#include "core/imodule.h"
#include "core/so_third_party_trackers.h"
#include "core/log.h"
#include "core/orvel_events.h"
#include "core/orvel_manager.h"
#include "core/quinterra_settings.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene_manager.h"
#include "platform/uikit/graphic.h"

namespace Quinterra {

namespace {

using LauncherAction = engine::Delegate<void()>;
using SceneHandler = engine::Delegate<void(engine::Scene)>;

}  // namespace

void OrvelAPILauncher::OnEnable() {
    m_subscriptions.Add(::OrvelEvents::OnOrvelExit, LauncherAction::From<&OrvelAPILauncher::ReLaunchOrvel>(this));
}

void OrvelAPILauncher::OnDisable() {
    m_subscriptions.Clear();
}

void OrvelAPILauncher::Start() {
    ORVELManager* existing = engine::Object::FindObjectOfType<ORVELManager>(true);
    // Done before the early return, so a reloaded first scene still gets its picture although it
    // makes no manager.
    if (m_launcherBackground && m_quinterraSettings)
        m_launcherBackground->SetSprite(m_quinterraSettings->GetValue().LayoutBackground);
    if (m_orvelManagerTemplate.empty() || existing) return;
    engine::GameObject* made = engine::Object::Instantiate(m_orvelManagerTemplate, transform()->parent());
    m_orvelManagerInstance = made ? made->GetComponent<ORVELManager>() : nullptr;
    if (!m_orvelManagerInstance) {
        Log::Show("OrvelAPILauncher: the manager template makes no platform manager", Log::LogType::ERROR);
        return;
    }
    // The settings go in ahead of Init, so start-up code that reads them finds them set.
    m_orvelManagerInstance->SetSettings(m_quinterraSettings);
    m_orvelManagerInstance->Init();
    ORVELManager::AddOnORVELManagerInitializedOneShootListener(
        LauncherAction::From<&OrvelAPILauncher::OnOrvelManagerInitialized>(this));
}

void OrvelAPILauncher::OnOrvelManagerInitialized() {
    // Taken off before the work begins, so a further notification does not instantiate the modules
    // again.
    ORVELManager::RemoveOnORVELManagerInitializedListener(
        LauncherAction::From<&OrvelAPILauncher::OnOrvelManagerInitialized>(this));
    ORVELManager* manager = m_orvelManagerInstance.Get();
    if (manager && m_modulesSettings) {
        const QuinterraSettings& settings = manager->Settings().GetValue();
        for (const std::string& moduleTemplate : m_modulesSettings->m_modulesTemplates) {
            engine::GameObject* made = engine::Object::Instantiate(moduleTemplate, manager->transform());
            IModule* module = made ? made->GetComponent<IModule>() : nullptr;
            if (!module) {
                Log::Show("OrvelAPILauncher: module " + moduleTemplate + " has no module component",
                          Log::LogType::ERROR);
                // A template without an IModule is passed over; the ones after it still start and
                // the platform still opens.
                continue;
            }
            module->SetEnviroment(settings.Environment, settings.BuildType);
        }
    }
    LaunchOrvel();
}

void OrvelAPILauncher::LaunchOrvel() {
    // Goes through Instance(), because m_orvelManagerInstance is empty in a launcher that found a
    // manager already there, and that launcher must be able to reopen the platform too.
    ORVELManager* manager = ORVELManager::Instance();
    if (manager && manager->Settings().GetValue().EnterOrvelAutomatically) manager->ShowOrvel();
}

void OrvelAPILauncher::ReLaunchOrvel() {
    // Once per exit, however often it is left before "Launcher" goes.
    engine::SceneManager::sceneUnloaded -= SceneHandler::From<&OrvelAPILauncher::WaitForShowOrvel>(this);
    engine::SceneManager::sceneUnloaded += SceneHandler::From<&OrvelAPILauncher::WaitForShowOrvel>(this);
}

void OrvelAPILauncher::WaitForShowOrvel(engine::Scene scene) {
    if (scene.name() != ORVELManager::LAUNCHER_SCENE) return;
    // Must come before LaunchOrvel: opening the platform loads and unloads the launcher scene
    // itself, and a handler still attached would open it again each time.
    engine::SceneManager::sceneUnloaded -= SceneHandler::From<&OrvelAPILauncher::WaitForShowOrvel>(this);
    LaunchOrvel();
}

}  // namespace Quinterra
