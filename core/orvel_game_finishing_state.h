#pragma once
// The manager's state from the end of a game until the platform is back. It keeps the game's
// score and leaves the game scene; saving the score in the data hub, the return sequence and the
// result restorers come with the game-finishing change.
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
    // Keeps the score, then pushes it as the base state does.
    void SaveGameScore(float score) override;
    // Keeps the score and asks for the way out of the game.
    void LeaveGameScene(float score) override;

    float score() const { return m_score; }

private:
    float m_score = 0;
};

}  // namespace Quinterra
