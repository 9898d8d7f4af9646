#include "game/gameplay_ui.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "game/board.h"
#include "game/game_manager.h"
#include "game/points_image_animation_controller.h"
#include "game/quinterra_adapter.h"
#include "game/sound_manager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/uikit/canvas.h"
#include "platform/uikit/graphic.h"
#include "platform/uikit/selectable.h"
#include "platform/uikit/text.h"

namespace {
SoundManager* Sounds() {
    GameManager* game = GameManager::SharedManager();
    return game ? game->soundManager : nullptr;
}
}  // namespace

// ---- GameplayUI ------------------------------------------------------------------------------

void GameplayUI::Start() {
    if (m_pointsLabel) m_pointsLabel->SetText("0");
    SetRollBackButtonEnabled(false);
    SetPauseButtonInteractable(false);
}

void GameplayUI::Update() {
    if (!m_stopped) {
        m_timeRemaining -= engine::Time::deltaTime();
        if (m_timeRemaining > 0.0f) {
            UpdateTimer();
        } else {
            // Time runs on below zero while a card still moves; the game ends once none does.
            GameManager* game = GameManager::SharedManager();
            if (!game || game->animationsPlaying() <= 0) OnTimeFinished();
        }
    }
    UpdatePoints();
}

void GameplayUI::InitializeTimer(float time) {
    m_timeRemaining = time;
    m_stopped = true;
    UpdateTimer();
}

void GameplayUI::SetTimeRemaining(float time, bool stopped) {
    m_timeRemaining = time;
    m_stopped = stopped;
    UpdateTimer();
}

std::string GameplayUI::FormatClock(float timeRemaining) {
    if (timeRemaining <= 0.0f) return "0:00";
    const int m = static_cast<int>(std::floor(timeRemaining / 60.0f));
    const int s = static_cast<int>(timeRemaining) % 60;
    char text[16];
    std::snprintf(text, sizeof text, "%d:%02d", m, s);
    return text;
}

void GameplayUI::UpdateTimer() {
    if (m_countdownLabel) m_countdownLabel->SetText(FormatClock(m_timeRemaining));
}

void GameplayUI::OnTimeFinished() {
    m_stopped = true;
    GameManager* game = GameManager::SharedManager();
    const bool wasFinished = game && game->IsGameFinished();
    if (game) game->FinishGame(true);
    if (wasFinished) return;
    ShowEndLabel("GAMEPLAY_OUT_OF_TIME");
    if (SoundManager* sounds = Sounds()) sounds->PlayEndGameOutOfTime();
}

void GameplayUI::UpdatePoints() {
    if (!m_pointsLabel) return;
    const int shown = std::atoi(m_pointsLabel->text().c_str());
    const int step = std::max(std::abs(m_points - shown) / 10, 1);
    int next = shown;
    if (shown < m_points) next = shown + step;
    else if (shown > m_points) next = shown - step;
    if (next != shown) m_pointsLabel->SetText(std::to_string(next));
}

void GameplayUI::SynchronizePoints() {
    GameManager* game = GameManager::SharedManager();
    m_points = (game ? game->GetPoints() : 0) + m_endBonus;
}

void GameplayUI::AddPointsTextAnimation(int points, engine::Vector3) {
    if (points == 0) return;
    m_points += points;
}

void GameplayUI::RollbackPoints(int newPoints) { m_points = newPoints; }

void GameplayUI::AddError() {
    if (m_userFails >= 3) return;
    if (uikit::Image* mark = m_errorIndicators[static_cast<std::size_t>(m_userFails)]) mark->SetSprite(m_gameErrorSprite);
    m_userFails += 1;
    if (m_userFails == 3) {
        GameManager* game = GameManager::SharedManager();
        const bool wasFinished = game && game->IsGameFinished();
        if (game) game->FinishGame(false);
        if (!wasFinished) ShowGameFinishedByOutOfMoves();
    }
}

void GameplayUI::RemoveError() {
    if (m_userFails <= 0) return;
    m_userFails -= 1;
    if (uikit::Image* mark = m_errorIndicators[static_cast<std::size_t>(m_userFails)]) mark->SetSprite(m_whiteCircleSprite);
}

void GameplayUI::ShowEndLabel(const char* key) {
    if (!endOfGameLabel) return;
    endOfGameLabel->gameObject()->SetActive(true);
    endOfGameLabel->SetText(key);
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
    SetRollBackButtonEnabled(false);
}

void GameplayUI::OnLeaveGameButtonTapped() {
    if (GameManager* game = GameManager::SharedManager()) game->ShowConfirmationMessage();
}

void GameplayUI::ShowPointsCompletionAnimation(engine::Vector3 origin, bool hasBlackJack, bool sums21, bool has5Cards,
                                               int completionsInARow) {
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
    if (completionsInARow >= 2 && completionsInARow <= 6) PlayAnimation(origin, false, false, false, completionsInARow, d);
}

PointsImageAnimationController* GameplayUI::MakePopup(engine::Vector3 origin) {
    auto* popup = engine::Object::Instantiate<PointsImageAnimationController>(
        m_pointsPopupTemplate, m_popupLayer ? static_cast<engine::Transform*>(m_popupLayer) : transform());
    if (!popup) return nullptr;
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
    if (m_livePopups > 0) m_livePopups -= 1;
    // An undo while a popup was pending must not leave the counter above the game points.
    if (m_livePopups == 0) SynchronizePoints();
}

// ---- MessagePopup ----------------------------------------------------------------------------

void MessagePopup::OnEnable() { m_fading = false; }

void MessagePopup::OnContinueGameButtonPressed() { Hide(false); }

void MessagePopup::OnConfirmLeavingGameButtonPressed() { Hide(true); }

void MessagePopup::OnTutorialButtonPressed() { QuinterraAdapter::ShowTutorial(); }

void MessagePopup::Hide(bool _isLeavingGame) {
    if (m_fading) return;
    m_fading = true;
    StartCoroutine(FadeOut(_isLeavingGame));
}

engine::Routine MessagePopup::FadeOut(bool _isLeavingGame) {
    auto* group = gameObject()->GetComponent<uikit::CanvasGroup>();
    for (float t = 0.01f; t < sc_fadeOutAnimationDuration; t += engine::Time::deltaTime()) {
        if (group) group->SetAlpha(1.0f - std::min(1.0f, 2.0f * std::min(t, sc_fadeOutAnimationDuration)));
        co_await engine::NextFrame{};
    }
    if (group) group->SetAlpha(1.0f);
    gameObject()->SetActive(false);
    GameManager* game = GameManager::SharedManager();
    if (!game) co_return;
    if (_isLeavingGame) {
        QuinterraAdapter::ResumeRecordVideo();
        game->FinishGame(false);
    } else {
        game->OnConfirmationMessageHidden();
    }
}
