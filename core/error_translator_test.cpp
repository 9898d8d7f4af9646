/*
 * Checks how an error text is cut up and matched to a code, with ReadSource and GetErrorCode run
 * on the same bodies so that a wrong cut and a wrong match can be told apart. The error database
 * is tested here too, because its matching differs: exact, where the translator ignores case.
 */
#include "core/error_translator.h"

#include <gtest/gtest.h>

#include "core/error_database.h"

namespace Quinterra {
namespace {

ErrorTranslator SmallTranslator() {
    ErrorTranslator translator;
    translator.errorDB = {
        {"401", {"UserNotFoundException", "NotAuthorizedException"}},
        {"400", {"400", "update_required"}},
        {"402", {" Padded"}},
        {"403", {"Érror Grave"}},
        {"404", {"UserNotFoundException"}},  // a later row never wins
    };
    return translator;
}

TEST(ErrorTranslatorTest, ReadsTheSourceAndItsCode) {
    const ErrorTranslator translator = SmallTranslator();
    // With no comma in the text, the piece after the last colon is the source: "Incorrect:
    // username: or password" gives " or password". With commas, the last part starting with code:
    // wins, so a body naming "404" and then "update_required" gives "400". Case is ignored beyond
    // ASCII as well: "ÉRROR GRAVE" finds "Érror Grave".
    const struct {
        std::string body, source, code;
    } cases[] = {
        {R"({"code":"UserNotFoundException","message":"User does not exist."})", "UserNotFoundException", "401"},
        {R"({"message":"NotAuthorizedException"})", "NotAuthorizedException", "401"},
        {R"({"message":"Incorrect: username: or password"})", " or password", "999"},
        {R"({"message":"Wrong, try again"})", "", "999"},
        {R"({"code":400,"message":"Please update"})", "400", "400"},
        {R"({"code": "Padded","message":"m"})", " Padded", "402"},
        {R"({"code":"Padded","message":"m"})", "Padded", "999"},
        {R"({"code":"404","x":"y","code":"update_required"})", "update_required", "400"},
        {"update_REQUIRED", "update_REQUIRED", "400"},
        {"Trying loging in multiple platforms", "Trying loging in multiple platforms", "999"},
        {"a:b:UserNotFoundException", "UserNotFoundException", "401"},
        {"", "", "999"},
        {R"({"code":"","message":"x"})", "", "999"},
        {R"({"code":"userNOTfoundexception","n":1})", "userNOTfoundexception", "401"},
        {R"({"code":"ÉRROR GRAVE","n":1})", "ÉRROR GRAVE", "403"},
        {"{\n  \"code\": \"UserNotFoundException\",\n  \"message\": \"m\"\n}", "", "999"},
        {R"(\"escaped\":{\"code\":\"400\"})", "400", "400"},
        {"no_network_connection", "no_network_connection", "999"},
        {std::string(100000, ',') + "code:400", "400", "400"},
        {"\xff\xfe{code:\xc3", "\xc3", "999"},  // not UTF-8: still a code, no failure
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ErrorTranslator::ReadSource(c.body), c.source) << c.body.substr(0, 80);
        EXPECT_EQ(translator.GetErrorCode(c.body), c.code) << c.body.substr(0, 80);
    }
}

TEST(ErrorTranslatorTest, AnEmptySourceMatchesARowListingTheEmptyText) {
    ErrorTranslator translator = SmallTranslator();
    translator.errorDB.push_back({"998", {""}});
    EXPECT_EQ(translator.GetErrorCode(""), "998");
    // The comma leaves message:a and " b", neither a code: part, so the source is empty and
    // matches the new row.
    EXPECT_EQ(translator.GetErrorCode(R"({"message":"a, b"})"), "998");
    EXPECT_EQ(ErrorTranslator().GetErrorCode("anything"), "999");
}

TEST(ErrorDatabaseTest, CodesMatchExactly) {
    ErrorDatabase database;
    database.errorDescriptor = {{"400", "#UPDATE_REQUIRED"}, {"abc", "#LOWER"}, {"400", "#LATER"}};
    // Two rows have "400"; the first one answers.
    EXPECT_EQ(database.GetDescription("400"), "#UPDATE_REQUIRED");
    EXPECT_EQ(database.GetDescription("abc"), "#LOWER");
    // Case and blanks are compared as they stand.
    EXPECT_EQ(database.GetDescription("ABC"), "");
    EXPECT_EQ(database.GetDescription(" 400"), "");
    EXPECT_EQ(database.GetDescription("999"), "");
}

}  // namespace
}  // namespace Quinterra
