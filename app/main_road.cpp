#include "app/main_road.h"

#include <string>
#include <string_view>

#include "account/maintenance_popup.h"
#include "core/orvel_manager.h"
#include "core/quinterra_settings.h"
#include "core/scene_launcher.h"
#include "data/data_manager.h"
#include "platform/engine/application.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/time.h"
#include "platform/uikit/rich_text.h"
#include "platform/uikit/text.h"

namespace Quinterra {
namespace {

bool PlatformOpen() {
    ORVELManager* manager = ORVELManager::Instance();
    return manager && manager->isOrvelOpen() &&
           !engine::SceneManager::GetSceneByName(SceneLauncher::LAUNCHER_SCENE).isLoaded();
}

bool StaysClosed() {
    ORVELManager* manager = ORVELManager::Instance();
    return manager && ORVELManager::IsInitialized() && !manager->Settings().GetValue().EnterOrvelAutomatically;
}

MaintenancePopup* MaintenanceNotice() {
    ORVELManager* manager = ORVELManager::Instance();
    return manager ? manager->maintenancePopup() : nullptr;
}

// A label's text as it shows: rich-text tags applied, zero-width spaces (the escape of
// server text) left out.
std::string Shown(const engine::Ref<uikit::Text>& label) {
    if (!label) return {};
    constexpr std::string_view kZeroWidthSpace = "\xE2\x80\x8B";
    std::string shown;
    for (const uikit::TextRun& run : uikit::TextRuns(label->text(), label->supportRichText())) shown += run.text;
    for (std::size_t at; (at = shown.find(kZeroWidthSpace)) != std::string::npos;) shown.erase(at, kZeroWidthSpace.size());
    return shown;
}

std::string LoadedScenes() {
    std::string list;
    for (int i = 0; i < engine::SceneManager::sceneCount(); ++i) {
        const engine::Scene scene = engine::SceneManager::GetSceneAt(i);
        if (!scene.isLoaded()) continue;
        if (!list.empty()) list += ", ";
        list += "\"" + scene.name() + "\"";
    }
    return list;
}

// Counts the configuration answers of any hub while alive. Heard from the road's first step,
// so an answer that arrives before the road looks for it is still counted.
class ConfigAnswers {
public:
    ConfigAnswers() : m_token(DataManager::OnConfigAnswered += [this](bool, std::string) { ++m_count; }) {}
    ~ConfigAnswers() { DataManager::OnConfigAnswered -= m_token; }
    ConfigAnswers(const ConfigAnswers&) = delete;
    ConfigAnswers& operator=(const ConfigAnswers&) = delete;
    int count() const { return m_count; }

private:
    int m_count = 0;
    engine::DelegateToken m_token;
};

}  // namespace

engine::Routine MainRoad(std::ostream& out) {
    const ConfigAnswers answers;
    const double deadline = engine::Time::realtimeSinceStartupAsDouble() + START_UP_TIME_OUT;
    auto late = [&] {
        if (engine::Time::realtimeSinceStartupAsDouble() <= deadline) return false;
        out << "start-up did not finish in " << START_UP_TIME_OUT << " s" << std::endl;
        engine::Application::Quit(1);
        return true;
    };

    while (!PlatformOpen() && !StaysClosed() && !MaintenanceNotice()) {
        if (late()) co_return;
        co_await engine::NextFrame();
    }
    if (PlatformOpen()) {
        out << "platform open; loaded scenes: " << LoadedScenes() << std::endl;
        co_return;
    }
    if (StaysClosed()) {
        out << "platform not opened: EnterOrvelAutomatically is false" << std::endl;
        co_return;
    }

    // Maintenance: the notice is up and the configuration is asked for again; the road ends
    // once that second answer is in, which may already have happened.
    out << "maintenance notice \"" << Shown(MaintenanceNotice()->m_title) << "\": " << Shown(MaintenanceNotice()->m_message)
        << std::endl;
    while (answers.count() < 2 && !late()) co_await engine::NextFrame();
}

}  // namespace Quinterra
