#pragma once
// The platform manager's states. The manager passes connectivity changes, re-login results and
// the game's scores to whichever state is current.
#include <string>

#include "core/finite_state_machine.h"

namespace Quinterra {

class ORVELManager;

class OrvelBaseState : public IState {
public:
    explicit OrvelBaseState(Quinterra::ORVELManager* manager) : m_manager(manager) {}

    // The owning manager.
    Quinterra::ORVELManager* ORVELManager() const { return m_manager; }

    std::string GetID() override = 0;
    void OnEnter() override = 0;
    void OnExit() override = 0;
    void OnUpdate() override = 0;
    virtual void OnNetworkConnectionTurnedOn() = 0;
    virtual void OnNetworkConnectionTurnedOff() = 0;
    virtual void OnReloginSuccessCompleted() {}
    virtual void OnReloginErrorCompleted() {}
    virtual void OnGameFinished() {}
    // Sends the score as the game's partial score.
    virtual void SaveGameScore(float score);
    // Saves the score through this state's own SaveGameScore.
    virtual void LeaveGameScene(float score) { SaveGameScore(score); }

private:
    Quinterra::ORVELManager* m_manager;
};

// Idle: scores the game reports are pushed as partial scores and nothing else happens.
class OrvelStateless : public OrvelBaseState {
public:
    static constexpr const char* ID = "OrvelStateless";

    using OrvelBaseState::OrvelBaseState;

    std::string GetID() override { return ID; }
    void OnEnter() override {}
    void OnExit() override {}
    void OnUpdate() override {}
    void OnNetworkConnectionTurnedOn() override {}
    void OnNetworkConnectionTurnedOff() override {}
};

}  // namespace Quinterra
