#pragma once
// Turns the play data's records into play modes and files them into the play page's four
// sections. The play data facade owns it (through the hub's parts) and asks it after every
// reply; the page reads SectionsItems.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/play_modes_factory.h"
#include "data/play_records.h"
#include "lobby/layout_play_section_data.h"
#include "lobby/match_mode_data.h"
#include "lobby/play_modes.h"
#include "lobby/play_section_type.h"

namespace Quinterra {

class PlayFacade;

class MatchesAndTournamentsFactory final : public PlayModesFactory {
public:
    using Sections = std::map<PlaySectionType, LayoutPlaySectionData>;

    const Sections& SectionsItems() const { return m_sectionsItems; }
    // The sections of the facade's factory; none when the facade has none.
    static const Sections* SectionsData(const PlayFacade& facade);

    void CreateSection(PlaySectionType sectionType);
    // Removes OneVsOne and Training.
    void ClearMatches() override;
    // Removes Tournaments and Events.
    void ClearTournaments() override;
    // Sorted, then practice-currency bets into Training and the others into OneVsOne. A bet
    // whose pot type is neither real money nor practice is not listed (logged).
    void AddMatches(const std::vector<BetDefinition>& bets) override;
    // Sorted, then events into Events and the others into Tournaments. A record with no mode
    // for its pot type is skipped (logged).
    void AddTournaments(const std::vector<TournamentModeData>& tournaments) override;
    // One tournament as JSON, inserted before the first cell of equal or later rank; the record
    // as its mode holds it, or none when it does not parse or has no mode.
    std::optional<TournamentModeData> AddTournament(const std::string& json) override;

    // The mode for the record's pot type and type; none without a record or for another pot
    // type.
    static std::shared_ptr<TournamentBaseMode> GetTournament(const TournamentModeData* data);
    void CreateMatch(MatchModeData data, PlaySectionType section);
    void CreateTournament(const TournamentModeData& data, PlaySectionType section);
    void CreateTournamentAt(const TournamentModeData& data, PlaySectionType section, std::size_t index);

private:
    Sections m_sectionsItems;
};

}  // namespace Quinterra
