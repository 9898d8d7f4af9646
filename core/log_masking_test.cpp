#include "core/log_masking.h"

#include <gtest/gtest.h>

namespace Quinterra {
namespace {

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
    for (const auto& c : cases) EXPECT_EQ(MaskSecrets(c.text), c.expected) << c.text;
}

TEST(LogMaskingTest, SecretNames) {
    for (const char* name : {"Authorization", "X-Amz-Security-Token", "Auth", "auth", "SessionToken", "refreshToken",
                             "password", "newPassword", "SecretKey", "AccessKeyId", "nonce", "Credentials",
                             "cardNumber", "security_code", "X-Amz-Signature"})
        EXPECT_TRUE(IsSecretName(name)) << name;
    for (const char* name : {"code", "message", "playerId", "nickname", "Author", "authProvider", "amount", "X-Amz-Date",
                             "content-type", ""})
        EXPECT_FALSE(IsSecretName(name)) << name;
}

}  // namespace
}  // namespace Quinterra
