#pragma once
// A started sandbox, a virtual-clock Runtime, and the platform manager with its settings and
// realtime wrapper: what the data hub needs around it. The hub itself is made by StartHub, so a
// test arranges the content host first. Per test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/preferences_data.h"
#include "data/storage_manager.h"
#include "data/testing/shipped_tables.h"
#include "data/testing/storage_fixture.h"
#include "platform/engine/debug.h"
#include "platform/engine/runtime.h"
#include "sandbox/sandbox.h"

namespace Quinterra {
class DataManager;
class ORVELManager;
}  // namespace Quinterra

namespace Quinterra::testing {

class HubTest : public StorageFixture {
protected:
    static constexpr const char* kGameId = "zb21";
    static constexpr const char* kConfigPath = "games/zb21/conf/sand_box/config.json";

    HubTest();
    ~HubTest() override;
    void SetUp() override;
    void TearDown() override;

    // Makes the hub the way the manager's start-up does (held by the manager before its Init)
    // over the shipped assets, and runs Init.
    DataManager& StartHub();
    // Passes engine time in quarter-second frames until the hub is initialised; false after
    // `seconds`.
    bool UntilInitialized(double seconds = 30);
    // The shipped sandbox configuration, as text.
    static std::string ShippedConfiguration();
    std::vector<sandbox::JournalEntry> ConfigRequests();
    // Log lines holding `fragment`.
    std::size_t LogCount(std::string_view fragment) const { return log.Count(fragment); }

    sandbox::Sandbox sandbox;
    engine::Runtime runtime;
    engine::LogCapture log;
    ORVELManager* manager = nullptr;
    PreferencesData preferences;
    StorageData blocks;
    DataManager* hub = nullptr;
};

}  // namespace Quinterra::testing
