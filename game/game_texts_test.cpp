/*
 * Checks the clock texts, the choice of the language file, the replacing of placeholders in texts,
 * and the reading of stored values. The text tests share a fixture that points the engine's data
 * path at a temporary folder, writes translation files there and creates a LocalizationManager on
 * an object of its own. The clock test needs none of this, as it calls static functions. Files and
 * system language must be in place before the table is created, because its results are read
 * straight afterwards.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game/game_prefs.h"
#include "game/gameplay_ui.h"
#include "game/localization_manager.h"
#include "game/sound_settings_popup.h"
#include "platform/engine/application.h"
#include "platform/engine/game_object.h"
#include "platform/engine/player_prefs.h"
#include "platform/engine/resources.h"
#include "platform/engine/testing/runtime_fixture.h"
#include "platform/engine/testing/temp_dir.h"

namespace orvel::testing {
namespace {

TEST(GameClockTest, TextsAndTheBlinkingWave) {
    // Seconds are cut, not rounded, so 179.98 already reads 2:59. The negative row matters because
    // the clock can run below zero while a card still moves.
    const std::pair<float, const char*> clock[] = {{180.0f, "3:00"}, {179.98f, "2:59"}, {119.99f, "1:59"},
                                                   {60.0f, "1:00"},  {59.99f, "0:59"},  {7.5f, "0:07"},
                                                   {0.4f, "0:00"},   {0.0f, "0:00"},    {-0.3f, "0:00"}};
    for (const auto& [seconds, text] : clock) EXPECT_EQ(GameplayUI::FormatClock(seconds), text) << seconds;
    // One period lasts 2 seconds, up and back down; 3.25 lies 1.25 into the second period, so it
    // gives 0.75.
    const std::pair<float, float> wave[] = {{0.0f, 0.0f}, {0.5f, 0.5f}, {1.0f, 1.0f},
                                            {1.5f, 0.5f}, {2.0f, 0.0f}, {3.25f, 0.75f}};
    for (const auto& [time, f] : wave) EXPECT_NEAR(GameplayUI::BlinkFactor(time), f, 1e-5f) << time;
}

// A data folder holding only the text files a case gives, read through the engine's resources.
class GameTextsTest : public RuntimeTest {
protected:
    // The member folder is built before this body runs, so its path is already valid here.
    GameTextsTest() { engine::Application::SetDataPath(folder.path().string()); }

    void Write(const std::string& language, const std::string& text) {
        std::filesystem::create_directories(folder.path() / "Translations");
        std::ofstream(folder.path() / "Translations" / ("localizedText_" + language + ".json")) << text;
    }
    // The text goes into the JSON as it is, so it must hold no quote or backslash.
    static std::string Items(const std::string& pause) {
        return R"([{"term": "GAMEPLAY_PAUSE", "definition": ")" + pause +
               R"("}, {"term": "GAMEPLAY_MINUTES_REMAINING", "definition": "$$$ min"}])";
    }
    LocalizationManager* Table() {
        return engine::GameObject::Create("GameTexts")->AddComponent<LocalizationManager>();
    }

    TempDir folder;
};

// One row of the language test: the files on disk, the system language, and what the table should
// then report. A null logged means that the log is not checked, not that it must be empty.
struct LanguageCase {
    const char* name;
    engine::SystemLanguage system;
    std::vector<std::pair<std::string, std::string>> files;
    const char* suffix;
    const char* pause;
    bool ready;
    const char* logged;
};

TEST_F(GameTextsTest, TheSystemLanguageWithoutAPlatformAndTheEnglishFallback) {
    // The rows go from a usable file in the system language, through files that are missing or of
    // the wrong shape and fall back to English, to no usable text at all, where ready is false and
    // the missing text is returned.
    const LanguageCase cases[] = {
        {"a Spanish file", engine::SystemLanguage::Spanish, {{"es", Items("PAUSA")}, {"en", Items("PAUSE")}}, "es", "PAUSA", true, nullptr},
        {"no Portuguese file", engine::SystemLanguage::Portuguese, {{"en", Items("PAUSE")}}, "en", "PAUSE", true,
         "Language file for pt not found, loading english (en) by default"},
        {"a French file that is an object", engine::SystemLanguage::French,
         {{"fr", R"({"term": "GAMEPLAY_PAUSE", "definition": "PAUSE"})"}, {"en", Items("PAUSE")}}, "en", "PAUSE", true,
         "Language file for fr not found"},
        {"a definition of the wrong type", engine::SystemLanguage::French,
         {{"fr", R"([{"term": "GAMEPLAY_PAUSE", "definition": 3}])"}, {"en", Items("PAUSE")}}, "en", "PAUSE", true, nullptr},
        {"English unusable too", engine::SystemLanguage::German, {{"en", "not json"}}, "en",
         LocalizationManager::missingTextString, false, "Language file for de not found"},
        {"no files at all", engine::SystemLanguage::English, {}, "en", LocalizationManager::missingTextString, false, nullptr},
    };
    for (const LanguageCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(folder.path() / "Translations");
        // Without this, text files loaded for an earlier row could still be served after they were
        // deleted from disk.
        engine::Resources::ResetForTests();
        log.Clear();
        for (const auto& [language, text] : c.files) Write(language, text);
        engine::Application::SetSystemLanguage(c.system);
        LocalizationManager* table = Table();  // at once: there is no platform to wait for
        EXPECT_EQ(table->localizationSufix, c.suffix);
        EXPECT_EQ(table->GetLocalizedValue("GAMEPLAY_PAUSE"), c.pause);
        EXPECT_EQ(table->GetIsReady(), c.ready);
        EXPECT_EQ(table->GetLocalizedValue("NO_SUCH_KEY"), "Localized text not found");
        if (c.logged) {
            EXPECT_TRUE(log.Contains(c.logged));
        }
        // The table has to go before the next row: while one lives, a second removes its own
        // object, as the next test shows.
        engine::Object::DestroyImmediate(table->gameObject());
    }
}

TEST_F(GameTextsTest, OneTableAndTheNumberOfMinutes) {
    Write("en", R"([{"term": "A", "definition": "$$$ left, $$$ to go"}, {"term": "B", "definition": "no number"}])");
    LocalizationManager* table = Table();
    engine::Ref<LocalizationManager> second = Table();
    // Gives the second table's object a frame to be destroyed, after which the Ref tests false.
    runtime.RunFrames(1);
    EXPECT_EQ(LocalizationManager::instance(), table);
    EXPECT_FALSE(second);  // it removed its own object
    // Both placeholders in the text are replaced, not just the first.
    EXPECT_EQ(table->GetLocalizedValueReplacingText("A", "2"), "2 left, 2 to go");
    EXPECT_EQ(table->GetLocalizedValueReplacingText("B", "2"), "no number");
    EXPECT_EQ(table->GetLocalizedValueReplacingText("C", "2"), "Localized text not found");
}

TEST_F(GameTextsTest, StoredVolumesOfTheWrongTypeOrRangeCountAsAbsent) {
    engine::PlayerPrefs::ResetForTests(folder / "prefs.json");
    // Nothing is stored yet, so these are the two defaults.
    EXPECT_FLOAT_EQ(SoundSettingsPopup::GetStoredSFXVolume(), 1.0f);
    EXPECT_FLOAT_EQ(SoundSettingsPopup::GetStoredMusicVolume(), 0.5f);
    // 0.0 is a valid volume and must not be taken for absent. 1.5 and -0.1 are out of range, and a
    // whole 1 counts as the wrong type, so these fall back to 1.0.
    const std::pair<const char*, float> cases[] = {{"0.25", 0.25f}, {"0.0", 0.0f}, {"1.5", 1.0f}, {"-0.1", 1.0f},
                                                   {"\"loud\"", 1.0f}, {"1", 1.0f}};
    for (const auto& [stored, volume] : cases) {
        // The stream is a temporary, closed at the end of the statement, so the file is complete
        // when Reload reads it.
        std::ofstream(folder / "prefs.json") << R"({"orVellumeno_sound_volume": )" << stored << "}";
        engine::PlayerPrefs::Reload();
        log.Clear();
        EXPECT_FLOAT_EQ(SoundSettingsPopup::GetStoredSFXVolume(), volume) << stored;
        // A warning is expected exactly when the default came back. This works because no row
        // stores a valid 1.0, which would give the same volume without a warning.
        EXPECT_EQ(log.Contains("orVellumeno_sound_volume"), volume == 1.0f) << stored;
    }
    std::ofstream(folder / "prefs.json") << R"({"best": -4, "day": 7})";
    engine::PlayerPrefs::Reload();
    // Here -4 is of the right type but below the minimum of 0, while the 7 under day is a number
    // where a text is wanted.
    EXPECT_EQ(GamePrefs::ReadInt("best", 0, 0), 0);
    EXPECT_EQ(GamePrefs::ReadString("day", "-"), "-");
}

}  // namespace
}  // namespace orvel::testing
