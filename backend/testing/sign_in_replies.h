#pragma once
// The sign-in family's replies, as the sandbox's Reply routes give them, and the three reads of
// the initial data, answered so a sign-in completes. Header-only, for the backend's tests.
#include <optional>
#include <string>

#include "backend/testing/test_session.h"
#include "platform/engine/record.h"
#include "sandbox/sandbox.h"

namespace orvel::testing {

// The virtual clock's now (12:00:00Z) plus an hour.
inline constexpr const char* kSessionExpiration = "2024-03-01T13:00:00Z";

inline engine::Json CredentialsJson(const TestSession& s, const std::string& expiration = kSessionExpiration) {
    return {{"AccessKeyId", s.accessKeyId},
            {"Expiration", expiration},
            {"SecretKey", s.secretKey},
            {"SessionToken", s.sessionToken}};
}

// The e-mail sign-in's and the refresh's reply; no refresh token: the key is left out.
inline std::string SignInReplyJson(const TestSession& s, int expiresIn = 3600,
                                   std::optional<std::string> refreshToken = "refresh-token-1") {
    engine::Json tokens = {{"AccessToken", "access-token-1"}, {"ExpiresIn", expiresIn}, {"IdToken", "id-token-1"}};
    if (refreshToken) tokens["RefreshToken"] = *refreshToken;
    tokens["TokenType"] = "Bearer";
    return engine::Json{{"Credentials", CredentialsJson(s)},
                        {"AuthenticationResult", tokens},
                        {"Auth", "realtime-auth-1"},
                        {"PlayerId", s.playerId},
                        {"IdentityProvider", ""},
                        {"FirstTimeInGame", false}}
        .dump();
}

// The federated calls' reply.
inline std::string FederatedReplyJson(const TestSession& s, const std::string& boundProvider,
                                      const std::string& refreshToken, bool firstTime = false) {
    return engine::Json{{"Credentials", CredentialsJson(s)},
                        {"Auth", "realtime-auth-1"},
                        {"PlayerId", s.playerId},
                        {"IdentityProvider", boundProvider},
                        {"FirstTimeInGame", firstTime},
                        {"RefreshToken", refreshToken}}
        .dump();
}

// The quick account's and the credentials' reply: a session record itself.
inline std::string QuickReplyJson(const TestSession& s, const std::string& expiration = kSessionExpiration) {
    return engine::Json{{"Credentials", CredentialsJson(s, expiration)},
                        {"playerId", s.playerId},
                        {"Auth", "realtime-auth-1"},
                        {"identityProvider", ""},
                        {"Expiration", ""},
                        {"RefreshToken", ""}}
        .dump();
}

inline std::string UserGameJson(const std::string& playerId, const std::string& birthDate = "") {
    return engine::Json{{"playerId", playerId},
                        {"nickname", "Ana"},
                        {"birthDate", birthDate},
                        {"real", 5.5},
                        {"fake", 120},
                        {"realBets", {{{"id", "real-bet"}}}},
                        {"fakeBets", {{{"id", "zb-bet"}}}},
                        {"stats", engine::Json::object()}}
        .dump();
}

// The initial data, each part answered 200.
struct GateRoutes {
    std::shared_ptr<sandbox::RouteJournal> payouts, player, tournaments, brackets;
};

inline GateRoutes ReplyGate(sandbox::Sandbox& sandbox, const std::string& playerId,
                            const std::string& birthDate = "") {
    GateRoutes routes;
    routes.payouts = sandbox.Reply("GET", "player/payouts/", R"({"currency":"EUR","balance":5.5})");
    routes.player = sandbox.Reply("GET", "player", UserGameJson(playerId, birthDate));
    routes.tournaments =
        sandbox.Reply("GET", "game/tourns/actives",
                      R"({"items":[{"id":"t1","type":"tournament","date":"2024-03-01T09:15:42Z"},)"
                      R"({"id":"b0","type":"bracket","date":"2024-03-01T09:15:42Z"}]})");
    routes.brackets = sandbox.Reply("GET", "brackets/configs", R"({"configs":[{"id":"c1","type":"x"}]})");
    return routes;
}

}  // namespace orvel::testing
