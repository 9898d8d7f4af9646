/*
 * Holds the signed-in player's data as one flat struct and lists its fields for the record reader
 * and writer. Code that needs less takes one of the derived records, whose parts are copied out of
 * these fields.
 */
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "data/bank_records.h"
#include "data/play_records.h"
#include "data/player_records.h"
#include "platform/engine/record.h"

namespace Quinterra {

// The full player record the server returns for the signed-in player.
struct UserGame {
    std::string playerId;
    std::string nickname;
    std::string email;
    std::string birthDate;
    // The numbers and flags carry initialisers because a default-constructed UserGame would
    // otherwise hold indeterminate values in them.
    std::int32_t avatarIdx = 0;
    std::string avatar;
    std::string avatarUrl;
    PlayerData::RepoAvatar repoAvatar;
    std::string repoEvents;
    std::string city;
    std::string country;
    std::string countryFull;
    std::string language;
    std::int32_t level = 0;
    float real = 0.0f;
    float fake = 0.0f;
    float bonus = 0.0f;
    std::int64_t totalGems = 0;
    std::int64_t gems = 0;
    std::string created;
    std::int32_t victories = 0;
    std::int32_t victoriesInARow = 0;
    std::int32_t changes = 0;
    std::string address;
    std::string phone;
    std::string firstName;
    std::string lastName;
    std::string province;
    std::string zip;
    std::string gender;
    std::string cardId;
    bool depositDone = false;
    std::string bonusViewed;
    std::string friendShareCode;
    std::string gameId;
    std::vector<BetDefinition> realBets;
    std::vector<BetDefinition> fakeBets;
    std::vector<std::int32_t> modes;
    // Payments and offers have the same element type, so swapping the two in walletData() would
    // still compile.
    std::vector<WalletData::Payments> payments;
    std::vector<WalletData::Payments> offers;
    std::vector<PlayerData::Prizes> prizes;
    std::int32_t multi = 0;
    std::vector<std::string> cards;
    PlayerData::PlayerRank rank;
    Stats stats;
    // Stays empty when there is no ad, which differs from an ad with default fields; playerData()
    // copies that state as it is.
    std::optional<PlayerData::Ad> ad;

    // Three derived views, each a new record.
    PlayerData playerData() const;
    WalletData walletData() const;
    PlayerBalance playerBalance() const;
};

// The macro knows just the names written here, so a new member has to be added to this list as
// well as to the struct.
ORVEL_RECORD(UserGame, playerId, nickname, email, birthDate, avatarIdx, avatar, avatarUrl, repoAvatar,
             repoEvents, city, country, countryFull, language, level, real, fake, bonus, totalGems,
             gems, created, victories, victoriesInARow, changes, address, phone, firstName,
             lastName, province, zip, gender, cardId, depositDone, bonusViewed, friendShareCode,
             gameId, realBets, fakeBets, modes, payments, offers, prizes, multi, cards, rank, stats,
             ad)

}  // namespace Quinterra
