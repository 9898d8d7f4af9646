#include "data/play_facade.h"

#include <utility>

#include "backend/server_data_manager.h"
#include "backend/server_player_calls.h"
#include "backend/server_tournament_calls.h"

namespace Quinterra {

PlayFacade::PlayFacade(ServerDataManager* serverDataManager) : m_serverDataManager(serverDataManager) {
    ResetReceived();
}

PlayFacade::~PlayFacade() { *m_alive = false; }

void PlayFacade::ResetReceived() {
    for (const char* id : {MATCHES_CALLBACK_ID, TOURNAMENTS_CALLBACK_ID, BRACKETS_CALLBACK_ID})
        m_receivedDataCallbacks.insert_or_assign(id, false);
}

bool PlayFacade::Received(const char* callbackId) const {
    auto it = m_receivedDataCallbacks.find(callbackId);
    return it != m_receivedDataCallbacks.end() && it->second;
}

void PlayFacade::GetPlayData() {
    ResetReceived();
    m_failed = false;
    const std::uint64_t generation = ++m_generation;
    auto done = [this, generation, alive = std::weak_ptr<bool>(m_alive)](bool success, const std::string& id) {
        if (auto flag = alive.lock(); flag && *flag) OnGetAllPlayData(generation, success, id);
    };
    ServerPlayerCalls* player = m_serverDataManager ? m_serverDataManager->playerCalls() : nullptr;
    ServerTournamentCalls* tournaments = m_serverDataManager ? m_serverDataManager->tournamentCalls() : nullptr;
    if (!player || !tournaments) {
        OnGetAllPlayData(generation, false, MATCHES_CALLBACK_ID);
        return;
    }
    player->GetUserGame(done, MATCHES_CALLBACK_ID);
    tournaments->GetTournamentList(done, TOURNAMENTS_CALLBACK_ID);
    tournaments->GetBracketPlayConfigs(done, BRACKETS_CALLBACK_ID);
}

void PlayFacade::AddMatches(std::vector<BetDefinition> bets, bool notify) {
    m_matches = std::move(bets);
    if (notify) DataUpdated(true);
}

void PlayFacade::AddTournaments(std::vector<TournamentModeData> tournaments, bool notify) {
    if (!Received(BRACKETS_CALLBACK_ID)) m_competitions.clear();
    for (auto& tournament : tournaments) m_competitions.push_back(std::move(tournament));
    if (notify) DataUpdated(true);
}

void PlayFacade::AddBrackets(std::vector<TournamentModeData> configs, bool notify) {
    if (!Received(TOURNAMENTS_CALLBACK_ID)) m_competitions.clear();
    for (auto& config : configs) m_competitions.push_back(std::move(config));
    if (notify) DataUpdated(true);
}

void PlayFacade::InitialDataLoaded(bool success) {
    if (success) DataUpdated(true);
}

void PlayFacade::OnGetAllPlayData(std::uint64_t generation, bool success, const std::string& callbackId) {
    if (generation != m_generation || m_failed) return;
    if (!success) {
        m_failed = true;
        ResetReceived();
        DataUpdated(false);
        return;
    }
    m_receivedDataCallbacks.insert_or_assign(callbackId, true);
    for (const auto& [id, received] : m_receivedDataCallbacks)
        if (!received) return;
    ResetReceived();
    DataUpdated(true);
}

}  // namespace Quinterra
