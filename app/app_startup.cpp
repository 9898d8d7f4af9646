/*
 * Brings the app from raw settings to a loadable first scene. Prepare works in a fixed order: data
 * folder, storage values, numeric limits, settings record, optional sandbox, CA file, then scenes
 * and templates. The first step to fail returns false with its reason, and what earlier steps
 * applied stays applied. The sandbox's addresses are written back into the same AppSettings, so
 * whatever reads hosts from it afterwards reaches the sandbox. LoadFirstScene needs a successful
 * Prepare before it.
 */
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
#include "platform/net/tls.h"
#include "platform/net/web_request.h"
#include "sandbox/sandbox.h"
#include "sandbox/social.h"

namespace Quinterra::App {
namespace {

// The configuration the sandbox's content host serves.
constexpr const char* kSandboxConfiguration = "sandbox/config.json";

// An asset that cannot be read comes back as an empty string, so callers cannot tell it from an
// empty file.
std::string AssetText(const std::string& relative) {
    return engine::Files::Read(engine::Assets::Resolve(relative)).value_or(std::string());
}

// Each a positive count; a settings file without them gets the built-in ones.
bool ApplyLimits(const AppSettings& settings, std::size_t& journalEntries, std::string& error) {
    const std::int64_t replyBytes =
        settings.GetInt("net.max-reply-bytes", static_cast<std::int64_t>(engine::WebRequest::kDefaultMaxReplyBytes));
    const std::int64_t entries =
        settings.GetInt("sandbox.journal-entries", static_cast<std::int64_t>(sandbox::kDefaultJournalEntries));
    // Both values are checked before either is applied: 1000 reply bytes with 0 journal entries
    // fails on the second and leaves the web request limit untouched.
    for (const auto& [key, value] : {std::pair{"net.max-reply-bytes", replyBytes}, std::pair{"sandbox.journal-entries", entries}}) {
        if (value <= 0) {
            error = std::string("the setting ") + key + " must be a positive whole number";
            return false;
        }
    }
    engine::WebRequest::SetMaxReplyBytes(static_cast<std::size_t>(replyBytes));
    journalEntries = static_cast<std::size_t>(entries);
    return true;
}

}  // namespace

AppStartUp::AppStartUp() = default;

AppStartUp::~AppStartUp() {
    // Two separate tests, because a Prepare that fails at the CA file leaves a running sandbox but
    // no registrations.
    if (m_registered) UnregisterScenesAndTemplates();
    if (m_sandbox) m_sandbox->Stop();
}

bool AppStartUp::Prepare(AppSettings& settings, bool ownSandbox, std::ostream& out, std::string& error) {
    if (const std::string folder = settings.GetString("data.folder"); !folder.empty())
        engine::Application::SetPersistentDataPath(folder);
    // Running on with no folder would keep nothing, each file failing on its own.
    if (std::string why; engine::Application::PreparePersistentDataPath(why), !why.empty()) {
        error = "the data folder cannot be used: " + why;
        return false;
    }
    if (!StorageUtilities::ConfigureFromSettings(settings, error)) return false;
    std::size_t journalEntries = 0;
    if (!ApplyLimits(settings, journalEntries, error)) return false;

    // Starts from defaults, so a value from an earlier load cannot survive where the settings
    // leave it out.
    SettingsAsset().GetValue() = QuinterraSettings{};
    if (!LoadSettingsAsset(settings, error)) return false;
    const QuinterraSettings& record = SettingsAsset().GetValue();
    if (record.InitialScene.empty()) {
        error = "the setting quinterra.InitialScene names no first scene";
        return false;
    }

    if (ownSandbox) {
        sandbox::SandboxOptions options;
        options.journalEntries = journalEntries;
        // The same seed gives the same account on every run, so a later run signs in from
        // what the first one stored.
        options.seed = settings.GetString("sandbox.seed");
        m_sandbox = std::make_unique<sandbox::Sandbox>(options);
        if (!m_sandbox->Start()) {
            // Dropped at once, so ownSandbox() gives null and the destructor does not stop a
            // sandbox that never started.
            m_sandbox.reset();
            error = "the sandbox did not start";
            return false;
        }
        // Only the chosen environment's group is redirected: a lower-case name of "test" would set
        // hosts.test.api, hosts.test.bucket and hosts.test.realtime.
        const std::string group = "hosts." + LowerCaseName(record.Environment);
        settings.Set(group + ".api", m_sandbox->Authority(sandbox::HostKind::Api));
        settings.Set(group + ".bucket", m_sandbox->Authority(sandbox::HostKind::ObjectStore));
        settings.Set(group + ".realtime", m_sandbox->Authority(sandbox::HostKind::Realtime));
        // The channel takes only the tokens the sign-in routes issued.
        m_sandbox->Realtime().RequireSession(true);
        settings.Set("hosts.content", m_sandbox->Authority(sandbox::HostKind::ContentHost));
        settings.Set("tls.ca-file", m_sandbox->caFile());
        sandbox::SeedConfiguration(m_sandbox->Content(), record.GameID, AssetText(kSandboxConfiguration));
        // The same world orvel-sandbox serves: bots, the lobby, the seeded player's wallet.
        for (const std::string& line : m_sandbox->LoadWorld(sandbox::DefaultWorld())) out << "sandbox " << line << std::endl;
        out << "sandbox on " << m_sandbox->BaseUrl(sandbox::HostKind::Api) << std::endl;
    }

    // Comes after the sandbox block, which replaces tls.ca-file, so the file checked is the one
    // left in the settings. An empty path skips the check.
    if (const auto ca = settings.GetPath("tls.ca-file"); !ca.empty() && !net::CheckCaFile(ca.string(), error))
        return false;

    // Last, because it reads the scene names from the loaded record and no later step can fail and
    // leave them registered.
    RegisterScenesAndTemplates();
    m_registered = true;
    return true;
}

void AppStartUp::LoadFirstScene() {
    engine::SceneManager::LoadScene(SettingsAsset().GetValue().InitialScene, engine::LoadSceneMode::Single);
}

}  // namespace Quinterra::App
