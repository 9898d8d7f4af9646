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
};

}  // namespace Quinterra::App
