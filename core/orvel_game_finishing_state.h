#pragma once
// The manager's state from the end of a game until the platform is back: it keeps the game's
// score, leaves the game scene, reloads the platform UI and, once there is a connection, makes
// the result restorer and reports the end.
#include <functional>
#include <memory>

#include "core/orvel_states.h"
#include "core/owned.h"
#include "core/result_restorer.h"
#include "platform/engine/routine.h"
#include "platform/engine/subscriptions.h"

namespace Quinterra {

struct PlayBaseModeData;

class OrvelGameFinishingState : public OrvelBaseState {
public:
    static constexpr const char* ID = "OrvelGameFinishingState";

    explicit OrvelGameFinishingState(Quinterra::ORVELManager* manager);
    ~OrvelGameFinishingState() override;

    std::string GetID() override { return ID; }
    void OnEnter() override {}
    void OnExit() override {}
    void OnUpdate() override {}
    void OnNetworkConnectionTurnedOn() override {}
    void OnNetworkConnectionTurnedOff() override {}
    // Keeps the score and the play data, then pushes the score as the base state does.
    void SaveGameScore(float score) override;
    // Keeps the score, writes it into the stored block and asks for the way out of the game.
    void LeaveGameScene(float score) override;
    // "Launcher" has finished ExitGame: portrait, "orVelUI" again, then FinishGameEnds.
    void OnGameFinished() override;
    // Runs the held continuation once, if the game ended offline.
    void OnReloginSuccessCompleted() override;

    void FinishGameEnds();
    void OnSentGameData();

    float score() const { return m_score; }
    // The data hub's play data as it was at the game's start or at the last score that found
    // one, until the end is reported; null without one.
    const PlayBaseModeData* currentPlayData() const { return m_currentPlayData.get(); }
    bool connectionEstablishedPending() const { return static_cast<bool>(ConnectionEstablished); }
    ResultRestorer* restorer() const { return restoreFrom.get(); }

private:
    void KeepPlayData();
    engine::Routine ReturnToPlatform();
    engine::Routine RotateToPortrait();
    engine::Routine ReloadUI();

    float m_score = 0;
    // Shared with the hub, so that it outlives a hub that drops its own during the return.
    std::shared_ptr<PlayBaseModeData> m_currentPlayData;
    Owned<ResultRestorer> restoreFrom;
    std::function<void()> ConnectionEstablished;
    engine::Subscriptions m_subscriptions;
};

}  // namespace Quinterra
