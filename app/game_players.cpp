/*
 * Plays the card game by running frames and pressing objects by their scene path. Perform is the
 * core: it waits until the game accepts input, then presses what the action names. ScriptedPlayer
 * feeds it a list, such as one from ParseGameScript, while AutoPlayer reads the board, picks a
 * column and feeds it that. The wait loops fetch the game manager afresh on each pass, since
 * running a frame can change the scene, and failures come back as false for the caller to stop on.
 */
#include "app/game_players.h"

#include <cstdlib>

#include "game/board.h"
#include "game/card_view.h"
#include "game/game_manager.h"
#include "game/game_over_controller.h"
#include "game/gameplay_ui.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/event_system.h"

namespace Quinterra::App {

// "c2,w41.7 undo" gives Place(1), Wait(41.7) and Undo. Blank text also gives an empty list, so
// callers tell it from a failure by `error`, which is left untouched on success and should start
// out empty.
std::vector<GameAction> ParseGameScript(std::string_view text, std::string* error) {
    std::vector<GameAction> actions;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ',' || text[i] == ' ')) ++i;
        std::size_t end = i;
        while (end < text.size() && text[end] != ',' && text[end] != ' ') ++end;
        // Trailing separators were skipped up to the end of the text, so there is no further word.
        if (end == i) break;
        const std::string word(text.substr(i, end - i));
        i = end;
        using K = GameAction::Kind;
        if (word == "undo") actions.push_back(GameAction::Of(K::Undo));
        else if (word == "pause") actions.push_back(GameAction::Of(K::Pause));
        else if (word == "continue") actions.push_back(GameAction::Of(K::Continue));
        else if (word == "leave") actions.push_back(GameAction::Of(K::Leave));
        else if (word == "end") actions.push_back(GameAction::Of(K::EndPanelContinue));
        else if (word.size() == 2 && word[0] == 'c' && word[1] >= '1' && word[1] <= '4')
            actions.push_back(GameAction::Place(word[1] - '1'));
        else if (word.size() > 1 && word[0] == 'w') {
            char* rest = nullptr;
            const float seconds = std::strtof(word.c_str() + 1, &rest);
            // The number must use up the whole word, so "w5x" is refused. The negated comparison
            // turns away NaN as well as negative times.
            if (!rest || *rest != '\0' || !(seconds >= 0.0f)) {
                if (error) *error = "not a time to wait for: " + word;
                return {};
            }
            actions.push_back(GameAction::Wait(seconds));
        } else {
            if (error) *error = "not an action: " + word;
            return {};
        }
    }
    return actions;
}

GameManager* GamePlayer::Game() { return GameManager::SharedManager(); }

bool GamePlayer::Finished() {
    GameManager* game = Game();
    return game && game->IsGameFinished();
}

// Tests before running a frame, so it returns at once when input is already on. The default budget
// of 3600 frames is a minute at 60 frames a second.
bool GamePlayer::WaitForInput(int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        GameManager* game = Game();
        if (!game) return false;
        const bool on = game->m_eventSystem && game->m_eventSystem->enabled() && !game->IsAnyAnimationPlaying();
        if (on) return true;
        m_runtime.RunFrame();
    }
    return false;
}

bool GamePlayer::WaitForEndPanel(int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        GameManager* game = Game();
        if (!game || !game->m_gameOverController) return false;
        // WaitForInput(1) tests the lock a single time and runs one frame if it is still held, so
        // a pass through this loop can take two frames.
        if (game->m_gameOverController->hasAppeared() && WaitForInput(1)) return true;
        m_runtime.RunFrame();
    }
    return false;
}

// The frame budget applies to each of the two waits separately, so the call can take well over
// maxFrames.
bool GamePlayer::WaitForEndPanelAnimation(int maxFrames) {
    if (!WaitForEndPanel(maxFrames)) return false;
    for (int i = 0; i < maxFrames; ++i) {
        GameManager* game = Game();
        if (!game || !game->m_gameOverController) return false;
        if (game->m_gameOverController->hasFinishedAnimating()) return true;
        m_runtime.RunFrame();
    }
    return false;
}

bool GamePlayer::Perform(const GameAction& action) {
    using K = GameAction::Kind;
    // Handled before the general input wait, because the clock has to be watched frame by frame.
    if (action.kind == K::WaitUntil) {
        GameManager* game = Game();
        if (!game || !game->m_gameplayUI) return false;
        // A press takes two frames (finger down, finger up): the one that follows lands with the
        // seconds asked for, or one frame fewer.
        const float press = 2.0f * static_cast<float>(m_runtime.frameSeconds());
        // At 60 frames a second a press takes about 0.033 s, so a wait for 41.7 ends once 41.733
        // or less remains. The cap of 12000 frames is 200 seconds at that rate.
        for (int i = 0; i < 60 * 200 && game->m_gameplayUI->GetTimeRemaining() - press > action.seconds; ++i) {
            if (!game->m_gameplayUI->IsTimeRunning()) return false;
            m_runtime.RunFrame();
        }
        // The loop can also end on its cap, so the condition is tested again.
        return game->m_gameplayUI->GetTimeRemaining() - press <= action.seconds;
    }
    if (action.kind == K::EndPanelContinue) {
        if (!WaitForEndPanel()) return false;
        return m_driver.Press("GameCanvas/GameOver/Panel/ContinueButton");
    }
    if (!WaitForInput()) return false;
    // The board and its buttons lie under the pause popup until it has faded out.
    if (action.kind == K::Column || action.kind == K::Undo || action.kind == K::Pause) {
        for (int i = 0; i < 120; ++i) {
            GameManager* game = Game();
            if (!game || !game->m_messagePopup || !game->m_messagePopup->gameObject()->activeSelf()) break;
            m_runtime.RunFrame();
        }
    }
    switch (action.kind) {
        // Actions count columns from 0, object names from 1: column 0 presses "Column1". These
        // paths must match the names given in BuildGameScene and its helpers.
        case K::Column: return m_driver.Press("Game/Board/Column" + std::to_string(action.column + 1));
        case K::Undo: return m_driver.Press("GameCanvas/UndoButton");
        case K::Pause: return m_driver.Press("GameCanvas/PauseButton");
        case K::Continue: return m_driver.Press("GameCanvas/PausePopup/Panel/ContinueButton");
        case K::Leave: return m_driver.Press("GameCanvas/PausePopup/Panel/LeaveButton");
        default: return false;
    }
}

bool ScriptedPlayer::Play(const std::vector<GameAction>& actions) {
    for (const GameAction& action : actions) {
        if (!Perform(action)) return false;
    }
    return true;
}

std::optional<int> AutoPlayer::ChooseColumn() {
    GameManager* game = Game();
    Board* board = game ? game->GetBoard() : nullptr;
    CardView* current = board ? board->currentPlayableCard->GetCard() : nullptr;
    if (!current) return std::nullopt;
    const PokerCard card = current->GetCard();
    int safe = -1, safePoints = -1, low = -1, lowPoints = 99;
    // Tries the current card on a copy of each column. A column that would close is returned at
    // once, so the leftmost one wins; five cards close at 21 or less.
    for (std::size_t i = 0; i < board->cardContainers.size(); ++i) {
        std::vector<PokerCard> cards;
        for (const CardView* v : board->cardContainers[i]->GetAllCards()) cards.push_back(v->GetCard());
        cards.push_back(card);
        const int min = CardContainerGame::CalculatePoints(true, cards);
        const int max = CardContainerGame::CalculatePoints(false, cards);
        const int column = static_cast<int>(i);
        if (card.IsBlackJack() || min == 21 || max == 21 || (cards.size() == 5 && min <= 21)) return column;
        // 11 or less: no next card can bust it.
        if (min <= 11 && min > safePoints) {
            // The strict comparisons keep the leftmost column on a tie.
            safe = column;
            safePoints = min;
        }
        if (min <= 21 && min < lowPoints) {
            low = column;
            lowPoints = min;
        }
    }
    // Column minimums of 8, 11, 15 and 20 pick the 11; 15, 13, 20 and 24 have none at 11 or less
    // and pick the 13. If the card busts them all, column 0 takes it.
    if (safe >= 0) return safe;
    return low >= 0 ? low : 0;
}

bool AutoPlayer::PlayToEnd(int maxMoves) {
    for (int move = 0; move < maxMoves; ++move) {
        if (!WaitForInput()) return false;
        // Asked after the wait, since the game may end while the last move's animations run.
        if (Finished()) return true;
        const std::optional<int> column = ChooseColumn();
        if (!column) return false;
        if (!Perform(GameAction::Place(*column))) return false;
    }
    // The move budget is used up, which still counts as success if the last move ended the game.
    return Finished();
}

}  // namespace Quinterra::App
