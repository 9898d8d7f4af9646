/*
 * Runs the typed preferences and the storage blocks against real files in the fixture's folder. A
 * typical test starts a manager, changes values through its setters, drops it and starts another;
 * since Start() first refills the tables with their shipped content, a changed value seen by the
 * second manager must have come from disk. Manager and test share the same table and block list by
 * address, so a test can also edit them behind the manager's back. Some tests change process-wide
 * engine state, such as the data path, the device id or the loaded assets.
 */
#include "data/local_data_manager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "data/score_records.h"
#include "data/testing/shipped_tables.h"
#include "data/testing/storage_fixture.h"
#include "platform/engine/application.h"
#include "platform/engine/assets.h"
#include "platform/engine/debug.h"
#include "platform/engine/system_info.h"

namespace Quinterra {
namespace {

namespace fs = std::filesystem;

class LocalDataManagerTest : public orvel::testing::StorageFixture {
protected:
    // A new run: fresh assets, everything read back from the files.
    std::unique_ptr<LocalDataManager> Start() {
        // Refills the table in place, so a manager left from an earlier Start() still points at it
        // and sees its values change. Tests that restart therefore end the first manager's scope
        // beforehand or stop using it.
        m_table = orvel::testing::ShippedPreferences();
        m_blocks = orvel::testing::ShippedBlocks();
        return std::make_unique<LocalDataManager>(&m_table, &m_blocks);
    }

    // Counts the direct entries of the folder, subfolders included, without descending into them.
    std::size_t FileCount() const {
        std::size_t n = 0;
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(m_folder)) ++n;
        return n;
    }

    // Throws when the file is missing, so a test should first assert that it exists.
    fs::file_time_type WrittenAt(std::string_view key) const {
        return fs::last_write_time(m_folder / StorageFormat::FileName(key));
    }
    bool HasFile(std::string_view key) const {
        return fs::exists(m_folder / StorageFormat::FileName(key));
    }

    // The manager keeps the address of this table, so it is a fixture member: it outlives each
    // manager a test body creates.
    PreferencesData m_table;
    StorageData m_blocks;
};

TEST_F(LocalDataManagerTest, AssetListsEveryKeyWithItsTypeAndDefault) {
    engine::Assets::ResetForTests();
    const PreferencesData& table = engine::Assets::Load<PreferencesData>("preference_data");
    EXPECT_TRUE(table.HasKey("tournCodes"));  // the dictionary is ready as the asset is read
    // One entry for each key constant of LocalDataManager; TUTORIAL_DONE is a value, not a key,
    // and is not counted. A new key needs its asset entry and this number changed together.
    ASSERT_EQ(table.PreferencesItems.size(), 22u);
    for (const PreferenceValue& entry : table.PreferencesItems) {
        switch (entry.ValueType) {
            case PreferenceValue::STRING: EXPECT_EQ(entry.Value, "") << entry.Id; break;
            // Values are held as text whatever their type, so the default of a flag is the word
            // "False", with its capital.
            case PreferenceValue::BOOL: EXPECT_EQ(entry.Value, "False") << entry.Id; break;
            // The level ships unknown, so a first load sets it without a level-up.
            case PreferenceValue::INT: EXPECT_EQ(entry.Value, entry.Id == "currentLevel" ? "-1" : "0") << entry.Id; break;
            default: ADD_FAILURE() << entry.Id;
        }
    }
    // The loop above accepts any of the three types as long as the default fits it, so one key of
    // each type is pinned by name here.
    EXPECT_EQ(table.Find("currentLevel")->ValueType, PreferenceValue::INT);
    EXPECT_EQ(table.Find("TransparentSignUp")->ValueType, PreferenceValue::BOOL);
    EXPECT_EQ(table.Find("waitingVideo")->ValueType, PreferenceValue::STRING);

    const StorageData& blocks = engine::Assets::Load<StorageData>("storage_data");
    ASSERT_EQ(blocks.StorageItems.size(), 2u);
    for (const StorageBlock& block : blocks.StorageItems) {
        EXPECT_EQ(block.MemoryType, StorageBlock::Type::PERSISTENT) << block.ID;
        EXPECT_EQ(block.ClassName, block.ID == "PlayerScore" ? "PlayerMatchScore" : "RatingShowDate");
    }
    engine::Assets::ResetForTests();
}

TEST_F(LocalDataManagerTest, FirstStartHasTheDefaults) {
    auto local = Start();
    EXPECT_EQ(local->GetTutorialStep(), "");
    EXPECT_FALSE(local->GetQTShown());
    EXPECT_EQ(local->GetCurrentLevel(), -1);
    EXPECT_FALSE(local->hasRefreshToken());
    // Neither starting nor reading a default writes anything. GetDeviceId() is left out of this
    // test because it stores an id on first use.
    EXPECT_EQ(FileCount(), 0u);
    auto* score = local->storage().GetStorageItemByID<PlayerMatchScore>("PlayerScore");
    // A block without a stored file still gets a record, empty but usable, so callers find one on
    // a fresh installation.
    ASSERT_NE(score, nullptr);
    EXPECT_TRUE(score->Scores.empty());
    EXPECT_NE(local->storage().GetStorageItemByID<RatingShowDate>("RatingShowDate"), nullptr);
}

TEST_F(LocalDataManagerTest, PreferenceRules) {
    auto local = Start();

    // An empty refresh token deletes a stored one; with none stored it writes nothing.
    local->SetRefreshToken("", true);
    // Nothing was stored, so there is nothing to delete and no file appears.
    EXPECT_FALSE(HasFile("refreshToken"));
    local->SetRefreshToken("r-1", true);
    EXPECT_TRUE(local->hasRefreshToken());
    local->SetRefreshToken("", true);
    EXPECT_EQ(local->GetRefreshToken(), "");

    // An empty access token is ignored; the delete always clears.
    local->SetAccessToken("a-1", true);
    local->SetAccessToken("", true);
    EXPECT_EQ(local->GetAccessToken(), "a-1");
    local->DeleteAccessToken(true);
    EXPECT_EQ(local->GetAccessToken(), "");
    local->SetIdentityProvider("Google", true);
    local->SetIdentityProvider("", true);
    EXPECT_EQ(local->GetIdentityProvider(), "Google");

    // The first device id and the first country win.
    local->SetDeviceId("first", true);
    local->SetDeviceId("second", true);
    EXPECT_EQ(local->GetDeviceId(), "first");
    local->SetDeviceCountry("NO_IOS_PLATFORM", false);
    local->SetDeviceCountry("ES", true);
    EXPECT_EQ(local->GetDeviceCountry(), "NO_IOS_PLATFORM");
    // The first call changed only the table, as its save flag was false. The second was ignored
    // because a country was already present, and its save flag did not write the earlier value
    // either.
    EXPECT_FALSE(HasFile("deviceCountry"));

    // Deletes give -1 and "NONE".
    local->SetCurrentLevel(4, true);
    local->DeleteCurrentLevel(true);
    EXPECT_EQ(local->GetCurrentLevel(), -1);
    local->SetStarterPackMilestone("M1", true);
    local->DeleteStarterPackMilestone(true);
    // The shipped default is "", so a deleted milestone can be told from one that was never set.
    // For the level both cases read -1.
    EXPECT_EQ(local->GetStarterPackMilestone(), "NONE");

    // A set of the wrong type is ignored; text that is not a number reads as 0.
    m_table.SetInt("QuickTutorialShown", 1);
    // The entry is a BOOL, so SetInt leaves its text "False" untouched.
    EXPECT_EQ(m_table.GetString("QuickTutorialShown"), "False");
    local->SetOnboardingType("abc", true);
    // The key exists but holds "abc", so the result is 0 and not the 7 passed in.
    EXPECT_EQ(m_table.GetInt("OnboardingType", 7), 0);

    // Flags that are cleared only when set, and "has" readers.
    local->DeleteTransparentSignUp(true);
    // Both flags are still false here, so neither delete has anything to clear and no file is
    // created.
    local->DeletePendingConfirm(true);
    EXPECT_FALSE(HasFile("TransparentSignUp"));
    EXPECT_FALSE(HasFile("pendingConfirm"));
    local->SetPendingConfirm(true);
    EXPECT_TRUE(local->hasPedendingConfirm());
    local->DeletePendingConfirm(true);
    EXPECT_FALSE(local->hasPedendingConfirm());
    // Tells whether the table has the key, not whether the flag is true: it holds here although
    // the value is still "False".
    EXPECT_TRUE(local->hasQTShown());
    local->DeletePlayerID(true);
    EXPECT_FALSE(HasFile("playerID"));
}

TEST_F(LocalDataManagerTest, PermissionFlagWritesOnce) {
    auto local = Start();
    local->SetNotificationPermissionAsked(true, true);
    ASSERT_TRUE(HasFile("notificationPermissionAsked"));
    // Make the file recognisably old, then ask again with the same value.
    const auto old = WrittenAt("notificationPermissionAsked") - std::chrono::hours(1);
    fs::last_write_time(m_folder / StorageFormat::FileName("notificationPermissionAsked"), old);
    local->SetNotificationPermissionAsked(true, true);
    // An equal time proves the second call did not touch the file; with the time set back an hour,
    // a rewrite would show even on a file system with coarse timestamps.
    EXPECT_EQ(WrittenAt("notificationPermissionAsked"), old);
    local->SetNotificationPermissionAsked(false, true);
    EXPECT_NE(WrittenAt("notificationPermissionAsked"), old);
    EXPECT_FALSE(local->GetNotificationPermissionAsked());
}

TEST_F(LocalDataManagerTest, ValuesSurviveARestartButRunTimeKeysDoNot) {
    {
        auto local = Start();
        local->SetTutorialStep("DONE", true);
        local->SetCurrentLevel(-3, true);
        local->SetQTShown(true, true);
        local->SetRefreshToken("refresh-secret", true);
        local->SetLastCardUsed("card", false);  // not saved
        // This key is not in the shipped table. Saving it does not bring it back: the next start
        // is expected to have only the asset's keys.
        m_table.SetString("runTimeKey", "v");
        local->storage().SavePreferencesItemByID("runTimeKey");
        auto* score = local->storage().GetStorageItemByID<PlayerMatchScore>("PlayerScore");
        score->PlayerId = "p1";
        score->AddScore(12.5f);
        EXPECT_TRUE(local->storage().SaveStorageItemByID("PlayerScore"));
    }
    auto local = Start();
    EXPECT_EQ(local->GetTutorialStep(), "DONE");
    EXPECT_EQ(local->GetCurrentLevel(), -3);
    EXPECT_TRUE(local->GetQTShown());
    EXPECT_EQ(local->GetRefreshToken(), "refresh-secret");
    EXPECT_EQ(local->GetLastCardUsed(), "");
    EXPECT_FALSE(m_table.HasKey("runTimeKey"));
    auto* score = local->storage().GetStorageItemByID<PlayerMatchScore>("PlayerScore");
    ASSERT_NE(score, nullptr);
    ASSERT_EQ(score->Scores.size(), 1u);
    // 12.5 has an exact binary form, so comparing the floats for equality is sound.
    EXPECT_EQ(score->Scores[0].S, 12.5f);
}

TEST_F(LocalDataManagerTest, WholeSavesWriteEveryPersistentBlockAndEveryEntry) {
    {
        auto local = Start();
        // Values changed in memory only, then saved as a whole.
        m_table.SetString("TutorialStep", "DONE");
        // Goes straight to the table, past the setters and their save flag, so only the whole save
        // below can put the value on disk.
        m_table.SetInt("currentLevel", 4);
        local->storage().GetStorageItemByID<PlayerMatchScore>("PlayerScore")->MatchId = "m-1";
        local->storage().GetStorageItemByID<RatingShowDate>("RatingShowDate")->show = true;
        local->storage().SaveStorage();
        local->storage().SavePreferences();
        // Each entry gets a file, including those still at their default.
        for (const PreferenceValue& entry : m_table.PreferencesItems) EXPECT_TRUE(HasFile(entry.Id)) << entry.Id;
    }
    auto local = Start();
    EXPECT_EQ(local->GetTutorialStep(), "DONE");
    EXPECT_EQ(local->GetCurrentLevel(), 4);
    EXPECT_EQ(local->storage().GetStorageItemByID<PlayerMatchScore>("PlayerScore")->MatchId, "m-1");
    EXPECT_TRUE(local->storage().GetStorageItemByID<RatingShowDate>("RatingShowDate")->show);

    // A RAM block stays out of the whole save too.
    m_blocks.AddData("Scratch", StorageBlock::Type::RAM, "RatingShowDate");
    // Built directly, because Start() would refill m_blocks and lose the block just added.
    local = std::make_unique<LocalDataManager>(&m_table, &m_blocks);
    local->storage().SaveStorage();
    EXPECT_FALSE(HasFile("Scratch"));
}

TEST_F(LocalDataManagerTest, TheTableSavesItselfUnderASubPath) {
    PreferencesData table = orvel::testing::ShippedPreferences();
    table.SetString("TutorialStep", "DONE");
    ASSERT_TRUE(table.SaveDataPreferences("backup"));
    // The table's own save went to the subfolder only; the default folder still has no file for
    // this key.
    EXPECT_FALSE(HasFile("TutorialStep"));
    PreferenceValue stored;
    ASSERT_NE(StorageUtilities::LoadCacheFile(stored, "TutorialStep", std::string("backup")), nullptr);
    EXPECT_EQ(stored.Value, "DONE");
    // Only the owner may read, write or enter the folder (0700). The mask drops special bits such
    // as set-group-id, which a folder can inherit from its parent.
    EXPECT_EQ(fs::status(m_folder / "backup").permissions() & fs::perms::all, fs::perms::owner_all);

    ASSERT_TRUE(table.SaveInDefaultPath());
    // The saved table is a local one, separate from m_table, so the value can reach this manager
    // only through the files.
    EXPECT_EQ(Start()->GetTutorialStep(), "DONE");
}

TEST_F(LocalDataManagerTest, DeleteAllClearsExactlyItsNineKeys) {
    {
        auto local = Start();
        local->SetPlayerId("p", true);
        local->SetWaitingVideo(R"({"matchId":"m"})", true);
        local->SetRefreshToken("r", true);
        local->SetPendingConfirm(true);
        local->SetTransparentSignUp(true, true);
        local->SetAccessToken("a", true);
        local->SetIdentityProvider("Apple", true);
        local->SetCurrentLevel(3, true);
        local->SetStarterPackMilestone("M", true);
        // Kept:
        local->SetTutorialStep("DONE", true);
        local->SetOnboardingType("X005", true);
        local->SetQTShown(true, true);
        local->SetPromoViewHasBeenSeen(true, true);
        local->SetNotificationPermissionAsked(true, true);
        local->SetDeviceId("device", true);
        local->SetDeviceCountry("ES", true);
        local->SetLastCardUsed("card", true);
        // All nine keys hold non-default values by now, so each clearing is visible. Saving
        // matters as much as clearing: if only the table changed, the next start would read the
        // old tokens back from their files.
        local->DeleteAll(true);
    }
    auto local = Start();
    EXPECT_EQ(local->GetPlayerId(), "");
    EXPECT_EQ(local->GetWaitingVideo(), "");
    EXPECT_EQ(local->GetRefreshToken(), "");
    EXPECT_FALSE(local->hasPedendingConfirm());
    EXPECT_FALSE(local->hasTransparentSignUp());
    EXPECT_EQ(local->GetAccessToken(), "");
    EXPECT_EQ(local->GetIdentityProvider(), "");
    EXPECT_EQ(local->GetCurrentLevel(), -1);
    EXPECT_EQ(local->GetStarterPackMilestone(), "NONE");

    EXPECT_EQ(local->GetTutorialStep(), "DONE");
    EXPECT_EQ(local->GetOnboardingType(), "X005");
    EXPECT_TRUE(local->GetQTShown());
    EXPECT_TRUE(local->GetPromoViewHasBeenSeen());
    EXPECT_TRUE(local->GetNotificationPermissionAsked());
    EXPECT_EQ(local->GetDeviceId(), "device");
    EXPECT_EQ(local->GetDeviceCountry(), "ES");
    EXPECT_EQ(local->GetLastCardUsed(), "card");
}

TEST_F(LocalDataManagerTest, DeviceIdIsMadeOncePerInstallation) {
    // An empty device id forces the fallback, a generated GUID.
    engine::SystemInfo::SetDeviceUniqueIdentifier("");
    std::string made;
    {
        auto local = Start();
        made = local->GetDeviceId();
        // A GUID in the "D" form: 8-4-4-4-12 lower-case hexadecimal digits.
        ASSERT_EQ(made.size(), 36u);
        for (std::size_t i = 0; i < made.size(); ++i) {
            // The dashes follow the groups: 8 digits put the first at index 8, then each group of
            // 4 moves the next on by 5, to 13, 18 and 23. With 32 digits and 4 dashes the length
            // is 36.
            if (i == 8 || i == 13 || i == 18 || i == 23) {
                EXPECT_EQ(made[i], '-');
            } else {
                EXPECT_NE(std::string("0123456789abcdef").find(made[i]), std::string::npos);
            }
        }
        EXPECT_EQ(local->GetDeviceId(), made);
    }
    engine::SystemInfo::SetDeviceUniqueIdentifier("engine-device-id");
    EXPECT_EQ(Start()->GetDeviceId(), made);  // kept across runs, whatever the device says

    // Emptying the folder stands for removing the app's data. The next id is then made afresh,
    // this time from the device's own id.
    fs::remove_all(m_folder);
    fs::create_directories(m_folder);
    EXPECT_EQ(Start()->GetDeviceId(), "engine-device-id");
    // The device id is process-wide, so it is reset to keep it from reaching later tests.
    engine::SystemInfo::ResetForTests();
}

TEST_F(LocalDataManagerTest, StartRemovesTemporariesOfInterruptedSaves) {
    const fs::path stale = m_folder / (StorageFormat::FileName("TutorialStep") + ".tmp-a1B2c3");
    const fs::path staleId = m_folder / "device_id.tmp-Q9z8Y7";
    const fs::path other = m_folder / "notes.tmp-a1B2c3";
    std::ofstream(stale) << "half";
    std::ofstream(staleId) << "half an id";
    // Has the same kind of suffix but a stem that belongs to no stored item. It must survive, so
    // the cleanup cannot go by ".tmp-" alone.
    std::ofstream(other) << "not ours";
    Start();
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_FALSE(fs::exists(staleId));
    EXPECT_TRUE(fs::exists(other));
}

TEST_F(LocalDataManagerTest, FailedWriteIsLoggedAndTheValueKept) {
    auto local = Start();
    // The data folder's place is taken by a file: nothing can be written there.
    const fs::path blocked = m_folder / "blocked";
    std::ofstream(blocked) << "x";
    engine::Application::SetPersistentDataPath(blocked.string());
    engine::LogCapture log;
    local->SetTutorialStep("DONE", true);
    // A failed write does not undo the change in memory. The setter returns nothing, so the log is
    // the only sign of the failure; saving a block reports it through its result instead.
    EXPECT_EQ(local->GetTutorialStep(), "DONE");
    EXPECT_TRUE(log.Contains("not written"));
    EXPECT_FALSE(local->storage().SaveStorageItemByID("PlayerScore"));
}

TEST_F(LocalDataManagerTest, StoredValueOfAnotherTypeIsIgnored) {
    {
        auto local = Start();
        // Another build stored "currentLevel" as text.
        PreferenceValue stored("currentLevel", "seven", PreferenceValue::STRING);
        ASSERT_TRUE(StorageUtilities::SaveCacheFile(stored, "currentLevel"));
    }
    // The asset declares an INT, so the stored STRING entry is passed over and the default stays.
    // Had the text "seven" been taken over, it would read as 0, which is why -1 tells the two
    // apart.
    EXPECT_EQ(Start()->GetCurrentLevel(), -1);
}

TEST_F(LocalDataManagerTest, StorageBlocks) {
    auto local = Start();
    StorageManager& storage = local->storage();
    // The same address, not an equal copy: the storage manager works on the caller's table.
    EXPECT_EQ(storage.AppPreferences(), &m_table);
    EXPECT_EQ(storage.GetStorageItemByID<PlayerMatchScore>("unknown"), nullptr);
    {
        engine::LogCapture log;
        // The block exists but holds a PlayerMatchScore, so asking for another type gives null and
        // a log line instead of a wrongly typed pointer.
        EXPECT_EQ(storage.GetStorageItemByID<RatingShowDate>("PlayerScore"), nullptr);
        EXPECT_FALSE(log.Lines().empty());
    }
    EXPECT_FALSE(storage.SaveStorageItemByID("unknown"));

    // A RAM block lives only in memory.
    m_blocks.AddData("Scratch", StorageBlock::Type::RAM, "RatingShowDate");
    {
        engine::LogCapture log;
        m_blocks.AddData("Scratch", StorageBlock::Type::PERSISTENT, "PlayerMatchScore");
        EXPECT_TRUE(log.Contains("A memory block with that id already exists"));
    }
    // Two shipped blocks plus "Scratch": the duplicate was refused. The first definition stands,
    // as the RAM behaviour checked below shows.
    ASSERT_EQ(m_blocks.StorageItems.size(), 3u);
    // A manager sets up its records when it is constructed, so the new block needs a new manager.
    local = std::make_unique<LocalDataManager>(&m_table, &m_blocks);
    auto* scratch = local->storage().GetStorageItemByID<RatingShowDate>("Scratch");
    ASSERT_NE(scratch, nullptr);
    scratch->show = true;
    EXPECT_FALSE(local->storage().SaveStorageItemByID("Scratch"));
    EXPECT_FALSE(HasFile("Scratch"));

    // A block naming a class outside the fixed table gets no record.
    m_blocks.AddData("Other", StorageBlock::Type::PERSISTENT, "std::string");
    engine::LogCapture log;
    local = std::make_unique<LocalDataManager>(&m_table, &m_blocks);
    EXPECT_TRUE(log.Contains("unknown record class"));
    EXPECT_EQ(local->storage().GetStorageItemByID<RatingShowDate>("Other"), nullptr);
    m_blocks.RemoveData("Other");
    EXPECT_EQ(m_blocks.FindBlock("Other"), nullptr);
}

TEST_F(LocalDataManagerTest, VideoInfoRoundTripsThroughItsKey) {
    auto local = Start();
    VideoInfo info;
    info.matchId = "m1";
    info.videoPath = "/videos/m1.mp4";
    info.playerId = "p1";
    local->SetWaitingVideo(engine::DumpRecord(info), true);
    // Start() refills the table that `local` also points to, so the text parsed here was read from
    // the file.
    const auto back = engine::ParseRecord<VideoInfo>(Start()->GetWaitingVideo());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->videoPath, "/videos/m1.mp4");
    // Fields come out in the order ORVEL_RECORD lists them, and empty ones are written as ""
    // rather than left out.
    EXPECT_EQ(engine::DumpRecord(*back),
              R"({"matchId":"m1","videoPath":"/videos/m1.mp4","playerId":"p1","tournamentId":"","turnId":"","tournamentType":""})");
}

}  // namespace
}  // namespace Quinterra
