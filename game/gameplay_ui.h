#pragma once
// The screen over the board: the clock that ends the game on time, with its minute notices and
// its blinking in the last 30 s, the points counter and its target, the floating difference
// text, the three error marks whose third ends the game, the undo and pause buttons, the
// end-of-game label and the bonus popups. The pause popup is MessagePopup.
#include <array>
#include <memory>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/math_types.h"
#include "platform/engine/routine.h"
#include "platform/uikit/color.h"

namespace uikit {
class Button;
class CanvasGroup;
class Image;
class RectTransform;
class Sprite;
class Text;
}  // namespace uikit

class GameplayUI : public engine::Behaviour {
public:
    void Start() override;
    void Update() override;

    // ---- the clock
    void InitializeTimer(float time);
    void SetTimeRemaining(float time, bool stopped);
    float GetTimeRemaining() const { return m_timeRemaining; }
    bool IsTimeRunning() const { return !m_stopped; }
    // "m:ss", "0:00" at zero or below; the minute notice and the blinking go with it.
    void UpdateTimer();
    static std::string FormatClock(float timeRemaining);
    void ShowMinutesRemaining(int minutes);
    void BlinkClockIfNeeded();
    // The blinking's share of red at engine time T: a 2 s triangle wave.
    static float BlinkFactor(float time);
    int lastMinuteLabelShown() const { return m_lastMinuteLabelShown; }
    void OnTimeFinished();

    // ---- the points counter: the shown number steps towards its target every frame
    void UpdatePoints();
    // The target becomes the game points (with the time bonus once the end panel added it).
    void SynchronizePoints();
    // A difference text of the points flying from origin (nothing for 0); it moves the target.
    void AddPointsTextAnimation(int points, engine::Vector3 origin);
    engine::Routine ShowPointsDifferenceAnimation(int difference, engine::Vector3 origin);
    void RollbackPoints(int newPoints);
    // Where the time bonus's difference text starts.
    engine::Vector3 GetClockPositionForPoints() const;
    int pointsTarget() const { return m_points; }
    // The time bonus the end panel has added to the counter.
    void SetEndBonus(int bonus) { m_endBonus = bonus; }

    // ---- errors and the end
    int userFails() const { return m_userFails; }
    void AddError();
    void RemoveError();
    void ShowGameFinishedByOutOfMoves();
    void ShowGameFinishedByCompletion();

    // ---- buttons
    void SetRollBackButtonEnabled(bool enabled);
    void SetPauseButtonInteractable(bool enabled);
    void OnRollBackButtonTapped();
    void OnLeaveGameButtonTapped();

    // ---- bonus popups, one per reason of a closed column, 0.5 s apart
    void ShowPointsCompletionAnimation(engine::Vector3 origin, bool hasBlackJack, bool sums21, bool has5Cards,
                                       int completionsInARow);
    void PlayAnimation(engine::Vector3 origin, bool hasBlackJack, bool sums21, bool has5Cards, int completionsInARow,
                       float delay);
    void PlayNoBustBonusAnimation(engine::Vector3 origin);
    // A popup has ended: the last one puts the counter on the game points.
    void OnPopupEnded();
    int livePopups() const { return m_livePopups; }

    uikit::Image* m_clock = nullptr;
    uikit::Color m_redColorForClock = uikit::Color::red();
    uikit::Text* m_countdownLabel = nullptr;
    uikit::Text* m_pointsLabel = nullptr;
    uikit::Text* m_pointsDifferenceLabel = nullptr;
    uikit::Button* m_pauseButton = nullptr;
    uikit::Button* m_rollBackButton = nullptr;
    // Shown and played by each notice; its animation hides it.
    uikit::Text* m_minutesRemainingLabel = nullptr;
    uikit::Text* endOfGameLabel = nullptr;
    uikit::Color increasingPointsColor = uikit::Color::green();
    std::array<uikit::Image*, 3> m_errorIndicators{};
    std::shared_ptr<uikit::Sprite> m_whiteCircleSprite, m_gameErrorSprite;
    // The bonus popup's template, made under m_popupLayer.
    std::string m_pointsPopupTemplate;
    uikit::RectTransform* m_popupLayer = nullptr;

    static constexpr float sc_timeRemainingToMakeClockBlink = 30.0f;

private:
    void ShowEndLabel(const char* key);
    class PointsImageAnimationController* MakePopup(engine::Vector3 origin);

    float m_timeRemaining = 0.0f;
    bool m_stopped = true;
    int m_points = 0;
    engine::Vector3 m_differenceLabelIntermediatePosition;
    engine::Coroutine m_differenceAnimation;
    bool m_differenceAnimationStarted = false;
    int m_lastMinuteLabelShown = -1;
    int m_endBonus = 0;
    int m_userFails = 0;
    int m_livePopups = 0;
};

// The pause popup: continue, leave, rules, music.
class MessagePopup : public engine::Behaviour {
public:
    static constexpr float sc_fadeOutAnimationDuration = 0.5f;

    void OnEnable() override;
    void OnContinueGameButtonPressed();
    void OnConfirmLeavingGameButtonPressed();
    void OnTutorialButtonPressed();
    void OnVolumeMusicPressed() {}
    void Hide(bool _isLeavingGame);

private:
    engine::Routine FadeOut(bool _isLeavingGame);
    bool m_fading = false;
};
