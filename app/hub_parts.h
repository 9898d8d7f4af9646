#pragma once
// The data hub's parts from the features: the friends layer, the games-history model and the
// play page's mode factory.
#include "data/hub_parts.h"

namespace Quinterra::App {

class AppHubParts : public HubParts {
public:
    Owned<SocialFacade> MakeSocialFacade(ServerDataManager* serverDataManager) override;
    Owned<GamesFacade> MakeGamesFacade(ServerDataManager* serverDataManager) override;
    std::unique_ptr<PlayModesFactory> MakePlayModesFactory() override;
    void SocialConnectivity(SocialFacade& social, bool on) override;
    void SetMatchHistory(GamesFacade& games, MatchEndDataList history) override;
    void SetTournamentsActiveTourns(GamesFacade& games, TournamentEndDataList list) override;
    void SetTournamentHistoryData(GamesFacade& games, TournamentEndDataList list) override;
    void SetActiveBrackets(GamesFacade& games, PendingBracketDataList list) override;
    void SetFinishedBrackets(GamesFacade& games, BracketEndDataList list) override;
    void SetChallengeData(GamesFacade& games, MatchEndDataList list) override;
};

}  // namespace Quinterra::App
