#pragma once
// Another player's public profile ("player/info/" + id, and the reply of the social-link update),
// the social-link update's body and the quick profile change's body. Field names are the JSON
// keys, in declaration order.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "data/player_records.h"
#include "platform/engine/record.h"

namespace Quinterra {

struct PackedUserData {
    // Trophies and position in the real-money league and in the ZB league.
    struct FastRanking {
        std::int32_t realCrowns = 0;
        std::int32_t realPosition = 0;
        std::int32_t fakeCrowns = 0;
        std::int32_t fakePosition = 0;
    };
    // One link: name is "Instagram", "Snapchat", "Facebook", "Twitter", "Youtube" or "Twitch".
    struct SocialMedia {
        std::string name;
        std::string url;
    };
    // The social-link update's body.
    struct SocialMediaPacked {
        std::string type;
        std::vector<SocialMedia> socialMedia;
    };

    std::int32_t avatarIdx = 0;
    std::string avatarUrl;
    std::string nickname;
    std::string country;
    std::string countryFull;
    std::int32_t realMoney = 0;
    std::int32_t fakeMoney = 0;
    std::int32_t multi = 0;
    std::int64_t totalGems = 0;
    FastRanking ranking;
    // "W", "D" or "L" per match.
    std::vector<std::string> matches;
    std::vector<std::string> challenges;
    std::vector<SocialMedia> socialMedia;
};

ORVEL_RECORD(PackedUserData::FastRanking, realCrowns, realPosition, fakeCrowns, fakePosition)
ORVEL_RECORD(PackedUserData::SocialMedia, name, url)
ORVEL_RECORD(PackedUserData::SocialMediaPacked, type, socialMedia)
ORVEL_RECORD(PackedUserData, avatarIdx, avatarUrl, nickname, country, countryFull, realMoney, fakeMoney, multi,
             totalGems, ranking, matches, challenges, socialMedia)

// The quick profile change's body, taken from the player record; type is always "nickname".
struct UpdateProfileModel {
    std::string nickname;
    AvatarImages avatarImage;
    std::string type = "nickname";
    std::string email;
};

ORVEL_RECORD(UpdateProfileModel, nickname, avatarImage, type, email)

}  // namespace Quinterra
