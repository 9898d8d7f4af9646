/*
 * Checks MaskSecrets and IsSecretName from two sides: secrets must disappear, and the text around
 * them must stay. Two tables compare whole outputs, so a lost quote or space also fails. A
 * generated run searches the output for known secret and harmless pieces, and the last tests cover
 * very deep input and the name rule by itself.
 */
#include "core/log_masking.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "core/testing/masking_documents.h"

namespace Quinterra {
namespace {

// The note that mentions a password is kept because its text holds none of the characters that can
// start a rule, while tokenDate is masked because a secret part anywhere in the name is enough.
TEST(LogMaskingTest, MasksSecretValues) {
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        // JSON replies and bodies.
        {R"({"code":"UserNotFoundException","message":"User does not exist."})",
         R"({"code":"UserNotFoundException","message":"User does not exist."})"},
        {R"({"username":"ana@example.com","password":"hunter2"})", R"({"username":"ana@example.com","password":"***"})"},
        {R"({"playerId":"p1","Auth":"a.b.c","RefreshToken":"r-1","Expiration":"2024-01-01"})",
         R"({"playerId":"p1","Auth":"***","RefreshToken":"***","Expiration":"2024-01-01"})"},
        {R"({"Credentials": {"AccessKeyId": "AKIA1", "SecretKey": "s/k", "SessionToken": "t"}, "playerId": 7})",
         R"({"Credentials": "***", "playerId": 7})"},
        {R"({"paymentMethodNonce":"fake-nonce","amount":10.5,"cvv":123})",
         R"({"paymentMethodNonce":"***","amount":10.5,"cvv":"***"})"},
        {R"({"cards":[{"number":"4111111111111111"}],"ok":true})", R"({"cards":"***","ok":true})"},
        {R"({"token": "with \"quote\" and , comma", "n": 1})", R"({"token": "***", "n": 1})"},
        {R"({"note":"password is not here","tokenDate":"20240101"})", R"({"note":"password is not here","tokenDate":"***"})"},
        // JSON carried inside a JSON text.
        {R"({"body":"{\"password\":\"hunter2\",\"user\":\"ana\"}"})",
         R"({"body":"{\"password\":\"***\",\"user\":\"ana\"}"})"},
        // Header-like text.
        {"Authorization: AWS4-HMAC-SHA256 Credential=AKIA/2024/eu-west-1/execute-api/aws4_request, Signature=ab\n"
         "X-Amz-Date: 20240101T000000Z\nX-Amz-Security-Token: FQoGZX\nAuth: tok\ncontent-type: application/json",
         "Authorization: ***\nX-Amz-Date: 20240101T000000Z\nX-Amz-Security-Token: ***\nAuth: ***\n"
         "content-type: application/json"},
        // Queries and forms.
        {"https://h/v.mp4?X-Amz-Credential=AK%2F1&X-Amz-Signature=ff&x=1",
         "https://h/v.mp4?X-Amz-Credential=***&X-Amz-Signature=***&x=1"},
        {"grant_type=refresh_token&refresh_token=abc.def&client=1", "grant_type=refresh_token&refresh_token=***&client=1"},
        // Nothing secret, odd and broken text: unchanged.
        {"GET CALL https://api/player [Call START Time =2024-01-01T00:00:00.0000000Z]",
         "GET CALL https://api/player [Call START Time =2024-01-01T00:00:00.0000000Z]"},
        {"", ""},
        {R"({"password":)", R"({"password":)"},
        {R"({"password":"unterminated)", R"({"password":"***")"},
        {R"("abc\)", R"("abc\)"},
        {"Auth:", "Auth:"},
    };
    // EXPECT lets the remaining rows run after a failure, and the printed input tells which row it
    // was.
    for (const auto& c : cases) EXPECT_EQ(MaskSecrets(c.text), c.expected) << c.text;
}

// Values the member-by-member scan let through: whole values of every type, escaped names,
// personal data, schemes before a credential, XML elements, JSON inside JSON inside JSON.
TEST(LogMaskingTest, MasksWholeValuesByStructure) {
    // In the row with three levels of JSON the array [1,2] becomes a mask string; each enclosing
    // string escapes its quotes again, so they end up behind three backslashes.
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {R"({"token":["a","b"],"n":1})", R"({"token":"***","n":1})"},
        {R"({"Credentials":{"AccessKeyId":"AK","Expiration":"2024"},"n":1})", R"({"Credentials":"***","n":1})"},
        {R"({"password":"a\"b, } ] still secret","n":1})", R"({"password":"***","n":1})"},
        {R"({"pass":"hunter2","Refresh\u0054oken":"r-1","user":"ana"})",
         R"({"pass":"***","Refresh\u0054oken":"***","user":"ana"})"},
        {R"({"email":"ana@example.com","birthDate":"1990-02-03","nickname":"ana"})",
         R"({"email":"***","birthDate":"***","nickname":"ana"})"},
        {R"({"body":"{\"inner\":\"{\\\"SessionToken\\\":[1,2]}\"}"})",
         R"({"body":"{\"inner\":\"{\\\"SessionToken\\\":\\\"***\\\"}\"}"})"},
        {R"({"body":"{\"Credentials\":{\"SecretKey\":\"s\",\"x\":[\"y\"]},\"user\":\"ana\"}"})",
         R"({"body":"{\"Credentials\":\"***\",\"user\":\"ana\"}"})"},
        {R"({"url":"https://h/p?X-Amz-Signature=ff&x=1"})", R"({"url":"https://h/p?X-Amz-Signature=***&x=1"})"},
        {"Authorization=Bearer abc.def&x=1", "Authorization=***&x=1"},
        {"<Credentials><SessionToken>t</SessionToken><SecretAccessKey>s</SecretAccessKey></Credentials><Id>7</Id>",
         "<Credentials>***</Credentials><Id>7</Id>"},
        {"<a:SessionToken id=\"1\">t</a:SessionToken>", "<a:SessionToken id=\"1\">***</a:SessionToken>"},
        {"<Login user=\"ana\" password=\"hunter2\"/>", "<Login user=\"ana\" password=\"***\"/>"},
        {"Error Full Data = {\"token\": {\"a\": 1}, \"x\": 2}", "Error Full Data = {\"token\": \"***\", \"x\": 2}"},
        {"Authorization: {\"a\":\n\"b\"}\nnext: 1", "Authorization: ***\nnext: 1"},
    };
    for (const auto& c : cases) EXPECT_EQ(MaskSecrets(c.text), c.expected) << c.text;
}

TEST(LogMaskingTest, NoGeneratedSecretSurvives) {
    // The fixed seed gives choose the same sequence on each run, so a failure can be repeated.
    std::mt19937 random(20240101);
    // n is the divisor and must not be zero.
    auto choose = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    for (int k = 0; k < 3000; ++k) {
        const orvel::testing::MaskingDocument doc = orvel::testing::GenerateMaskingDocument(choose);
        const std::string masked = MaskSecrets(doc.text);
        // A plain substring search, so a secret left anywhere in the output fails, whatever form
        // the document gave it.
        for (const std::string& secret : doc.secrets)
            ASSERT_EQ(masked.find(secret), std::string::npos) << secret << " in\n" << doc.text << "\n->\n" << masked;
        // The counterpart of the check above: without it, a masker that blanked out the whole text
        // would pass.
        for (const std::string& kept : doc.kept)
            ASSERT_NE(masked.find(kept), std::string::npos) << kept << " lost from\n" << doc.text << "\n->\n" << masked;
    }
}

TEST(LogMaskingTest, DeepAndBrokenTextIsMaskedWithoutCrashing) {
    // Nesting far above kMaxDepth. Each failed try copies one bracket, so 19937 go out as text;
    // the last 63 and the object are then read as JSON, because the token's value sits at depth
    // 64, just within the limit.
    const std::string deep = std::string(20000, '[') + R"({"token":"t"})" + std::string(20000, ']');
    // The quotes are part of the search because the name token contains the letter t as well.
    EXPECT_EQ(MaskSecrets(deep).find("\"t\""), std::string::npos);
    // JSON in a string in JSON, ten times over.
    std::string nested = R"({"password":"Zq0Secret"})";
    // Each turn uses two depth levels, one for the member and one for the text in its string.
    // After ten, the innermost object is read at depth 20 and its password at 21, within the limit
    // of 64.
    for (int k = 0; k < 10; ++k) {
        std::string quoted = "{\"s\":\"";
        for (char c : nested) {
            if (c == '"' || c == '\\') quoted += '\\';
            quoted += c;
        }
        nested = quoted + "\"}";
    }
    EXPECT_EQ(MaskSecrets(nested).find("Zq0Secret"), std::string::npos);
}

TEST(LogMaskingTest, SecretNames) {
    // Covers both lists: auth, pass and dob match as whole names, the others by a part, as
    // date_of_birth does through birth.
    for (const char* name : {"Authorization", "X-Amz-Security-Token", "Auth", "auth", "SessionToken", "refreshToken",
                             "password", "newPassword", "SecretKey", "AccessKeyId", "nonce", "Credentials",
                             "cardNumber", "security_code", "X-Amz-Signature", "pass", "email", "e-mail",
                             "birthDate", "date_of_birth", "dob"})
        EXPECT_TRUE(IsSecretName(name)) << name;
    // Author and authProvider begin with auth but are longer, so the whole-name match does not
    // apply.
    for (const char* name : {"code", "message", "playerId", "nickname", "Author", "authProvider", "amount", "X-Amz-Date",
                             "content-type", ""})
        EXPECT_FALSE(IsSecretName(name)) << name;
}

}  // namespace
}  // namespace Quinterra
