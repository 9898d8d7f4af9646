#include "core/orvel_game_finishing_state.h"

#include "core/launch_action.h"
#include "core/manager_parts.h"
#include "core/orvel_manager.h"

namespace Quinterra {

void OrvelGameFinishingState::KeepScore(float score) {
    m_score = score;
    Quinterra::ORVELManager* manager = ORVELManager();
    ManagerParts* parts = manager ? manager->parts() : nullptr;
    m_currentPlayData = parts ? parts->PlayData(*manager) : nullptr;
}

void OrvelGameFinishingState::SaveGameScore(float score) {
    KeepScore(score);
    OrvelBaseState::SaveGameScore(score);
}

void OrvelGameFinishingState::LeaveGameScene(float score) {
    KeepScore(score);
    Quinterra::ORVELManager* manager = ORVELManager();
    if (!manager) return;
    if (ManagerParts* parts = manager->parts()) parts->SaveScore(*manager, score);
    manager->RequestLaunch(LaunchAction::ExitGame);
}

}  // namespace Quinterra
