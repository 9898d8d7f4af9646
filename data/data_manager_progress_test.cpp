// The level and the starter-pack milestone derived from the statistics.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "analytics/analytics_connector.h"
#include "app/testing/hub_fixture.h"
#include "core/so_variables.h"
#include "data/data_manager.h"
#include "data/storage_format.h"

namespace orvel::testing {
using namespace ::Quinterra;

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Sets the matches along with the wins, so the statistics stay consistent: no more wins than
// matches.
Stats WithZbWins(int wins) {
    Stats stats;
    stats.noFtdMatchesZB = wins;
    stats.noFtdWonMatchesZB = wins;
    return stats;
}

Stats WithZbMatches(int matches) {
    Stats stats;
    stats.noFtdMatchesZB = matches;
    return stats;
}

// Starts an initialized hub for each test. The level table, the milestone list and the analytics
// front are added only by the tests that need them, so the cases without them can be tested too.
class ProgressTest : public HubTest {
protected:
    void SetUp() override {
        HubTest::SetUp();
        StartHub();
        ASSERT_TRUE(UntilInitialized());
    }
    void TearDown() override {
        // The front exists only after Milestones(), and is destroyed before the base fixture takes
        // down the rest.
        if (front) engine::Object::DestroyImmediate(front->gameObject());
        HubTest::TearDown();
    }

    // Level 1 from 0 wins, level 2 from 5, level 3 from 10. The configuration is copied, changed
    // and set back whole, which keeps its other values.
    void Levels() {
        ConfigData config = hub->GetConfig();
        config.setup.levels = std::vector<Level>{{1, 0}, {2, 5}, {3, 10}};
        hub->SetConfig(config);
    }
    // Installs the analytics front as well, because without one the hub calculates no milestone.
    void Milestones() {
        ConfigData config = hub->GetConfig();
        config.setup.starterPacks = std::vector<StarterPack>{{"first", 3}, {"second", 10}};
        hub->SetConfig(config);
        front = engine::GameObject::Create("AnalyticsFront")->AddComponent<AnalyticsConnector>();
        manager->analytics = front;
    }
    // The milestones the "StarterPack" events carried, in order.
    std::vector<std::string> StarterPackEvents() const {
        std::vector<std::string> sent;
        if (!front) return sent;
        for (const auto& event : front->sentPropertiesEvents()) {
            if (event.name != "StarterPack") continue;
            EXPECT_EQ(event.properties.size(), 1u);
            sent.push_back(std::get<std::string>(event.properties.at("milestone")));
        }
        return sent;
    }
    std::int32_t StoredLevel() const { return hub->localDataManager->GetCurrentLevel(); }

    AnalyticsConnector* front = nullptr;
};

TEST_F(ProgressTest, TheLevelIsTheHighestReachedNotBelowTheStoredOne) {
    Levels();
    // A stored level other than -1 keeps SetStats from setting the level silently, so the rise to
    // 2 stays visible to IsNewLevelReached.
    hub->localDataManager->SetCurrentLevel(1, true);
    hub->SetStats(WithZbWins(7));
    EXPECT_EQ(hub->CalculateCurrentLevel(), 2);
    EXPECT_EQ(hub->IsNewLevelReached(), 2);
    hub->UpdateLevelReached();
    EXPECT_EQ(StoredLevel(), 2);
    EXPECT_EQ(hub->IsNewLevelReached(), -1);

    // Levels below the stored one are skipped: none reached.
    hub->localDataManager->SetCurrentLevel(3, true);
    EXPECT_EQ(hub->CalculateCurrentLevel(), 0);
    EXPECT_EQ(hub->IsNewLevelReached(), -1);
    // The calculation would give 0 here, but SetStats leaves a known stored level alone.
    hub->SetStats(WithZbWins(8));
    EXPECT_EQ(StoredLevel(), 3);
}

// With -1 stored, 12 wins pass the 10 of level 3, so SetStats stores 3 at once. Nothing is
// reported as new, before or after, and the level also reaches its file.
TEST_F(ProgressTest, AShippedUnknownLevelIsSetSilentlyByTheFirstLoad) {
    Levels();
    ASSERT_EQ(StoredLevel(), -1);
    EXPECT_EQ(hub->IsNewLevelReached(), -1);
    hub->SetStats(WithZbWins(12));
    EXPECT_EQ(StoredLevel(), 3);
    EXPECT_EQ(hub->IsNewLevelReached(), -1);
    EXPECT_TRUE(std::filesystem::exists(m_folder / StorageFormat::FileName("currentLevel")));
}

TEST_F(ProgressTest, WithoutALevelTableInTheConfigurationTheManagersIsUsed) {
    // Storing 0 rules out the silent first set, so the level is only calculated, not stored.
    hub->localDataManager->SetCurrentLevel(0, true);
    hub->SetStats(WithZbWins(6));
    EXPECT_EQ(hub->CalculateCurrentLevel(), 0);  // neither table: none
    SO::SO_Levels table;
    table.GetValue() = {{1, 0}, {4, 6}};
    manager->Levels = &table;
    EXPECT_EQ(hub->CalculateCurrentLevel(), 4);
    // The table is a local of this test, so the manager must not keep its address.
    manager->Levels = nullptr;
}

// Match counts 1, 9, 10, 11, 11 against thresholds 3 and 10: the first load is not compared, 9
// sends "first", 10 sends "second", 11 is an increase without a new milestone and sends "", and
// the repeated 11 sends nothing.
TEST_F(ProgressTest, EachMilestoneIsReachedOnceAndEveryIncreaseSendsTheEvent) {
    Milestones();
    hub->SetStats(WithZbMatches(1));  // the first load: nothing held to compare with
    hub->SetStats(WithZbMatches(9));
    EXPECT_EQ(hub->IsNewStartedPackMileStoneReached(), "first");
    hub->SetStats(WithZbMatches(10));
    EXPECT_EQ(hub->IsNewStartedPackMileStoneReached(), "second");
    hub->SetStats(WithZbMatches(11));
    hub->SetStats(WithZbMatches(11));  // no increase: no event
    EXPECT_THAT(StarterPackEvents(), ElementsAre("first", "second", ""));
    // The shipped "" is not "NONE": nothing was stored.
    EXPECT_EQ(hub->localDataManager->GetStarterPackMilestone(), "");

    // Once the stored milestone equals the current one, it no longer counts as new.
    hub->localDataManager->SetStarterPackMilestone("second", true);
    EXPECT_EQ(hub->IsNewStartedPackMileStoneReached(), "");
}

// After ClearAllData the hub holds fresh statistics rather than none, so the next load counts as
// an increase from zero and sends the event. The milestone deleted beforehand lets CheckStats
// store "first", which is why it is not reported as new afterwards.
TEST_F(ProgressTest, AfterClearAllDataTheFirstLoadIsComparedWithTheFreshStatistics) {
    Milestones();
    hub->localDataManager->DeleteStarterPackMilestone(true);
    hub->ClearAllData();
    hub->SetStats(WithZbMatches(9));
    EXPECT_THAT(StarterPackEvents(), ElementsAre("first"));
    EXPECT_EQ(hub->localDataManager->GetStarterPackMilestone(), "first");
    EXPECT_EQ(hub->IsNewStartedPackMileStoneReached(), "");
}

// The counterpart of the test above: the same 9 matches, but no statistics held to compare them
// with.
TEST_F(ProgressTest, AFreshHubsFirstLoadSendsNothing) {
    Milestones();
    hub->SetStats(WithZbMatches(9));
    EXPECT_THAT(StarterPackEvents(), IsEmpty());
}

// 50 matches pass both thresholds. The call without a front must not use the milestone up:
// "second" is still returned once the front is back, and only the call after that gives "".
TEST_F(ProgressTest, WithoutAMilestoneListOrAnAnalyticsFrontNoMilestoneIsReached) {
    EXPECT_EQ(hub->CalculateCurrentStarterPackMilestone(WithZbMatches(50)), "");
    Milestones();
    manager->analytics = nullptr;
    EXPECT_EQ(hub->CalculateCurrentStarterPackMilestone(WithZbMatches(50)), "");
    manager->analytics = front;
    EXPECT_EQ(hub->CalculateCurrentStarterPackMilestone(WithZbMatches(50)), "second");
    EXPECT_EQ(hub->CalculateCurrentStarterPackMilestone(WithZbMatches(50)), "");
}

}  // namespace
}  // namespace orvel::testing
