#pragma once
// The manager's state from the end of a game until the platform is back. Its steps (saving the
// score, the return sequence, the result restorers) come with the game-finishing change; the
// state machine already holds it under its id.
#include "core/orvel_states.h"

namespace Quinterra {

class OrvelGameFinishingState : public OrvelBaseState {
public:
    static constexpr const char* ID = "OrvelGameFinishingState";

    using OrvelBaseState::OrvelBaseState;

    std::string GetID() override { return ID; }
    void OnEnter() override {}
    void OnExit() override {}
    void OnUpdate() override {}
    void OnNetworkConnectionTurnedOn() override {}
    void OnNetworkConnectionTurnedOff() override {}
};

}  // namespace Quinterra
