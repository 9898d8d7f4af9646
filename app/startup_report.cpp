#include "app/startup_report.h"

#include "core/orvel_manager.h"
#include "platform/engine/debug.h"

namespace Quinterra::App {
namespace {

// The data hub's and the scene launcher's own report lines.
constexpr std::string_view kDownloaded = "Remote configuration downloaded for ";
constexpr std::string_view kNotDownloaded = "Remote configuration not downloaded";
constexpr std::string_view kLaunchAction = "Launch action ";

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

}  // namespace

StartupReport::StartupReport(std::ostream& out) : m_out(out) {
    m_logToken = engine::Debug::AddListener([this](engine::LogType, std::string_view message) { OnLog(message); });
    m_loadedToken = engine::SceneManager::sceneLoaded += [this](engine::Scene scene, engine::LoadSceneMode) {
        Print("scene \"" + scene.name() + "\" loaded");
    };
    m_unloadedToken = engine::SceneManager::sceneUnloaded +=
        [this](engine::Scene scene) { Print("scene \"" + scene.name() + "\" unloaded"); };
    // Added before any manager exists, so it is heard before whatever the launcher does next.
    m_initialised = engine::Delegate<void()>([this] { Print("manager initialised"); });
    ORVELManager::AddOnORVELManagerInitializedOneShootListener(m_initialised);
}

StartupReport::~StartupReport() {
    ORVELManager::RemoveOnORVELManagerInitializedListener(m_initialised);
    engine::Debug::RemoveListener(m_logToken);
    engine::SceneManager::sceneLoaded -= m_loadedToken;
    engine::SceneManager::sceneUnloaded -= m_unloadedToken;
}

void StartupReport::Print(const std::string& line) { m_out << line << std::endl; }

void StartupReport::OnLog(std::string_view message) {
    if (StartsWith(message, kDownloaded)) {
        Print("configuration downloaded for \"" + std::string(message.substr(kDownloaded.size())) + "\"");
    } else if (StartsWith(message, kNotDownloaded)) {
        Print("configuration not downloaded: the built-in default is used");
    } else if (StartsWith(message, kLaunchAction)) {
        Print("launch action " + std::string(message.substr(kLaunchAction.size())));
    }
}

}  // namespace Quinterra::App
