#pragma once
// The game scene's controller: the start of the game, the game points, the started, first-move
// and finished flags, the input lock over the scene's one event system, pause and the end of the
// game. Every other class of the game reaches it through SharedManager().
#include "platform/engine/component.h"
#include "platform/engine/math_types.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"

namespace engine {
class GameObject;
}
namespace uikit {
class EventSystem;
}

class Board;
class GameOverController;
class GameplayUI;
class MessagePopup;
class SoundManager;

class GameManager : public engine::Behaviour {
public:
    static constexpr int s_blackJackPoints = 200;
    static constexpr int s_sum21Points = 400;
    static constexpr int s_5CardsPoints = 600;
    static constexpr int s_combo2Points = 250;
    static constexpr int s_combo3Points = 500;
    static constexpr int s_combo4Points = 1000;
    static constexpr int s_combo5Points = 2000;
    static constexpr int s_combo6Points = 4000;
    static constexpr int s_noBustBonusPoints = 100;
    static constexpr float sc_gameDurationInSeconds = 180.0f;

    // The scene's controller, cached while it lives.
    static GameManager* SharedManager();

    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

    Board* GetBoard() const { return m_board; }
    int GetPoints() const { return m_points; }
    bool IsGameStarted() const { return m_gameStarted; }
    bool IsGameFinished() const { return m_gameFinished; }
    bool UserMadeFirstMovement() const { return m_userMadeFirstMovement; }

    void DoInitialSetup();
    void LaunchGame();
    void FinishGame(bool isTimeOut);

    void OnAnimationStarted();
    void OnAnimationFinished();
    bool IsAnyAnimationPlaying() const { return m_animationsPlaying > 0; }
    int animationsPlaying() const { return m_animationsPlaying; }

    void OnUserStartedMovingCard();
    void UserMadeValidMovement();
    void OnUserMadeFail();
    void RollBackLastAction();

    void ShowConfirmationMessage();
    void OnConfirmationMessageHidden();
    void ShowHomeScreen();

    void ModifyUserPointsOnCompletedColumn(engine::Vector3 position, bool hasBlackJack, bool sums21, bool has5Cards,
                                           int completionsInARow);
    void AddNoBustBonusPoints(engine::Vector3 position);
    int CalculateTimeBonusPoints() const;
    void RollbackPointsAndErrors(int previousPoints, int previousFails);
    // The streak points of a streak: nothing for 1 or for 7 and more.
    static int ComboPoints(int completionsInARow);

    GameplayUI* m_gameplayUI = nullptr;
    GameOverController* m_gameOverController = nullptr;
    MessagePopup* m_messagePopup = nullptr;
    Board* m_board = nullptr;
    SoundManager* soundManager = nullptr;
    // Gone once its play button has faded it out.
    engine::Ref<engine::GameObject> m_homeScreen;
    // The one live event system: switched off to turn every tap of the scene off.
    engine::Ref<uikit::EventSystem> m_eventSystem;

private:
    void SetInput(bool on);
    engine::Routine PauseRecordingSoon();

    int m_points = 0;
    bool m_gameFinished = false;
    bool m_gameStarted = false;
    bool m_userMadeFirstMovement = false;
    int m_animationsPlaying = 0;
};
