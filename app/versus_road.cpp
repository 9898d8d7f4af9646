/*
 * Plays one practice match through the real UI, from the play page to the match result and back,
 * printing what each screen shows. DriveVersusRoad waits for sign-in, then runs the legs of Road
 * in order; each leg relies on the screen the one before it left open. A leg runs engine frames
 * until its screen is there, reads the labels, then presses the button that leads on. It returns
 * false to end the road, either through Stop, which prints the reason and quits with code 1, or
 * silently when a quit was already requested.
 */
#include "app/versus_road.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/game_players.h"
#include "app/main_road.h"
#include "app/screen_pictures.h"
#include "core/orvel_manager.h"
#include "core/scene_launcher.h"
#include "data/data_manager.h"
#include "data/play_records.h"
#include "data/player_records.h"
#include "game/game_manager.h"
#include "game/game_over_controller.h"
#include "lobby/layout_play.h"
#include "lobby/lobby_driver.h"
#include "lobby/match_view.h"
#include "lobby/play_items.h"
#include "lobby/validator.h"
#include "platform/engine/application.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene_manager.h"
#include "platform/uikit/rich_text.h"
#include "platform/uikit/selectable.h"
#include "platform/uikit/text.h"
#include "results/buttons_panel_rv.h"
#include "results/results_view.h"
#include "ui/loading.h"
#include "ui/pop_up.h"
#include "ui/pops_manager.h"
#include "ui/ui_manager.h"
#include "ui/views_manager.h"

namespace Quinterra {
namespace {

// Looked up anew on each call instead of being kept, because the road runs many frames between
// uses. Null without a manager, and the helpers below pass that null on.
UIManager* Root() {
    ORVELManager* manager = ORVELManager::Instance();
    return manager ? manager->uIManager<UIManager>() : nullptr;
}

ViewsManager* Views() {
    UIManager* root = Root();
    return root ? root->viewManager() : nullptr;
}

PopsManager* Pops() {
    UIManager* root = Root();
    return root ? root->popsManager() : nullptr;
}

// Null when no view is current and also when the current view is of another type, so callers use
// it to ask whether a given screen is showing.
template <class T>
T* CurrentView() {
    ViewsManager* views = Views();
    return views ? dynamic_cast<T*>(views->current()) : nullptr;
}

// Also false when there is no UI root, so the waits below pair it with a test that the wanted
// screen exists.
bool Loading() {
    UIManager* root = Root();
    const Quinterra::Loading* loading = root ? root->loadingLayer() : nullptr;
    return loading && loading->isActive();
}

// On one line: a label's line breaks read as spaces.
std::string Shown(const uikit::Text* label) {
    std::string text = uikit::ShownText(label);
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}
std::string Shown(const engine::Ref<uikit::Text>& label) { return Shown(label.Get()); }

bool SceneLoaded(std::string_view name) { return engine::SceneManager::GetSceneByName(std::string(name)).isLoaded(); }

// The road's legs, each running frames until what it waits for comes, or saying why the road
// stops.
class Road {
public:
    // Keeps references to the runtime and the stream, which must outlive the road; pictures may be
    // null, and then none are taken.
    Road(engine::Runtime& runtime, std::ostream& out, App::ScreenPictures* pictures)
        : runtime(runtime), out(out), pictures(pictures), lobby(runtime) {}

    // A quit request ends the wait at once and makes the result false, even if the condition came
    // true in the same frame. Only a plain time-out goes on to Stop: waiting for "versus" in vain
    // prints "road stopped: no versus in time".
    bool Until(const std::function<bool()>& done, const char* what) {
        if (runtime.RunUntil([&] { return done() || engine::Application::quitRequested(); }, ROAD_LEG_TIME_OUT) &&
            !engine::Application::quitRequested())
            return true;
        if (!engine::Application::quitRequested()) Stop(std::string("no ") + what + " in time");
        return false;
    }
    // Returns false so that a leg can end with "return Stop(...)". The quit it requests also makes
    // any later Until fail without a second message.
    bool Stop(const std::string& why) {
        out << "road stopped: " << why << std::endl;
        engine::Application::Quit(1);
        return false;
    }
    void Picture(const char* name) {
        if (pictures) pictures->Picture(name);
    }

    bool PrintAndPressTheFirstPracticeCell();
    bool CountdownAndVersus();
    bool PlayTheGame();
    bool TheResult();
    bool BackToThePlayPage();

    engine::Runtime& runtime;
    std::ostream& out;
    App::ScreenPictures* pictures;
    LobbyDriver lobby;
};

void PrintPage(const LayoutPlay& page, std::ostream& out) {
    for (PlayItemBase* item : page.playItems()) {
        auto* section = dynamic_cast<PlaySection*>(item);
        // Skips page items that are not sections and sections that are not live, so the listing
        // leaves them out.
        if (!section || !LiveForScript(section->gameObject())) continue;
        const std::vector<PlayCellItem*> cells = LobbyDriver::Cells(section->playSectionType());
        out << "page section " << PlaySectionTypeName(section->playSectionType()) << " "
            << (section->isExpanded() ? "expanded" : "collapsed") << ", " << cells.size() << " cells" << std::endl;
        for (const PlayCellItem* cell : cells) {
            out << "  cell " << cell->gameObject()->name() << ": \"" << Shown(cell->m_title) << "\", \""
                << Shown(cell->m_subTitle) << "\", pot \"" << Shown(cell->m_amountValue) << "\", prizes \""
                << Shown(cell->m_prizesValue) << "\", players \"" << Shown(cell->m_numberPlayers)
                << "\", fee \"" << Shown(cell->m_entryFee) << "\", " << (cell->interactable() ? "open" : "locked")
                << std::endl;
        }
    }
}

bool Road::PrintAndPressTheFirstPracticeCell() {
    LayoutPlay* page = nullptr;
    // The condition assigns page on every poll, so after the wait it holds what the last poll
    // found.
    if (!Until([&] { return (page = LobbyDriver::Page()) && !Loading(); }, "play page")) return false;
    // Past the cells' slide, which ignores taps.
    runtime.RunFor(1.0);
    // Fetched again because a second of frames has run since the wait, and the page may have gone
    // or been replaced in that time.
    page = LobbyDriver::Page();
    if (!page) return Stop("the play page went");
    PrintPage(*page, out);
    Picture("page");
    const std::vector<PlayCellItem*> training = LobbyDriver::Cells(PlaySectionType::Training);
    if (training.empty()) return Stop("no practice bet to play");
    PlayCellItem& cell = *training.front();
    out << "playing practice bet \"" << Shown(cell.m_title) << "\"" << std::endl;
    const bool reached = lobby.PressPlay(cell);
    ORVELManager* manager = ORVELManager::Instance();
    Validator* gate = manager ? manager->validator.get() : nullptr;
    // Printed before the result of the press is checked, so the output has the gate's answer even
    // when the road stops on the next line.
    out << "gate answered " << (gate && gate->lastResponse ? Validator::ResponseName(*gate->lastResponse) : "nothing")
        << std::endl;
    if (!reached) return Stop("the play button is covered");
    // Nothing is waited for here: the matchmaking view must already be current when PressPlay
    // returns.
    if (auto* matching = CurrentView<MatchView>()) {
        out << "opened view MATCHING for bet \"" << matching->betId() << "\"" << std::endl;
        return true;
    }
    return Stop("no matchmaking after the play button");
}

bool Road::CountdownAndVersus() {
    MatchView* matching = CurrentView<MatchView>();
    if (!matching) return Stop("the matchmaking view went");
    out << "countdown " << Shown(matching->timerText) << std::endl;
    // Frames run from here on and may destroy the view, so it is held through a Ref that can be
    // tested, not through the raw pointer.
    engine::Ref<MatchView> view(matching);
    // The opponent is named once the match is held.
    auto held = [] {
        ORVELManager* manager = ORVELManager::Instance();
        return manager && manager->dataManager && manager->dataManager->GetMatchData() != nullptr;
    };
    // A vanished view ends the wait early instead of using up the time-out. The test after the
    // extra frame then tells that case from a versus that really started.
    if (!Until([&] { return !view || (view->versusRunning() && held()); }, "versus")) return false;
    runtime.RunFrames(1);
    if (!view) return Stop("the matchmaking view went before the versus");
    out << "versus: " << Shown(view->playerName) << " against " << Shown(view->oponentName) << std::endl;
    Picture("versus");
    return true;
}

bool Road::PlayTheGame() {
    if (!Until([] { return App::GamePlayer::Game() != nullptr; }, "game")) return false;
    ORVELManager* manager = ORVELManager::Instance();
    out << "game seed " << (manager ? manager->CurrentSeed : 0) << std::endl;
    App::AutoPlayer player(runtime);
    // The rules placeholder covers the first game until it is closed.
    const std::string rules = manager ? manager->Settings().GetValue().GameRulesScene : std::string();
    // SceneLoaded is asked after WaitForInput, so a rules scene that finishes loading during that
    // wait is still found and closed. Without a configured scene name the whole step is skipped.
    if (!rules.empty() && player.WaitForInput() && SceneLoaded(rules)) {
        lobby.ui().Press(rules + "/CloseButton");
        if (!Until([&] { return !SceneLoaded(rules); }, "closed rules")) return false;
    }
    int last = 0;
    bool played = true;
    // At most 200 moves, so a game that never finishes cannot hold the road here. Finished is
    // tested again after WaitForInput, since the game can end while frames run, for instance when
    // its time is up.
    for (int move = 0; played && move < 200 && !App::GamePlayer::Finished(); ++move) {
        played = player.WaitForInput();
        if (!played || App::GamePlayer::Finished()) break;
        const std::optional<int> column = App::AutoPlayer::ChooseColumn();
        // No column to choose, or a move that cannot be performed, sets played to false; that ends
        // the loop and stops the road below.
        played = column && player.Perform(App::GameAction::Place(*column));
        // The score is printed when it changes, not per move: points of 0, 0 and 20 after three
        // moves give the single line "score 20".
        if (GameManager* game = App::GamePlayer::Game(); game && game->GetPoints() != last) {
            last = game->GetPoints();
            out << "score " << last << std::endl;
        }
        // Moves count from 0, so this is after the tenth. A failed wait just leaves the picture
        // out.
        if (move == 9 && player.WaitForInput()) Picture("board");
    }
    if (!played || !player.WaitForEndPanelAnimation()) return Stop("the game could not be played to its end");
    GameManager* game = App::GamePlayer::Game();
    if (!game || !game->m_gameOverController) return Stop("no end panel");
    // The panel's figures are read and pictured before Continue is pressed, as the press leaves
    // the panel.
    const GameOverController& panel = *game->m_gameOverController;
    out << "end: points " << panel.gamePoints() << ", time bonus " << panel.timeBonus() << ", total " << panel.totalPoints()
        << (panel.isTimeOut() ? ", out of time" : "") << std::endl;
    Picture("end-panel");
    if (!player.Perform(App::GameAction::Of(App::GameAction::Kind::EndPanelContinue)))
        return Stop("the end panel's continue is covered");
    return true;
}

// The outcome for the signed-in player: W, D or L.
std::string Outcome(const MatchEndData& match, const Player* own) {
    // The player's own result wins when it is filled in; otherwise a drawn match gives D, and the
    // winner's id decides the rest. With no own player, a match that is not drawn counts as L.
    if (own && !own->result.empty()) return own->result;
    if (match.result == MatchEndData::MATCH_RESULT_DRAWN) return "D";
    return own && match.winner == own->id ? "W" : "L";
}

bool Road::TheResult() {
    if (!Until([] { return CurrentView<ResultsView>() && CurrentView<ResultsView>()->matchEndData() && !Loading(); },
               "match result"))
        return false;
    // No frame has run since the wait succeeded, so the view and its data, both tested there, are
    // still present.
    const MatchEndData& match = *CurrentView<ResultsView>()->matchEndData();
    const std::vector<Player> players = match.players.value_or(std::vector<Player>{});
    const Player* own = Player::GetPlayer(players);
    const Player* rival = Player::GetOpponent(players);
    // Either player may be missing from the record; a missing score prints as 0 and a missing
    // rival as "nobody".
    out << "match result: " << (own ? own->score : 0.0f) << " against " << (rival ? rival->score : 0.0f) << " ("
        << (rival ? rival->nickname : std::string("nobody")) << "), outcome " << Outcome(match, own) << std::endl;
    ORVELManager* manager = ORVELManager::Instance();
    DataManager* hub = manager ? manager->dataManager.get() : nullptr;
    // Without a hub or a balance this line is left out, and the road still goes on.
    if (const PlayerBalance* balance = hub ? hub->GetBalance() : nullptr)
        out << "balance " << balance->fake << " ZB" << std::endl;
    return true;
}

// The prompt's own close, else its first live button, else the back key.
bool ClosePrompt(LobbyDriver& lobby, PopUp& popup) {
    uikit::Button* target = nullptr;
    for (uikit::Button* button : popup.gameObject()->GetComponentsInChildren<uikit::Button>()) {
        if (!button->IsInteractable()) continue;
        if (button->gameObject()->name() == "CloseButton") {
            target = button;
            break;
        }
        // Remembers the first live button but keeps searching: OK followed by CloseButton picks
        // CloseButton, while OK followed by Cancel picks OK.
        if (!target) target = button;
    }
    if (target) return lobby.Press(target->gameObject());
    lobby.ui().PressBack();
    return true;
}

bool Road::BackToThePlayPage() {
    for (int closed = 0; Pops() && Pops()->current(); ++closed) {
        // The limit counts closing attempts, whether on one stubborn prompt or on several in a
        // row: after five, any prompt still showing stops the road.
        if (closed == 5) return Stop("a prompt does not close");
        PopUp& popup = *Pops()->current();
        // Printed before the closing, which may destroy the popup.
        out << "closing popup " << PopupTypeName(popup.type) << std::endl;
        ClosePrompt(lobby, popup);
        runtime.RunFrames(2);
    }
    ResultsView* result = CurrentView<ResultsView>();
    ButtonsPanelRV* buttons = result ? result->buttonsPanelRV.Get() : nullptr;
    uikit::Button* next = buttons ? buttons->nextButton.Get() : nullptr;
    if (!next || !LiveForScript(next->gameObject())) return Stop("no next button on the match result");
    if (!lobby.Press(next->gameObject())) return Stop("the next button is covered");
    if (!Until([] { return LobbyDriver::Page() && Views() && Views()->currentType() == ViewsManagerType::LAYOUT_PLAY && !Loading(); },
               "play page after next"))
        return false;
    out << "back on the play page" << std::endl;
    return true;
}

}  // namespace

void DriveVersusRoad(engine::Runtime& runtime, std::ostream& out, RoadHandoff& handoff, App::ScreenPictures* pictures) {
    // The result is not used, because the flags are tested again below and tell a sign-in from an
    // end, a quit or a time-out.
    runtime.RunUntil([&] { return handoff.signedIn || handoff.ended || engine::Application::quitRequested(); },
                     START_UP_TIME_OUT + SIGN_IN_TIME_OUT);
    if (!handoff.signedIn || handoff.ended || engine::Application::quitRequested()) {
        // Set on this early way out as well as at the end, so whoever reads the handoff learns
        // that the drive is over even if no leg ran.
        handoff.driven = true;
        return;
    }
    Road road(runtime, out, pictures);
    // The && chain starts a leg only if the one before returned true: when CountdownAndVersus
    // fails, the game, result and return legs are skipped. The final value is dropped because the
    // failing leg has already reported.
    road.PrintAndPressTheFirstPracticeCell() && road.CountdownAndVersus() && road.PlayTheGame() && road.TheResult() &&
        road.BackToThePlayPage();
    handoff.driven = true;
}

}  // namespace Quinterra
