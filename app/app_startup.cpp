#include "app/app_startup.h"

#include "app/app_scenes.h"
#include "app/platform_templates.h"
#include "core/app_settings.h"
#include "core/quinterra_settings.h"
#include "data/storage_utilities.h"
#include "platform/engine/application.h"
#include "platform/engine/assets.h"
#include "platform/engine/files.h"
#include "platform/engine/scene_manager.h"
#include "sandbox/sandbox.h"

namespace Quinterra::App {
namespace {

// The configuration the sandbox's content host serves.
constexpr const char* kSandboxConfiguration = "sandbox/config.json";

std::string AssetText(const std::string& relative) {
    return engine::Files::Read(engine::Assets::Resolve(relative)).value_or(std::string());
}

}  // namespace

AppStartUp::AppStartUp() = default;

AppStartUp::~AppStartUp() {
    if (m_registered) UnregisterScenesAndTemplates();
    if (m_sandbox) m_sandbox->Stop();
}

bool AppStartUp::Prepare(AppSettings& settings, bool ownSandbox, std::ostream& out, std::string& error) {
    if (const std::string folder = settings.GetString("data.folder"); !folder.empty())
        engine::Application::SetPersistentDataPath(folder);
    if (!StorageUtilities::ConfigureFromSettings(settings, error)) return false;

    SettingsAsset().GetValue() = QuinterraSettings{};
    if (!LoadSettingsAsset(settings, error)) return false;
    const QuinterraSettings& record = SettingsAsset().GetValue();
    if (record.InitialScene.empty()) {
        error = "the setting quinterra.InitialScene names no first scene";
        return false;
    }

    if (ownSandbox) {
        m_sandbox = std::make_unique<sandbox::Sandbox>();
        if (!m_sandbox->Start()) {
            m_sandbox.reset();
            error = "the sandbox did not start";
            return false;
        }
        const std::string group = "hosts." + LowerCaseName(record.Environment);
        settings.Set(group + ".api", m_sandbox->Authority(sandbox::HostKind::Api));
        settings.Set(group + ".bucket", m_sandbox->Authority(sandbox::HostKind::ObjectStore));
        settings.Set("hosts.content", m_sandbox->Authority(sandbox::HostKind::ContentHost));
        settings.Set("tls.ca-file", m_sandbox->caFile());
        sandbox::SeedConfiguration(m_sandbox->Content(), record.GameID, AssetText(kSandboxConfiguration));
        out << "sandbox on " << m_sandbox->BaseUrl(sandbox::HostKind::Api) << std::endl;
    }

    RegisterScenesAndTemplates();
    m_registered = true;
    return true;
}

void AppStartUp::LoadFirstScene() {
    engine::SceneManager::LoadScene(SettingsAsset().GetValue().InitialScene, engine::LoadSceneMode::Single);
}

}  // namespace Quinterra::App
