#pragma once
// The manager's state from the end of a game until the platform is back. It keeps the game's
// score and the competition it was played for, saves the final score and leaves the game scene;
// the return sequence and the result restorers come with the game-finishing change.
#include <memory>

#include "core/orvel_states.h"

namespace Quinterra {

struct PlayBaseModeData;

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
    // Keeps the score and the play data, then pushes the score as the base state does.
    void SaveGameScore(float score) override;
    // Keeps the score and the play data, saves the score in the stored block (nothing is sent)
    // and asks for the way out of the game.
    void LeaveGameScene(float score) override;

    float score() const { return m_score; }
    // The data hub's play data as it was when the last score arrived; null without one.
    const PlayBaseModeData* currentPlayData() const { return m_currentPlayData.get(); }

private:
    void KeepScore(float score);

    float m_score = 0;
    // Shared with the hub, so that it outlives a hub that drops its own during the return.
    std::shared_ptr<PlayBaseModeData> m_currentPlayData;
};

}  // namespace Quinterra
