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
    // The pending challenge turns; raises nothing.
    void SetChallengeData(MatchEndDataList list) { m_challengeData = std::move(list); }
    const MatchEndDataList& ChallengeData() const { return m_challengeData; }

private:
    ServerDataManager* m_serverDataManager;
    MatchEndDataList m_matchHistory;
    MatchEndDataList m_challengeData;
};

}  // namespace Quinterra
