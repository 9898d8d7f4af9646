/*
 * Fills in the end panel, fades it in and follows its closing animation. ConfigureWithPoints is
 * the way in: it keeps the figures, writes the labels, starts the fade-in coroutine and settles
 * the best totals. It has to come before Start, which reads m_isTimeOut to choose the title.
 * AppearWithDelay later plays the animation and sets m_animTriggered; from then on Update waits
 * for the animation to stop, while the animation's events reveal the stack icons and play the
 * sounds.
 */
#include "game/game_over_controller.h"

#include <algorithm>

#include "game/game_manager.h"
#include "game/game_prefs.h"
#include "game/gameplay_ui.h"
#include "game/localization_manager.h"
#include "game/quinterra_adapter.h"
#include "game/sound_manager.h"
#include "platform/base/culture.h"
#include "platform/base/date_time.h"
#include "platform/engine/game_object.h"
#include "platform/engine/player_prefs.h"
#include "platform/engine/time.h"
#include "platform/uikit/animator.h"
#include "platform/uikit/canvas.h"
#include "platform/uikit/graphic.h"
#include "platform/uikit/selectable.h"
#include "platform/uikit/text.h"

namespace {

void Show(uikit::Text* label, int value) {
    if (label) label->SetText(std::to_string(value));
}

// Null when there is no game manager or it has no sound manager, so callers test the result before
// playing anything.
SoundManager* Sounds() {
    GameManager* game = GameManager::SharedManager();
    return game ? game->soundManager : nullptr;
}

// One best: its value, and its mark and colours when the total beats it.
bool ShowBest(int best, int total, uikit::Text* caption, uikit::Text* mark, uikit::Text* value) {
    // Strictly less: a total that equals the best is no new best. With best 1000 a total of 1200
    // shows 1200 and the mark, while a total of 1000 shows 1000 without it. A first game of 0
    // points is not new either.
    const bool isNew = best < total;
    Show(value, std::max(best, total));
    if (mark) mark->gameObject()->SetActive(isNew);
    if (isNew && mark) {
        if (value) value->SetColor(mark->color());
        if (caption) caption->SetColor(mark->color());
    }
    // The answer does not depend on the labels: a new best is reported, and so stored, even when
    // mark is null.
    return isNew;
}

}  // namespace

std::string GameOverController::TodayText() {
    // The result is compared as text with the stored date, so it must not vary with the device's
    // language. A change of the pattern would make a best stored earlier the same day count as
    // absent.
    return base::DateTime::Now().ToString("MM_dd_yyyy", base::Culture::Invariant());
}

void GameOverController::Start() {
    if (auto* group = gameObject()->GetComponent<uikit::CanvasGroup>()) group->SetAlpha(0.0f);
    if (m_isTimeOut && m_titleLabel) {
        // The scene's own title text must not come back over it.
        if (auto* own = m_titleLabel->gameObject()->GetComponent<LocalizedText>()) own->SetEnabled(false);
        LocalizationManager* texts = LocalizationManager::instance();
        m_titleLabel->SetText(texts ? texts->GetLocalizedValue("GAMEPLAY_TIME_FINISHED")
                                    : std::string(LocalizationManager::missingTextString));
    }
}

void GameOverController::Update() {
    // Before m_animTriggered is set, an animation that isn't playing means it hasn't begun, not
    // that it has ended. m_animFinished makes the recording end once.
    if (!m_animTriggered || m_animFinished) return;
    // Without an Animation component nothing is waited for, and the recording ends on the first
    // Update after the fade-in.
    if (m_anim && m_anim->isPlaying()) return;
    QuinterraAdapter::EndRecordVideo();
    m_animFinished = true;
}

void GameOverController::ConfigureWithPoints(int gamePoints, int timePoints, int usedCards, int unusedCards,
                                             int bestCombo, int amountStacksCompleted, bool isTimeOut) {
    m_anim = gameObject()->GetComponent<uikit::Animation>();
    m_timePoints = timePoints;
    // Set before ConfigureBestPoints and the upload below, which both read the total.
    m_totalPoints = gamePoints + timePoints;
    m_isTimeOut = isTimeOut;
    m_gamePoints = gamePoints;
    m_usedCards = usedCards;
    m_unusedCards = unusedCards;
    m_bestCombo = bestCombo;
    m_stacks = amountStacksCompleted;
    QuinterraAdapter::UploadPartialPoints(m_totalPoints);
    Show(usedCardsLabel, usedCards);
    Show(unusedCardsLabel, unusedCards);
    Show(bestComboLabel, bestCombo);
    Show(amountStacksCompletedLabel, amountStacksCompleted);
    for (std::size_t i = 0; i < stackImages.size(); ++i) {
        uikit::Image* icon = stackImages[i];
        if (!icon) continue;
        // The first icons stand for the closed columns: with 2 closed and 4 icons, icons 0 and 1
        // get the on sprite, 2 and 3 the off sprite. They stay hidden until ShowStacks turns them
        // on.
        icon->SetSprite(static_cast<int>(i) < amountStacksCompleted ? completedStackOnSprite : completedStackOffSprite);
        icon->gameObject()->SetActive(false);
    }
    Show(m_gamePointsLabel, gamePoints);
    Show(m_timeBonusPointsLabel, timePoints);
    Show(m_totalPointsLabel, m_totalPoints);
    StartCoroutine(AppearWithDelay(sc_fadeInAnimationDelay));
    ConfigureBestPoints();
}

void GameOverController::ConfigureBestPoints() {
    // Taken once, so the comparison and the stored date agree even if midnight passes in between.
    const std::string today = TodayText();
    const bool storedToday = GamePrefs::ReadString(sc_playerPrefsBestTodayDateString, "-") == today;
    // A best from another day counts as 0, so today's first total above 0 replaces it.
    const int bestToday = storedToday ? GamePrefs::ReadInt(sc_playerPrefsBestTodayString, 0, 0) : 0;
    const int bestAll = GamePrefs::ReadInt(sc_playerPrefsBestAllTimeString, 0, 0);
    bool stored = false;
    if (ShowBest(bestToday, m_totalPoints, m_bestTodayText, m_bestTodayNewText, m_bestTodayLabel)) {
        // Date and points are written together: the points mean nothing without the day they
        // belong to.
        engine::PlayerPrefs::SetString(sc_playerPrefsBestTodayDateString, today);
        engine::PlayerPrefs::SetInt(sc_playerPrefsBestTodayString, m_totalPoints);
        stored = true;
    }
    if (ShowBest(bestAll, m_totalPoints, m_bestAllTimeText, m_bestAllTimeNewText, m_bestAllTimeLabel)) {
        engine::PlayerPrefs::SetInt(sc_playerPrefsBestAllTimeString, m_totalPoints);
        stored = true;
    }
    // Kept at once: the app may be closed from the panel.
    if (stored) engine::PlayerPrefs::Save();
}

engine::Routine GameOverController::AppearWithDelay(float delay) {
    // A Ref rather than a plain pointer, because the manager may be destroyed during the waits
    // below; it then tests false.
    engine::Ref<GameManager> game = GameManager::SharedManager();
    // Paired with OnAnimationFinished further down. Between the two the manager counts one more
    // running animation, so an exit added in between would leave that count too high.
    if (game) game->OnAnimationStarted();
    auto* group = gameObject()->GetComponent<uikit::CanvasGroup>();
    if (group) group->SetAlpha(0.0f);
    co_await engine::WaitForSeconds(delay);
    for (float t = 0.01f; t < sc_fadeInAnimationDuration; t += engine::Time::deltaTime()) {
        // The alpha grows by 2 per second, from 0.02 at the first step through 0.5 at t = 0.25,
        // and reaches 1 as the half second ends.
        if (group) group->SetAlpha(std::min(1.0f, 2.0f * std::min(t, 0.5f)));
        co_await engine::NextFrame{};
    }
    if (game && game->m_gameplayUI && m_timePoints > 0) {
        // The counter takes the bonus from here on, also when a popup ends later.
        game->m_gameplayUI->SetEndBonus(m_timePoints);
        game->m_gameplayUI->AddPointsTextAnimation(m_timePoints, game->m_gameplayUI->GetClockPositionForPoints());
    }
    if (group) group->SetAlpha(1.0f);
    m_appeared = true;
    if (game) game->OnAnimationFinished();
    if (SoundManager* sounds = Sounds()) sounds->StopMusic();
    if (m_anim) m_anim->Play();
    // Set after Play, so that Update can't take the time before the start for the end.
    m_animTriggered = true;
}

engine::Routine GameOverController::ShowStacks() {
    for (uikit::Image* icon : stackImages) {
        if (icon) icon->gameObject()->SetActive(true);
        // The icons appear one after another; an empty slot takes its wait as well.
        co_await engine::WaitForSeconds(0.01f);
    }
}

void GameOverController::StartShowingStacks() { StartCoroutine(ShowStacks()); }

void GameOverController::PlayPointSound() {
    if (SoundManager* sounds = Sounds()) sounds->PlayPointsSound();
}

void GameOverController::PlayTotalPointSound() {
    if (SoundManager* sounds = Sounds()) sounds->PlayTotalPointsSound();
}

void GameOverController::PlayUsedCardsSound() {
    if (SoundManager* sounds = Sounds()) sounds->PlayUsedCardsSound();
}

void GameOverController::OnPointerClick(uikit::PointerEventData&) { OnBackgroundTapped(); }

void GameOverController::OnBackgroundTapped() {
    // Taps before the animation starts, after it ends or once it is sped up do nothing.
    if (m_doFastAnimations || !m_anim || !m_anim->isPlaying()) return;
    // The panel's animation has one clip; only past its first second is it sped up.
    if (uikit::AnimationState* state = (*m_anim)[m_anim->clip()]; state && state->time > 1.0f) {
        // The flag is set here and not at the tap itself: a tap at 0.6 seconds changes nothing and
        // leaves a later one at 1.2 seconds free to work.
        state->speed = 10.0f;
        m_doFastAnimations = true;
    }
}

void GameOverController::OnContinueButtonTapped() {
    // Without a platform match nothing happens and the panel stays: the platform owns the way out.
    QuinterraAdapter::UploadPointsAndEndGame(m_totalPoints);
}

void GameOverController::DisableButtonAfterTapped(uikit::Button* _button) {
    if (_button) _button->SetEnabled(false);
}
