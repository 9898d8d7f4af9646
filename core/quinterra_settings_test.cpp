/*
 * Checks how the settings record gets its values and when the shared asset reports a change. The
 * reading tests build an AppSettings, from JSON text or from the default file with overrides, and
 * pass it through ReadQuinterraSettings into a record. They cover accepted names and numbers, and
 * rejected values that must leave the record as it was. The last test works on the asset directly
 * and counts its announcements.
 */
#include "core/quinterra_settings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/app_settings.h"
#include "platform/engine/record.h"
#include "platform/uikit/sprite.h"

namespace Quinterra {
namespace {

// A JSON text that does not load is reported here as a test failure, but the settings are still
// returned and the calling test goes on.
AppSettings SettingsOf(const std::string& json) {
    AppSettings settings;
    std::string error;
    EXPECT_TRUE(settings.LoadText(json, ORVEL_ASSETS_DIR, error)) << error;
    return settings;
}

TEST(QuinterraSettingsTest, DefaultsAndConstants) {
    const QuinterraSettings record;
    EXPECT_EQ(record.action, LaunchAction::None);
    EXPECT_EQ(record.Environment, ENVIRONMENT::SAND_BOX);
    EXPECT_EQ(record.BuildType, BUILD_TYPE::Full);
    EXPECT_TRUE(record.EnterOrvelAutomatically);
    EXPECT_EQ(record.GameOrientation, ORIENTATION::PORTRAIT);
    EXPECT_EQ(record.VideoFrameRate, 12);
    EXPECT_FALSE(record.InGameZBBanner);
    EXPECT_FALSE(record.HasGameRules());
    EXPECT_EQ(QuinterraSettings::ENVIRONMENT_COUNT, 4);
    EXPECT_EQ(LowerCaseName(ENVIRONMENT::SAND_BOX), "sand_box");
    EXPECT_EQ(LowerCaseName(ENVIRONMENT::DEVELOPMENT), "development");
    // Pins the highest action number, on which the count of 7 used for reading the action depends.
    EXPECT_EQ(static_cast<int>(LaunchAction::CloseQT), 6);
    // The asset's record form keys its fields by name, in order, without the pictures.
    EXPECT_EQ(engine::DumpRecord(record),
              R"({"action":0,"Environment":0,"BuildType":0,"InitialScene":"","GameScene":"","GameRulesScene":"",)"
              R"("EnterOrvelAutomatically":true,"GameOrientation":0,"GameID":"","VideoFrameRate":12,)"
              R"("ApplePayMerchantId":"","InGameZBBanner":false})");
}

TEST(QuinterraSettingsTest, TheShippedSettingsAndOverridesFillTheRecord) {
    AppSettings settings;
    std::string error;
    // Three sources meet here: the default file, command line options and an environment lookup.
    // The options cover both spellings, a key followed by its value and key=value.
    ASSERT_TRUE(settings.Load({AppSettings::DefaultFile(),
                               {"--quinterra.environment", "BETA", "--quinterra.GameOrientation=1"},
                               [](const std::string& name) -> std::optional<std::string> {
                                   // Answers for one variable name only, so the real environment
                                   // of the machine cannot affect the result.
                                   if (name == "ORVEL_QUINTERRA_BUILDTYPE") return "NoPayments";
                                   return std::nullopt;
                               }},
                              error))
        << error;
    QuinterraSettings record;
    ASSERT_TRUE(ReadQuinterraSettings(settings, record, error)) << error;
    EXPECT_EQ(record.Environment, ENVIRONMENT::BETA);
    EXPECT_EQ(record.BuildType, BUILD_TYPE::NoPayments);
    EXPECT_EQ(record.GameOrientation, ORIENTATION::LANDSCAPE);
    EXPECT_EQ(record.GameID, "zb21");
    EXPECT_TRUE(record.HasGameRules());
    EXPECT_FALSE(record.ApplePayMerchantId.empty());
    EXPECT_EQ(record.action, LaunchAction::None);
}

TEST(QuinterraSettingsTest, ABadValueFailsWithItsKeyAndLeavesTheRecord) {
    struct Row {
        const char* json;
        const char* key;
    };
    // The rows fail in different ways: an unknown name, 4 as one past the last environment, a
    // number below zero, a flag that is neither word, and digits with text after them. The third
    // row also offers a valid GameID, "g", which must not replace "kept".
    for (const Row& row : {Row{R"({"quinterra": {"Environment": "STAGING"}})", "quinterra.Environment"},
                           Row{R"({"quinterra": {"Environment": 4}})", "quinterra.Environment"},
                           Row{R"({"quinterra": {"GameID": "g", "BuildType": "-1"}})", "quinterra.BuildType"},
                           Row{R"({"quinterra": {"EnterOrvelAutomatically": "yes"}})", "quinterra.EnterOrvelAutomatically"},
                           Row{R"({"quinterra": {"VideoFrameRate": "12fps"}})", "quinterra.VideoFrameRate"}}) {
        QuinterraSettings record;
        record.GameID = "kept";
        std::string error;
        EXPECT_FALSE(ReadQuinterraSettings(SettingsOf(row.json), record, error)) << row.json;
        EXPECT_NE(error.find(row.key), std::string::npos) << error;
        EXPECT_EQ(record.GameID, "kept");
    }
    // Names and numbers both read; pictures come from the assets folder.
    QuinterraSettings record;
    std::string error;
    ASSERT_TRUE(ReadQuinterraSettings(
        SettingsOf(R"({"quinterra": {"Environment": 3, "GameOrientation": "LANDSCAPE", "LayoutBackground": "textures/orvel_qr.png"}})"),
        record, error))
        << error;
    // The number 3 was given for this field and a name for the orientation, so both branches of
    // ReadEnum are used.
    EXPECT_EQ(record.Environment, ENVIRONMENT::DEVELOPMENT);
    EXPECT_EQ(record.GameOrientation, ORIENTATION::LANDSCAPE);
    ASSERT_NE(record.LayoutBackground, nullptr);
    EXPECT_EQ(record.LayoutBackground->name, "textures/orvel_qr.png");
}

TEST(QuinterraSettingsTest, SetValueAnnouncesOnlyADifferentAction) {
    SO::SO_QuinterraSettings asset;
    int announced = 0;
    asset.OnValueChanged.AddListener([&] { ++announced; });

    // The writers' form: the stored record, changed in place, so the actions always match.
    QuinterraSettings& stored = asset.GetValue();
    stored.action = LaunchAction::EnterGame;
    // The write through the reference has already changed the asset, so SetValue compares the
    // record with itself and finds equal actions.
    asset.SetValue(stored);
    EXPECT_EQ(announced, 0);
    EXPECT_EQ(asset.GetValue().action, LaunchAction::EnterGame);

    QuinterraSettings other = asset.GetValue();
    other.GameID = "same action";
    asset.SetValue(other);
    EXPECT_EQ(announced, 0);
    EXPECT_EQ(asset.GetValue().GameID, "");  // equal actions: nothing is stored

    // The same copy now differs in its action, so the GameID that was dropped before is stored
    // along with it.
    other.action = LaunchAction::ExitGame;
    asset.SetValue(other);
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(asset.GetValue().GameID, "same action");
    // SetValue assigns into the existing object, so references taken earlier stay valid and see
    // the new values.
    EXPECT_EQ(&asset.GetValue(), &stored);  // still the one shared record
}

}  // namespace
}  // namespace Quinterra
