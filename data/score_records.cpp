#include "data/score_records.h"

#include "core/time_utils.h"

namespace Quinterra {

void PlayerMatchScore::AddScore(float score) {
    PlayerScore entry;
    entry.T = std::to_string(static_cast<std::int64_t>(TimeUtils::GetUtcTimeStamp()));
    entry.S = score;
    entry.P = PlayerId;
    if (Scores.empty()) {
        Scores.push_back(std::move(entry));
    } else {
        Scores[0] = std::move(entry);
    }
}

void PlayerMatchScore::Reset() {
    Scores.clear();
    PlayerId.clear();
    MatchId.clear();
    TournamentId.clear();
    TurnId.clear();
    TournamentType.clear();
    CurrentSeed = 0;
}

std::vector<Score> PlayerMatchScore::GetScores() const {
    return std::vector<Score>(Scores.begin(), Scores.end());
}

}  // namespace Quinterra
