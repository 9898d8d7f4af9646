#pragma once
// The games-history model the data hub owns. Its loads and views come with the games history
// subsystem.
#include <utility>

#include "data/play_records.h"

namespace Quinterra {

class ServerDataManager;

class GamesFacade {
public:
    explicit GamesFacade(ServerDataManager* serverDataManager) : m_serverDataManager(serverDataManager) {}
    virtual ~GamesFacade() = default;

    ServerDataManager* serverDataManager() const { return m_serverDataManager; }

    void SetMatchHistoryData(MatchEndDataList list) { m_matchHistory = std::move(list); }
    const MatchEndDataList& MatchHistory() const { return m_matchHistory; }

private:
    ServerDataManager* m_serverDataManager;
    MatchEndDataList m_matchHistory;
};

}  // namespace Quinterra
