#pragma once
// The player's own profile, one participant of a game, balances and match counters. Field names
// are the JSON keys, in declaration order.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/transient_text.h"
#include "platform/engine/record.h"

namespace uikit {
class Texture2D;
}

namespace Quinterra {

// Uploaded avatar pictures.
struct AvatarImages {
    static constexpr int SMALL_WIDTH = 256;
    static constexpr int SMALL_HEIGHT = 256;
    static constexpr int BIG_WIDTH = 1024;
    static constexpr int BIG_HEIGHT = 1024;
    enum class AvatarImagesieEnum : std::int32_t { small = 0, big = 1 };

    AvatarImages() = default;
    // `big` is the Base64 text of the JPEG of the texture resampled to BIG_WIDTH x BIG_HEIGHT;
    // empty (logged) when it cannot be encoded. `small` stays empty: nothing makes it.
    explicit AvatarImages(const uikit::Texture2D& texture);

    bool IsInitialized() const { return !big.empty() || !small.empty(); }

    std::string small;
    std::string big;
};

struct PlayerData {
    struct Prizes {
        std::string code;
        std::string lastDate;
    };
    struct PlayerRank {
        std::int32_t realCrowns = 0;
        std::int32_t fakeCrowns = 0;
    };
    struct Ad {
        bool mediation = false;
        std::int32_t rewardFrequency = 0;
        std::string rewardCurrency;
        std::int32_t rewardAmount = 0;
        std::int32_t minMatches = 15;
    };
    struct RepoAvatar {
        std::string big;
        std::string small;
        std::string xsmall;
    };

    std::string playerId;
    std::string nickname;
    std::string email;
    // Kept for the format only: always "" here, whatever was received (passwords are transient).
    TransientText pass;
    std::string birthDate;
    AvatarImages avatarImage;
    std::string avatarUrl;
    RepoAvatar repoAvatar;
    std::string repoEvents;
    std::string firstName;
    std::string lastName;
    std::string address;
    std::string city;
    std::string province;
    std::string country;
    std::string countryFull;
    std::string zip;
    std::string phone;
    std::string language;
    std::int32_t level = 1;
    std::int32_t victories = 0;
    std::int32_t victoriesInARow = 0;
    std::int32_t changes = 1;
    std::vector<Prizes> prizes;
    std::int32_t multi = 0;
    std::string created;
    std::vector<std::string> cards;
    PlayerRank rank;
    std::string gender;
    std::string cardId;
    bool depositDone = false;
    std::string geoCountryCode;
    // Absent when the server sends no ad settings (read as the default reward).
    std::optional<Ad> ad;
    std::string friendShareCode;

    // avatarImage becomes the pictures made from the texture.
    void SetAvatar(const uikit::Texture2D& texture) { avatarImage = AvatarImages(texture); }
};

// Not an aggregate: it is also made from a texture.
ORVEL_RECORD_UNCOUNTED(AvatarImages, small, big)
ORVEL_RECORD(PlayerData::Prizes, code, lastDate)
ORVEL_RECORD(PlayerData::PlayerRank, realCrowns, fakeCrowns)
ORVEL_RECORD(PlayerData::Ad, mediation, rewardFrequency, rewardCurrency, rewardAmount, minMatches)
ORVEL_RECORD(PlayerData::RepoAvatar, big, small, xsmall)
ORVEL_RECORD(PlayerData, playerId, nickname, email, pass, birthDate, avatarImage, avatarUrl, repoAvatar,
             repoEvents, firstName, lastName, address, city, province, country, countryFull, zip,
             phone, language, level, victories, victoriesInARow, changes, prizes, multi, created,
             cards, rank, gender, cardId, depositDone, geoCountryCode, ad, friendShareCode)

// One participant of a match, tournament or bracket.
struct Player {
    static constexpr const char* LOST_RESULT = "L";
    static constexpr const char* WON_RESULT = "W";
    static constexpr const char* DRAWN_RESULT = "D";
    static constexpr const char* PLAYING_RESULT = "P";
    static constexpr const char* WAITING_OPONENT_RESULT = "WO";
    static constexpr const char* PENDING_PLAY_RESULT = "PP";
    static constexpr const char* CANCELLED_RESULT = "C";
    static constexpr const char* STATUS_PENDING = "pending";
    static constexpr const char* STATUS_FINISHED = "finished";
    static constexpr const char* STATUS_CREATED = "created";
    static constexpr const char* STATUS_CANCELLED = "cancelled";

    std::string id;
    float score = 0.0f;
    std::string nickname;
    std::string video;
    std::string country;
    std::string avatarUrl;
    std::string result;
    std::string turnId;
    std::string status;
    std::string state;

    // The first entry that is the signed-in player, or nullptr.
    static const Player* GetPlayer(const std::vector<Player>& players);
    // The first entry that is not the signed-in player, or nullptr.
    static const Player* GetOpponent(const std::vector<Player>& players);
    // The signed-in player's entry is a tie ("T") in a bracket match not yet finished.
    static bool IsBracketPlayerTie(const std::vector<Player>& players);

    // Where the signed-in player's id comes from (the loaded player record's playerId). The data
    // hub installs its source; without one nobody is signed in.
    static void SetLocalPlayerIdSource(std::function<std::string()> source);
    static std::string LocalPlayerId();
};

ORVEL_RECORD(Player, id, score, nickname, video, country, avatarUrl, result, turnId, status, state)

struct PlayerBalance {
    float real = 0.0f;
    float fake = 0.0f;
    float bonus = 0.0f;
    std::int64_t gems = 0;
    std::int64_t totalGems = 0;
    std::string currency = "EUR";

    float GetOnlyRealMoney() const { return real - bonus; }
};

ORVEL_RECORD(PlayerBalance, real, fake, bonus, gems, totalGems, currency)

// Match counters: "ftd" after the first deposit, "noFtd" before it; "EUR" real money, "ZB"
// the practice currency.
struct Stats {
    std::int32_t ftdMatchesEUR = 0;
    std::int32_t ftdWonMatchesEUR = 0;
    std::int32_t ftdLostMatchesEUR = 0;
    std::int32_t noFtdLostMatchesEUR = 0;
    std::int32_t noFtdMatchesEUR = 0;
    std::int32_t ftdMatchesZB = 0;
    std::int32_t ftdWonMatchesZB = 0;
    std::int32_t ftdLostMatchesZB = 0;
    std::int32_t ftdDrawMatchesZB = 0;
    std::int32_t noFtdMatchesZB = 0;
    std::int32_t noFtdWonMatchesZB = 0;
    std::int32_t noFtdLostMatchesZB = 0;
    std::int32_t ftdTournsEUR = 0;

    std::int32_t GetTotalZBMatches() const { return ftdMatchesZB + noFtdMatchesZB; }
    std::int32_t GetTotalZBMatchesWin() const { return ftdWonMatchesZB + noFtdWonMatchesZB; }
    std::int32_t GetTotalZBMatchesLost() const { return ftdLostMatchesZB + noFtdLostMatchesZB; }
    std::int32_t GetTotalRealMatches() const { return ftdMatchesEUR + noFtdMatchesEUR; }
    // Before the first deposit there is no count of real wins: matches minus losses (draws
    // therefore count as wins).
    std::int32_t GetTotalRealMatchesWin() const {
        return ftdWonMatchesEUR + noFtdMatchesEUR - noFtdLostMatchesEUR;
    }
    std::int32_t GetTotalRealMatchesLost() const { return ftdLostMatchesEUR + noFtdLostMatchesEUR; }
    std::int32_t GetTotalPlayed() const { return GetTotalRealMatches() + GetTotalZBMatches(); }
    std::int32_t GetTotalWin() const { return GetTotalZBMatchesWin() + GetTotalRealMatchesWin(); }
    std::int32_t GetTotalLost() const { return GetTotalRealMatchesLost() + GetTotalZBMatchesLost(); }
    bool AreIncrementedZBMatches(const Stats& newStats) const {
        return newStats.GetTotalZBMatches() > GetTotalZBMatches();
    }
};

ORVEL_RECORD(Stats, ftdMatchesEUR, ftdWonMatchesEUR, ftdLostMatchesEUR, noFtdLostMatchesEUR,
             noFtdMatchesEUR, ftdMatchesZB, ftdWonMatchesZB, ftdLostMatchesZB, ftdDrawMatchesZB,
             noFtdMatchesZB, noFtdWonMatchesZB, noFtdLostMatchesZB, ftdTournsEUR)

}  // namespace Quinterra
