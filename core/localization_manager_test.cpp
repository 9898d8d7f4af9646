/*
 * Checks text lookup, the choice of language, country flags and server texts, first on small
 * tables built in the tests and then on the shipped assets. The fixture gives the manager its own
 * table and feeds the player's language through the accessor, so a case sets playerLanguage and
 * the system language, enables, and looks up. The accessor, the system language, the culture and
 * the sign-in event are shared by the whole process, so the tests put back what they change.
 */
#include "core/localization_manager.h"

#include <gtest/gtest.h>

#include "core/events_manager.h"
#include "core/localization.h"
#include "core/orvel_manager.h"
#include "app/testing/manager_fixture.h"
#include "core/texts_localization.h"
#include "platform/base/culture.h"
#include "platform/engine/application.h"
#include "platform/engine/debug.h"
#include "platform/engine/record.h"
#include "platform/uikit/sprite.h"
#include "platform/uikit/texture.h"

namespace Quinterra {
namespace {

using Rows = std::vector<std::vector<std::string>>;
using engine::SystemLanguage;

// A platform manager holding a localization over a small table of the test's own.
class LocalizationTest : public orvel::testing::ManagerTest {
protected:
    // The accessor captures this fixture, so TearDown has to clear it. The pointer to table stays
    // valid because UseTable assigns into the same object.
    void SetUp() override {
        LocalizationManager::SetPlayerLanguageAccessor([this] { return playerLanguage; });
        engine::Application::SetSystemLanguage(SystemLanguage::English);
        localization.Localization = &table;
    }
    void TearDown() override {
        // Letting go of the asset runs OnDisable, which takes localization off the static sign-in
        // event before the member is destroyed.
        manager->SetLocalizationManager(nullptr);
        LocalizationManager::SetPlayerLanguageAccessor(nullptr);
        engine::Application::SetSystemLanguage(SystemLanguage::English);
        base::Culture::SetCurrent("");
    }
    // A row starts with the key, followed by one text per code in the order of codes; it may stop
    // early to stand for missing cells.
    void UseTable(std::vector<std::string> codes, const Rows& rows) {
        std::vector<std::string> headers{"KEY"};
        headers.insert(headers.end(), codes.begin(), codes.end());
        table = TextsLocalization();
        table.LanguageCodes = codes;
        for (const auto& row : rows) table.Data.push_back({row});
        table.OnLoaded();
    }
    // The manager takes the asset (enable) and, as a running app does, looks texts up once before
    // the lookup under test: the first lookup after enabling always uses the system language.
    void Enable() {
        // Passing null first makes the second call a fresh enable, so the language chosen for an
        // earlier case is forgotten.
        manager->SetLocalizationManager(nullptr);
        manager->SetLocalizationManager(&localization);
        localization.GetLocalizedText("#WARM_UP");
    }

    TextsLocalization table;
    LocalizationManager localization;
    std::string playerLanguage;
};

TEST_F(LocalizationTest, LookupTable) {
    // In #LINES the Spanish cell ends in two backslashes and an n: the second backslash and the n
    // become the line break, and the first backslash stays. #SHORT lacks the Spanish cell and
    // #KEY_ONLY has no text at all.
    const Rows enEs = {{"#K", "Hello", "Hola"}, {"#EMPTY_ES", "Hello", ""}, {"#NONE", "", ""},
                       {"#LINES", "One\\nTwo", "Línea\\nDos \\\\n"}, {"#SHORT", "Short"}, {"#KEY_ONLY"}};
    // In "no en column" the device's "en" matches neither fr nor es, so the index stays -1, the
    // player's "es" isn't used and column 0 gives "Bonjour". "no en column, player text" has a
    // Spanish device instead: the warm-up finds column 1, after which the player's "es" is
    // accepted and gives "Hola".
    const struct {
        const char* name;
        std::vector<std::string> codes;
        Rows rows;
        SystemLanguage system;
        std::string player;
        std::string key;
        bool toUpper;
        std::string expected;
    } cases[] = {
        {"player language", {"en", "es"}, enEs, SystemLanguage::English, "es", "#K", false, "Hola"},
        {"player culture code", {"en", "es"}, enEs, SystemLanguage::English, "es_ES", "#K", false, "Hola"},
        {"empty text in the player's language", {"en", "es"}, enEs, SystemLanguage::English, "es", "#EMPTY_ES", false, "Hello"},
        {"language the table lacks", {"en", "es"}, enEs, SystemLanguage::English, "de", "#K", false, "Hello"},
        {"system language", {"en", "es"}, enEs, SystemLanguage::Spanish, "", "#K", false, "Hola"},
        {"system language the table lacks", {"en", "es"}, enEs, SystemLanguage::German, "", "#K", false, "Hello"},
        {"no en column", {"fr", "es"}, {{"#K", "Bonjour", ""}}, SystemLanguage::English, "es", "#K", false, "Bonjour"},
        {"no en column, player text", {"fr", "es"}, {{"#K", "Bonjour", "Hola"}}, SystemLanguage::Spanish, "es", "#K", false, "Hola"},
        {"no en column, unknown language", {"fr", "es"}, {{"#K", "Bonjour", "Hola"}}, SystemLanguage::English, "de", "#K", false, "Bonjour"},
        {"all texts empty", {"en", "es"}, enEs, SystemLanguage::English, "es", "#NONE", false, ""},
        {"line breaks", {"en", "es"}, enEs, SystemLanguage::English, "es", "#LINES", false, "Línea\nDos \\\n"},
        {"line breaks upper-cased", {"en", "es"}, enEs, SystemLanguage::English, "es", "#LINES", true, "LÍNEA\nDOS \\\n"},
        {"line breaks in English", {"en", "es"}, enEs, SystemLanguage::English, "", "#LINES", true, "ONE\nTWO"},
        {"short row", {"en", "es"}, enEs, SystemLanguage::English, "es", "#SHORT", false, "Short"},
        {"key only", {"en", "es"}, enEs, SystemLanguage::English, "es", "#KEY_ONLY", false, ""},
        {"missing key", {"en", "es"}, enEs, SystemLanguage::English, "es", "#MISSING", false, ""},
        {"no columns", {}, {{"#K", "Hello"}}, SystemLanguage::English, "es", "#K", false, ""},
        {"empty table", {"en"}, {}, SystemLanguage::English, "", "#K", false, ""},
    };
    for (const auto& c : cases) {
        UseTable(c.codes, c.rows);
        engine::Application::SetSystemLanguage(c.system);
        playerLanguage = c.player;
        // Runs after the table and both languages are set, since the warm-up lookup already reads
        // them.
        Enable();
        EXPECT_EQ(localization.GetLocalizedText(c.key, c.toUpper), c.expected) << c.name;
    }
}

TEST_F(LocalizationTest, UpperCasesInTheCurrentCulture) {
    UseTable({"en"}, {{"#CITY", "istanbul"}});
    Enable();
    EXPECT_EQ(localization.GetLocalizedText("#CITY", true), "ISTANBUL");
    // The culture is read at each lookup, so the change shows without enabling again.
    base::Culture::SetCurrent("tr-TR");
    EXPECT_EQ(localization.GetLocalizedText("#CITY", true), "\xC4\xB0STANBUL");  // dotted capital I
}

TEST_F(LocalizationTest, TheFirstLookupUsesTheSystemLanguage) {
    UseTable({"en", "es"}, {{"#K", "Hello", "Hola"}});
    playerLanguage = "es";
    // Enable() isn't used here, as its warm-up would take the first lookup, which is the one under
    // test.
    manager->SetLocalizationManager(&localization);
    // The index is still -1, so the player's "es" is passed over and the device's "en" gives
    // column 0. That sets the index, and the next lookup takes "es".
    EXPECT_EQ(localization.GetLocalizedText("#K"), "Hello");
    EXPECT_EQ(localization.GetLocalizedText("#K"), "Hola");
    // After a sign-out the last language stays.
    playerLanguage.clear();
    EXPECT_EQ(localization.GetLocalizedText("#K"), "Hola");
}

TEST_F(LocalizationTest, LanguageCodes) {
    UseTable({"en", "es"}, {});
    // Needed for the player cases below: while no column is matched, GetPlayerLanguageCode gives
    // the device's code, and "es_MX" would come back as "en".
    Enable();
    EXPECT_EQ(localization.GetSystemLanguageCode(), "en");
    EXPECT_EQ(localization.GetSystemLanguageISO(), "en_GB");
    engine::Application::SetSystemLanguage(SystemLanguage::Spanish);
    EXPECT_EQ(localization.GetSystemLanguageCode(), "es");
    EXPECT_EQ(localization.GetSystemLanguageISO(), "es_ES");
    engine::Application::SetSystemLanguage(SystemLanguage::French);
    EXPECT_EQ(localization.GetSystemLanguageCode(), "en");
    EXPECT_EQ(localization.GetSystemLanguageISO(), "en_GB");
    playerLanguage = "es_MX";
    EXPECT_EQ(localization.GetPlayerLanguageCode(), "es");
    playerLanguage = "pt_PT";
    EXPECT_EQ(localization.GetPlayerLanguageCode(), "en");
}

std::shared_ptr<uikit::Sprite> Flag(const char* name) {
    auto texture = std::make_shared<uikit::Texture2D>(2, 2);
    auto sprite = uikit::Sprite::Create(texture, engine::Rect(0, 0, 2, 2), engine::Vector2(0.5f, 0.5f));
    sprite->name = name;
    return sprite;
}

TEST_F(LocalizationTest, CountryFlags) {
    CountriesInfo countries;
    // The entry "x" is too short to hold a country and is skipped, so asking for "x" gives the
    // default; the Mexico entry matches "MX" but has no picture.
    countries.countries = {{"es_ES", "Spain", Flag("es")}, {"en_GB", "United Kingdom", Flag("gb")},
                           {"x", "Broken", Flag("broken")}, {"es_MX", "Mexico", nullptr}};
    localization.countriesFlags = &countries;
    localization.defaultFlag = Flag("default");
    // "es_" is longer than two characters and is cut at 3, which leaves nothing to compare; "E" is
    // compared as it is and equals no country.
    const struct {
        const char* iso;
        const char* flag;
    } cases[] = {{"es_ES", "es"}, {"ES", "es"}, {"en_GB", "gb"}, {"GB", "gb"}, {"", "default"}, {"FR", "default"},
                 {"fr_FR", "default"}, {"x", "default"}, {"E", "default"}, {"es_", "default"}, {"MX", "default"}};
    for (const auto& c : cases) {
        auto flag = localization.GetCountryFlag(c.iso);
        ASSERT_TRUE(flag) << c.iso;
        EXPECT_EQ(flag->name, c.flag) << c.iso;
    }
    // Covers a manager without a countries table, and drops the pointer to the local countries
    // before they go out of scope.
    localization.countriesFlags = nullptr;
    EXPECT_EQ(localization.GetCountryFlag("ES")->name, "default");
}

TEST_F(LocalizationTest, ServerTexts) {
    UseTable({"en", "es"}, {});
    playerLanguage = "es";
    Enable();
    const std::vector<Localization> frDe = {{"fr", "Bonjour"}, {"de", "Hallo"}};
    const std::vector<Localization> frEn = {{"fr", "Bonjour"}, {"en", "Hello"}};
    const std::vector<Localization> withEs = {{"fr", "Bonjour"}, {"en", "Hello"}, {"es", "Hola"}};
    const std::vector<Localization> emptyEs = {{"es", ""}, {"en", "Hello"}};
    EXPECT_EQ(Localization::GetText(frDe), "Bonjour");
    EXPECT_EQ(Localization::GetText(frEn), "Hello");
    EXPECT_EQ(Localization::GetText(withEs), "Hola");
    EXPECT_EQ(Localization::GetText(emptyEs), "Hello");
    EXPECT_EQ(Localization::GetText(std::vector<Localization>{}), "");
    EXPECT_EQ(Localization::GetText(nullptr), "");
    EXPECT_EQ(Localization::GetLocalizationByISO(withEs, "ES"), "");
    // This call has no first-entry step as GetText has, so a list without "en" ends in "UnKnown",
    // and so does an empty "en" text.
    EXPECT_EQ(Localization::GetTextWithFallbackISO(frDe), "UnKnown");
    EXPECT_EQ(Localization::GetTextWithFallbackISO({{"en", ""}}), "UnKnown");
    EXPECT_EQ(Localization::GetTextWithFallbackISO(withEs), "Hello");

    // Entries without lang or name read as empty texts.
    auto entries = engine::ParseRecord<std::vector<Localization>>(R"([{"name":"Hi"},{"lang":"es","name":null},{}])");
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->size(), 3u);
    EXPECT_EQ((*entries)[0].lang, "");
    EXPECT_EQ((*entries)[1].name, "");
    // The "es" entry has an empty name and none is "en", so the first entry's "Hi" is taken
    // although its lang is empty.
    EXPECT_EQ(Localization::GetText(*entries), "Hi");
}

// Runs without the manager fixture, so the code takes the path that logs a warning and derives
// "es" from the Spanish device.
TEST(LocalizationNoManagerTest, ServerTextsUseTheSystemLanguage) {
    engine::Application::SetSystemLanguage(SystemLanguage::Spanish);
    engine::LogCapture capture;
    EXPECT_EQ(Localization::GetText({{"en", "Hello"}, {"es", "Hola"}}), "Hola");
    EXPECT_TRUE(capture.Contains("no platform localization"));
    engine::Application::SetSystemLanguage(SystemLanguage::English);
}

TEST_F(LocalizationTest, EnableAndDisable) {
    UseTable({"en", "es"}, {{"#K", "Hello", "Hola"}});
    Enable();
    int raised = 0;
    // Has to be added after enabling, because OnEnable replaces the event and with it the
    // listeners.
    localization.OnPlayerLanguageChanged += [&raised] { ++raised; };
    playerLanguage = "es";
    EventsManager::UserLogged();
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(localization.GetLocalizedText("#K"), "Hola");
    manager->SetLocalizationManager(nullptr);  // disabled: listeners dropped, sign-ins no longer heard
    EXPECT_TRUE(localization.OnPlayerLanguageChanged.empty());
    EXPECT_FALSE(EventsManager::OnUserLogged.Contains(
        engine::Delegate<void()>::From<&LocalizationManager::OnUserLogged>(&localization)));
    manager->SetLocalizationManager(&localization);  // enabled again: the language is chosen anew
    // playerLanguage is still "es", but the index is back at -1, so the device's English answers.
    EXPECT_EQ(localization.GetLocalizedText("#K"), "Hello");
}

}  // namespace
}  // namespace Quinterra

namespace Quinterra {
namespace {

TEST(ShippedLocalizationTest, SignInSwitchesToThePlayersLanguage) {
    std::string player;
    LocalizationManager::SetPlayerLanguageAccessor([&player] { return player; });
    engine::Application::SetSystemLanguage(SystemLanguage::English);
    engine::Runtime runtime;
    orvel::testing::ScopedManager manager;
    LocalizationManager& shipped = LocalizationManager::LoadAsset("localization/localization_manager");
    EXPECT_EQ(shipped.fallbackISO, "en_GB");
    manager->SetLocalizationManager(&shipped);
    // This lookup also matches a column for the first time; without it the player's "es" would be
    // passed over after the sign-in.
    EXPECT_EQ(shipped.GetLocalizedText("#ACCEPT"), "Accept");  // before sign-in: the device's language

    int changed = 0;
    shipped.OnPlayerLanguageChanged += [&changed] { ++changed; };
    player = "es";
    EventsManager::UserLogged();
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(shipped.GetLocalizedText("#ACCEPT"), "Aceptar");
    EXPECT_EQ(shipped.GetLocalizedText("#OPS", true), "¡UPS!");
    EXPECT_EQ(shipped.GetLocalizedText("#UPDATE_REQUIRED"),
              "Esta versión ya no es compatible.\nActualiza la aplicación para seguir jugando.");

    // Every key comes in Spanish (the English fallback is the lookup table's case above).
    ASSERT_NE(shipped.Localization, nullptr);
    // Does the line break conversion on its own, so the expected text doesn't come from the code
    // under test.
    auto lineBreaks = [](std::string text) {
        for (std::size_t at; (at = text.find("\\n")) != std::string::npos;) text.replace(at, 2, "\n");
        return text;
    };
    for (const auto& [key, texts] : shipped.Localization->KeyValues) {
        // One text per language, English then Spanish, without the key; the size is asserted first
        // because the indexing below depends on it.
        ASSERT_EQ(texts.size(), 2u) << key;
        ASSERT_FALSE(texts[0].empty()) << key;
        EXPECT_FALSE(texts[1].empty()) << key;
        EXPECT_EQ(shipped.GetLocalizedText(key), lineBreaks(texts[1])) << key;
    }

    manager->SetLocalizationManager(nullptr);
    LocalizationManager::SetPlayerLanguageAccessor(nullptr);
}

TEST(ShippedLocalizationTest, CountryFlags) {
    LocalizationManager& shipped = LocalizationManager::LoadAsset("localization/localization_manager");
    ASSERT_TRUE(shipped.defaultFlag);
    ASSERT_NE(shipped.countriesFlags, nullptr);
    ASSERT_FALSE(shipped.countriesFlags->countries.empty());
    for (const auto& country : shipped.countriesFlags->countries) {
        ASSERT_TRUE(country.countryFlag) << country.fullISO;
        EXPECT_GT(country.countryFlag->rect().width, 0) << country.fullISO;
        // The first entry of a country decides, so entries with the same country part must share
        // one picture to pass.
        EXPECT_EQ(shipped.GetCountryFlag(country.fullISO), country.countryFlag) << country.fullISO;
    }
    EXPECT_EQ(shipped.GetCountryFlag("es_ES"), shipped.GetCountryFlag("ES"));
    // Without this the check above would also pass if both lookups gave the default.
    EXPECT_NE(shipped.GetCountryFlag("ES"), shipped.defaultFlag);
    EXPECT_EQ(shipped.GetCountryFlag(""), shipped.defaultFlag);
    EXPECT_EQ(shipped.GetCountryFlag("ZZ"), shipped.defaultFlag);
}

}  // namespace
}  // namespace Quinterra
