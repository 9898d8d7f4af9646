#pragma once
// The friend (or found player) entry of the friends calls and of the realtime messages. Field
// names are the JSON keys, in declaration order.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/strings.h"
#include "platform/engine/record.h"

namespace Quinterra {

struct FriendsData {
    FriendsData() = default;
    // The friends calls' order: the friend id first.
    FriendsData(std::string friendId_, std::string playerId_, std::string nickname_, std::int32_t avatarIdx_,
                std::string avatar_, std::string country_, std::int32_t multi_, std::int64_t totalGems_, bool online_)
        : playerId(std::move(playerId_)),
          friendId(std::move(friendId_)),
          nickname(std::move(nickname_)),
          avatarIdx(avatarIdx_),
          avatar(std::move(avatar_)),
          country(std::move(country_)),
          multi(multi_),
          totalGems(totalGems_),
          online(online_) {}

    // Alphabetical, as the player's culture orders text (case-sensitive).
    static int CompareNickname(const FriendsData& _friend1, const FriendsData& _friend2) {
        const int order = base::Compare(_friend1.nickname, _friend2.nickname);
        return order < 0 ? -1 : order > 0 ? 1 : 0;
    }
    // Online players first, each group alphabetical.
    static int CompareStateAndNickname(const FriendsData& _friend1, const FriendsData& _friend2) {
        if (_friend1.online && !_friend2.online) return -1;
        if (_friend2.online && !_friend1.online) return 1;
        return CompareNickname(_friend1, _friend2);
    }

    std::string playerId;
    std::string friendId;
    std::string nickname;
    std::int32_t avatarIdx = 0;
    std::string avatar;
    std::string avatarUrl;
    std::string country;
    std::int32_t multi = 0;
    std::int64_t totalGems = 0;
    bool online = false;
};

// Not an aggregate (its constructors).
ORVEL_RECORD_UNCOUNTED(FriendsData, playerId, friendId, nickname, avatarIdx, avatar, avatarUrl, country, multi, totalGems,
             online)

struct FriendsDataList {
    std::vector<FriendsData> items;
};

ORVEL_RECORD(FriendsDataList, items)

}  // namespace Quinterra
