#pragma once
// Play records: the base of every competition the lobby offers, tournaments, versus bets and
// the match being played. Field names are the JSON keys, in declaration order.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/localization.h"
#include "data/game_end_records.h"
#include "data/player_records.h"
#include "platform/base/date_time.h"
#include "platform/engine/record.h"

namespace Quinterra {

struct BracketData;

// Banner of a play section; a record without a title list carries no banner.
struct BannerInfo {
    std::optional<std::vector<Localization>> title;
    std::string color;
};

ORVEL_RECORD(BannerInfo, title, color)

struct Fee {
    std::string type;
    float amount = 0.0f;
    std::string currency;
};

ORVEL_RECORD(Fee, type, amount, currency)

struct Reward {
    static constexpr const char* CURRENCY_TYPE_SPECIAL = "S";
    static constexpr const char* CURRENCY_TYPE_MONEY = "R";
    static constexpr const char* CURRENCY_TYPE_FAKE = "F";
    static constexpr const char* CURRENCY_TYPE_BONUS_CASH = "B";

    std::string type;
    float amount = 0.0f;
    float crowns = 0.0f;
    std::string currency;
    std::int32_t position = 0;
    std::int32_t gems = 0;
    std::int32_t fake = 0;
    std::string img;
    std::string imgUrl;
    std::vector<Localization> title;
};

ORVEL_RECORD(Reward, type, amount, crowns, currency, position, gems, fake, img, imgUrl, title)

// Base of every play record.
struct PlayBaseModeData {
    static constexpr const char* CURRENCY_TYPE_SPECIAL = "S";
    static constexpr const char* CURRENCY_TYPE_MONEY = "R";
    static constexpr const char* CURRENCY_TYPE_FAKE = "F";
    static constexpr const char* CURRENCY_TYPE_BONUS_CASH = "B";

    virtual ~PlayBaseModeData() = default;

    std::string id;
    std::vector<Localization> title;
    std::vector<Localization> subtitle;
    std::string img;
    std::string imgUrl;
    Fee fee;
    Reward pot;
    BannerInfo bannerInfo;
    std::string topicId;
};

// Not an aggregate: the base of the competition records (virtual destructor).
ORVEL_RECORD_UNCOUNTED(PlayBaseModeData, id, title, subtitle, img, imgUrl, fee, pot, bannerInfo, topicId)

// Tournaments, events and bracket configurations.
struct TournamentModeData : PlayBaseModeData {
    static constexpr const char* TOURNAMENT_TYPE_TOURNAMENT = "tournament";
    static constexpr const char* TOURNAMENT_TYPE_BRACKET = "bracket";
    static constexpr const char* TOURNAMENT_TYPE_EVENT = "event";
    static constexpr const char* TOURNMANET_STATUS_CREATED = "C";
    static constexpr const char* TOURNMANET_STATUS_REGISTERING = "R";
    static constexpr const char* TOURNMANET_STATUS_PLAYING = "P";
    static constexpr const char* TOURNMANET_STATUS_PENDING_FINISH = "PF";
    static constexpr const char* TOURNMANET_STATUS_END = "E";
    static constexpr const char* TOURNAMENT_RESULT_CANCELLED = "C";
    static constexpr const char* TOURNAMENT_RESULT_PAID = "P";

    TournamentModeData() = default;
    // A bracket to enter again: its configuration's texts, fee, prizes, seed, sizes and dates,
    // typed "bracket"; the rest empty.
    explicit TournamentModeData(const BracketData& bracket);

    // Every reward's title entries in the device's language; with none at all, one empty entry
    // per reward.
    std::vector<Localization> GetPrizesLocalized() const;

    std::string group;
    std::string token;
    std::string date;
    std::string tokenDate;
    std::string type;
    std::int32_t minPlayers = 0;
    std::int32_t minFees = 0;
    std::int32_t numFees = 0;
    std::int32_t maxPlayers = 0;
    std::int32_t curPlayers = 0;
    std::string start;
    std::string end;
    std::vector<Reward> rewards;
    std::vector<Localization> rules;
    bool live = false;
    std::string state;
    std::string result;
    std::string created;
    std::string url;
    std::string code;
    std::string fastId;
    std::vector<Player> players;
};

// Not an aggregate: its base has a virtual destructor.
ORVEL_RECORD_DERIVED_UNCOUNTED(TournamentModeData, PlayBaseModeData, group, token, date, tokenDate, type,
                               minPlayers, minFees, numFees, maxPlayers, curPlayers, start, end, rewards,
                               rules, live, state, result, created, url, code, fastId, players)

// One bet the server offers for versus matches.
struct BetDefinition {
    std::string id;
    std::string currency;
    std::string type;
    std::string name;
    float amount = 0.0f;
    float total = 0.0f;
    BannerInfo bannerInfo;
    std::vector<Localization> title;
    std::vector<Localization> subtitle;
    std::int32_t mode = 0;
    std::string code;
    float real = 0.0f;
    float fake = 0.0f;
    std::string topicId;
};

ORVEL_RECORD(BetDefinition, id, currency, type, name, amount, total, bannerInfo, title, subtitle, mode,
             code, real, fake, topicId)

// The match as the server hands it out when a match or a challenge starts.
struct MatchBeginData {
    std::string id;
    std::string token;
    std::string tokenDate;
    std::vector<PlayerData> players;
    bool chl = false;
};

ORVEL_RECORD(MatchBeginData, id, token, tokenDate, players, chl)

// The match as the server reports it afterwards: the reply to the final score, the realtime
// match-end message, the games history.
struct MatchEndData : GameEndData {
    static constexpr const char* MATCH_STATUS_WAITING = "W";
    static constexpr const char* MATCH_STATUS_MATCH = "M";
    static constexpr const char* MATCH_STATUS_TURN = "T";
    static constexpr const char* MATCH_STATUS_END = "E";
    static constexpr const char* MATCH_RESULT_ONE_WIN = "W";
    static constexpr const char* MATCH_RESULT_DRAWN = "D";
    static constexpr const char* MATCH_RESULT_CANCELED = "C";

    // Ended ("E" in any case) and not cancelled ("C" exactly).
    bool IsFinished() const override;
    // Settles a finished match of two players the server left open: the higher score wins,
    // equal scores draw. False, changing nothing, for any other record.
    bool ResolveMatch();

    std::string gameId;
    std::string date;
    std::optional<BetDefinition> bet;
    std::optional<std::vector<Player>> players;
    std::string status;
    std::string result;
    std::string winner;
    std::string created;
    std::string updated;
    bool notify = false;
    std::string notificationId;
    std::int32_t multi = 1;
    std::optional<std::string> token;
    std::optional<std::string> tokenDate;
    bool chl = false;
    std::optional<Stats> playerStats;
    // `updated` as an instant, set by the history read; never on the wire.
    std::optional<base::DateTime> gameDate;

    // A bet and players are present.
    bool ValidateData() const { return bet.has_value() && players.has_value(); }
};

// Not an aggregate: its base has a virtual destructor. `gameDate` is run state.
ORVEL_RECORD_DERIVED_UNCOUNTED(MatchEndData, GameEndData, gameId, date, bet, players, status, result, winner, created,
                               updated, notify, notificationId, multi, token, tokenDate, chl, playerStats)

// The games history and the challenge turns.
struct MatchEndDataList {
    std::vector<MatchEndData> items;
};

ORVEL_RECORD(MatchEndDataList, items)

// The live tournaments and events of the lobby; `lastKey` pages, unused.
struct TournamentList {
    std::vector<TournamentModeData> items;
    std::string lastKey;

    // The items of that type, ignoring case.
    std::vector<TournamentModeData> GetByType(std::string_view type) const;
    // The items whose end, read as a date, is later than now; an end that does not read is
    // not later.
    std::vector<TournamentModeData> GetAllValidTournamentsByCode() const;
};

ORVEL_RECORD(TournamentList, items, lastKey)

// The bracket configurations the lobby offers.
struct BracketConfigs {
    std::vector<TournamentModeData> configs;
};

ORVEL_RECORD(BracketConfigs, configs)

}  // namespace Quinterra
