#pragma once
// The orders of the play page's lists. Compare answers -1 (a first), 0 or 1 (b first) and is
// a consistent order over every pot type: types it does not know come after the known ones and
// compare equal among themselves, so a stable sort keeps them in their original order.
#include "data/play_records.h"
#include "lobby/match_mode_data.h"

namespace Quinterra {

// Practice bets ("F") first, then real-money ("R"); bets of one type by prize, lowest first.
struct MatchModeDataComparer {
    static int Compare(const MatchModeData& a, const MatchModeData& b);
    bool operator()(const MatchModeData& a, const MatchModeData& b) const { return Compare(a, b) < 0; }
};

// Special prizes ("S"), then real money ("R"), bonus cash ("B") and practice ("F"); within a
// type by prize, highest first, except special prizes, which compare equal.
struct TournamentModeDataComparer {
    static int Compare(const TournamentModeData& a, const TournamentModeData& b);
    bool operator()(const TournamentModeData& a, const TournamentModeData& b) const { return Compare(a, b) < 0; }
};

}  // namespace Quinterra
