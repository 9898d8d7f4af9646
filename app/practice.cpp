/*
 * Plays one card game from start to end in virtual time and reports it on the given streams.
 * RunPractice parses the script, sets up a runtime and screen, registers scenes and templates,
 * seeds the generator and loads the game scene; then either the automatic or the scripted player
 * makes the moves. ScorePrinter looks at the points after each move, and Picture writes the
 * optional images. A failed step clears one flag, which stops further moves and leads to exit code
 * 1.
 */
#include "app/practice.h"

#include <filesystem>
#include <memory>
#include <ostream>

#include "app/app_scenes.h"
#include "app/game_players.h"
#include "app/platform_templates.h"
#include "core/orvel_random.h"
#include "core/quinterra_settings.h"
#include "game/game_manager.h"
#include "game/game_over_controller.h"
#include "platform/engine/clock.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/screen.h"
#include "platform/uikit/renderer.h"

namespace Quinterra::App {
namespace {

// Used for the screen and for the pictures alike, so a picture has the size the layout was made
// for.
constexpr int kWidth = 540, kHeight = 1080;
// 2026-02-07T12:00:00Z in 100-ns ticks since 0001-01-01: the run does not depend on the date.
constexpr std::int64_t kStartTicks = 639060624000000000LL;

// Prints the game points each time they change.
class ScorePrinter {
public:
    explicit ScorePrinter(std::ostream& out) : m_out(out) {}
    // The manager is looked up on each call, since there may be none. m_last starts at 0, so a
    // game still at zero prints nothing; points of 0, 50, 50, 30 print "score 50" and "score 30".
    void Look() {
        GameManager* game = GameManager::SharedManager();
        if (!game || game->GetPoints() == m_last) return;
        m_last = game->GetPoints();
        m_out << "score " << m_last << "\n";
    }

private:
    std::ostream& m_out;
    int m_last = 0;
};

bool Picture(const std::string& folder, const char* name, std::ostream& err) {
    // No folder means no pictures are wanted, which counts as success so that callers can chain
    // the result.
    if (folder.empty()) return true;
    std::string error;
    if (uikit::RenderToFile(nullptr, kWidth, kHeight, (std::filesystem::path(folder) / name).string(), &error)) return true;
    err << "orvel: the picture " << name << " was not written: " << error << std::endl;
    return false;
}

}  // namespace

int RunPractice(const PracticeOptions& options, std::ostream& out, std::ostream& err) {
    std::vector<GameAction> script;
    if (!options.script.empty()) {
        std::string error;
        script = ParseGameScript(options.script, &error);
        // A script that was given but yields no actions is refused with 2 before any runtime
        // exists. It must not fall through, because an empty list selects the automatic player
        // below.
        if (script.empty()) {
            err << "orvel: the practice script has " << (error.empty() ? std::string("no actions") : error) << std::endl;
            return 2;
        }
    }
    engine::Runtime runtime(std::make_unique<engine::VirtualClock>(kStartTicks));
    engine::Screen::SetResolution(kWidth, kHeight);
    // Copied from the settings asset, which this function does not fill itself.
    std::string scene = SettingsAsset().GetValue().GameScene;
    if (scene.empty()) {
        err << "orvel: the setting quinterra.GameScene names no game scene" << std::endl;
        return 1;
    }
    // The scene is loaded by name, so registration has to come first. From here on each return
    // must unregister again.
    RegisterScenesAndTemplates();
    // Seeding before the load makes what the scene draws while starting depend on the seed too.
    Quinterra::OrvelRandom::InitState(options.seed);
    engine::SceneManager::LoadScene(scene);
    runtime.RunFrames(2);
    if (!GameManager::SharedManager()) {
        err << "orvel: the game scene did not start" << std::endl;
        UnregisterScenesAndTemplates();
        return 1;
    }
    out << "practice: seed " << options.seed << (script.empty() ? ", automatic player" : ", script") << "\n";
    ScorePrinter printer(out);
    bool played = true;
    if (script.empty()) {
        AutoPlayer player(runtime);
        for (int move = 0; played && move < 200 && !GamePlayer::Finished(); ++move) {
            played = player.WaitForInput();
            // The wait can also end because the game did; played then stays true and the loop ends
            // without a move.
            if (!played || GamePlayer::Finished()) break;
            const std::optional<int> column = AutoPlayer::ChooseColumn();
            // No column to choose counts as a failure, as does a placement that does not go
            // through.
            played = column && player.Perform(GameAction::Place(*column));
            printer.Look();
            // Index 9 is the tenth move. The picture waits until the game takes input again, and
            // the trailing played keeps an earlier failure from being overwritten.
            if (move == 9) played = player.WaitForInput() && Picture(options.pictures, "board.png", err) && played;
        }
        played = played && player.WaitForEndPanelAnimation();
    } else {
        ScriptedPlayer player(runtime);
        for (std::size_t i = 0; played && i < script.size(); ++i) {
            played = player.Perform(script[i]);
            printer.Look();
            // Picture stands first in the condition, so the tenth action is pictured even when it
            // failed.
            if (i == 9) played = Picture(options.pictures, "board.png", err) && played;
        }
        // A script may stop before the end: the clock ends the game then.
        if (played && !GamePlayer::Finished()) runtime.RunUntil([] { return GamePlayer::Finished(); }, 200.0);
        played = played && player.WaitForEndPanelAnimation();
    }
    // Catches points that changed after the last move, before the final figures are printed.
    printer.Look();
    int code = 0;
    GameManager* game = GameManager::SharedManager();
    if (!played || !game || !game->m_gameOverController) {
        err << "orvel: the practice game could not be played to its end" << std::endl;
        code = 1;
    } else {
        const GameOverController& panel = *game->m_gameOverController;
        out << "end: points " << panel.gamePoints() << ", time bonus " << panel.timeBonus() << ", total "
            << panel.totalPoints() << ", cards used " << panel.usedCards() << ", cards left " << panel.unusedCards()
            << ", best streak " << panel.bestCombo() << ", columns closed " << panel.stacksCompleted()
            << (panel.isTimeOut() ? ", out of time" : "") << "\n";
        // The figures are already out by now; a missing picture only changes the exit code, and
        // the cleanup below still runs.
        if (!Picture(options.pictures, "end.png", err)) code = 1;
    }
    out.flush();
    UnregisterScenesAndTemplates();
    return code;
}

}  // namespace Quinterra::App
