#pragma once
// The stored score of the game being played and the app-rating marker: the two records kept in
// storage blocks.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/record.h"

namespace Quinterra {

struct Score {
    // UTC time of creation in whole milliseconds since 1970-01-01, in decimal.
    std::string T;
    float S = 0.0f;
};

ORVEL_RECORD(Score, T, S)

struct PlayerScore : Score {
    std::string P;
};

ORVEL_RECORD_DERIVED(PlayerScore, Score, P)

// Content of the storage block "PlayerScore".
struct PlayerMatchScore {
    std::string PlayerId;
    std::string MatchId;
    std::string TournamentId;
    std::string TurnId;
    std::string TournamentType;
    std::int32_t CurrentSeed = 0;
    // Never more than one entry.
    std::vector<PlayerScore> Scores;

    // Stamps the score now for this block's player; replaces the one entry when there is one.
    void AddScore(float score);
    void Reset();
    std::vector<Score> GetScores() const;
};

ORVEL_RECORD(PlayerMatchScore, PlayerId, MatchId, TournamentId, TurnId, TournamentType, CurrentSeed,
             Scores)

// Content of the storage block "RatingShowDate".
struct RatingShowDate {
    std::string date;
    bool show = false;
};

ORVEL_RECORD(RatingShowDate, date, show)

}  // namespace Quinterra
