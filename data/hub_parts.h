#pragma once
// What the data hub makes of the layers above it: the friends layer (account/), the
// games-history model (history/) and the play page's mode factory (lobby/). app/ gives the real
// ones (DataManager::SetParts, before Init); a hub without parts has none of them and answers
// nullptr for them.
#include <memory>

#include "core/owned.h"
#include "data/bracket_records.h"
#include "data/play_modes_factory.h"
#include "data/play_records.h"
#include "data/tournament_records.h"

namespace Quinterra {

class GamesFacade;
class ServerDataManager;
class SocialFacade;

class HubParts {
public:
    virtual ~HubParts() = default;

    virtual Owned<SocialFacade> MakeSocialFacade(ServerDataManager* serverDataManager) = 0;
    virtual Owned<GamesFacade> MakeGamesFacade(ServerDataManager* serverDataManager) = 0;
    // The factory the play data facade files its records with.
    virtual std::unique_ptr<PlayModesFactory> MakePlayModesFactory() = 0;
    // Connectivity changes the hub passes on to the friends layer.
    virtual void SocialConnectivity(SocialFacade& social, bool on) = 0;
    virtual void SetMatchHistory(GamesFacade& games, MatchEndDataList history) = 0;
    virtual void SetTournamentsActiveTourns(GamesFacade& games, TournamentEndDataList list) = 0;
    virtual void SetTournamentHistoryData(GamesFacade& games, TournamentEndDataList list) = 0;
    virtual void SetActiveBrackets(GamesFacade& games, PendingBracketDataList list) = 0;
    virtual void SetFinishedBrackets(GamesFacade& games, BracketEndDataList list) = 0;
    virtual void SetChallengeData(GamesFacade& games, MatchEndDataList list) = 0;
};

}  // namespace Quinterra
