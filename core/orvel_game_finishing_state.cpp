#include "core/orvel_game_finishing_state.h"

#include "core/events_manager.h"
#include "core/launch_action.h"
#include "core/log.h"
#include "core/manager_parts.h"
#include "core/orvel_events.h"
#include "core/orvel_manager.h"
#include "core/platform_ui.h"
#include "platform/engine/application.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/screen.h"

namespace Quinterra {

OrvelGameFinishingState::OrvelGameFinishingState(Quinterra::ORVELManager* manager) : OrvelBaseState(manager) {
    // A continuation held for a user who then signed out must not report the game for the next
    // one; the stored block goes up at that user's next sign-in instead.
    m_subscriptions.Add(EventsManager::OnUserLoggedOut,
                        engine::Delegate<void()>([this] { ConnectionEstablished = nullptr; }));
    // The game's play data as it starts: the state is not current during play, and what the
    // hub holds may be gone by the final score.
    m_subscriptions.Add(::OrvelEvents::OnStartGame, engine::Delegate<void()>([this] {
                            m_currentPlayData.reset();
                            KeepPlayData();
                        }));
}

OrvelGameFinishingState::~OrvelGameFinishingState() {
    if (restoreFrom) restoreFrom->ClearEvents();
}

void OrvelGameFinishingState::KeepPlayData() {
    Quinterra::ORVELManager* manager = ORVELManager();
    ManagerParts* parts = manager ? manager->parts() : nullptr;
    // Play data dropped after an earlier score (a sign-out handler) must not wipe the copy that
    // puts it back; a new game's own play data replaces it.
    if (std::shared_ptr<PlayBaseModeData> held = parts ? parts->PlayData(*manager) : nullptr)
        m_currentPlayData = std::move(held);
}

void OrvelGameFinishingState::SaveGameScore(float score) {
    m_score = score;
    KeepPlayData();
    OrvelBaseState::SaveGameScore(score);
}

void OrvelGameFinishingState::LeaveGameScene(float score) {
    m_score = score;
    Quinterra::ORVELManager* manager = ORVELManager();
    if (!manager) return;
    KeepPlayData();
    if (ManagerParts* parts = manager->parts()) parts->SaveFinalScore(*manager, score);
    manager->RequestLaunch(LaunchAction::ExitGame);
}

void OrvelGameFinishingState::OnGameFinished() {
    if (Quinterra::ORVELManager* manager = ORVELManager()) manager->StartCoroutine(ReturnToPlatform());
}

engine::Routine OrvelGameFinishingState::ReturnToPlatform() {
    co_await RotateToPortrait();
    co_await ReloadUI();
}

engine::Routine OrvelGameFinishingState::RotateToPortrait() {
    Quinterra::ORVELManager* manager = ORVELManager();
    const bool rotates = manager && manager->Settings().GetValue().GameOrientation == ORIENTATION::LANDSCAPE &&
                         engine::Application::isMobilePlatform() && !engine::Application::isEditor();
    if (rotates) {
        engine::Screen::SetOrientation(engine::ScreenOrientation::Portrait);
        while (engine::Screen::height() < engine::Screen::width()) co_await engine::NextFrame();
    }
    co_await engine::NextFrame();
}

engine::Routine OrvelGameFinishingState::ReloadUI() {
    Quinterra::ORVELManager* manager = ORVELManager();
    if (!manager) co_return;
    co_await manager->LoadAsyncScene(Quinterra::ORVELManager::UI_SCENE, engine::LoadSceneMode::Additive);
    manager->SetUI();
    manager->LaunchUI();
    FinishGameEnds();
}

void OrvelGameFinishingState::FinishGameEnds() {
    Quinterra::ORVELManager* manager = ORVELManager();
    if (!manager) return;
    auto answered = [this, manager](int status) {
        if (status != 0) OnSentGameData();
        else ConnectionEstablished = [this] { OnSentGameData(); };
        manager->SetLaunchAction(LaunchAction::None);
        manager->StartCoroutine(manager->UnloadAsyncScene(Quinterra::ORVELManager::LAUNCHER_SCENE));
    };
    if (ManagerParts* parts = manager->parts()) parts->CheckConnectionAfterGame(*manager, answered);
    else answered(3);
}

void OrvelGameFinishingState::OnReloginSuccessCompleted() {
    if (ConnectionEstablished) ConnectionEstablished();
}

void OrvelGameFinishingState::OnSentGameData() {
    // One report and one restorer per finished game, however many re-logins follow.
    ConnectionEstablished = nullptr;
    Quinterra::ORVELManager* manager = ORVELManager();
    if (!manager) return;
    ManagerParts* parts = manager->parts();
    if (parts) parts->RestorePlayData(*manager, m_currentPlayData);
    // Used once: a later game without play data of its own gets none of this one's.
    m_currentPlayData.reset();
    if (PlatformUIRoot* root = manager->uIManager<PlatformUIRoot>()) root->HideAllUI();
    else Log::Show("OrvelGameFinishingState: no UI root to hide", Log::LogType::WARNING);
    if (restoreFrom) restoreFrom->ClearEvents();
    restoreFrom.reset();
    // The wallet's main-thread dispatchers are re-bound here once the wallet brings them.
    if (parts) {
        restoreFrom = parts->MakeRestorer(*manager);
        parts->ReportGameEnd(*manager, m_score);
    }
    manager->GoToStateLess();
}

}  // namespace Quinterra
