#pragma once
// The play data of the lobby (bets, tournaments, brackets), owned by the data hub. A full
// refresh asks for the three at once; DataUpdated tells whether a complete set arrived. Each
// refresh is numbered: a reply of an overtaken refresh still updates the lists but counts
// towards no later one.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/play_records.h"
#include "platform/base/ordered_map.h"
#include "platform/engine/event.h"

namespace Quinterra {

class ServerDataManager;

class PlayFacade {
public:
    static constexpr const char* MATCHES_CALLBACK_ID = "matches";
    static constexpr const char* TOURNAMENTS_CALLBACK_ID = "tournaments";
    static constexpr const char* BRACKETS_CALLBACK_ID = "brackets";

    explicit PlayFacade(ServerDataManager* serverDataManager);
    virtual ~PlayFacade();
    PlayFacade(const PlayFacade&) = delete;
    PlayFacade& operator=(const PlayFacade&) = delete;

    ServerDataManager* serverDataManager() const { return m_serverDataManager; }

    // Starts a full refresh: the player read, the live tournaments and the bracket
    // configurations, answered in any order.
    void GetPlayData();
    // Each reply's records, before its completion; `notify` raises DataUpdated(true).
    void AddMatches(std::vector<BetDefinition> bets, bool notify);
    // Tournaments and brackets share the tournament and event sections: the first of the two
    // replies of a refresh starts them afresh, the second appends.
    void AddTournaments(std::vector<TournamentModeData> tournaments, bool notify);
    void AddBrackets(std::vector<TournamentModeData> configs, bool notify);
    // The sign-in's initial data is in: DataUpdated(true) on success, nothing otherwise.
    void InitialDataLoaded(bool success);

    // True: a fresh, complete set; false: the refresh failed.
    engine::Event<bool> DataUpdated;

    // What the replies gave, kept until the sections are made of them.
    const std::vector<BetDefinition>& Matches() const { return m_matches; }
    const std::vector<TournamentModeData>& Competitions() const { return m_competitions; }
    // The number of the refresh under way (0 before the first).
    std::uint64_t Generation() const { return m_generation; }

private:
    void OnGetAllPlayData(std::uint64_t generation, bool success, const std::string& callbackId);
    void ResetReceived();
    bool Received(const char* callbackId) const;

    ServerDataManager* m_serverDataManager;
    base::OrderedMap<std::string, bool> m_receivedDataCallbacks;
    std::uint64_t m_generation = 0;
    // A failure already ended the refresh under way.
    bool m_failed = false;
    std::vector<BetDefinition> m_matches;
    std::vector<TournamentModeData> m_competitions;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace Quinterra
