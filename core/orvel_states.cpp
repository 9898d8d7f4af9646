/*
 * Passes a state's score to its manager, and drops it when the state has none.
 */
#include "core/orvel_states.h"

#include "core/orvel_manager.h"

namespace Quinterra {

void OrvelBaseState::SaveGameScore(float score) {
    if (m_manager) m_manager->GamePushPartialScoreToServer(score);
}

}  // namespace Quinterra
