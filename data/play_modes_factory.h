#pragma once
// What the play data facade asks of the lobby's mode factory, which files the replies' records
// into the play page's sections. The lobby's factory is given through the hub's parts; a hub
// without parts keeps the records only.
#include <optional>
#include <string>
#include <vector>

#include "data/play_records.h"

namespace Quinterra {

class PlayModesFactory {
public:
    virtual ~PlayModesFactory() = default;

    // The two versus sections go.
    virtual void ClearMatches() = 0;
    // The tournament and event sections go.
    virtual void ClearTournaments() = 0;
    virtual void AddMatches(const std::vector<BetDefinition>& bets) = 0;
    virtual void AddTournaments(const std::vector<TournamentModeData>& tournaments) = 0;
    // One tournament as JSON, filed at its place; the record, or none.
    virtual std::optional<TournamentModeData> AddTournament(const std::string& json) = 0;
};

}  // namespace Quinterra
