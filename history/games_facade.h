/*
 * Holds the latest games-history lists in memory, one member for each kind of record. Each setter
 * replaces its whole list and notifies nobody, so whoever stores new data must also tell the
 * views. The getters hand out const references to the members and make no copy.
 */
#pragma once
// The games-history model the data hub owns. Its loads and views come with the games history
// subsystem.
#include <utility>

#include "data/bracket_records.h"
#include "data/play_records.h"
#include "data/tournament_records.h"

namespace Quinterra {

class ServerDataManager;

class GamesFacade {
public:
    // Keeps the pointer as given and does not own it: the destructor leaves the manager alone, so
    // the manager must outlive every use of serverDataManager().
    explicit GamesFacade(ServerDataManager* serverDataManager) : m_serverDataManager(serverDataManager) {}
    virtual ~GamesFacade() = default;

    ServerDataManager* serverDataManager() const { return m_serverDataManager; }

    // Taken by value and moved in, so a caller that passes a temporary or uses std::move avoids a
    // copy.
    void SetMatchHistoryData(MatchEndDataList list) { m_matchHistory = std::move(list); }
    const MatchEndDataList& MatchHistory() const { return m_matchHistory; }
    void SetTournamentsActiveTourns(TournamentEndDataList list) { m_activeTurns = std::move(list); }
    const TournamentEndDataList& ActiveTurns() const { return m_activeTurns; }
    void SetTournamentHistoryData(TournamentEndDataList list) { m_tournamentHistory = std::move(list); }
    const TournamentEndDataList& TournamentHistory() const { return m_tournamentHistory; }
    void SetActiveBrackets(PendingBracketDataList list) { m_activeBrackets = std::move(list); }
    const PendingBracketDataList& ActiveBrackets() const { return m_activeBrackets; }
    void SetFinishedBrackets(BracketEndDataList list) { m_finishedBrackets = std::move(list); }
    const BracketEndDataList& FinishedBrackets() const { return m_finishedBrackets; }
    // The pending challenge turns; raises nothing.
    void SetChallengeData(MatchEndDataList list) { m_challengeData = std::move(list); }
    const MatchEndDataList& ChallengeData() const { return m_challengeData; }

private:
    // Never reassigned after construction.
    ServerDataManager* m_serverDataManager;
    MatchEndDataList m_matchHistory;
    TournamentEndDataList m_activeTurns;
    TournamentEndDataList m_tournamentHistory;
    PendingBracketDataList m_activeBrackets;
    BracketEndDataList m_finishedBrackets;
    MatchEndDataList m_challengeData;
};

}  // namespace Quinterra
