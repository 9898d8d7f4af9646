#include "sandbox/accounts.h"

#include "platform/base/date_time.h"
#include "platform/crypto/hash.h"
#include "platform/net/sigv4.h"
#include "sandbox/sandbox.h"
#include "sandbox/social.h"
#include "sandbox/testing/sandbox_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <set>

namespace orvel::testing {
namespace {

using Json = nlohmann::ordered_json;
using ::testing::HasSubstr;

constexpr std::int64_t kStart = 1'800'000'000;

Json Parse(const HttpReply& reply) {
    Json json = Json::parse(reply.body, nullptr, false);
    return json.is_discarded() ? Json() : json;
}

std::string CodeOf(const HttpReply& reply) {
    Json json = Parse(reply);
    return json.is_object() ? json.value("code", std::string()) : std::string();
}

// A sandbox on a clock the test moves, and the calls as the client sends them.
class AccountsTest : public SandboxTest {
protected:
    void SetUp() override {
        SandboxTest::SetUp();
        sandbox.SetClock([this] {
            return base::DateTime::UnixEpochTicks + now.load() * base::TimeSpan::TicksPerSecond;
        });
    }

    HttpReply Post(std::string_view path, std::string body, Headers extra = {}) {
        Headers headers{{"Content-Type", "application/json"}};
        headers.insert(headers.end(), extra.begin(), extra.end());
        return client->Send({"POST", Url(HostKind::Api, path), headers, std::move(body)});
    }

    HttpReply SignIn(const std::string& email, const std::string& password) {
        return Post("v1/auth/quinterra/sign-in", Json{{"username", email}, {"password", password}}.dump());
    }

    // Credentials of a sign-in reply ("Credentials" of either record) as the signer takes them.
    static Session SessionOf(const Json& reply) {
        const Json& c = reply["Credentials"];
        return Session{c.value("AccessKeyId", ""), c.value("SecretKey", ""), c.value("SessionToken", ""), ""};
    }

    HttpReply Signed(const Session& session, std::string method, std::string path, std::string query = {},
                     std::string body = {}) {
        return SandboxTest::Signed(session, now.load(), std::move(method), std::move(path), std::move(query),
                                   std::move(body));
    }

    std::string AddPlayer(std::string email = "ana@example.com", std::string password = "pw-1", bool confirmed = true) {
        return sandbox.Accounts().AddEmailAccount(
            {.email = email, .password = password, .confirmed = confirmed, .nickname = "Ana"});
    }

    std::atomic<std::int64_t> now{kStart};
};

TEST_F(AccountsTest, EmailSignInIssuesCredentialsThatSignThePlayerCalls) {
    const std::string id = AddPlayer();
    auto reply = SignIn("ANA@example.com", "pw-1");  // the e-mail is matched without case
    ASSERT_EQ(reply.status, 200) << reply.body;
    Json result = Parse(reply);
    std::vector<std::string> keys;
    for (auto& [key, value] : result.items()) keys.push_back(key);
    EXPECT_THAT(keys, ::testing::ElementsAre("Credentials", "AuthenticationResult", "Auth", "PlayerId",
                                             "IdentityProvider", "FirstTimeInGame", "RefreshToken"));
    EXPECT_EQ(result["PlayerId"], id);
    EXPECT_EQ(result["IdentityProvider"], "");
    EXPECT_EQ(result["FirstTimeInGame"], true);
    EXPECT_EQ(Parse(SignIn("ana@example.com", "pw-1"))["FirstTimeInGame"], false);
    EXPECT_EQ(result["AuthenticationResult"]["ExpiresIn"], 3600);
    EXPECT_EQ(result["AuthenticationResult"]["TokenType"], "Bearer");
    EXPECT_FALSE(result["AuthenticationResult"]["RefreshToken"].get<std::string>().empty());
    auto expiration = base::DateTime::ParseIso8601Utc(result["Credentials"]["Expiration"].get<std::string>());
    ASSERT_TRUE(expiration);
    EXPECT_EQ(*expiration, base::DateTime::FromUnixTimeSeconds(kStart + 3600));

    Session session = SessionOf(result);
    auto held = sandbox.Sessions().Find(session.accessKeyId);
    ASSERT_TRUE(held);
    EXPECT_EQ(held->playerId, id);
    EXPECT_EQ(held->expiresAt, kStart + 3600);
    EXPECT_EQ(sandbox.Accounts().AuthTokens(id).front(), result["Auth"].get<std::string>());
    EXPECT_EQ(sandbox.Accounts().PlayerOfAuth(result["Auth"].get<std::string>()), id);

    auto player = Signed(session, "GET", "/v1/player", "noCache=1");
    ASSERT_EQ(player.status, 200) << player.body;
    EXPECT_EQ(Parse(player)["playerId"], id);
    EXPECT_EQ(Parse(player)["nickname"], "Ana");

    // The credentials expire with the session: the same signed read is turned away after it.
    now = kStart + 3601;
    EXPECT_EQ(Signed(session, "GET", "/v1/player").status, 403);
    now = kStart;
    sandbox.Accounts().ExpireCredentials(id);
    EXPECT_EQ(Signed(session, "GET", "/v1/player").status, 403);
}

TEST_F(AccountsTest, SignInRefusalsCarryTheCodeTheErrorChainReads) {
    AddPlayer();
    AddPlayer("late@example.com", "pw-2", false);
    struct Case {
        std::string body;
        int status;
        std::string code;
    } cases[] = {
        {R"({"username":"nobody@example.com","password":"x"})", 400, "UserNotFoundException"},
        {R"({"username":"late@example.com","password":"pw-2"})", 400, "UserNotFoundException"},
        {R"({"username":"ana@example.com","password":"pw-1 "})", 400, "NotAuthorizedException"},
        {R"({"username":"ana@example.com","password":""})", 400, "InvalidParameterException"},
        {"not json", 400, "InvalidParameterException"},
        {R"({"username":"ana@example.com","password":7})", 400, "InvalidParameterException"},
    };
    for (const auto& c : cases) {
        auto reply = Post("v1/auth/quinterra/sign-in", c.body);
        EXPECT_EQ(reply.status, c.status) << c.body;
        EXPECT_EQ(CodeOf(reply), c.code) << c.body;
    }
    EXPECT_TRUE(sandbox.Sessions().All().empty());
    EXPECT_TRUE(sandbox.Accounts().Confirm("LATE@example.com"));
    EXPECT_EQ(SignIn("late@example.com", "pw-2").status, 200);
}

TEST_F(AccountsTest, RefreshRoundTripAndItsRefusals) {
    const std::string id = AddPlayer();
    sandbox.Accounts().SetRefreshTokenLifetime(600);
    Json first = Parse(SignIn("ana@example.com", "pw-1"));
    const std::string token = first["AuthenticationResult"]["RefreshToken"];

    auto refreshed = Post("v1/auth/quinterra/refresh", Json{{"refreshToken", token}}.dump());
    ASSERT_EQ(refreshed.status, 200) << refreshed.body;
    Json second = Parse(refreshed);
    EXPECT_EQ(second["PlayerId"], id);
    EXPECT_EQ(second["AuthenticationResult"]["RefreshToken"], token);
    EXPECT_NE(second["Credentials"]["AccessKeyId"], first["Credentials"]["AccessKeyId"]);
    EXPECT_EQ(Signed(SessionOf(second), "GET", "/v1/player").status, 200);

    for (const std::string body : {R"({"refreshToken":""})", R"({"refreshToken":"rt-unknown"})"}) {
        auto reply = Post("v1/auth/quinterra/refresh", body);
        EXPECT_EQ(reply.status, 401) << body;
        EXPECT_EQ(CodeOf(reply), "NotAuthorizedException");
    }
    now = kStart + 601;
    EXPECT_EQ(Post("v1/auth/quinterra/refresh", Json{{"refreshToken", token}}.dump()).status, 401);
    now = kStart;
    EXPECT_TRUE(sandbox.Accounts().RevokeRefreshToken(token));
    EXPECT_EQ(Post("v1/auth/quinterra/refresh", Json{{"refreshToken", token}}.dump()).status, 401);
}

TEST_F(AccountsTest, FederatedSignInBindsTheProviderAndReportsAClash) {
    sandbox.Accounts().AddProviderToken({"Google", "g-token", "Gil@example.com"});
    sandbox.Accounts().AddProviderToken({"Apple", "a-token", "gil@example.com"});
    sandbox.Accounts().AddProviderToken({"Facebook", "f-token", "fay@example.com", false});
    auto body = [](std::string token, std::string provider) {
        return Json{{"accessToken", token}, {"email", ""}, {"identityProvider", provider},
                    {"authorizationCode", ""}, {"appleUserId", ""}}.dump();
    };

    // Sent as the client does: the base URL's slash and the path's.
    auto first = Post("v1//auth/quinterra/sign-in-fed", body("g-token", "Google"));
    ASSERT_EQ(first.status, 200) << first.body;
    Json result = Parse(first);
    EXPECT_EQ(result["IdentityProvider"], "Google");
    EXPECT_EQ(result["FirstTimeInGame"], true);
    EXPECT_TRUE(result["AuthenticationResult"].is_null());
    EXPECT_FALSE(result["RefreshToken"].get<std::string>().empty());
    const std::string id = result["PlayerId"];
    EXPECT_EQ(sandbox.Accounts().FindByEmail("gil@example.com")->identityProvider, "Google");
    EXPECT_EQ(Signed(SessionOf(result), "GET", "/v1/player").status, 200);
    EXPECT_EQ(Parse(Post("v1/auth/quinterra/sign-in-fed", body("g-token", "Google")))["FirstTimeInGame"], false);
    // The federated refresh token also renews through the plain refresh.
    Json plain = Parse(Post("v1/auth/quinterra/refresh", Json{{"refreshToken", result["RefreshToken"]}}.dump()));
    EXPECT_EQ(plain["PlayerId"], id);
    EXPECT_EQ(plain["IdentityProvider"], "Google");

    const auto sessions = sandbox.Sessions().All().size();
    Json clash = Parse(Post("v1//auth/quinterra/sign-in-fed", body("a-token", "Apple")));
    EXPECT_EQ(clash["IdentityProvider"], "Google");
    EXPECT_EQ(clash["Credentials"]["AccessKeyId"], "");
    EXPECT_EQ(sandbox.Sessions().All().size(), sessions);  // nothing issued to the clashing provider

    EXPECT_EQ(CodeOf(Post("v1//auth/quinterra/sign-in-fed", body("a-token", "Google"))), "NotAuthorizedException");
    EXPECT_EQ(Parse(Post("v1//auth/quinterra/sign-in-fed", body("f-token", "Facebook")))["RefreshToken"], "");

    auto refresh = [&](std::string token, std::string player, std::string provider) {
        return Post("beta//auth/quinterra/refresh-fed",
                    Json{{"accessToken", token}, {"playerId", player}, {"identityProvider", provider}}.dump());
    };
    auto renewed = refresh("g-token", id, "Google");
    ASSERT_EQ(renewed.status, 200) << renewed.body;
    EXPECT_EQ(Parse(renewed)["PlayerId"], id);
    EXPECT_EQ(Parse(renewed)["FirstTimeInGame"], false);
    EXPECT_EQ(refresh("g-token", "someone-else", "Google").status, 401);
    EXPECT_EQ(refresh("a-token", id, "Apple").status, 401);
}

TEST_F(AccountsTest, QuickAccountAndItsCredentials) {
    auto made = Post("v1/auth/quinterra/id",
                     R"({"nickname":"Quick","avatarIdx":3,"avatarImage":null,"language":"es"})");
    ASSERT_EQ(made.status, 200) << made.body;
    Json session = Parse(made);
    std::vector<std::string> keys;
    for (auto& [key, value] : session.items()) keys.push_back(key);
    EXPECT_THAT(keys, ::testing::ElementsAre("Credentials", "playerId", "Auth", "identityProvider", "Expiration",
                                             "RefreshToken"));
    const std::string id = session["playerId"];
    EXPECT_EQ(base::DateTime::ParseIso8601Utc(session["Credentials"]["Expiration"].get<std::string>()),
              base::DateTime::FromUnixTimeSeconds(kStart + 3600));
    Json player = Parse(Signed(SessionOf(session), "GET", "/v1/player"));
    EXPECT_EQ(player["nickname"], "Quick");
    EXPECT_EQ(player["avatarIdx"], 3);
    EXPECT_EQ(player["language"], "es");
    EXPECT_TRUE(sandbox.Accounts().FindByPlayer(id)->quick);

    auto credentials = client->Send({"GET", Url(HostKind::Api, "v1/auth/quinterra/credentials"),
                                     {{"X-Zun-Identity-Id", id}, {"X-Zun-Game-Id", "1"}}, ""});
    ASSERT_EQ(credentials.status, 200) << credentials.body;
    EXPECT_EQ(Parse(credentials)["playerId"], id);
    EXPECT_EQ(Signed(SessionOf(Parse(credentials)), "GET", "/v1/player").status, 200);

    // A player id alone renews only a quick account.
    const std::string email = AddPlayer();
    for (const std::string& other : {email, std::string("unknown"), std::string()}) {
        auto refused = client->Send({"GET", Url(HostKind::Api, "v1/auth/quinterra/credentials"),
                                     {{"X-Zun-Identity-Id", other}}, ""});
        EXPECT_EQ(refused.status, 400) << other;
        EXPECT_EQ(CodeOf(refused), "NotAuthorizedException");
    }
    EXPECT_EQ(Post("v1/auth/quinterra/id", R"({"nickname":" "})").status, 400);
}

TEST_F(AccountsTest, RegistrationConfirmationAndPasswords) {
    auto signUp = [&](std::string email, Headers extra = {{"X-Zun-Identity-Id", ""}}) {
        return Post("v1/auth/quinterra/sign-up",
                    Json{{"nickname", "Reg"}, {"password", "first"}, {"email", email}, {"city", ""},
                         {"country", ""}, {"countryFull", ""}, {"avatarIdx", 0}, {"birthDate", "05/31/2000 00:00:00"},
                         {"language", "en"}}.dump(),
                    extra);
    };
    auto made = signUp("reg@example.com");
    ASSERT_EQ(made.status, 200) << made.body;
    EXPECT_EQ(CodeOf(signUp("REG@example.com")), "UsernameExistsException");
    EXPECT_EQ(CodeOf(SignIn("reg@example.com", "first")), "UserNotFoundException");  // not confirmed yet
    ASSERT_EQ(sandbox.Accounts().Mails().size(), 1u);
    EXPECT_EQ(sandbox.Accounts().Mails()[0].kind, "confirmation");

    EXPECT_EQ(Post("v1/auth/quinterra/resend-confirmation-code", R"({"username":"reg@example.com"})").status, 200);
    EXPECT_EQ(CodeOf(Post("v1/auth/quinterra/forgot-password", R"({"username":"no@example.com"})")),
              "UserNotFoundException");
    EXPECT_EQ(Post("v1/auth/quinterra/forgot-password", R"({"username":"reg@example.com"})").status, 200);
    ASSERT_EQ(sandbox.Accounts().Mails().size(), 3u);
    EXPECT_EQ(sandbox.Accounts().Mails()[2].kind, "password-reset");

    ASSERT_TRUE(sandbox.Accounts().Confirm("reg@example.com"));
    Json result = Parse(SignIn("reg@example.com", "first"));
    EXPECT_EQ(Parse(Signed(SessionOf(result), "GET", "/v1/player"))["birthDate"], "05/31/2000 00:00:00");
    const std::string accessToken = result["AuthenticationResult"]["AccessToken"];
    auto change = [&](std::string token, std::string previous, std::string proposed) {
        return Post("v1/auth/quinterra/change-password",
                    Json{{"accessToken", token}, {"previousPassword", previous}, {"proposedPassword", proposed}}.dump());
    };
    EXPECT_EQ(CodeOf(change("", "first", "second")), "NotAuthorizedException");
    EXPECT_EQ(CodeOf(change(accessToken, "wrong", "second")), "NotAuthorizedException");
    EXPECT_EQ(CodeOf(change(accessToken, "first", "")), "InvalidPasswordException");
    EXPECT_EQ(change(accessToken, "first", "second").status, 200);
    EXPECT_EQ(CodeOf(SignIn("reg@example.com", "first")), "NotAuthorizedException");
    EXPECT_EQ(SignIn("reg@example.com", "second").status, 200);

    // A quick player who registers keeps its id and records.
    const std::string quick = sandbox.Accounts().AddQuickAccount({.playerId = "quick-1", .nickname = "Q"});
    sandbox.Accounts().SetConfirmOnSignUp(true);
    ASSERT_EQ(signUp("q@example.com", {{"X-Zun-Identity-Id", quick}}).status, 200);
    auto converted = sandbox.Accounts().FindByEmail("q@example.com");
    ASSERT_TRUE(converted);
    EXPECT_EQ(converted->playerId, "quick-1");
    EXPECT_FALSE(converted->quick);
    EXPECT_EQ(Parse(SignIn("q@example.com", "first"))["PlayerId"], "quick-1");
}

TEST_F(AccountsTest, SignedPlayerReadsAndWrites) {
    const std::string id = AddPlayer();
    sandbox.Accounts().AddQuickAccount({.playerId = "a b+c", .nickname = "Spacey"});
    ASSERT_TRUE(sandbox.Accounts().MergeWithdrawData(id, R"({"available":12.5})"));
    Session session = SessionOf(Parse(SignIn("ana@example.com", "pw-1")));

    Json sent{{"playerId", "forged"}, {"nickname", "Anita"}, {"email", "ana@example.com"}, {"pass", "secret"},
              {"city", "Lugo"}};
    auto put = Signed(session, "PUT", "/v1/player", "", sent.dump());
    ASSERT_EQ(put.status, 200) << put.body;
    Json back = Parse(put);
    EXPECT_EQ(back["playerId"], id);
    EXPECT_EQ(back["nickname"], "Anita");
    EXPECT_EQ(back["pass"], "");
    EXPECT_TRUE(back.contains("avatarImage") && back.contains("geoCountryCode"));
    auto stored = sandbox.Accounts().FindByPlayer(id)->userGame;
    EXPECT_EQ(stored["city"], "Lugo");
    EXPECT_EQ(stored["playerId"], id);
    EXPECT_FALSE(stored.contains("pass"));
    EXPECT_EQ(CodeOf(Signed(session, "PUT", "/v1/player", "", R"({"nickname":"spacey"})")), "nicknameAlreadyTaken");
    EXPECT_EQ(Signed(session, "PUT", "/v1/player", "", "[1]").status, 400);

    auto profile = Signed(session, "POST", "/v1/player/update", "",
                          R"({"nickname":"Ana2","avatarImage":{"small":"c21hbGw=","big":"Ymln"},"type":"nickname","email":"ana@example.com"})");
    ASSERT_EQ(profile.status, 200) << profile.body;
    EXPECT_THAT(Parse(profile)["avatarUrl"].get<std::string>(), HasSubstr(id));
    auto social = Signed(session, "POST", "/v1/player/update", "",
                         R"({"type":"socialMedia","socialMedia":[{"name":"Twitch","url":"https://t.example/a"}]})");
    ASSERT_EQ(social.status, 200) << social.body;
    EXPECT_EQ(Parse(social)["socialMedia"][0]["name"], "Twitch");
    EXPECT_EQ(Parse(social)["nickname"], "Ana2");
    EXPECT_TRUE(Parse(social)["ranking"].contains("fakePosition"));

    EXPECT_EQ(Parse(Signed(session, "GET", "/v1/player/info/a%20b%2Bc"))["nickname"], "Spacey");
    EXPECT_EQ(Signed(session, "GET", "/v1/player/info/nobody").body, "{}");

    sandbox.Accounts().SetPrizeAmount("hourly", 25);
    EXPECT_EQ(Signed(session, "GET", "/v1/player/prize", "code=hourly").status, 200);
    Json afterPrize = Parse(Signed(session, "GET", "/v1/player"));
    EXPECT_EQ(afterPrize["fake"], 1025);
    EXPECT_EQ(afterPrize["prizes"][0]["code"], "hourly");
    EXPECT_EQ(Signed(session, "GET", "/v1/player/prize").status, 400);

    EXPECT_EQ(Parse(Signed(session, "GET", "/v1/player/payouts/"))["available"], 12.5);
    EXPECT_EQ(Parse(Signed(session, "GET", "/v1/player/payouts/"))["email"], "ana@example.com");
    ASSERT_TRUE(sandbox.Accounts().SetTournaments(R"([{"id":"t1","date":"2026-01-01T00:00:00Z"}])"));
    ASSERT_TRUE(sandbox.Accounts().SetBracketConfigs(R"([{"id":"b1"}])"));
    EXPECT_FALSE(sandbox.Accounts().SetBracketConfigs(R"({"id":"b1"})"));
    EXPECT_EQ(Parse(Signed(session, "GET", "/v1/game/tourns/actives"))["items"][0]["id"], "t1");
    EXPECT_EQ(Parse(Signed(session, "GET", "/v1/brackets/configs"))["configs"][0]["id"], "b1");
    EXPECT_EQ(Parse(Signed(session, "GET", "/v1/game/matchesandtourns"))["tournaments"][0]["id"], "t1");
    sandbox.Accounts().SetWinAmount(250);
    EXPECT_EQ(Parse(Signed(session, "GET", "/v1/default"))["winAmount"], 250);

    // "players/" takes the record URL-escaped as a whole.
    EXPECT_EQ(Parse(Signed(session, "POST", "/v1/players/", "", "%7B%22city%22%3A%22Vigo%22%7D"))["city"], "Vigo");

    const std::string event = R"({"deviceId":{"idfa":"","idfv":"","gpsadid":"g","adid":"a"},"eventName":"tutorialEnd"})";
    EXPECT_EQ(Signed(session, "POST", "/v1/player/events", "", event).status, 200);
    EXPECT_EQ(Post("v1/player/events/public", R"({"deviceId":{"adid":"a"},"eventName":"tutorialStart"})").status, 200);
    auto events = sandbox.Accounts().Events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].playerId, id);
    EXPECT_TRUE(events[0].isSigned);
    EXPECT_EQ(events[1].eventName, "tutorialStart");
    EXPECT_EQ(events[1].playerId, "");

    // Unsigned, none of these is served.
    for (const char* path : {"v1/player", "v1/player/payouts/", "v1/brackets/configs", "v1/default"})
        EXPECT_EQ(client->Get(Url(HostKind::Api, path)).status, 403) << path;
    // A signer without an account reads "{}".
    sandbox.Sessions().Add({"ASIALONE", "secret", "token", "no-account"});
    EXPECT_EQ(Signed({"ASIALONE", "secret", "token", ""}, "GET", "/v1/player").body, "{}");
}

TEST_F(AccountsTest, NicknamesOnboardingAndAttribution) {
    AddPlayer();
    sandbox.Accounts().AddTakenNickname("a&b c");
    auto check = [&](std::string query) {
        return client->Get(Url(HostKind::Api, "v1/player/nickname/check?" + query + "&noCache=5"));
    };
    EXPECT_EQ(check("nickname=Free%20One").status, 200);
    EXPECT_EQ(check("nickname=Free%20One").body, "Free One");
    EXPECT_EQ(CodeOf(check("nickname=a%26b%20c")), "nicknameAlreadyTaken");
    EXPECT_EQ(CodeOf(check("nickname=ANA")), "nicknameAlreadyTaken");  // an account's, without case
    auto proposed = check("autoalias=%20True");
    ASSERT_EQ(proposed.status, 200);
    EXPECT_THAT(proposed.body, ::testing::StartsWith("Player"));

    auto head = [&](std::string query) {
        return client->Send({"HEAD", Url(HostKind::Api, "v1/player?" + query), {}, ""}).status;
    };
    EXPECT_EQ(head("nickname=a%26b%20c"), 200);
    EXPECT_EQ(head("nickname=Free"), 404);
    EXPECT_EQ(head(""), 400);

    EXPECT_EQ(Parse(client->Get(Url(HostKind::Api, "v1/players/onBoarding?noCache=1")))["onBoardingType"], "X001");
    sandbox.Accounts().SetOnboardingType("X007");
    EXPECT_EQ(Parse(client->Get(Url(HostKind::Api, "v1/players/onBoarding")))["onBoardingType"], "X007");

    auto initial = client->Get(Url(HostKind::Api, "v1/auth/quinterra/set-initial-data?body=%7B%22adid%22%3A%22x%22%7D&noCache=1"));
    ASSERT_EQ(initial.status, 200) << initial.body;
    const std::string analyticsId = Parse(initial)["id"];
    ASSERT_EQ(sandbox.Accounts().Attributions().size(), 1u);
    EXPECT_EQ(sandbox.Accounts().Attributions()[0].first["adid"], "x");
    EXPECT_EQ(sandbox.Accounts().Attributions()[0].second, analyticsId);
    EXPECT_EQ(client->Get(Url(HostKind::Api, "v1/auth/quinterra/set-initial-data?body=nope")).status, 400);
}

TEST_F(AccountsTest, ExpirySkewAndLifetimeShapeWhatTheRepliesSay) {
    AddPlayer();
    sandbox.Accounts().SetCredentialLifetime(120);
    sandbox.Accounts().SetExpirySkew(-60);
    Json result = Parse(SignIn("ana@example.com", "pw-1"));
    EXPECT_EQ(result["AuthenticationResult"]["ExpiresIn"], 60);
    EXPECT_EQ(base::DateTime::ParseIso8601Utc(result["Credentials"]["Expiration"].get<std::string>()),
              base::DateTime::FromUnixTimeSeconds(kStart + 60));
    Session session = SessionOf(result);
    now = kStart + 100;  // past what the reply said, within the real lifetime
    EXPECT_EQ(Signed(session, "GET", "/v1/player").status, 200);
    now = kStart + 121;
    EXPECT_EQ(Signed(session, "GET", "/v1/player").status, 403);
}

TEST_F(AccountsTest, TestRoutesAndFaultsStillWinOverTheBuiltInOnes) {
    AddPlayer();
    auto journal = sandbox.Reply("POST", "auth/quinterra/sign-in", R"({"code":"LimitExceededException"})", 400,
                                 Signing::Unsigned);
    EXPECT_EQ(CodeOf(SignIn("ana@example.com", "pw-1")), "LimitExceededException");
    EXPECT_EQ(journal->Size(), 1u);
    ASSERT_TRUE(sandbox.RemoveRoute(HostKind::Api, "POST", "auth/quinterra/sign-in"));
    sandbox.SetFault(HostKind::Api, "POST", "auth/quinterra/sign-in", Fault::Status(503));
    EXPECT_EQ(SignIn("ana@example.com", "pw-1").status, 503);
    sandbox.ClearFaults();
    EXPECT_EQ(SignIn("ana@example.com", "pw-1").status, 404);  // the removed route stays removed

    // A test's route for the federated call catches the client's doubled slash too.
    sandbox.Reply("POST", "auth/quinterra/sign-in-fed", R"({"code":"Scripted"})", 400, Signing::Unsigned);
    EXPECT_EQ(CodeOf(Post("v1//auth/quinterra/sign-in-fed", "{}")), "Scripted");
}

TEST(SeededAccount, DerivedAgainFromTheSameSeedOnly) {
    const SeededAccount a = DeriveSeededAccount("orvel-run");
    const SeededAccount b = DeriveSeededAccount("orvel-run");
    const SeededAccount other = DeriveSeededAccount("orvel-run2");
    EXPECT_EQ(a.email, b.email);
    EXPECT_EQ(a.password, b.password);
    EXPECT_EQ(a.playerId, b.playerId);
    EXPECT_EQ(a.refreshToken, b.refreshToken);
    EXPECT_NE(a.email, other.email);
    EXPECT_NE(a.refreshToken, other.refreshToken);
    EXPECT_THAT(a.email, HasSubstr("@"));
    EXPECT_EQ(a.playerId.size(), 36u);
    EXPECT_TRUE(DeriveSeededAccount("").email.empty());
}

TEST(SeededAccount, ARefreshTokenOutlivesTheSandboxThatIssuedIt) {
    const SeededAccount seeded = DeriveSeededAccount("stable seed");
    std::string token;
    {
        Sandbox first(SandboxOptions{.seed = "stable seed"});
        ASSERT_TRUE(first.Start());
        HttpsClient client(first.caFile());
        auto reply = client.Send({"POST", first.BaseUrl(HostKind::Api) + "v1/auth/quinterra/sign-in",
                                  {{"Content-Type", "application/json"}},
                                  Json{{"username", seeded.email}, {"password", seeded.password}}.dump()});
        ASSERT_EQ(reply.status, 200) << reply.body;
        Json result = Parse(reply);
        EXPECT_EQ(result["PlayerId"], seeded.playerId);
        token = result["AuthenticationResult"]["RefreshToken"];
        EXPECT_EQ(token, seeded.refreshToken);
        EXPECT_EQ(first.Accounts().Seeded().email, seeded.email);
    }
    auto refreshIn = [&](Sandbox& sandbox) {
        EXPECT_TRUE(sandbox.Start());
        HttpsClient client(sandbox.caFile());
        return client.Send({"POST", sandbox.BaseUrl(HostKind::Api) + "v1/auth/quinterra/refresh",
                            {{"Content-Type", "application/json"}}, Json{{"refreshToken", token}}.dump()});
    };
    Sandbox second(SandboxOptions{.seed = "stable seed"});
    auto again = refreshIn(second);
    ASSERT_EQ(again.status, 200) << again.body;
    EXPECT_EQ(Parse(again)["PlayerId"], seeded.playerId);
    auto account = second.Accounts().FindByEmail(seeded.email);
    ASSERT_TRUE(account);
    EXPECT_TRUE(account->confirmed);

    Sandbox unseeded;
    EXPECT_EQ(refreshIn(unseeded).status, 401);
}

// The default world gives the seeded player what the play road needs and files the lobby; a
// world whose parts do not read changes nothing.
TEST(SeededAccount, TheDefaultWorldSeedsThePlayerAndTheLobby) {
    Sandbox sandbox(SandboxOptions{.seed = "world seed"});
    ASSERT_TRUE(sandbox.Start());
    EXPECT_TRUE(sandbox.LoadWorld(DefaultWorld()).empty());
    const auto account = sandbox.Accounts().FindByPlayer(sandbox.Accounts().Seeded().playerId);
    ASSERT_TRUE(account.has_value());
    const Json& game = account->userGame;
    EXPECT_EQ(game["playerId"], account->playerId);
    EXPECT_FALSE(game["birthDate"].get<std::string>().empty());
    EXPECT_EQ(game["cards"].size(), 1u);
    EXPECT_GT(game["ad"]["rewardAmount"].get<int>(), 0);
    EXPECT_EQ(game["payments"].size(), 3u);
    EXPECT_FALSE(game["fakeBets"].empty());
    EXPECT_FALSE(game["realBets"].empty());
    std::set<std::string> pots;
    for (const Json& t : sandbox.Accounts().Tournaments()) pots.insert(t["pot"]["type"].get<std::string>());
    EXPECT_EQ(pots, (std::set<std::string>{"B", "F", "R", "S"}));

    std::string error;
    for (const char* world : {R"({"player": [1]})", R"({"lobby": {}})", "[]"}) {
        SCOPED_TRACE(world);
        EXPECT_FALSE(sandbox.Accounts().LoadWorld(world, account->playerId, error));
        EXPECT_FALSE(error.empty());
    }
    EXPECT_FALSE(sandbox.Accounts().LoadWorld(R"({"player": {"birthDate": ""}})", "nobody", error));
    EXPECT_EQ(sandbox.Accounts().FindByPlayer(account->playerId)->userGame, game);
    EXPECT_EQ(sandbox.Accounts().Tournaments().size(), 7u);
}

}  // namespace
}  // namespace orvel::testing
