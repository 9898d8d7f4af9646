#pragma once
// The player's tournament turns (active and finished) and a tournament's ranking. Field names
// are the JSON keys, in declaration order.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/game_end_records.h"
#include "data/play_records.h"
#include "platform/base/strings.h"
#include "platform/engine/record.h"

namespace uikit {
class Texture2D;
}

namespace Quinterra {

// One turn of the player in a tournament: a games-history item.
struct TournamentEndData : GameEndData {
    std::string tournId;
    std::string start;
    std::string end;
    std::string state;
    std::int32_t position = -1;
    std::int32_t score = -1;
    TournamentModeData tourn;

    bool IsFinished() const override {
        return base::ToUpperInvariant(tourn.state) == TournamentModeData::TOURNMANET_STATUS_END;
    }
};

// Not an aggregate: its base has a virtual destructor.
ORVEL_RECORD_DERIVED_UNCOUNTED(TournamentEndData, GameEndData, tournId, start, end, state, position, score, tourn)

struct TournamentEndDataList {
    std::vector<TournamentEndData> items;
};

ORVEL_RECORD(TournamentEndDataList, items)

// A tournament's ranking.
struct TournamentScoreData {
    struct PlayerScore {
        std::string playerId;
        std::string tournId;
        std::int32_t avatarId = 0;
        std::string avatar;
        // The loaded picture: run state, never in JSON.
        std::shared_ptr<const uikit::Texture2D> avatarImage;
        std::string avatarUrl;
        std::string nickname;
        double totalGems = 0;
        std::int32_t multi = 0;
        std::string video;
        double score = 0;
        std::int32_t position = 0;
        std::string country;
    };

    std::vector<PlayerScore> items;
};

// avatarImage is a loaded picture, never written or read.
ORVEL_RECORD_UNCOUNTED(TournamentScoreData::PlayerScore, playerId, tournId, avatarId, avatar, avatarUrl, nickname,
                       totalGems, multi, video, score, position, country)
ORVEL_RECORD(TournamentScoreData, items)

// A tournament an entry code opens; no flow reads it.
struct CodeTournamentData {
    std::string type;
    TournamentModeData item;
};

ORVEL_RECORD(CodeTournamentData, type, item)

}  // namespace Quinterra
