#pragma once
// The stored score block as a fresh start would read it from its file, for the fixtures that
// check what a game end left on disk.
#include "data/data_manager.h"
#include "data/local_data_manager.h"
#include "data/score_records.h"
#include "data/testing/shipped_tables.h"

namespace orvel::testing {

// An empty block when the file holds none.
inline PlayerMatchScore ScoreBlockOnDisk() {
    PreferencesData table = ShippedPreferences();
    StorageData list = ShippedBlocks();
    LocalDataManager disk(&table, &list);
    const PlayerMatchScore* block = disk.storage().GetStorageItemByID<PlayerMatchScore>(DataManager::PLAYER_SCORE);
    return block ? *block : PlayerMatchScore{};
}

}  // namespace orvel::testing
