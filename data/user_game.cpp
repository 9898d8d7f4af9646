/*
 * Cuts the full player record down to three smaller ones by copying fields one at a time. The
 * methods are const and return by value, so editing a returned record leaves the UserGame as it
 * was.
 */
#include "data/user_game.h"

namespace Quinterra {

// The field names are matched by hand: a field added to both records stays at its default here
// until it gets its own line, and the compiler does not notice the gap.
PlayerData UserGame::playerData() const {
    PlayerData data;
    data.playerId = playerId;
    data.nickname = nickname;
    data.email = email;
    data.birthDate = birthDate;
    data.avatarUrl = avatarUrl;
    data.repoAvatar = repoAvatar;
    data.repoEvents = repoEvents;
    data.city = city;
    data.country = country;
    data.countryFull = countryFull;
    data.language = language;
    data.level = level;
    data.prizes = prizes;
    data.victories = victories;
    data.victoriesInARow = victoriesInARow;
    data.changes = changes;
    data.created = created;
    data.address = address;
    data.phone = phone;
    data.zip = zip;
    data.firstName = firstName;
    data.lastName = lastName;
    data.province = province;
    data.multi = multi;
    data.cards = cards;
    data.rank = rank;
    data.gender = gender;
    data.cardId = cardId;
    data.depositDone = depositDone;
    data.ad = ad;
    data.friendShareCode = friendShareCode;
    return data;
}

WalletData UserGame::walletData() const {
    WalletData wallet;
    wallet.payments = payments;
    wallet.offers = offers;
    return wallet;
}

PlayerBalance UserGame::playerBalance() const {
    PlayerBalance balance;
    balance.real = real;
    balance.fake = fake;
    balance.bonus = bonus;
    return balance;
}

}  // namespace Quinterra
