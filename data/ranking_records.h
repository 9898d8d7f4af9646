/*
 * Declares plain data holders with default values, each followed by a record line that names its
 * fields in declaration order. A field added to a struct has to be added to its record line as
 * well. Optional members keep "not there" apart from "there but empty".
 */
#pragma once
// League records: one currency's ranking, the season-end results and the league setting of the
// remote configuration.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/record.h"

namespace Quinterra {

struct RankingData {
    enum class Type : std::int32_t { REAL = 0, FAKE = 1 };

    // One player's standing.
    struct RankingItem {
        std::string id;
        std::string nickname;
        std::int32_t crowns = 0;
        float award = 0.0f;
        std::int32_t rank = 0;
        std::int32_t avatarIdx = 0;
        std::string avatar;
        std::string avatarUrl;
        std::string country;
        std::string currency = "EUR";
    };

    // Absent (not merely empty) marks a reply without rows.
    std::optional<std::vector<RankingItem>> players;
    RankingItem currentPlayer;
    std::int64_t countdown = 0;
    std::int32_t amount = 0;
    // A new object starts dirty and stays so until something clears the flag.
    bool isDirty = true;
    std::int32_t realAmount = 0;
    std::int32_t fakeAmount = 0;
    std::string end;
    std::int32_t totalMatches = 0;
    std::int32_t currentMatches = 0;

    // Tests presence only: an empty list of players is valid, a default-constructed object is not.
    bool IsValidData() const { return players.has_value(); }
};

ORVEL_RECORD(RankingData::RankingItem, id, nickname, crowns, award, rank, avatarIdx, avatar,
             avatarUrl, country, currency)
ORVEL_RECORD(RankingData, players, currentPlayer, countdown, amount, isDirty, realAmount, fakeAmount,
             end, totalMatches, currentMatches)

// One season-end result.
struct RankingResultsData {
    std::string type;
    std::int32_t position = 0;
    std::int32_t crowns = 0;
    float amount = 0.0f;
    // Starts empty, unlike the currency of a RankingItem, which starts as "EUR".
    std::string currency;
};

ORVEL_RECORD(RankingResultsData, type, position, crowns, amount, currency)

struct RankingEndData {
    // Either result can be missing without the other, so test each before reading it.
    std::optional<RankingResultsData> real;
    std::optional<RankingResultsData> fake;
};

ORVEL_RECORD(RankingEndData, real, fake)

struct RankingConf {
    // Stays at 5 unless a value is assigned.
    std::int32_t totalMatches = 5;
};

ORVEL_RECORD(RankingConf, totalMatches)

}  // namespace Quinterra
