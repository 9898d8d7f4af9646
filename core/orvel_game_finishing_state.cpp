#include "core/orvel_game_finishing_state.h"

#include "core/launch_action.h"
#include "core/orvel_manager.h"

namespace Quinterra {

void OrvelGameFinishingState::SaveGameScore(float score) {
    m_score = score;
    OrvelBaseState::SaveGameScore(score);
}

void OrvelGameFinishingState::LeaveGameScene(float score) {
    m_score = score;
    if (Quinterra::ORVELManager* manager = ORVELManager()) manager->RequestLaunch(LaunchAction::ExitGame);
}

}  // namespace Quinterra
