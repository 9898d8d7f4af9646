/*
 * Runs the course of one game: setup, the start of the clock on the first move, pauses, scoring
 * and the end. The board and the cards report to it, and it passes the results on to the interface
 * and the platform adapter. Input is switched off while a counter of running animations is above
 * zero. The flags for the first move and for the finished game decide which calls still have an
 * effect, so the order in which they are set matters.
 */
#include "game/game_manager.h"

#include <cmath>

#include "game/board.h"
#include "game/game_over_controller.h"
#include "game/gameplay_ui.h"
#include "game/quinterra_adapter.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/event_system.h"

namespace {
engine::Ref<GameManager>& Instance() {
    static engine::Ref<GameManager> instance;
    return instance;
}
}  // namespace

GameManager* GameManager::SharedManager() {
    // The cached reference is used while its object lives; otherwise the scene is searched again.
    // A search that finds nothing leaves the cache empty, so the next call looks once more.
    if (GameManager* cached = Instance().Get()) return cached;
    GameManager* found = nullptr;
    engine::detail::ForEachObject([&](engine::GameObject& g) {
        if (!found && g.activeInHierarchy()) found = g.GetComponent<GameManager>();
    });
    Instance() = found;
    return found;
}

void GameManager::Start() {
    QuinterraAdapter::StartGame();
    QuinterraAdapter::StartRecordVideo();
    StartCoroutine(PauseRecordingSoon());
}

engine::Routine GameManager::PauseRecordingSoon() {
    // Recording is started first and paused 0.3 seconds later; the first move resumes it.
    co_await engine::WaitForSeconds(0.3f);
    QuinterraAdapter::SetGameplayPaused(true);
}

void GameManager::OnApplicationPause(bool paused) {
    // Back in the foreground after the first move: the game waits in the pause popup.
    if (!paused && m_userMadeFirstMovement && !m_gameFinished) ShowConfirmationMessage();
}

void GameManager::OnDestroy() {
    // The dispatcher may be the platform's, which outlives the game scene.
    if (m_eventSystem) m_eventSystem->SetEnabled(true);
    // Clears the cache only when it points here, so that destroying one manager does not drop
    // another.
    if (Instance().Get() == this) Instance() = nullptr;
}

void GameManager::SetInput(bool on) {
    if (m_eventSystem) m_eventSystem->SetEnabled(on);
}

void GameManager::DoInitialSetup() {
    // Input comes back when the dealing animations have brought the counter down to zero.
    SetInput(false);
    m_gameStarted = true;
    m_userMadeFirstMovement = false;
    if (m_gameplayUI) {
        m_gameplayUI->SynchronizePoints();
        m_gameplayUI->InitializeTimer(sc_gameDurationInSeconds);
    }
    if (m_board) m_board->PrepareBoard();
}

void GameManager::LaunchGame() {
    if (!m_gameStarted) DoInitialSetup();
}

void GameManager::FinishGame(bool isTimeOut) {
    if (m_gameFinished) return;
    // The bonus and the card counts are read before the finished flag is set and the end panel is
    // configured.
    const int timeBonus = CalculateTimeBonusPoints();
    const int used = m_board ? m_board->GetUsedCards() : 0;
    const int unused = m_board ? m_board->GetUnusedCards() : 52;
    // Set first: what the panel's configuration starts must already see a finished game.
    m_gameFinished = true;
    if (m_gameOverController) {
        m_gameOverController->gameObject()->SetActive(true);
        m_gameOverController->ConfigureWithPoints(m_points, timeBonus, used, unused,
                                                  m_board ? m_board->bestCompletionsInARow() : 0,
                                                  m_board ? m_board->amountStacksCompleted() : 0, isTimeOut);
    }
    SetInput(false);
    if (m_userMadeFirstMovement && m_gameplayUI)
        m_gameplayUI->SetTimeRemaining(m_gameplayUI->GetTimeRemaining(), true);
}

void GameManager::OnAnimationStarted() {
    m_animationsPlaying += 1;
    SetInput(false);
}

void GameManager::OnAnimationFinished() {
    // Animations overlap, so they are counted: with three cards moving the counter goes 3, 2, 1, 0
    // and only the last one to finish gives input back. Every start needs exactly one finish.
    m_animationsPlaying -= 1;
    // After the end only the end panel gives input back (it holds the lock while it appears).
    if (m_animationsPlaying == 0) SetInput(true);
}

void GameManager::OnUserStartedMovingCard() {
    // Holds once per game: the first move starts the clock and resumes the recording. Later moves
    // skip this and only enable the undo button below.
    if (!m_userMadeFirstMovement && m_gameplayUI && !m_gameplayUI->IsTimeRunning() && !m_gameFinished) {
        m_userMadeFirstMovement = true;
        m_gameplayUI->SetTimeRemaining(m_gameplayUI->GetTimeRemaining(), false);
        QuinterraAdapter::SetGameplayPaused(false);
    }
    UserMadeValidMovement();
}

void GameManager::UserMadeValidMovement() {
    if (m_gameplayUI) m_gameplayUI->SetRollBackButtonEnabled(true);
}

void GameManager::OnUserMadeFail() {
    if (m_gameplayUI) m_gameplayUI->AddError();
}

void GameManager::RollBackLastAction() {
    if (m_board && !m_gameFinished) m_board->RollBackLastAction();
}

void GameManager::ShowConfirmationMessage() {
    if (m_gameFinished) return;
    // Before the first move the clock is not running yet, so only the popup is shown.
    if (m_userMadeFirstMovement && m_gameplayUI) {
        m_gameplayUI->SetTimeRemaining(m_gameplayUI->GetTimeRemaining(), true);
        QuinterraAdapter::SetGameplayPaused(true);
    }
    if (m_messagePopup) m_messagePopup->gameObject()->SetActive(true);
}

void GameManager::OnConfirmationMessageHidden() {
    // The clock resumes only if a move had started it; closing the popup before that must not use
    // up game time.
    if (!m_userMadeFirstMovement || !m_gameplayUI || m_gameFinished) return;
    m_gameplayUI->SetTimeRemaining(m_gameplayUI->GetTimeRemaining(), false);
    QuinterraAdapter::SetGameplayPaused(false);
}

void GameManager::ShowHomeScreen() {
    if (m_homeScreen) m_homeScreen->SetActive(true);
}

int GameManager::ComboPoints(int completionsInARow) {
    switch (completionsInARow) {
        case 2: return s_combo2Points;
        case 3: return s_combo3Points;
        case 4: return s_combo4Points;
        case 5: return s_combo5Points;
        case 6: return s_combo6Points;
        // Streaks of 0 or 1 and those longer than 6 add nothing.
        default: return 0;
    }
}

void GameManager::ModifyUserPointsOnCompletedColumn(engine::Vector3 position, bool hasBlackJack, bool sums21,
                                                    bool has5Cards, int completionsInARow) {
    // The bonuses are independent and add up, so one column can earn several of them together with
    // the streak reward.
    if (hasBlackJack) m_points += s_blackJackPoints;
    if (sums21) m_points += s_sum21Points;
    if (has5Cards) m_points += s_5CardsPoints;
    m_points += ComboPoints(completionsInARow);
    if (m_gameplayUI) m_gameplayUI->ShowPointsCompletionAnimation(position, hasBlackJack, sums21, has5Cards, completionsInARow);
    // After the end only the panel's total goes to the platform.
    if (!m_gameFinished) QuinterraAdapter::UploadPartialPoints(m_points);
}

void GameManager::AddNoBustBonusPoints(engine::Vector3 position) {
    m_points += s_noBustBonusPoints;
    if (m_gameplayUI) m_gameplayUI->PlayNoBustBonusAnimation(position);
    if (!m_gameFinished) QuinterraAdapter::UploadPartialPoints(m_points);
}

int GameManager::CalculateTimeBonusPoints() const {
    float seconds = m_gameplayUI ? m_gameplayUI->GetTimeRemaining() : 0.0f;
    if (seconds < 0.0f) seconds = 0.0f;
    const float columns = static_cast<float>(m_board ? m_board->amountStacksCompleted() : 0);
    // Each completed column is worth 0.6 points per second left, with the fraction cut off: 50.5
    // seconds and one column give 30.3, so 30. No completed column means no bonus.
    const float bonus = (seconds * columns) * 0.6f;
    return static_cast<int>(std::trunc(bonus));
}

void GameManager::RollbackPointsAndErrors(int previousPoints, int previousFails) {
    // The total is set back to the recorded value and not reduced by the points earned, so the
    // undo does not need to know which bonuses were paid.
    m_points = previousPoints;
    if (!m_gameplayUI) return;
    m_gameplayUI->RollbackPoints(previousPoints);
    // Removes at most one error, which is enough because the undo covers a single placement.
    if (previousFails < m_gameplayUI->userFails()) m_gameplayUI->RemoveError();
}
