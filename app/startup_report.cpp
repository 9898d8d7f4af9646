/*
 * Subscribes to the startup events in the constructor and unsubscribes in the destructor, while a
 * tick in the Layout phase polls ShownScreens for what came into view. The callbacks all write
 * through Print to a stream held by reference, so that stream must outlive the object.
 */
#include "app/startup_report.h"

#include "core/orvel_manager.h"
#include "core/scene_launcher.h"
#include "data/data_manager.h"
#include "platform/engine/runtime.h"

namespace Quinterra::App {

StartupReport::StartupReport(std::ostream& out) : m_out(out) {
    m_configToken = DataManager::OnConfigAnswered += [this](bool downloaded, std::string environment) {
        Print(downloaded ? "configuration downloaded for \"" + environment + "\""
                         : std::string("configuration not downloaded: the built-in default is used"));
    };
    m_launchToken = SceneLauncher::OnLaunched +=
        [this](LaunchAction action) { Print("launch action " + std::string(ToString(action))); };
    m_loadedToken = engine::SceneManager::sceneLoaded += [this](engine::Scene scene, engine::LoadSceneMode) {
        Print("scene \"" + scene.name() + "\" loaded");
    };
    m_unloadedToken = engine::SceneManager::sceneUnloaded +=
        [this](engine::Scene scene) { Print("scene \"" + scene.name() + "\" unloaded"); };
    m_tickToken = engine::Runtime::AddTick(
        [this] {
            for (const std::string& shown : m_screens.Changes()) Print(shown + " shown");
        },
        engine::TickPhase::Layout);
    // Added before any manager exists, so it is heard before whatever the launcher does next.
    m_initialised = engine::Delegate<void()>([this] { Print("manager initialised"); });
    ORVELManager::AddOnORVELManagerInitializedOneShootListener(m_initialised);
}

// Each callback captured this, so all of them must be gone before the members are. The initialised
// listener is removed by handing back the stored delegate, the others by their tokens.
StartupReport::~StartupReport() {
    ORVELManager::RemoveOnORVELManagerInitializedListener(m_initialised);
    DataManager::OnConfigAnswered -= m_configToken;
    SceneLauncher::OnLaunched -= m_launchToken;
    engine::SceneManager::sceneLoaded -= m_loadedToken;
    engine::SceneManager::sceneUnloaded -= m_unloadedToken;
    engine::Runtime::RemoveTick(m_tickToken);
}

// std::endl flushes, so a finished line has left the stream's buffer even if the process dies
// right after.
void StartupReport::Print(const std::string& line) { m_out << line << std::endl; }

}  // namespace Quinterra::App
