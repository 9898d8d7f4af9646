#pragma once
// The JSON records of a bracket. The rounds the screens read are built from them by the bracket
// model.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/play_records.h"
#include "data/player_records.h"
#include "platform/engine/record.h"

namespace Quinterra {

struct BracketMatchPlayer {
    static constexpr const char* WON_STATE = "W";
    static constexpr const char* LOSE_STATE = "L";
    static constexpr const char* TIE_STATE = "T";
    static constexpr const char* PLAYING_STATE = "P";
    static constexpr const char* WAITING_OPONENT_STATE = "WO";
    static constexpr const char* PENDING_PLAY_STATE = "PP";
    static constexpr const char* CANCELLED_STATE = "C";

    std::string playerId;
    float score = 0.0f;
    std::string state;
    std::string video;
    std::string expire;
};

ORVEL_RECORD(BracketMatchPlayer, playerId, score, state, video, expire)

struct BracketMatch {
    std::string id;
    std::int32_t round = 0;
    std::int32_t table = 0;
    std::vector<BracketMatchPlayer> players;
    std::string updated;
};

ORVEL_RECORD(BracketMatch, id, round, table, players, updated)

// One bracket. config and matches may be missing from a reply; nothing is built then.
struct BracketData {
    static constexpr const char* OPEN_STATE = "O";
    static constexpr const char* FULL_STATE = "F";
    static constexpr const char* ENDED_STATE = "E";
    static constexpr const char* CANCELLED_STATE = "C";

    std::string id;
    std::optional<TournamentModeData> config;
    std::optional<std::vector<BracketMatch>> matches;
    std::vector<Player> players;
    std::string state;
};

ORVEL_RECORD(BracketData, id, config, matches, players, state)

}  // namespace Quinterra
