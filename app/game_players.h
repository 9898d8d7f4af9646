#pragma once
// Players of the card game that act only through the event system, pressing the columns and the
// buttons as a finger would and waiting while the game holds its input lock; neither draws a
// random number. ScriptedPlayer runs a list of actions, AutoPlayer a fixed rule: close a column if
// any can be closed, else the highest column that stays at 11 or less (no card can bust it),
// else the lowest column the card does not bust, else the leftmost.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/runtime.h"
#include "platform/uikit/ui_driver.h"

class GameManager;
struct PokerCard;

namespace Quinterra::App {

struct GameAction {
    enum class Kind { Column, Undo, Pause, Continue, Leave, EndPanelContinue, WaitUntil };
    Kind kind = Kind::Column;
    int column = 0;        // 0-based, for Column
    // For WaitUntil: until this many seconds remain on the clock when the next press lands.
    float seconds = 0.0f;

    static GameAction Place(int column) { return {Kind::Column, column, 0.0f}; }
    static GameAction Wait(float seconds) { return {Kind::WaitUntil, 0, seconds}; }
    static GameAction Of(Kind kind) { return {kind, 0, 0.0f}; }
};

// "c1" to "c4" (columns from 1), "undo", "pause", "continue", "leave", "end", "w41.7" (wait until
// 41.7 s remain), separated by commas or blanks. Empty with `error` set on a word it does not
// know.
std::vector<GameAction> ParseGameScript(std::string_view text, std::string* error);

class GamePlayer {
public:
    explicit GamePlayer(engine::Runtime& runtime) : m_runtime(runtime), m_driver(runtime) {}
    virtual ~GamePlayer() = default;

    // Runs frames while the game holds its input lock; false when it never lets go (the frame
    // budget ran out) or there is no game.
    bool WaitForInput(int maxFrames = 60 * 60);
    // Presses what the action names, as soon as input is on; false when it is not there to press.
    bool Perform(const GameAction& action);
    // After the end: waits for the end panel to take taps.
    bool WaitForEndPanel(int maxFrames = 60 * 60);
    // After the end: waits for the end panel's animation to end (its stack icons all shown).
    bool WaitForEndPanelAnimation(int maxFrames = 60 * 60);

    static GameManager* Game();
    static bool Finished();

protected:
    engine::Runtime& m_runtime;
    uikit::UiDriver m_driver;
};

class ScriptedPlayer : public GamePlayer {
public:
    using GamePlayer::GamePlayer;
    // Every action in order; false at the first that could not be done.
    bool Play(const std::vector<GameAction>& actions);
};

class AutoPlayer : public GamePlayer {
public:
    using GamePlayer::GamePlayer;
    // The column the rule picks for the current card (0-based); none without a current card.
    static std::optional<int> ChooseColumn();
    // Plays until the game ends; false when it got stuck.
    bool PlayToEnd(int maxMoves = 200);
};

}  // namespace Quinterra::App
