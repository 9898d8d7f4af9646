/*
 * Writes a numbered PNG for each opening it notices. Openings come from the scene-loaded event,
 * from a per-frame search of the canvases, from the changes m_screens reports, and from direct
 * requests; they all pass through Opened, which starts one Take coroutine each. Take waits for the
 * view to settle, swaps text keys for localized text while it renders, and records the file or
 * logs the error. Both callbacks capture this, so the object must stay in place until its
 * destructor removes them.
 */
#include "app/screen_pictures.h"

#include <cstdio>
#include <system_error>
#include <utility>
#include <vector>

#include "core/localization_manager.h"
#include "core/orvel_manager.h"
#include "core/texts_localization.h"
#include "platform/engine/debug.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/screen.h"
#include "platform/uikit/canvas.h"
#include "platform/uikit/renderer.h"
#include "platform/uikit/text.h"

namespace Quinterra::App {
namespace {

// While alive, labels that hold a text key ("#ACCEPT") show it in the player's language, as
// the picture must read; the keys are put back after, before any layout sees the change.
class ShownInPlayersLanguage {
public:
    ShownInPlayersLanguage() {
        ORVELManager* manager = ORVELManager::Instance();
        LocalizationManager* localization = manager ? manager->localizationManager() : nullptr;
        // Without a manager or loaded texts nothing is swapped, and the destructor then has
        // nothing to undo.
        if (!localization || !localization->Localization) return;
        const auto& keys = localization->Localization->KeyValues;
        for (uikit::Text* label : engine::Object::FindObjectsOfType<uikit::Text>()) {
            const std::string key = label->text();
            // Only a label whose whole text is a known key is changed; "#5 of 9" stays as it is
            // unless the table holds exactly that.
            if (key.empty() || key[0] != '#' || !keys.contains(key)) continue;
            m_keys.emplace_back(label, key);
            label->SetText(localization->GetLocalizedText(key));
        }
    }
    ~ShownInPlayersLanguage() {
        for (auto& [label, key] : m_keys)
            if (label) label->SetText(key);
    }
    // A copy would put the keys back a second time, perhaps over newer text.
    ShownInPlayersLanguage(const ShownInPlayersLanguage&) = delete;
    ShownInPlayersLanguage& operator=(const ShownInPlayersLanguage&) = delete;

private:
    std::vector<std::pair<engine::Ref<uikit::Text>, std::string>> m_keys;
};

}  // namespace

ScreenPictures::ScreenPictures(std::filesystem::path folder) : m_folder(std::move(folder)) {
    m_sceneToken = engine::SceneManager::sceneLoaded +=
        [this](engine::Scene scene, engine::LoadSceneMode) { Opened(scene.name()); };
    // After the layout step, so a view opened in this frame is seen in this frame.
    m_tickToken = engine::Runtime::AddTick([this] { LookForViews(); }, engine::TickPhase::Layout);
}

ScreenPictures::~ScreenPictures() {
    engine::SceneManager::sceneLoaded -= m_sceneToken;
    engine::Runtime::RemoveTick(m_tickToken);
}

bool ScreenPictures::Ready(std::string& error) const {
    std::error_code failed;
    std::filesystem::create_directories(m_folder, failed);
    // The return value of create_directories is false for a folder that already exists, so the
    // error code and the folder itself are tested instead.
    if (failed || !std::filesystem::is_directory(m_folder)) {
        error = "cannot make the screens folder " + m_folder.string() + (failed ? ": " + failed.message() : "");
        return false;
    }
    return true;
}

// A view or popup is a root canvas whose object a template built.
void ScreenPictures::LookForViews() {
    for (uikit::Canvas* canvas : uikit::Canvas::allCanvases()) {
        if (!canvas || !canvas->isActiveAndEnabled() || !canvas->isRootCanvas()) continue;
        engine::GameObject* object = canvas->gameObject();
        // The insert comes last, so a canvas that is still inactive is not marked and gets its
        // picture once it shows. An object already marked gets no second picture when it is shown
        // again.
        if (object->templateName().empty() || !m_seen.insert(object->GetInstanceID()).second) continue;
        Opened(object->templateName());
    }
    // Keeps what follows the first space: "x Shop" gives "Shop". Without a space, find gives npos,
    // npos + 1 wraps to 0 and the whole string is kept.
    for (const std::string& shown : m_screens.Changes()) Opened(shown.substr(shown.find(' ') + 1));
}

void ScreenPictures::Opened(const std::string& view) {
    // Counted before the coroutine starts, so pending() includes a picture from the moment of its
    // opening.
    ++m_pending;
    engine::Runtime::StartCoroutine(Take(view));
}

// The name is taken by value because the coroutine outlives the call, and the caller's string may
// be gone after the first wait.
engine::Routine ScreenPictures::Take(std::string view) {
    // Numbered before the waits, so the numbers do not depend on when a picture is finished.
    const int order = ++m_count;
    co_await engine::NextFrame();
    co_await engine::WaitForEndOfFrame();
    char prefix[16];
    // 7 gives "07-" and 112 gives "112-"; even the largest int fits the buffer.
    std::snprintf(prefix, sizeof prefix, "%02d-", order);
    const std::filesystem::path file = m_folder / (prefix + view + ".png");
    std::string error;
    bool written = false;
    {
        // The block ends the swap right after the render. There is no co_await inside it, so no
        // other frame step runs while the labels hold localized text.
        const ShownInPlayersLanguage localized;
        written = uikit::RenderToFile(nullptr, engine::Screen::width(), engine::Screen::height(), file.string(), &error);
    }
    if (written)
        m_written.push_back(file);
    else
        engine::Debug::LogError("screen picture " + file.string() + ": " + error);
    // Reached after a failed render as well; otherwise pending() would never return to 0.
    --m_pending;
}

}  // namespace Quinterra::App
