/*
 * Creates the feature objects behind the data hub's interface and passes later data and connection
 * changes to them. It keeps no state: each update acts on the facade the caller supplies, so that
 * facade must already exist.
 */
#include "app/hub_parts.h"

#include <memory>
#include <utility>

#include "account/social_facade.h"
#include "history/games_facade.h"
#include "lobby/matches_and_tournaments_factory.h"

namespace Quinterra::App {

// The raw manager pointer is handed on without a null check.
Owned<SocialFacade> AppHubParts::MakeSocialFacade(ServerDataManager* serverDataManager) {
    return std::make_unique<SocialFacade>(serverDataManager);
}

Owned<GamesFacade> AppHubParts::MakeGamesFacade(ServerDataManager* serverDataManager) {
    return std::make_unique<GamesFacade>(serverDataManager);
}

// Returned through its base type, so deletion by the default deleter relies on a virtual
// destructor in PlayModesFactory.
std::unique_ptr<PlayModesFactory> AppHubParts::MakePlayModesFactory() {
    return std::make_unique<MatchesAndTournamentsFactory>();
}

void AppHubParts::SocialConnectivity(SocialFacade& social, bool on) {
    if (on) social.OnNetworkConnectionTurnedOn();
    else social.OnNetworkConnectionTurnedOff();
}

// The by-value parameter belongs to this call, so moving from it leaves a list the caller passed
// as an lvalue intact.
void AppHubParts::SetMatchHistory(GamesFacade& games, MatchEndDataList history) {
    games.SetMatchHistoryData(std::move(history));
}

void AppHubParts::SetTournamentsActiveTourns(GamesFacade& games, TournamentEndDataList list) {
    games.SetTournamentsActiveTourns(std::move(list));
}

void AppHubParts::SetTournamentHistoryData(GamesFacade& games, TournamentEndDataList list) {
    games.SetTournamentHistoryData(std::move(list));
}

void AppHubParts::SetActiveBrackets(GamesFacade& games, PendingBracketDataList list) {
    games.SetActiveBrackets(std::move(list));
}

void AppHubParts::SetFinishedBrackets(GamesFacade& games, BracketEndDataList list) {
    games.SetFinishedBrackets(std::move(list));
}

void AppHubParts::SetChallengeData(GamesFacade& games, MatchEndDataList list) { games.SetChallengeData(std::move(list)); }

}  // namespace Quinterra::App
