#pragma once
// The content of one section of the play page: its cells, in display order. The modes are
// shared: a cell, a gate action or a view that still holds one keeps it alive after the
// section has been cleared.
#include <memory>
#include <string>
#include <vector>

#include "data/play_records.h"
#include "lobby/match_mode_data.h"

namespace Quinterra {

class PlayBaseMode;

struct LayoutPlaySectionData {
    std::vector<std::shared_ptr<PlayBaseMode>> Cells;
};

// Section records as the server may send them; no screen reads or writes them.
struct PlaySectionMatchData {
    std::string title{};
    std::string subtitle{};
    std::vector<MatchModeData> items{};
};
ORVEL_RECORD(PlaySectionMatchData, title, subtitle, items)

struct PlaySectionTournamentData {
    std::string title{};
    std::string subtitle{};
    std::vector<TournamentModeData> items{};
};
ORVEL_RECORD(PlaySectionTournamentData, title, subtitle, items)

}  // namespace Quinterra
