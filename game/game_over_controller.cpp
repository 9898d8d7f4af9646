#include "game/game_over_controller.h"

#include <algorithm>

#include "game/game_manager.h"
#include "game/gameplay_ui.h"
#include "game/quinterra_adapter.h"
#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/uikit/canvas.h"
#include "platform/uikit/selectable.h"
#include "platform/uikit/text.h"

namespace {
void Show(uikit::Text* label, int value) {
    if (label) label->SetText(std::to_string(value));
}
}  // namespace

void GameOverController::ConfigureWithPoints(int gamePoints, int timePoints, int usedCards, int unusedCards,
                                             int bestCombo, int amountStacksCompleted, bool isTimeOut) {
    m_gamePoints = gamePoints;
    m_timePoints = timePoints;
    m_usedCards = usedCards;
    m_unusedCards = unusedCards;
    m_bestCombo = bestCombo;
    m_stacks = amountStacksCompleted;
    m_isTimeOut = isTimeOut;
    Show(usedCardsLabel, usedCards);
    Show(unusedCardsLabel, unusedCards);
    Show(bestComboLabel, bestCombo);
    Show(amountStacksCompletedLabel, amountStacksCompleted);
    Show(m_gamePointsLabel, gamePoints);
    Show(m_timeBonusPointsLabel, timePoints);
    Show(m_totalPointsLabel, totalPoints());
    // Otherwise the title stays the scene's.
    if (m_titleLabel && isTimeOut) m_titleLabel->SetText("GAMEPLAY_TIME_FINISHED");
    if (GameManager* game = GameManager::SharedManager(); game && game->m_gameplayUI) {
        game->m_gameplayUI->SetEndBonus(timePoints);
        game->m_gameplayUI->SynchronizePoints();
    }
    QuinterraAdapter::UploadPartialPoints(totalPoints());
    StartCoroutine(AppearWithDelay(1.0f));
}

engine::Routine GameOverController::AppearWithDelay(float delay) {
    engine::Ref<GameManager> game = GameManager::SharedManager();
    if (game) game->OnAnimationStarted();
    auto* group = gameObject()->GetComponent<uikit::CanvasGroup>();
    if (group) group->SetAlpha(0.0f);
    co_await engine::WaitForSeconds(delay);
    for (float t = 0.01f; t < 0.5f; t += engine::Time::deltaTime()) {
        if (group) group->SetAlpha(std::min(t, 0.5f) / 0.5f);
        co_await engine::NextFrame{};
    }
    if (group) group->SetAlpha(1.0f);
    m_appeared = true;
    QuinterraAdapter::EndRecordVideo();
    if (game) game->OnAnimationFinished();
}

void GameOverController::OnContinueButtonTapped() {
    // Once: the platform owns the way out (without a match nothing happens and the panel stays).
    DisableButtonAfterTapped(m_continueButton);
    QuinterraAdapter::UploadPointsAndEndGame(totalPoints());
}

void GameOverController::DisableButtonAfterTapped(uikit::Button* _button) {
    if (_button) _button->SetInteractable(false);
}
