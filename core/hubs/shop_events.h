#pragma once
// Shop events of the hub (EventsManager derives from this).
#include "core/hub_event.h"

namespace Quinterra {

struct ShopEvents {
    using ShopLoaded = engine::Delegate<void()>;
    using ShopItemBought = engine::Delegate<void()>;

    static inline HubEvent<ShopLoaded> OnShopDataLoaded;
    static inline HubEvent<ShopItemBought> OnShopItemBought;

    static void ShopDataLoaded() { OnShopDataLoaded(); }
    static void ShopItemBoughtEnds() { OnShopItemBought(); }
};

}  // namespace Quinterra
