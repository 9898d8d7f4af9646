/*
 * Checks the error chain with small hand-written tables, with the shipped assets, and with a
 * manager, table or asset absent. ErrorChainTest puts a localization on the platform manager in
 * SetUp, which has to come before a test builds an ErrorManager, since the constructor reads it
 * once. ErrorRulesTest adds known tables, and ShippedErrorsTest replaces the localization with the
 * loaded one. Hides of the loading indicator are recorded through a handler that TearDown removes.
 */
#include "core/error_manager.h"

#include <gtest/gtest.h>

#include "core/error_database.h"
#include "core/error_translator.h"
#include "core/localization_manager.h"
#include "core/orvel_manager.h"
#include "app/testing/manager_fixture.h"
#include "core/texts_localization.h"
#include "core/ui_events.h"
#include "platform/engine/application.h"
#include "platform/engine/assets.h"
#include "platform/engine/debug.h"

namespace Quinterra {
namespace {

// A platform manager with a localization, and records of every hide of the loading indicator.
class ErrorChainTest : public orvel::testing::ManagerTest {
protected:
    void SetUp() override {
        engine::Application::SetSystemLanguage(engine::SystemLanguage::English);
        // Both operators group from the right: += subscribes the lambda first, and m_hide then
        // keeps the token it returns.
        m_hide = UIEvents::OnHideLoading += [this](bool unLockHide) { hides.push_back(unLockHide); };
        manager->SetLocalizationManager(&localization);
    }
    void TearDown() override {
        // The handler captures this, so it has to leave the static event before the fixture is
        // destroyed.
        UIEvents::OnHideLoading -= m_hide;
        // localization is a member of this class and is destroyed before the base fixture, so the
        // manager may not keep its address.
        manager->SetLocalizationManager(nullptr);
    }
    LocalizationManager localization;
    std::vector<bool> hides;
    engine::DelegateToken m_hide = 0;
};

// Tables small enough to follow by hand. They include a source with a leading blank, a code whose
// key has no text (402), and a general row (999) that no source leads to.
class ErrorRulesTest : public ErrorChainTest {
protected:
    void SetUp() override {
        ErrorChainTest::SetUp();
        translator.errorDB = {{"401", {"UserNotFoundException"}},
                              {"400", {"update_required", "400"}},
                              {"100", {"no_network_connection"}},
                              {"402", {" Padded"}}};
        database.errorDescriptor = {{"401", "#USER_NOT_FOUND"}, {"400", "#UPDATE_REQUIRED"}, {"100", "#NO_NET"},
                                    {"402", "#NOT_IN_TEXTS"},   {"999", "#ERROR_GENERAL"}};
        // The "en" text of #UPDATE_REQUIRED holds a backslash and an n here; the tests expect a
        // real line break, so the pair has to be converted before GetError returns it.
        texts.ImportFromTSV({"KEY", "en", "es"}, {{"#USER_NOT_FOUND", "No such user", "No existe"},
                                                  {"#UPDATE_REQUIRED", "Update\\nnow", "Actualiza"},
                                                  {"#NO_NET", "No network", "Sin red"},
                                                  {"#ERROR_GENERAL", "General", "General es"}});
        localization.Localization = &texts;
    }
    // Repeats the fallback of GetErrorByCode, because a FullLocalizedError carries the text and
    // not the key it came from.
    std::string KeyOf(const std::string& code) const {
        const std::string key = database.GetDescription(code);
        return key.empty() ? "#ERROR_GENERAL" : key;
    }
    ErrorTranslator translator;
    ErrorDatabase database;
    TextsLocalization texts;
};

// Checks source, code, key and text separately, so a failure shows which link of the chain broke.
// The bodies are cut as plain text: {"message":"Wrong, try again"} splits at its comma into
// message:Wrong and " try again", neither starts with code:, so the source is empty and the code
// "999".
TEST_F(ErrorRulesTest, RepliesThroughTheChain) {
    const ErrorManager errors(&database, &translator);
    // {"code": "Padded","message":"m"} loses its quotes and braces; behind the code: prefix "
    // Padded" remains, blank included, which the 402 row lists. Its key has no text, so the
    // description is empty: the general key replaces a missing key, not a missing text. In the
    // body with line breaks, the first part starts with a break instead of code:, so no source is
    // found.
    const struct {
        std::string body, source, code, key, text;
    } cases[] = {
        {R"({"code":"UserNotFoundException","message":"User does not exist."})", "UserNotFoundException", "401",
         "#USER_NOT_FOUND", "No such user"},
        {R"({"message":"update_required"})", "update_required", "400", "#UPDATE_REQUIRED", "Update\nnow"},
        {R"({"code":400,"message":"Old app"})", "400", "400", "#UPDATE_REQUIRED", "Update\nnow"},
        {R"({"message":"Wrong, try again"})", "", "999", "#ERROR_GENERAL", "General"},
        {R"({"code": "Padded","message":"m"})", " Padded", "402", "#NOT_IN_TEXTS", ""},
        {R"({"code":"Padded","message":"m"})", "Padded", "999", "#ERROR_GENERAL", "General"},
        {R"({"code":"x","message":"m","code":"UserNotFoundException"})", "UserNotFoundException", "401",
         "#USER_NOT_FOUND", "No such user"},
        {"", "", "999", "#ERROR_GENERAL", "General"},
        {"no_network_connection", "no_network_connection", "100", "#NO_NET", "No network"},
        {"<html><body>502 Bad Gateway</body></html>", "<html><body>502 Bad Gateway</body></html>", "999",
         "#ERROR_GENERAL", "General"},
        {"{\n  \"code\": \"UserNotFoundException\",\n  \"message\": \"m\"\n}", "", "999", "#ERROR_GENERAL", "General"},
        {R"({"code":"ÜserNotFound","message":"ñ"})", "ÜserNotFound", "999", "#ERROR_GENERAL", "General"},
        {std::string(200000, 'x') + ",code:UserNotFoundException", "UserNotFoundException", "401", "#USER_NOT_FOUND",
         "No such user"},
        {std::string("\0\xff", 2) + "{code:", "", "999", "#ERROR_GENERAL", "General"},
    };
    for (const auto& c : cases) {
        // One body has over 200000 characters; a failure message shows its first 60.
        const std::string shown = c.body.substr(0, 60);
        EXPECT_EQ(ErrorTranslator::ReadSource(c.body), c.source) << shown;
        const std::string code = translator.GetErrorCode(c.body);
        EXPECT_EQ(code, c.code) << shown;
        EXPECT_EQ(KeyOf(code), c.key) << shown;
        const FullLocalizedError error = errors.GetError(c.body);
        EXPECT_EQ(error.ErrorDescription, c.text) << shown;
        EXPECT_EQ(error.ExtraInfo, c.body) << shown;
    }
}

TEST_F(ErrorRulesTest, KnownCodesAndTheGeneralFallback) {
    const ErrorManager errors(&database, &translator);
    EXPECT_EQ(errors.GetErrorByCode("400", "raw").ErrorDescription, "Update\nnow");
    EXPECT_EQ(errors.GetErrorByCode("400", "raw").ExtraInfo, "raw");
    EXPECT_EQ(errors.GetErrorByCode("777", "").ErrorDescription, "General");

    database.errorDescriptor.pop_back();  // no row for "999": the general key all the same
    EXPECT_EQ(errors.GetError("unknown").ErrorDescription, "General");

    const ErrorManager empty(nullptr, nullptr);  // assets that failed to load
    // Without a translator the code is "999", without a database the key is empty; the
    // localization still comes from the manager and supplies the general text.
    EXPECT_EQ(empty.GetError(R"({"code":"UserNotFoundException"})").ErrorDescription, "General");
}

// A plain TEST, without the fixture that provides a platform manager. The capture has to exist
// before errors is built, because the message is logged in the constructor.
TEST(ErrorManagerNoManagerTest, GivesAnEmptyDescription) {
    engine::LogCapture capture;
    ErrorTranslator translator;
    ErrorDatabase database;
    const ErrorManager errors(&database, &translator);
    const FullLocalizedError error = errors.GetError("body");
    EXPECT_EQ(error.ErrorDescription, "");
    EXPECT_EQ(error.ExtraInfo, "body");
    EXPECT_TRUE(capture.Contains("no platform manager"));
}

TEST_F(ErrorChainTest, ReleaseErrorBroadcastsThenHides) {
    ErrorManager::ReleaseError({"message", "extra"});
    EXPECT_EQ(hides, std::vector<bool>{false});

    std::vector<std::string> calls;
    // The tokens are kept for -=: the lambdas refer to the local calls and have to leave the
    // static event before it goes.
    const auto first = ErrorManager::OnServerError += [&calls](const FullLocalizedError& e) {
        calls.push_back("first " + e.ErrorDescription + " " + e.ExtraInfo);
    };
    const auto second = ErrorManager::OnServerError += [&calls](const FullLocalizedError& e) {
        calls.push_back("second " + e.ErrorDescription + " " + e.ExtraInfo);
    };
    hides.clear();
    ErrorManager::ReleaseError({"message", "extra"});
    EXPECT_EQ(calls, (std::vector<std::string>{"first message extra", "second message extra"}));
    EXPECT_EQ(hides, std::vector<bool>{false});

    // A call that showed no loading indicator hides none.
    calls.clear();
    hides.clear();
    ErrorManager::ReleaseError({"m", "x"}, false);
    EXPECT_EQ(calls.size(), 2u);
    EXPECT_TRUE(hides.empty());

    ErrorManager::OnServerError -= first;
    ErrorManager::OnServerError -= second;
    EXPECT_TRUE(ErrorManager::OnServerError.empty());
}

// The shipped tables, as the app loads them.
class ShippedErrorsTest : public ErrorChainTest {
protected:
    void SetUp() override {
        ErrorChainTest::SetUp();
        shipped = &LocalizationManager::LoadAsset("localization/localization_manager");
        // Has to follow the base SetUp, which installs the fixture's own localization and would
        // otherwise overwrite this one.
        manager->SetLocalizationManager(shipped);
    }
    ErrorDatabase& database = engine::Assets::Load<ErrorDatabase>("errors/error_database");
    ErrorTranslator& translator = engine::Assets::Load<ErrorTranslator>("errors/error_translator");
    LocalizationManager* shipped = nullptr;
};

TEST_F(ShippedErrorsTest, EveryKeyHasAnEnglishText) {
    ASSERT_NE(shipped->Localization, nullptr);
    ASSERT_FALSE(database.errorDescriptor.empty());
    ASSERT_FALSE(translator.errorDB.empty());
    std::vector<std::string> keys = {"#ERROR_GENERAL", "#OPS",    "#UPDATE_AVAILABLE", "#UPDATE_REQUIRED", "#UPDATE",
                                     "#MAINTENANCE",   "#ACCEPT", "#CRITICAL_ERROR",   "#PAYPAL_ERROR"};
    for (const auto& row : database.errorDescriptor) keys.push_back(row.errorDescription);
    for (const auto& row : translator.errorDB) {
        // A code without a row would not fail at run time; it would quietly show the general text.
        EXPECT_FALSE(database.GetDescription(row.errorCode).empty()) << "translated code without a key: " << row.errorCode;
    }
    for (const auto& key : keys) {
        EXPECT_FALSE(shipped->GetLocalizedText(key).empty()) << key;
        const auto& texts = shipped->Localization->KeyValues.at(key);
        ASSERT_FALSE(texts.empty()) << key;
        EXPECT_FALSE(texts[0].empty()) << key;  // column 0 is "en"
    }
    EXPECT_EQ(shipped->Localization->LanguageCodes, (std::vector<std::string>{"en", "es"}));
}

// A source missing from the shipped tables would fall back to the general text without an error,
// so the entries of own are required to differ from it.
TEST_F(ShippedErrorsTest, PlatformSourcesHaveMessagesOfTheirOwn) {
    const ErrorManager errors(&database, &translator);
    const std::string general = errors.GetErrorByCode("999", "").ErrorDescription;
    ASSERT_FALSE(general.empty());
    EXPECT_EQ(general, shipped->GetLocalizedText("#ERROR_GENERAL"));
    EXPECT_EQ(errors.GetError("unknown server failure").ErrorDescription, general);
    const FullLocalizedError own[] = {
        errors.GetError("no_network_connection"),
        errors.GetError("nicknameAlreadyTaken"),
        errors.GetErrorByCode("411", "Trying loging in multiple platforms"),
        errors.GetErrorByCode("400", ""),
        errors.GetError(R"({"code":"update_required","message":"Please update"})"),
    };
    for (const auto& error : own) {
        EXPECT_FALSE(error.ErrorDescription.empty()) << error.ExtraInfo;
        EXPECT_NE(error.ErrorDescription, general) << error.ExtraInfo;
    }
    EXPECT_EQ(translator.GetErrorCode(R"({"code":"update_required","message":"Please update"})"), "400");
    EXPECT_EQ(translator.GetErrorCode("Trying loging in multiple platforms"), "411");
    EXPECT_EQ(own[3].ErrorDescription, shipped->GetLocalizedText("#UPDATE_REQUIRED"));
}

// Load gives a usable empty table for a missing asset and logs its name. The translator then
// answers "999" and the database an empty key, which is what ErrorManager turns into the general
// text.
TEST_F(ErrorChainTest, MissingTablesLoadEmpty) {
    engine::LogCapture capture;
    ErrorDatabase& database = engine::Assets::Load<ErrorDatabase>("errors/no_such_table");
    ErrorTranslator& translator = engine::Assets::Load<ErrorTranslator>("errors/no_such_translator");
    EXPECT_TRUE(database.errorDescriptor.empty());
    EXPECT_TRUE(translator.errorDB.empty());
    EXPECT_TRUE(capture.Contains("no_such_table"));
    EXPECT_EQ(translator.GetErrorCode("no_network_connection"), "999");
    EXPECT_EQ(database.GetDescription("999"), "");
}

}  // namespace
}  // namespace Quinterra
