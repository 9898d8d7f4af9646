#pragma once
// The JSON records of a bracket. The rounds the screens read are built from them by the bracket
// model.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/game_end_records.h"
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
    // Builds the rounds the screens read (the bracket model's); until it comes, nothing.
    void TuneData() {}

    static constexpr const char* OPEN_STATE = "O";
    static constexpr const char* FULL_STATE = "F";
    static constexpr const char* ENDED_STATE = "E";
    static constexpr const char* CANCELLED_STATE = "C";

    std::string id;
    std::optional<TournamentModeData> config;
    std::optional<std::vector<BracketMatch>> matches;
    std::vector<Player> players;
    std::string state;

    // The match with that id in matches, or none.
    std::optional<BracketMatch> GetBracketMatch(const std::string& matchId) const {
        if (!matches) return std::nullopt;
        for (const BracketMatch& match : *matches)
            if (match.id == matchId) return match;
        return std::nullopt;
    }
};

ORVEL_RECORD(BracketData, id, config, matches, players, state)

// One match as the screens show it, made by the bracket model from a BracketData.
struct BracketMatchResult {
    std::int32_t round = 0;
    std::int32_t table = 1;
    std::string bracketId;
    std::vector<Player> players;
    std::string id;
    std::string updated;
    std::string expire;
    Reward reward;

    // One match's result from its bracket: its place, its players as the bracket lists them and
    // the bracket's prize. Stays empty, with a warning, when the match is missing.
    static BracketMatchResult Of(const BracketData& bracket, const std::optional<BracketMatch>& match, bool winner);
};

ORVEL_RECORD(BracketMatchResult, round, table, bracketId, players, id, updated, expire, reward)

// An open bracket of the player: a games-history item that is never finished.
struct PendingBracketData : GameEndData {
    std::optional<BracketData> bracket;
    std::optional<BracketMatchResult> bracketMatch;

    bool IsFinished() const override { return false; }
    // bracketMatch becomes the player's current match of the bracket, found in the rounds the
    // bracket model builds. None are built yet, so there is no such match: whatever a reply
    // carried under that key is not the client's result and goes.
    void CalculatePlayerMatchResult() { bracketMatch.reset(); }
};

// Not an aggregate: its base has a virtual destructor.
ORVEL_RECORD_DERIVED_UNCOUNTED(PendingBracketData, GameEndData, bracket, bracketMatch)

struct PendingBracketDataList {
    std::vector<PendingBracketData> brackets;
};

ORVEL_RECORD(PendingBracketDataList, brackets)

// A finished bracket match of the player: a games-history item.
struct BracketEndData : GameEndData {
    std::string bracketId;
    TournamentModeData config;
    std::string end;
    std::vector<Player> players;
    std::int32_t round = 0;
    std::int32_t table = 0;

    bool IsFinished() const override { return true; }
};

// Not an aggregate: its base has a virtual destructor.
ORVEL_RECORD_DERIVED_UNCOUNTED(BracketEndData, GameEndData, bracketId, config, end, players, round, table)

struct BracketEndDataList {
    std::vector<BracketEndData> matches;
};

ORVEL_RECORD(BracketEndDataList, matches)

// Entering a bracket: from a configuration, again into an open one, or its next match. Unused
// ids are "", never left out.
struct PlayBracketBodyData {
    std::string configId;
    std::string bracketId;
    std::string matchId;
};

ORVEL_RECORD(PlayBracketBodyData, configId, bracketId, matchId)

// The entry's answer: the match to play and its seed material.
struct PlayBracketData {
    std::string bracketId;
    std::string matchId;
    std::string token;
    std::string date;
};

ORVEL_RECORD(PlayBracketData, bracketId, matchId, token, date)

// A bracket match's score; type "p" partial, "f" final.
struct FinishBracketBodyData {
    std::string type;
    std::string matchId;
    std::string bracketId;
    float score = 0.0f;
};

ORVEL_RECORD(FinishBracketBodyData, type, matchId, bracketId, score)

}  // namespace Quinterra
