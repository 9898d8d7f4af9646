#pragma once
// The preference table and the block list as the app ships them, read from the assets folder.
// Inline, so other folders' test fixtures can use them without linking this folder's helpers.
#include <gtest/gtest.h>

#include <string>

#include "data/preferences_data.h"
#include "data/storage_manager.h"
#include "platform/engine/assets.h"
#include "platform/engine/files.h"
#include "platform/engine/record.h"

namespace Quinterra {}

namespace orvel::testing {
using namespace ::Quinterra;

inline std::string AssetText(const std::string& name) {
    return engine::Files::Read(engine::Assets::Resolve(name)).value_or(std::string());
}

inline PreferencesData ShippedPreferences() {
    auto table = engine::ParseRecord<PreferencesData>(AssetText("preference_data.json"));
    EXPECT_TRUE(table);
    if (!table) return {};
    table->FillPreferencesDictionary();
    return *table;
}

inline StorageData ShippedBlocks() {
    auto blocks = engine::ParseRecord<StorageData>(AssetText("storage_data.json"));
    EXPECT_TRUE(blocks);
    return blocks ? *blocks : StorageData{};
}

}  // namespace orvel::testing
