#pragma once
// The friend (or found player) entry of the friends calls and of the realtime messages. Field
// names are the JSON keys, in declaration order.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/record.h"

namespace Quinterra {

struct FriendsData {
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

ORVEL_RECORD(FriendsData, playerId, friendId, nickname, avatarIdx, avatar, avatarUrl, country, multi, totalGems,
             online)

struct FriendsDataList {
    std::vector<FriendsData> items;
};

ORVEL_RECORD(FriendsDataList, items)

}  // namespace Quinterra
