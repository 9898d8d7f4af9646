/*
 * Checks the variable and event assets from JSON file to listener. A test writes asset files into
 * a temporary folder, loads them by name through the shared registry, then sets or triggers the
 * asset. Listeners named in the data and listeners added in code append to the same trace, whose
 * content shows both who ran and in which order. Files have to be written before the first load of
 * their name, because the registry reads a name once.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <type_traits>
#include <vector>

#include "core/so_events.h"
#include "core/so_variables.h"
#include "platform/engine/application.h"
#include "platform/engine/assets.h"
#include "platform/engine/debug.h"
#include "platform/engine/files.h"
#include "platform/engine/testing/temp_dir.h"

namespace Quinterra::SO {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Trace = std::vector<std::string>;

// Registers one named action per argument list, since each list has its own table: none, string
// and float.
class AssetTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Application::SetDataPath(m_folder.path().string());
        // The registry is shared by the whole process, and two tests use so/levels with different
        // data, so no loaded asset may carry over.
        engine::Assets::ResetForTests();
        AssetActions<>::Register("Test.Changed", [this] { trace.push_back("asset listener"); });
        SO_StringEvent::Actions::Register("Test.Text", [this](const std::string& v) { trace.push_back("asset:" + v); });
        SO_FloatEvent::Actions::Register("Test.Amount",
                                         [this](const float& v) { trace.push_back("asset:" + std::to_string(v)); });
    }
    void TearDown() override {
        // The action tables are static and outlive the fixture, while the actions capture this.
        // Left registered, they would point to a destroyed test.
        AssetActions<>::Unregister("Test.Changed");
        SO_StringEvent::Actions::Unregister("Test.Text");
        SO_FloatEvent::Actions::Unregister("Test.Amount");
        engine::Assets::ResetForTests();
        engine::Application::ResetForTests();
    }
    // Writes the asset file for a name such as "so/version", creating the "so" folder first. A
    // failed assertion here ends only this helper, so the test body goes on and fails at its own
    // checks.
    void Put(const std::string& name, const std::string& json) {
        std::filesystem::create_directories(std::filesystem::path(m_folder / name).parent_path());
        ASSERT_TRUE(engine::Files::WriteAtomic(m_folder / (name + ".json"), json));
    }

    orvel::testing::TempDir m_folder;
    // Calls in the order they happened, from asset actions and run-time lambdas alike.
    Trace trace;
};

TEST_F(AssetTest, AVariableAnnouncesEverySetEvenOfTheHeldValue) {
    // The key "unknown" is one that Read does not ask for, so it is ignored and the load still
    // succeeds.
    Put("so/version", R"({"m_developerDescription": "shown in the side menu", "Value": "3.5.2",
                          "OnValueChanged": ["Test.Changed"], "unknown": 1})");
    auto& version = LoadAsset<SO_StringVariable>("so/version");
    version.OnValueChanged.AddListener([&] { trace.push_back("run-time:" + version.GetValue()); });
    EXPECT_EQ(version.GetValue(), "3.5.2");

    // Sets the value to itself: the announcement may not depend on a change.
    version.SetValue(version.GetValue());
    EXPECT_THAT(trace, ElementsAre("asset listener", "run-time:3.5.2"));

    // GetValue is the held value: a write through it is what every holder of the asset sees.
    version.GetValue() = "4.0.0";
    EXPECT_EQ(LoadAsset<SO_StringVariable>("so/version").Value, "4.0.0");
    // Compares addresses, because equal content alone would not prove that both loads share one
    // object.
    EXPECT_EQ(&LoadAsset<SO_StringVariable>("so/version"), &version);
}

TEST_F(AssetTest, AColourVariableAnnouncesNothingAndHandsOutCopies) {
    // A change listener is named here and another is added below, so an empty trace at the end
    // means that neither kind ran.
    Put("so/money", R"({"Value": "#FF000080", "OnValueChanged": ["Test.Changed"]})");
    Put("so/zb", R"({"Value": {"r": 0.25, "g": 0.5, "b": 1}})");
    auto& money = LoadAsset<SO_ColorVariable>("so/money");
    money.OnValueChanged.AddListener([&] { trace.push_back("run-time"); });
    // The last two hex digits are the alpha: 80 is 128, hence 128/255.
    EXPECT_EQ(money.GetValue(), uikit::Color(1.0f, 0.0f, 0.0f, 128 / 255.0f));
    EXPECT_EQ(LoadAsset<SO_ColorVariable>("so/zb").GetValue(), uikit::Color(0.25f, 0.5f, 1.0f, 1.0f));

    money.SetValue(uikit::Color::green());
    // The GetValue of SO_ColorVariable hides both overloads of its base, so even this non-const
    // asset hands out a value. Code that writes to the result would leave the asset unchanged.
    static_assert(std::is_same_v<decltype(money.GetValue()), uikit::Color>, "a copy, not the held colour");
    EXPECT_EQ(money.GetValue(), uikit::Color::green());
    EXPECT_THAT(trace, IsEmpty());
}

TEST_F(AssetTest, ListVariablesReadTheirRecordsAndTemplateNames) {
    Put("so/levels", R"({"Value": [{"LevelId": 1, "MatchesWin": 0}, {"LevelId": 2, "MatchesWin": 5}]})");
    Put("so/tutorials", R"({"Value": [{"Key": "X000", "Template": "TutorialX000"}, {"Key": "X004", "Template": null}]})");
    Put("so/pages", R"({"Value": ["QuickTutorialPage1", "QuickTutorialPage2"]})");

    const auto& levels = LoadAsset<SO_Levels>("so/levels").GetValue();
    // Fatal, because the lines below index the list and would read past the end of a shorter one.
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[1].LevelId, 2);
    EXPECT_EQ(levels[1].MatchesWin, 5);
    const auto& tutorials = LoadAsset<SO_KeySceneObjectList>("so/tutorials").GetValue();
    ASSERT_EQ(tutorials.size(), 2u);
    EXPECT_EQ(tutorials[0].Template, "TutorialX000");
    EXPECT_EQ(tutorials[1].Key, "X004");
    EXPECT_EQ(tutorials[1].Template, "");  // null keeps the default
    EXPECT_THAT(LoadAsset<SO_SceneObjectList>("so/pages").GetValue(),
                ElementsAre("QuickTutorialPage1", "QuickTutorialPage2"));
}

// Covers both ways to raise an event, and that listeners from the data run before those added in
// code.
TEST_F(AssetTest, EventAssetsReachAssetAndRunTimeListeners) {
    Put("so/click", R"({"m_developerDescription": "analytics click", "TestValue": "PlayButton", "MyEvent": ["Test.Text"]})");
    Put("so/amount", R"({"MyEvent": ["Test.Amount"]})");
    auto& click = LoadAsset<SO_StringEvent>("so/click");
    auto& amount = LoadAsset<SO_FloatEvent>("so/amount");
    click.AddListener([&](const std::string& v) { trace.push_back("run-time:" + v); });
    amount.AddListener([&](float v) { trace.push_back("run-time:" + std::to_string(v)); });

    click.TriggerTest();
    click.Trigger("Back");
    amount.TriggerTest();  // no TestValue in the data: the type's empty value
    // std::to_string prints six decimals, so a float of 0 appears as 0.000000.
    EXPECT_THAT(trace, ElementsAre("asset:PlayButton", "run-time:PlayButton", "asset:Back", "run-time:Back",
                                   "asset:0.000000", "run-time:0.000000"));

    // Starts afresh, so that the next check sees only calls made after the removal.
    trace.clear();
    click.RemoveAllListeners();  // the listener of the asset data stays
    click.Trigger("Again");
    EXPECT_THAT(trace, ElementsAre("asset:Again"));
}

TEST_F(AssetTest, TriggerTestWithoutTestValuePassesAnEmptyRecord) {
    // Has neither MyEvent nor TestValue. A missing key is no error: the listener list is empty and
    // TestValue keeps its default.
    Put("so/revenue", R"({"m_developerDescription": "deposits"})");
    auto& revenue = LoadAsset<SO_StringFloatEvent>("so/revenue");
    std::vector<StringFloat> seen;
    revenue.AddListener([&](const StringFloat& v) { seen.push_back(v); });
    revenue.TriggerTest();
    revenue.Trigger({"deposits", 25.5f, "USD"});
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].text, "");
    EXPECT_EQ(seen[0].param, 0.0f);
    EXPECT_EQ(seen[0].currency, "");
    EXPECT_EQ(seen[1].currency, "USD");
}

TEST_F(AssetTest, AVoidEventKeepsItsAssetListenerThroughRemoveAll) {
    // The second name has no action on purpose. Names are looked up when the event runs, so
    // loading succeeds and the other listener still runs.
    Put("so/signal", R"({"myEvent": ["Test.Changed", "Test.Unregistered"]})");
    auto& signal = LoadAsset<SO_VoidEvent>("so/signal");
    auto token = signal.AddListener([&] { trace.push_back("run-time"); });
    signal.Trigger();
    signal.RemoveListener(token);
    signal.AddListener([&] { trace.push_back("second"); });
    signal.RemoveAllListeners();

    // Capturing starts after the first Trigger, which logs the same warning, so the check below is
    // about the second one.
    engine::LogCapture log;
    signal.Trigger();
    // The first Trigger gives the first two entries. By the second, the token has removed
    // "run-time" and RemoveAllListeners has removed "second", which leaves the asset's own
    // listener.
    EXPECT_THAT(trace, ElementsAre("asset listener", "run-time", "asset listener"));
    EXPECT_TRUE(log.Contains("no action is registered as \"Test.Unregistered\""));
}

TEST_F(AssetTest, BadAssetDataIsLoggedAndGivesADefaultAsset) {
    // Three ways to fail besides a missing file: a number where a string is expected, JSON cut off
    // inside a string, and a wrong type within a list element.
    Put("so/wrong", R"({"Value": 5})");
    Put("so/truncated", R"({"Value": "3.5)");
    Put("so/levels", R"({"Value": [{"LevelId": "one"}]})");
    engine::LogCapture log;
    EXPECT_EQ(LoadAsset<SO_StringVariable>("so/wrong").GetValue(), "");
    EXPECT_EQ(LoadAsset<SO_StringVariable>("so/truncated").GetValue(), "");
    EXPECT_EQ(LoadAsset<SO_StringVariable>("so/absent").GetValue(), "");
    // One bad element fails the whole field, so the list stays empty.
    EXPECT_THAT(LoadAsset<SO_Levels>("so/levels").GetValue(), IsEmpty());
    EXPECT_TRUE(log.Contains("so/wrong"));
    // ReadField puts the key before the reason, so the log names the field as well as the asset.
    EXPECT_TRUE(log.Contains("Value"));
    EXPECT_TRUE(log.Contains("so/levels"));
    EXPECT_TRUE(log.Contains("so/absent"));
}

}  // namespace
}  // namespace Quinterra::SO
