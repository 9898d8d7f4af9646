/*
 * Runs the in-game display: the countdown, the points counter, the flying points difference, the
 * error marks, the popups of a closed column and the message popup's fade. Update counts the time
 * down and moves the shown points towards m_points, the counter's target, which can differ for a
 * while from the points the game manager holds. Awards and undos change that target through
 * AddPointsTextAnimation, and the end of the last live popup sets it again from the manager.
 * Running out of time and a third error both end the game through FinishGame. MessagePopup fades
 * itself out and then either ends the game or tells the manager that it is hidden.
 */
#include "game/gameplay_ui.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "game/board.h"
#include "game/game_manager.h"
#include "game/localization_manager.h"
#include "game/points_image_animation_controller.h"
#include "game/quinterra_adapter.h"
#include "game/sound_manager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/uikit/animator.h"
#include "platform/uikit/canvas.h"
#include "platform/uikit/graphic.h"
#include "platform/uikit/selectable.h"
#include "platform/uikit/text.h"

namespace {
SoundManager* Sounds() {
    GameManager* game = GameManager::SharedManager();
    return game ? game->soundManager : nullptr;
}

// Without a localization manager the missing text is returned, so callers can put the result on a
// label unchecked.
std::string GameText(const std::string& key) {
    LocalizationManager* texts = LocalizationManager::instance();
    return texts ? texts->GetLocalizedValue(key) : std::string(LocalizationManager::missingTextString);
}

// In seconds: the difference flies in for 0.45, rests for 0.3 and fades for 0.2, a little under
// one second together.
constexpr float kDifferenceMove = 0.45f, kDifferenceRest = 0.3f, kDifferenceFade = 0.2f;
}  // namespace

// ---- GameplayUI ------------------------------------------------------------------------------

void GameplayUI::Start() {
    // UpdatePoints reads the shown number back from this text, so it has to be a plain number from
    // the start.
    if (m_pointsLabel) m_pointsLabel->SetText("0");
    if (m_pointsDifferenceLabel) {
        // The resting place is taken from the scene before the animations move the label about.
        m_differenceLabelIntermediatePosition = m_pointsDifferenceLabel->transform()->position();
        m_pointsDifferenceLabel->SetColor(uikit::Color::clear());
    }
    // m_lastMinuteLabelShown starts at -1; the game's setup may already have set the clock.
    SetRollBackButtonEnabled(false);
    SetPauseButtonInteractable(false);
}

void GameplayUI::Update() {
    if (!m_stopped) {
        // Uses frame time, so the countdown follows the engine's clock and not the wall clock.
        m_timeRemaining -= engine::Time::deltaTime();
        if (m_timeRemaining > 0.0f) {
            UpdateTimer();
        } else {
            // Time runs on below zero while a card still moves; the game ends once none does.
            GameManager* game = GameManager::SharedManager();
            // OnTimeFinished sets m_stopped, so this branch isn't entered again on the next frame.
            // While it waits for a card, the label keeps its last text, as UpdateTimer is not
            // called.
            if (!game || game->animationsPlaying() <= 0) OnTimeFinished();
        }
    }
    // Outside the test for m_stopped, so that the counter still catches up after the clock has
    // halted, for instance with the time bonus.
    UpdatePoints();
}

void GameplayUI::InitializeTimer(float time) {
    m_timeRemaining = time;
    m_stopped = true;
    // One above the full minutes, so the starting time itself is not announced: 180 seconds gives
    // 4, and UpdateTimer finds 3 + 1 not below 4. At 179.98 it finds 2 + 1 and announces 3
    // minutes.
    m_lastMinuteLabelShown = static_cast<int>(std::floor(time / 60.0f)) + 1;
    UpdateTimer();
}

// Leaves m_lastMinuteLabelShown alone: a jump to a lower minute is announced at once, while a jump
// back up brings no announcement until the time falls below the last one shown.
void GameplayUI::SetTimeRemaining(float time, bool stopped) {
    m_timeRemaining = time;
    m_stopped = stopped;
    UpdateTimer();
}

std::string GameplayUI::FormatClock(float timeRemaining) {
    // Also keeps negative times away from the division and remainder below, which would give a
    // wrong text.
    if (timeRemaining <= 0.0f) return "0:00";
    const int m = static_cast<int>(std::floor(timeRemaining / 60.0f));
    // The whole seconds are cut off before the remainder: 125.9 becomes 125, so 2 minutes and 5
    // seconds, shown as 2:05.
    const int s = static_cast<int>(timeRemaining) % 60;
    char text[16];
    std::snprintf(text, sizeof text, "%d:%02d", m, s);
    return text;
}

void GameplayUI::UpdateTimer() {
    if (m_countdownLabel) m_countdownLabel->SetText(FormatClock(m_timeRemaining));
    const int m = static_cast<int>(std::floor(m_timeRemaining / 60.0f));
    // Announces each minute once as it begins. At 119.99 seconds m is 1, so 2 is announced if 3
    // was the last; on later frames 2 is no longer below 2. The -1 stands for nothing announced
    // yet and forces the first one.
    if (m + 1 < m_lastMinuteLabelShown || m_lastMinuteLabelShown == -1) ShowMinutesRemaining(m + 1);
    BlinkClockIfNeeded();
}

void GameplayUI::ShowMinutesRemaining(int minutes) {
    if (minutes <= 0) return;
    if (m_minutesRemainingLabel) {
        if (minutes == 1) {
            m_minutesRemainingLabel->SetText(GameText("GAMEPLAY_ONE_MINUTE_REMAINING"));
        } else {
            LocalizationManager* texts = LocalizationManager::instance();
            m_minutesRemainingLabel->SetText(
                texts ? texts->GetLocalizedValueReplacingText("GAMEPLAY_MINUTES_REMAINING", std::to_string(minutes))
                      : std::string(LocalizationManager::missingTextString));
        }
        m_minutesRemainingLabel->gameObject()->SetActive(true);
    }
    // Kept even without a label, or UpdateTimer would call this again on each frame.
    m_lastMinuteLabelShown = minutes;
    if (m_minutesRemainingLabel) PlayAnimationOf(m_minutesRemainingLabel->gameObject());
}

// A triangle wave from 0 to 1 and back in 2 seconds: 0.5 gives 0.5, 1.5 gives 2 - 1.5 = 0.5 again.
// The time must not be negative, as fmod keeps its sign.
float GameplayUI::BlinkFactor(float time) {
    const float p = std::fmod(time, 2.0f);
    return p <= 1.0f ? p : 2.0f - p;
}

void GameplayUI::BlinkClockIfNeeded() {
    if (m_timeRemaining > sc_timeRemainingToMakeClockBlink || !m_clock) return;
    // The wave follows the engine's running time, not the time remaining, so the blinking may
    // begin at any point of it.
    m_clock->SetColor(uikit::Color::Lerp(uikit::Color::white(), m_redColorForClock, BlinkFactor(engine::Time::time())));
}

void GameplayUI::OnTimeFinished() {
    m_stopped = true;
    GameManager* game = GameManager::SharedManager();
    // Read before FinishGame, so that a game already ended another way doesn't get the out-of-time
    // label and sound on top.
    const bool wasFinished = game && game->IsGameFinished();
    if (game) game->FinishGame(true);
    if (wasFinished) return;
    ShowEndLabel("GAMEPLAY_OUT_OF_TIME");
    if (SoundManager* sounds = Sounds()) sounds->PlayEndGameOutOfTime();
}

void GameplayUI::UpdatePoints() {
    if (!m_pointsLabel) return;
    const int shown = std::atoi(m_pointsLabel->text().c_str());
    // A tenth of what is left, at least 1. From 0 to 600 the counter shows 60, then 114, then 162,
    // slowing as it nears the target. A step never exceeds the distance, so the counter can't
    // overshoot and swing back.
    const int step = std::max(std::abs(m_points - shown) / 10, 1);
    int next = shown;
    if (shown < m_points) {
        next = shown + step;
        m_pointsLabel->SetColor(increasingPointsColor);
    } else if (shown > m_points) {
        next = shown - step;
        m_pointsLabel->SetColor(uikit::Color::red());
    } else {
        m_pointsLabel->SetColor(uikit::Color::white());
    }
    if (next != shown) m_pointsLabel->SetText(std::to_string(next));
}

void GameplayUI::SynchronizePoints() {
    GameManager* game = GameManager::SharedManager();
    // The manager's points don't include the time bonus, so it is added here; without it a late
    // popup would take the bonus off the counter again.
    m_points = (game ? game->GetPoints() : 0) + m_endBonus;
}

void GameplayUI::AddPointsTextAnimation(int points, engine::Vector3 origin) {
    if (points == 0) return;
    // One at a time: the old one stops where it is, its difference already in the target.
    if (m_differenceAnimationStarted) StopCoroutine(m_differenceAnimation);
    m_differenceAnimationStarted = true;
    m_differenceAnimation = StartCoroutine(ShowPointsDifferenceAnimation(points, origin));
}

engine::Routine GameplayUI::ShowPointsDifferenceAnimation(int difference, engine::Vector3 origin) {
    // Comes before the label is looked at and before the first wait, so the points count even
    // without a label or when the animation is cut short.
    m_points += difference;
    engine::Ref<uikit::Text> label = m_pointsDifferenceLabel;
    if (!label) co_return;
    const bool gain = difference > 0;
    uikit::Color colour = gain ? uikit::Color::green() : uikit::Color::red();
    label->SetText(gain ? "+" + std::to_string(difference) : std::to_string(difference));
    label->SetColor(colour);
    label->transform()->SetPosition(origin);
    const engine::Vector3 rest = m_differenceLabelIntermediatePosition;
    for (float t = 0.01f; t < kDifferenceMove; t += engine::Time::deltaTime()) {
        label->transform()->SetPosition(engine::Vector3::Lerp(origin, rest, t / kDifferenceMove));
        co_await engine::NextFrame{};
        // The label may be destroyed during a wait, so it is tested again after each one before it
        // is used.
        if (!label) co_return;
    }
    label->transform()->SetPosition(rest);
    co_await engine::WaitForSeconds(kDifferenceRest);
    if (!label) co_return;
    // Read after the rest, so the flight aims at where the counter is now. Without a counter the
    // label fades where it stands.
    const engine::Vector3 counter = m_pointsLabel ? m_pointsLabel->transform()->position() : rest;
    for (float remaining = kDifferenceFade; remaining > 0.0f; remaining -= engine::Time::deltaTime()) {
        colour.a = remaining / kDifferenceFade;
        label->SetColor(colour);
        // A gain flies into the counter while it fades; a loss fades on the spot. With 0.1 seconds
        // left the alpha is 0.5 and a gain is halfway there.
        if (gain) label->transform()->SetPosition(engine::Vector3::Lerp(rest, counter, 1.0f - remaining / kDifferenceFade));
        co_await engine::NextFrame{};
        if (!label) co_return;
    }
    label->SetColor(uikit::Color::clear());
    label->transform()->SetPosition(counter);
}

void GameplayUI::RollbackPoints(int newPoints) {
    const engine::Vector3 from = m_pointsLabel ? m_pointsLabel->transform()->position() : transform()->position();
    // The difference must be worked out before m_points is overwritten. Going from 700 back to 300
    // shows -400 in red, flying out from the counter; the next line then fixes the target at
    // exactly 300.
    AddPointsTextAnimation(newPoints - m_points, from);
    m_points = newPoints;
}

engine::Vector3 GameplayUI::GetClockPositionForPoints() const {
    return m_countdownLabel ? m_countdownLabel->transform()->position() : transform()->position();
}

void GameplayUI::AddError() {
    // Keeps the index below within 0 to 2 and makes the third error end the game once.
    if (m_userFails >= 3) return;
    if (uikit::Image* mark = m_errorIndicators[static_cast<std::size_t>(m_userFails)]) mark->SetSprite(m_gameErrorSprite);
    m_userFails += 1;
    if (m_userFails == 3) {
        GameManager* game = GameManager::SharedManager();
        // Asked before FinishGame, as in OnTimeFinished, so that an ended game keeps its own end
        // label.
        const bool wasFinished = game && game->IsGameFinished();
        if (game) game->FinishGame(false);
        if (!wasFinished) ShowGameFinishedByOutOfMoves();
    }
}

void GameplayUI::RemoveError() {
    if (m_userFails <= 0) return;
    // Lowered before the mark is looked up, the reverse of AddError: with 2 errors the count
    // becomes 1, and mark 1, the last one set, is cleared.
    m_userFails -= 1;
    if (uikit::Image* mark = m_errorIndicators[static_cast<std::size_t>(m_userFails)]) mark->SetSprite(m_whiteCircleSprite);
}

void GameplayUI::ShowEndLabel(const char* key) {
    if (!endOfGameLabel) return;
    endOfGameLabel->gameObject()->SetActive(true);
    endOfGameLabel->SetText(GameText(key));
}

void GameplayUI::ShowGameFinishedByOutOfMoves() {
    ShowEndLabel("GAMEPLAY_OUT_OF_MOVEMENTS");
    if (SoundManager* sounds = Sounds()) sounds->PlayEndGameOutOfMovements();
}

void GameplayUI::ShowGameFinishedByCompletion() {
    ShowEndLabel("GAMEPLAY_GAME_COMPLETE");
    if (SoundManager* sounds = Sounds()) sounds->PlayEndGameComplete();
}

void GameplayUI::SetRollBackButtonEnabled(bool enabled) {
    if (m_rollBackButton) m_rollBackButton->SetInteractable(enabled);
}

void GameplayUI::SetPauseButtonInteractable(bool enabled) {
    if (m_pauseButton) m_pauseButton->SetInteractable(enabled);
}

void GameplayUI::OnRollBackButtonTapped() {
    GameManager* game = GameManager::SharedManager();
    if (!game || game->IsGameFinished()) return;
    game->RollBackLastAction();
    // One undo per enabling: the button stays off until something turns it on again.
    SetRollBackButtonEnabled(false);
}

void GameplayUI::OnLeaveGameButtonTapped() {
    if (GameManager* game = GameManager::SharedManager()) game->ShowConfirmationMessage();
}

void GameplayUI::ShowPointsCompletionAnimation(engine::Vector3 origin, bool hasBlackJack, bool sums21, bool has5Cards,
                                               int completionsInARow) {
    // The start of the next popup, so that they follow each other half a second apart. A column
    // with all three awards and a streak of 2 shows them at 0, 0.5, 1.0 and 1.5 seconds; with the
    // 5 cards alone that popup starts at 0.
    float d = 0.0f;
    if (hasBlackJack) {
        PlayAnimation(origin, true, false, false, 0, 0.0f);
        d = 0.5f;
    }
    if (sums21) {
        PlayAnimation(origin, false, true, false, 0, d);
        d += 0.5f;
    }
    if (has5Cards) {
        PlayAnimation(origin, false, false, true, 0, d);
        d += 0.5f;
    }
    // Streaks outside 2 to 6 get no popup, in line with the streak points, which are nothing for 1
    // or for 7 and more.
    if (completionsInARow >= 2 && completionsInARow <= 6) PlayAnimation(origin, false, false, false, completionsInARow, d);
}

PointsImageAnimationController* GameplayUI::MakePopup(engine::Vector3 origin) {
    auto* popup = engine::Object::Instantiate<PointsImageAnimationController>(
        m_pointsPopupTemplate, m_popupLayer ? static_cast<engine::Transform*>(m_popupLayer) : transform());
    if (!popup) return nullptr;
    // Counted after the null test, so a popup that could not be made is not waited for. Each
    // counted popup needs one OnPopupEnded, or the counter is not set again from the game points.
    m_livePopups += 1;
    popup->PlaceInLocation(origin);
    return popup;
}

void GameplayUI::PlayAnimation(engine::Vector3 origin, bool hasBlackJack, bool sums21, bool has5Cards,
                               int completionsInARow, float delay) {
    if (PointsImageAnimationController* popup = MakePopup(origin))
        popup->ShowAnimations(hasBlackJack, sums21, has5Cards, completionsInARow, delay);
}

void GameplayUI::PlayNoBustBonusAnimation(engine::Vector3 origin) {
    if (PointsImageAnimationController* popup = MakePopup(origin)) {
        popup->ShowAnimations(false, false, false, 0, 0.0f);
        popup->ShowNoBustBonus();
    }
}

void GameplayUI::OnPopupEnded() {
    // Never falls below zero. With two popups live, the first to end just lowers the count and
    // leaves the target alone.
    if (m_livePopups > 0) m_livePopups -= 1;
    // An undo while a popup was pending must not leave the counter above the game points.
    if (m_livePopups == 0) SynchronizePoints();
}

// ---- MessagePopup ----------------------------------------------------------------------------

void MessagePopup::OnEnable() { m_fading = false; }

void MessagePopup::OnContinueGameButtonPressed() { Hide(false); }

void MessagePopup::OnConfirmLeavingGameButtonPressed() { Hide(true); }

// The popup stays open and m_fading unset, so both other buttons still work afterwards.
void MessagePopup::OnTutorialButtonPressed() { QuinterraAdapter::ShowTutorial(); }

void MessagePopup::Hide(bool _isLeavingGame) {
    // A second tap during the fade is ignored, so the first choice stands. OnEnable clears the
    // flag for the next showing.
    if (m_fading) return;
    m_fading = true;
    StartCoroutine(FadeOut(_isLeavingGame));
}

engine::Routine MessagePopup::FadeOut(bool _isLeavingGame) {
    auto* group = gameObject()->GetComponent<uikit::CanvasGroup>();
    for (float t = 0.01f; t < sc_fadeOutAnimationDuration; t += engine::Time::deltaTime()) {
        // The alpha falls by 2 per second: at t = 0.25 it is 0.5.
        if (group) group->SetAlpha(1.0f - std::min(1.0f, 2.0f * std::min(t, sc_fadeOutAnimationDuration)));
        co_await engine::NextFrame{};
    }
    // Restored before the object is switched off, so the popup is fully visible when it is next
    // shown.
    if (group) group->SetAlpha(1.0f);
    gameObject()->SetActive(false);
    GameManager* game = GameManager::SharedManager();
    if (!game) co_return;
    if (_isLeavingGame) {
        // Leaving resumes the recording before the game is ended; the end is reported as not due
        // to time.
        QuinterraAdapter::ResumeRecordVideo();
        game->FinishGame(false);
    } else {
        game->OnConfirmationMessageHidden();
    }
}
