#pragma once
// The promo-video playlist the server sends for "player/videos".
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/record.h"

namespace Quinterra {

struct PromoVideosPlaylist {
    struct Item {
        std::string id;
        std::string url;
        std::int32_t fake = 0;
    };
    std::vector<Item> items;
};

ORVEL_RECORD(PromoVideosPlaylist::Item, id, url, fake)
ORVEL_RECORD(PromoVideosPlaylist, items)

}  // namespace Quinterra
