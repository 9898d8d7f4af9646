#include "sandbox/accounts.h"

#include "platform/base/encoding.h"
#include "platform/base/strings.h"
#include "platform/crypto/bytes.h"
#include "platform/crypto/hash.h"
#include "platform/crypto/random.h"
#include "sandbox/json_fields.h"
#include "sandbox/sandbox.h"

#include <openssl/crypto.h>

#include <ctime>
#include <memory>
#include <utility>

namespace sandbox {

using Json = nlohmann::ordered_json;

// Only a salted hash of the password is kept.
struct Accounts::Account {
    std::string playerId;
    std::string email;  // lower case; "" for a quick account
    std::string salt;
    std::string passwordHash;
    bool confirmed = false;
    std::string identityProvider;
    Json userGame;
    Json withdrawData;
    Json socialMedia = Json::array();
    bool signedIn = false;  // "FirstTimeInGame" until the first sign-in

    bool quick() const { return email.empty(); }
    std::string nickname() const {
        auto it = userGame.find("nickname");
        return it != userGame.end() && it->is_string() ? it->get<std::string>() : std::string();
    }
};

namespace {

constexpr const char* kPlayerDataKeys[] = {
    "playerId", "nickname",  "email",    "pass",     "birthDate", "avatarImage", "avatarUrl",
    "repoAvatar", "repoEvents", "firstName", "lastName", "address", "city",    "province",
    "country",  "countryFull", "zip",    "phone",    "language",  "level",       "victories",
    "victoriesInARow", "changes", "prizes", "multi", "created",   "cards",       "rank",
    "gender",   "cardId",    "depositDone", "geoCountryCode", "ad", "friendShareCode"};

// The text at `key`; nullopt when it is absent or not a text.
std::optional<std::string> Text(const Json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = base::AsciiToLower(c);
    return out;
}

std::string RandomHex(std::size_t bytes) {
    auto random = crypto::RandomBytes(bytes);
    if (!random) throw std::runtime_error("no random bytes for a token");
    return crypto::ToHex(*random);
}

std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// "2026-01-31T09:15:42Z", the form the client reads as UTC.
std::string Iso8601(std::int64_t unixSeconds) {
    std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

std::string Uuid(std::string_view hex) {
    std::string h(hex.substr(0, 32));
    return h.substr(0, 8) + "-" + h.substr(8, 4) + "-" + h.substr(12, 4) + "-" + h.substr(16, 4) + "-" + h.substr(20, 12);
}

bool SameSecret(std::string_view a, std::string_view b) {
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string PasswordHash(std::string_view salt, std::string_view password) {
    return crypto::HmacSha256Hex(salt, password);
}

Response Refused(int status, std::string_view message) {
    return Response::Error(status, "NotAuthorizedException", message);
}

Response BadParameter(std::string_view message) {
    return Response::Error(400, "InvalidParameterException", message);
}

Json DefaultUserGame(const std::string& playerId, const std::string& nickname, const std::string& email,
                     const std::string& created) {
    return Json{{"playerId", playerId},
                {"nickname", nickname},
                {"email", email},
                {"birthDate", ""},
                {"avatarIdx", 0},
                {"avatar", ""},
                {"avatarUrl", ""},
                {"repoAvatar", {{"big", ""}, {"small", ""}, {"xsmall", ""}}},
                {"repoEvents", ""},
                {"city", ""},
                {"country", ""},
                {"countryFull", ""},
                {"language", ""},
                {"level", 1},
                {"real", 0},
                {"fake", 1000},
                {"bonus", 0},
                {"totalGems", 0},
                {"gems", 0},
                {"created", created},
                {"victories", 0},
                {"victoriesInARow", 0},
                {"changes", 1},
                {"address", ""},
                {"phone", ""},
                {"firstName", ""},
                {"lastName", ""},
                {"province", ""},
                {"zip", ""},
                {"gender", ""},
                {"cardId", ""},
                {"depositDone", false},
                {"bonusViewed", ""},
                {"friendShareCode", ""},
                {"gameId", ""},
                {"realBets", Json::array()},
                {"fakeBets", Json::array()},
                {"modes", Json::array()},
                {"payments", Json::array()},
                {"offers", Json::array()},
                {"prizes", Json::array()},
                {"multi", 0},
                {"cards", Json::array()},
                {"rank", {{"realCrowns", 0}, {"fakeCrowns", 0}}},
                {"stats", Json::object()},
                {"ad", {{"mediation", false}, {"rewardFrequency", 0}, {"rewardCurrency", ""}, {"rewardAmount", 0}, {"minMatches", 15}}}};
}

Json DefaultWithdrawData(const std::string& email) {
    return Json{{"currency", "EUR"}, {"email", email},  {"balance", 0},         {"bonus", 0},
                {"available", 0},    {"minimum", 10},   {"surcharge", 0},       {"surchargeAmount", 0},
                {"rate", 0},         {"rateAmount", 0}, {"minReals", 0},        {"numReals", 0},
                {"pending", {{"id", ""}, {"amount", 0}, {"bonus", 0}}}};
}

// Top-level keys of `patch` replace the record's; false when the text is not a JSON object.
bool Merge(Json& record, std::string_view patch) {
    if (patch.empty()) return true;
    auto object = ParseObject(patch);
    if (!object) return false;
    for (auto& [key, value] : object->items()) record[key] = value;
    return true;
}

Json PlayerDataOf(const Json& userGame) {
    Json out = Json::object();
    for (const char* key : kPlayerDataKeys) {
        if (std::string_view(key) == "pass") {
            out[key] = "";
        } else if (auto it = userGame.find(key); it != userGame.end()) {
            out[key] = *it;
        } else if (std::string_view(key) == "avatarImage") {
            out[key] = {{"small", ""}, {"big", ""}};
        } else if (std::string_view(key) == "geoCountryCode") {
            out[key] = "";
        }
    }
    return out;
}

double Number(const Json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_number() ? it->get<double>() : 0.0;
}

}  // namespace

Accounts::Accounts() = default;
Accounts::~Accounts() = default;

std::string Iso8601Utc(std::int64_t unixSeconds) { return Iso8601(unixSeconds); }

SeededAccount DeriveSeededAccount(std::string_view seed) {
    if (seed.empty()) return {};
    auto derive = [&](std::string_view label) { return crypto::HmacSha256Hex(seed, "orvel-sandbox/" + std::string(label)); };
    SeededAccount out;
    out.email = "player-" + derive("email").substr(0, 12) + "@sandbox.orvel.test";
    out.password = "Sb-" + derive("password").substr(0, 24);
    out.playerId = Uuid(derive("player"));
    out.refreshToken = "rt-" + derive("refresh");
    out.nickname = "Seed" + derive("nickname").substr(0, 6);
    return out;
}

void Accounts::Install(Sandbox& sandbox, const SandboxOptions& options) {
    {
        std::lock_guard lock(m_mutex);
        m_sandbox = &sandbox;
        m_seeded = DeriveSeededAccount(options.seed);
        if (!m_seeded.email.empty())
            AddEmailLocked({.email = m_seeded.email, .password = m_seeded.password, .confirmed = true,
                            .nickname = m_seeded.nickname, .playerId = m_seeded.playerId});
    }
    auto route = [&](const char* method, std::string pattern, Response (Accounts::*call)(const Request&),
                     Signing signing = Signing::Unsigned) {
        sandbox.AddRoute(method, std::move(pattern), [this, call](const Request& r) { return (this->*call)(r); }, signing);
    };
    route("POST", "auth/quinterra/sign-in", &Accounts::SignIn);
    route("POST", "auth/quinterra/refresh", &Accounts::Refresh);
    // The client sends these two as base + "/auth/...": the path table reads "//" as "/".
    route("POST", "auth/quinterra/sign-in-fed", &Accounts::SignInFederated);
    route("POST", "auth/quinterra/refresh-fed", &Accounts::RefreshFederated);
    route("POST", "auth/quinterra/id", &Accounts::QuickAccount);
    route("GET", "auth/quinterra/credentials", &Accounts::QuickCredentials);
    route("POST", "auth/quinterra/sign-up", &Accounts::SignUp);
    route("POST", "auth/quinterra/change-password", &Accounts::ChangePassword);
    sandbox.AddRoute("POST", "auth/quinterra/forgot-password",
                     [this](const Request& r) { return MailRequest(r, "password-reset"); });
    sandbox.AddRoute("POST", "auth/quinterra/resend-confirmation-code",
                     [this](const Request& r) { return MailRequest(r, "confirmation"); });
    route("GET", "auth/quinterra/set-initial-data", &Accounts::SetInitialData);
    sandbox.AddRoute("GET", "players/onBoarding", [this](const Request&) {
        std::lock_guard lock(m_mutex);
        return Reply(Json{{"onBoardingType", m_onboardingType}});
    });
    route("GET", "player/nickname/check", &Accounts::NicknameCheck);
    sandbox.AddRoute("POST", "player/events/public", [this](const Request& r) { return Event(r, false); });

    route("GET", "player", &Accounts::PlayerRead, Signing::Signed);
    sandbox.AddRoute("PUT", "player", [this](const Request& r) { return PlayerWrite(r, false); }, Signing::Signed);
    // Its own route: without one the signed GET would answer the HEAD.
    route("HEAD", "player", &Accounts::NicknameHead);
    route("POST", "player/update", &Accounts::PlayerUpdate, Signing::Signed);
    route("GET", "player/info/{id}", &Accounts::PlayerInfo, Signing::Signed);
    route("GET", "player/prize", &Accounts::Prize, Signing::Signed);
    route("GET", "player/payouts/", &Accounts::Payouts, Signing::Signed);
    sandbox.AddRoute("GET", "game/tourns/actives", [this](const Request&) {
        std::lock_guard lock(m_mutex);
        return Reply(Json{{"items", m_tournaments}});
    }, Signing::Signed);
    sandbox.AddRoute("GET", "brackets/configs", [this](const Request&) {
        std::lock_guard lock(m_mutex);
        return Reply(Json{{"configs", m_bracketConfigs}});
    }, Signing::Signed);
    route("GET", "game/matchesandtourns", &Accounts::MatchesAndTournaments, Signing::Signed);
    sandbox.AddRoute("GET", "default", [this](const Request&) {
        std::lock_guard lock(m_mutex);
        return Reply(Json{{"winAmount", m_winAmount}});
    }, Signing::Signed);
    sandbox.AddRoute("POST", "players/", [this](const Request& r) { return PlayerWrite(r, true); }, Signing::Signed);
    sandbox.AddRoute("POST", "player/events", [this](const Request& r) { return Event(r, true); }, Signing::Signed);
}

nlohmann::ordered_json Accounts::Tournaments() const {
    std::lock_guard lock(m_mutex);
    return m_tournaments;
}

nlohmann::ordered_json Accounts::BracketConfigs() const {
    std::lock_guard lock(m_mutex);
    return m_bracketConfigs;
}

std::int64_t Accounts::Now() const { return m_sandbox ? m_sandbox->NowUnixSeconds() : std::time(nullptr); }

// ---- seeding and inspection

std::string Accounts::AddEmailAccount(EmailAccountSeed seed) {
    std::lock_guard lock(m_mutex);
    return AddEmailLocked(std::move(seed));
}

std::string Accounts::AddEmailLocked(EmailAccountSeed seed) {
    std::string email = Lower(seed.email);
    if (email.empty() || m_emailToPlayer.contains(email)) return {};
    if (!seed.playerId.empty() && m_byPlayer.contains(seed.playerId)) return {};
    auto account = std::make_unique<Account>();
    account->playerId = seed.playerId.empty() ? NewPlayerIdLocked() : seed.playerId;
    account->email = email;
    account->salt = RandomHex(16);
    account->passwordHash = PasswordHash(account->salt, seed.password);
    account->confirmed = seed.confirmed;
    account->identityProvider = seed.identityProvider;
    account->userGame = DefaultUserGame(account->playerId, seed.nickname, email, Iso8601(Now()));
    account->withdrawData = DefaultWithdrawData(email);
    if (!Merge(account->userGame, seed.userGame) || !Merge(account->withdrawData, seed.withdrawData)) return {};
    account->userGame["playerId"] = account->playerId;
    std::string id = account->playerId;
    m_emailToPlayer[email] = id;
    m_byPlayer[id] = std::move(account);
    return id;
}

std::string Accounts::AddQuickAccount(QuickAccountSeed seed) {
    std::lock_guard lock(m_mutex);
    if (!seed.playerId.empty() && m_byPlayer.contains(seed.playerId)) return {};
    auto account = std::make_unique<Account>();
    account->playerId = seed.playerId.empty() ? NewPlayerIdLocked() : seed.playerId;
    account->confirmed = true;
    account->userGame = DefaultUserGame(account->playerId, seed.nickname, "", Iso8601(Now()));
    account->withdrawData = DefaultWithdrawData("");
    if (!Merge(account->userGame, seed.userGame) || !Merge(account->withdrawData, seed.withdrawData)) return {};
    account->userGame["playerId"] = account->playerId;
    std::string id = account->playerId;
    m_byPlayer[id] = std::move(account);
    return id;
}

bool Accounts::Confirm(std::string_view email) {
    std::lock_guard lock(m_mutex);
    Account* account = ByEmailLocked(email);
    if (!account) return false;
    account->confirmed = true;
    return true;
}

void Accounts::AddProviderToken(ProviderToken token) {
    std::lock_guard lock(m_mutex);
    token.email = Lower(token.email);
    std::erase_if(m_providerTokens, [&](const ProviderToken& t) { return t.provider == token.provider && t.token == token.token; });
    m_providerTokens.push_back(std::move(token));
}

void Accounts::AddTakenNickname(std::string nickname) {
    std::lock_guard lock(m_mutex);
    m_takenNicknames.push_back(std::move(nickname));
}

void Accounts::SetOnboardingType(std::string type) {
    std::lock_guard lock(m_mutex);
    m_onboardingType = std::move(type);
}

bool Accounts::SetTournaments(std::string_view jsonList) {
    Json list = Json::parse(jsonList, nullptr, false);
    if (list.is_discarded() || !list.is_array()) return false;
    std::lock_guard lock(m_mutex);
    m_tournaments = std::move(list);
    return true;
}

bool Accounts::LoadWorld(std::string_view json, const std::string& playerId, std::string& error) {
    const Json world = Json::parse(json, nullptr, false);
    if (world.is_discarded() || !world.is_object()) {
        error = "the world is not a JSON object";
        return false;
    }
    const Json player = world.value("player", Json::object());
    const Json lobby = world.value("lobby", Json::array());
    if (!player.is_object()) {
        error = "\"player\" is not an object";
        return false;
    }
    if (!lobby.is_array()) {
        error = "\"lobby\" is not a list";
        return false;
    }
    if (!player.empty() && !playerId.empty() && !MergeUserGame(playerId, player.dump())) {
        error = "no player " + playerId + " for \"player\"";
        return false;
    }
    if (world.contains("lobby")) {
        std::lock_guard lock(m_mutex);
        m_tournaments = lobby;
    }
    return true;
}

bool Accounts::SetBracketConfigs(std::string_view jsonList) {
    Json list = Json::parse(jsonList, nullptr, false);
    if (list.is_discarded() || !list.is_array()) return false;
    std::lock_guard lock(m_mutex);
    m_bracketConfigs = std::move(list);
    return true;
}

void Accounts::SetWinAmount(double amount) {
    std::lock_guard lock(m_mutex);
    m_winAmount = amount;
}

void Accounts::SetPrizeAmount(std::string code, double amount) {
    std::lock_guard lock(m_mutex);
    m_prizes[std::move(code)] = amount;
}

void Accounts::SetCredentialLifetime(std::int64_t seconds) {
    std::lock_guard lock(m_mutex);
    m_credentialSeconds = seconds;
}

void Accounts::SetRefreshTokenLifetime(std::int64_t seconds) {
    std::lock_guard lock(m_mutex);
    m_refreshSeconds = seconds;
}

void Accounts::SetExpirySkew(std::int64_t seconds) {
    std::lock_guard lock(m_mutex);
    m_expirySkew = seconds;
}

void Accounts::SetConfirmOnSignUp(bool confirm) {
    std::lock_guard lock(m_mutex);
    m_confirmOnSignUp = confirm;
}

namespace {

AccountView ViewOf(const Accounts::Account& a) {
    AccountView v;
    v.playerId = a.playerId;
    v.email = a.email;
    v.confirmed = a.confirmed;
    v.nickname = a.nickname();
    v.identityProvider = a.identityProvider;
    v.quick = a.quick();
    v.userGame = a.userGame;
    v.withdrawData = a.withdrawData;
    for (const auto& item : a.socialMedia) v.socialMedia.push_back(item);
    return v;
}

}  // namespace

std::optional<AccountView> Accounts::FindByEmail(std::string_view email) const {
    std::lock_guard lock(m_mutex);
    auto* account = const_cast<Accounts*>(this)->ByEmailLocked(email);
    if (!account) return std::nullopt;
    return ViewOf(*account);
}

std::optional<AccountView> Accounts::FindByPlayer(std::string_view playerId) const {
    std::lock_guard lock(m_mutex);
    auto* account = const_cast<Accounts*>(this)->ByPlayerLocked(playerId);
    if (!account) return std::nullopt;
    return ViewOf(*account);
}

bool Accounts::MergeUserGame(std::string_view playerId, std::string_view jsonObject) {
    std::lock_guard lock(m_mutex);
    Account* account = ByPlayerLocked(playerId);
    if (!account || !ParseObject(jsonObject)) return false;
    Merge(account->userGame, jsonObject);
    account->userGame["playerId"] = account->playerId;
    return true;
}

bool Accounts::MergeWithdrawData(std::string_view playerId, std::string_view jsonObject) {
    std::lock_guard lock(m_mutex);
    Account* account = ByPlayerLocked(playerId);
    if (!account || !ParseObject(jsonObject)) return false;
    return Merge(account->withdrawData, jsonObject);
}

std::vector<IssuedSignIn> Accounts::Issued() const {
    std::lock_guard lock(m_mutex);
    return m_issued;
}

std::vector<std::string> Accounts::AuthTokens(std::string_view playerId) const {
    std::lock_guard lock(m_mutex);
    std::vector<std::string> out;
    for (const auto& [token, player] : m_auth)
        if (player == playerId) out.push_back(token);
    return out;
}

std::optional<std::string> Accounts::PlayerOfAuth(std::string_view auth) const {
    std::lock_guard lock(m_mutex);
    for (const auto& [token, player] : m_auth)
        if (token == auth) return player;
    return std::nullopt;
}

void Accounts::ExpireCredentials(std::string_view playerId) {
    std::lock_guard lock(m_mutex);
    const std::int64_t past = Now() - 1;
    for (auto session : m_sandbox->Sessions().All()) {
        if (session.playerId != playerId) continue;
        session.expiresAt = past;
        m_sandbox->Sessions().Add(std::move(session));
    }
    for (auto& [token, entry] : m_accessTokens)
        if (entry.playerId == playerId) entry.expiresAt = past;
}

bool Accounts::RevokeRefreshToken(std::string_view token) {
    std::lock_guard lock(m_mutex);
    return m_refreshTokens.erase(std::string(token)) > 0;
}

std::vector<AccountMail> Accounts::Mails() const {
    std::lock_guard lock(m_mutex);
    return m_mails;
}

std::vector<ServerEvent> Accounts::Events() const {
    std::lock_guard lock(m_mutex);
    return m_events;
}

std::vector<std::pair<Json, std::string>> Accounts::Attributions() const {
    std::lock_guard lock(m_mutex);
    return m_attributions;
}

// ---- internals

Accounts::Account* Accounts::ByEmailLocked(std::string_view email) {
    auto it = m_emailToPlayer.find(Lower(email));
    return it == m_emailToPlayer.end() ? nullptr : ByPlayerLocked(it->second);
}

Accounts::Account* Accounts::ByPlayerLocked(std::string_view playerId) {
    auto it = m_byPlayer.find(playerId);
    return it == m_byPlayer.end() ? nullptr : it->second.get();
}

bool Accounts::FirstSignInLocked(Account& account) {
    return !std::exchange(account.signedIn, true);
}

const ProviderToken* Accounts::ProviderTokenLocked(std::string_view provider, std::string_view token) const {
    for (const auto& known : m_providerTokens)
        if (known.provider == provider && SameSecret(known.token, token)) return &known;
    return nullptr;
}

bool Accounts::NicknameTakenLocked(std::string_view nickname, std::string_view except) const {
    const std::string wanted = Lower(nickname);
    for (const auto& taken : m_takenNicknames)
        if (Lower(taken) == wanted) return true;
    for (const auto& [id, account] : m_byPlayer)
        if (id != except && Lower(account->nickname()) == wanted) return true;
    return false;
}

std::string Accounts::NewPlayerIdLocked() {
    std::string id;
    do id = Uuid(RandomHex(16));
    while (m_byPlayer.contains(id));
    return id;
}

std::string Accounts::NewRefreshTokenLocked(const std::string& playerId, const std::string& provider) {
    std::string token = "rt-" + RandomHex(32);
    m_refreshTokens[token] = {playerId, Now() + m_refreshSeconds, provider};
    return token;
}

IssuedSignIn Accounts::IssueLocked(const Account& account, std::string refreshToken) {
    IssuedSignIn issued;
    issued.playerId = account.playerId;
    issued.accessKeyId = "ASIA" + Upper(RandomHex(8));
    issued.expiresAt = Now() + m_credentialSeconds;
    Session session{issued.accessKeyId, RandomHex(20), RandomHex(32), account.playerId, issued.expiresAt};
    m_sandbox->Sessions().Add(std::move(session));
    issued.accessToken = "at-" + RandomHex(32);
    m_accessTokens[issued.accessToken] = {account.playerId, issued.expiresAt, {}};
    issued.auth = RandomHex(24);
    m_auth.emplace_back(issued.auth, account.playerId);
    issued.refreshToken = std::move(refreshToken);
    m_issued.push_back(issued);
    return issued;
}

namespace {

Json CredentialsJson(const Session& session, std::int64_t expiresShown) {
    return Json{{"AccessKeyId", session.accessKeyId},
                {"Expiration", Iso8601(expiresShown)},
                {"SecretKey", session.secretKey},
                {"SessionToken", session.sessionToken}};
}

}  // namespace

Json Accounts::LoginResultLocked(const IssuedSignIn& issued, const Account& account, bool withAuthentication,
                                 std::string federatedRefresh, bool firstTime) {
    auto session = m_sandbox->Sessions().Find(issued.accessKeyId);
    Json result{{"Credentials", CredentialsJson(*session, issued.expiresAt + m_expirySkew)}};
    if (withAuthentication) {
        result["AuthenticationResult"] = {{"AccessToken", issued.accessToken},
                                          {"ExpiresIn", m_credentialSeconds + m_expirySkew},
                                          {"IdToken", "id-" + crypto::Sha256Hex(issued.accessToken)},
                                          {"RefreshToken", issued.refreshToken},
                                          {"TokenType", "Bearer"}};
    } else {
        result["AuthenticationResult"] = nullptr;
    }
    result["Auth"] = issued.auth;
    result["PlayerId"] = account.playerId;
    result["IdentityProvider"] = account.identityProvider;
    result["FirstTimeInGame"] = firstTime;
    result["RefreshToken"] = std::move(federatedRefresh);
    return result;
}

Json Accounts::SessionDataLocked(const IssuedSignIn& issued) {
    auto session = m_sandbox->Sessions().Find(issued.accessKeyId);
    const std::int64_t shown = issued.expiresAt + m_expirySkew;
    return Json{{"Credentials", CredentialsJson(*session, shown)},
                {"playerId", issued.playerId},
                {"Auth", issued.auth},
                {"identityProvider", ""},
                {"Expiration", Iso8601(shown)},
                {"RefreshToken", ""}};
}

// ---- the sign-in family

Response Accounts::SignIn(const Request& request) {
    auto body = ParseObject(request.body);
    auto username = body ? Text(*body, "username") : std::nullopt;
    auto password = body ? Text(*body, "password") : std::nullopt;
    if (!username || !password || username->empty() || password->empty())
        return BadParameter("a sign-in needs a text username and password");
    std::lock_guard lock(m_mutex);
    Account* account = ByEmailLocked(*username);
    if (!account || !account->confirmed)
        return Response::Error(400, "UserNotFoundException", "no confirmed account has this e-mail");
    if (!SameSecret(PasswordHash(account->salt, *password), account->passwordHash))
        return Refused(400, "Incorrect username or password.");
    std::string refresh = !m_seeded.playerId.empty() && account->playerId == m_seeded.playerId
                              ? m_seeded.refreshToken
                              : NewRefreshTokenLocked(account->playerId);
    auto issued = IssueLocked(*account, std::move(refresh));
    return Reply(LoginResultLocked(issued, *account, true, "", FirstSignInLocked(*account)));
}

Response Accounts::Refresh(const Request& request) {
    auto body = ParseObject(request.body);
    auto token = body ? Text(*body, "refreshToken") : std::nullopt;
    if (!token) return BadParameter("a refresh needs a text refreshToken");
    std::lock_guard lock(m_mutex);
    std::string playerId;
    if (!m_seeded.refreshToken.empty() && SameSecret(*token, m_seeded.refreshToken)) {
        playerId = m_seeded.playerId;
    } else if (auto it = m_refreshTokens.find(*token);
               it != m_refreshTokens.end() && it->second.expiresAt > Now()) {
        playerId = it->second.playerId;
    }
    Account* account = playerId.empty() ? nullptr : ByPlayerLocked(playerId);
    if (!account) return Refused(401, "Invalid Refresh Token");
    auto issued = IssueLocked(*account, *token);
    return Reply(LoginResultLocked(issued, *account, true, "", FirstSignInLocked(*account)));
}

Response Accounts::SignInFederated(const Request& request) {
    auto body = ParseObject(request.body);
    auto accessToken = body ? Text(*body, "accessToken") : std::nullopt;
    auto provider = body ? Text(*body, "identityProvider") : std::nullopt;
    if (!accessToken || !provider || accessToken->empty() || provider->empty())
        return BadParameter("a federated sign-in needs a text accessToken and identityProvider");
    std::lock_guard lock(m_mutex);
    const ProviderToken* known = ProviderTokenLocked(*provider, *accessToken);
    if (!known) return Refused(400, "the provider's token is not accepted");
    const ProviderToken grant = *known;
    bool firstTime = false;
    Account* account = ByEmailLocked(grant.email);
    if (!account) {
        AddEmailLocked({.email = grant.email, .password = RandomHex(16), .identityProvider = grant.provider});
        account = ByEmailLocked(grant.email);
        if (!account) return Response::Error(500, "InternalErrorException", "the account could not be made");
        firstTime = true;
    } else if (account->identityProvider.empty()) {
        account->identityProvider = grant.provider;
    }
    if (account->identityProvider != grant.provider) {
        // Bound to another provider: the reply names it and carries no credentials.
        return Reply(Json{{"Credentials", {{"AccessKeyId", ""}, {"Expiration", ""}, {"SecretKey", ""}, {"SessionToken", ""}}},
                          {"AuthenticationResult", nullptr},
                          {"Auth", ""},
                          {"PlayerId", ""},
                          {"IdentityProvider", account->identityProvider},
                          {"FirstTimeInGame", false},
                          {"RefreshToken", ""}});
    }
    std::string refresh = grant.issueRefreshToken ? NewRefreshTokenLocked(account->playerId, grant.provider) : "";
    auto issued = IssueLocked(*account, refresh);
    firstTime = FirstSignInLocked(*account) || firstTime;
    return Reply(LoginResultLocked(issued, *account, false, refresh, firstTime));
}

Response Accounts::RefreshFederated(const Request& request) {
    auto body = ParseObject(request.body);
    auto accessToken = body ? Text(*body, "accessToken") : std::nullopt;
    auto provider = body ? Text(*body, "identityProvider") : std::nullopt;
    auto playerId = body ? Text(*body, "playerId") : std::nullopt;
    if (!accessToken || !provider || !playerId || accessToken->empty())
        return BadParameter("a federated refresh needs accessToken, playerId and identityProvider");
    std::lock_guard lock(m_mutex);
    const ProviderToken* known = ProviderTokenLocked(*provider, *accessToken);
    Account* account = known ? ByEmailLocked(known->email) : nullptr;
    if (!account || account->identityProvider != *provider || (!playerId->empty() && *playerId != account->playerId))
        return Refused(401, "the provider's token does not renew this player");
    std::string refresh = known->issueRefreshToken ? NewRefreshTokenLocked(account->playerId, *provider) : "";
    auto issued = IssueLocked(*account, refresh);
    return Reply(LoginResultLocked(issued, *account, false, refresh, FirstSignInLocked(*account)));
}

Response Accounts::QuickAccount(const Request& request) {
    auto body = ParseObject(request.body);
    auto nickname = body ? Text(*body, "nickname") : std::nullopt;
    if (!nickname || base::Trim(*nickname).empty()) return BadParameter("a quick account needs a nickname");
    std::lock_guard lock(m_mutex);
    auto account = std::make_unique<Account>();
    account->playerId = NewPlayerIdLocked();
    account->confirmed = true;
    account->userGame = DefaultUserGame(account->playerId, *nickname, "", Iso8601(Now()));
    if (auto it = body->find("avatarIdx"); it != body->end() && it->is_number_integer()) account->userGame["avatarIdx"] = *it;
    if (auto it = body->find("avatarImage"); it != body->end() && it->is_object()) account->userGame["avatarImage"] = *it;
    account->userGame["language"] = TextOr(*body, "language");
    account->withdrawData = DefaultWithdrawData("");
    Account& made = *account;
    m_byPlayer[made.playerId] = std::move(account);
    auto issued = IssueLocked(made, "");
    return Reply(SessionDataLocked(issued));
}

Response Accounts::QuickCredentials(const Request& request) {
    std::string playerId(request.Header("X-Zun-Identity-Id").value_or(""));
    std::lock_guard lock(m_mutex);
    // A player id alone renews only a quick account: an e-mail account signs in with its password.
    Account* account = ByPlayerLocked(playerId);
    if (!account || !account->quick()) return Refused(400, "no quick account has this id");
    auto issued = IssueLocked(*account, "");
    return Reply(SessionDataLocked(issued));
}

Response Accounts::SignUp(const Request& request) {
    auto body = ParseObject(request.body);
    auto email = body ? Text(*body, "email") : std::nullopt;
    auto password = body ? Text(*body, "password") : std::nullopt;
    if (!email || !password || email->empty() || password->empty())
        return BadParameter("a sign-up needs a text email and password");
    std::lock_guard lock(m_mutex);
    if (ByEmailLocked(*email)) return Response::Error(400, "UsernameExistsException", "an account has this e-mail");
    std::string quickId(request.Header("X-Zun-Identity-Id").value_or(""));
    Account* account = ByPlayerLocked(quickId);
    if (account && account->quick()) {
        // The quick player keeps its id and records and gains the e-mail.
        account->email = Lower(*email);
        account->salt = RandomHex(16);
        account->passwordHash = PasswordHash(account->salt, *password);
        account->confirmed = m_confirmOnSignUp;
        m_emailToPlayer[account->email] = account->playerId;
    } else {
        std::string id = AddEmailLocked({.email = *email, .password = *password, .confirmed = m_confirmOnSignUp,
                                          .nickname = TextOr(*body, "nickname")});
        account = ByPlayerLocked(id);
        if (!account) return Response::Error(500, "InternalErrorException", "the account could not be made");
    }
    for (const char* key : {"nickname", "city", "country", "countryFull", "birthDate", "language"})
        if (auto value = Text(*body, key)) account->userGame[key] = *value;
    if (auto it = body->find("avatarIdx"); it != body->end() && it->is_number_integer()) account->userGame["avatarIdx"] = *it;
    account->userGame["email"] = account->email;
    account->withdrawData["email"] = account->email;
    if (!account->confirmed) m_mails.push_back({"confirmation", account->email});
    return Response::Json(200, "{}");
}

Response Accounts::ChangePassword(const Request& request) {
    auto body = ParseObject(request.body);
    auto token = body ? Text(*body, "accessToken") : std::nullopt;
    auto previous = body ? Text(*body, "previousPassword") : std::nullopt;
    auto proposed = body ? Text(*body, "proposedPassword") : std::nullopt;
    if (!token || !previous || !proposed) return BadParameter("a password change needs accessToken, previousPassword and proposedPassword");
    if (proposed->empty()) return Response::Error(400, "InvalidPasswordException", "the new password is empty");
    std::lock_guard lock(m_mutex);
    auto it = m_accessTokens.find(*token);
    Account* account = it == m_accessTokens.end() || it->second.expiresAt <= Now() ? nullptr : ByPlayerLocked(it->second.playerId);
    if (!account || account->quick()) return Refused(400, "Invalid Access Token");
    if (!SameSecret(PasswordHash(account->salt, *previous), account->passwordHash))
        return Refused(400, "Incorrect username or password.");
    account->passwordHash = PasswordHash(account->salt, *proposed);
    return Response::Json(200, "{}");
}

Response Accounts::MailRequest(const Request& request, const char* kind) {
    auto body = ParseObject(request.body);
    auto username = body ? Text(*body, "username") : std::nullopt;
    if (!username || username->empty()) return BadParameter("needs a text username");
    std::lock_guard lock(m_mutex);
    Account* account = ByEmailLocked(*username);
    if (!account) return Response::Error(400, "UserNotFoundException", "no account has this e-mail");
    m_mails.push_back({kind, account->email});
    return Response::Json(200, "{}");
}

Response Accounts::SetInitialData(const Request& request) {
    auto text = request.QueryParameter("body");
    auto attribution = text ? ParseObject(*text) : std::nullopt;
    if (!attribution) return BadParameter("set-initial-data needs the attribution as a JSON object in \"body\"");
    std::lock_guard lock(m_mutex);
    std::string id = "an-" + RandomHex(8);
    m_attributions.emplace_back(std::move(*attribution), id);
    return Reply(Json{{"id", id}});
}

Response Accounts::NicknameCheck(const Request& request) {
    std::lock_guard lock(m_mutex);
    if (auto alias = request.QueryParameter("autoalias"); alias && EqualsNoCase(base::Trim(*alias), "true")) {
        std::string proposed;
        do proposed = "Player" + std::to_string(1000 + (++m_counter % 9000));
        while (NicknameTakenLocked(proposed));
        return Response::Text(200, proposed);
    }
    auto nickname = request.QueryParameter("nickname");
    if (!nickname || nickname->empty()) return BadParameter("needs a nickname or autoalias");
    if (NicknameTakenLocked(*nickname)) return Response::Error(400, "nicknameAlreadyTaken");
    return Response::Text(200, *nickname);
}

Response Accounts::NicknameHead(const Request& request) {
    auto nickname = request.QueryParameter("nickname");
    if (!nickname || nickname->empty()) return Response::Json(400, "");
    std::lock_guard lock(m_mutex);
    return Response::Json(NicknameTakenLocked(*nickname) ? 200 : 404, "");
}

Response Accounts::Event(const Request& request, bool isSigned) {
    auto body = ParseObject(request.body);
    auto name = body ? Text(*body, "eventName") : std::nullopt;
    auto ids = body ? body->find("deviceId") : Json::iterator{};
    if (!name || ids == body->end() || !ids->is_object()) return BadParameter("an event needs eventName and deviceId");
    std::lock_guard lock(m_mutex);
    m_events.push_back({*name, *ids, isSigned ? request.playerId : std::string(), isSigned});
    return Response::Json(200, "{}");
}

// ---- the signed player calls

namespace {

// Another player's public profile, as "player/info/" answers it.
Json PackedOf(const Accounts::Account& account) {
    const Json& g = account.userGame;
    const Json rank = g.contains("rank") && g["rank"].is_object() ? g["rank"] : Json::object();
    return Json{{"avatarIdx", g.value("avatarIdx", 0)},
                {"avatarUrl", TextOr(g, "avatarUrl")},
                {"nickname", TextOr(g, "nickname")},
                {"country", TextOr(g, "country")},
                {"countryFull", TextOr(g, "countryFull")},
                {"realMoney", static_cast<std::int64_t>(Number(g, "real"))},
                {"fakeMoney", static_cast<std::int64_t>(Number(g, "fake"))},
                {"multi", g.value("multi", 0)},
                {"totalGems", static_cast<std::int64_t>(Number(g, "totalGems"))},
                {"ranking", {{"realCrowns", static_cast<std::int64_t>(Number(rank, "realCrowns"))},
                             {"realPosition", 0},
                             {"fakeCrowns", static_cast<std::int64_t>(Number(rank, "fakeCrowns"))},
                             {"fakePosition", 0}}},
                {"matches", Json::array()},
                {"challenges", Json::array()},
                {"socialMedia", account.socialMedia}};
}

}  // namespace

Response Accounts::PlayerRead(const Request& request) {
    std::lock_guard lock(m_mutex);
    Account* account = ByPlayerLocked(request.playerId);
    return account ? Reply(account->userGame) : Response::Json(200, "{}");
}

Response Accounts::PlayerWrite(const Request& request, bool escaped) {
    auto body = ParseObject(escaped ? base::PercentDecode(request.body) : request.body);
    if (!body) return BadParameter("the player record is not a JSON object");
    std::lock_guard lock(m_mutex);
    Account* account = ByPlayerLocked(request.playerId);
    if (!account) return Response::Error(404, "UserNotFoundException", "the signer has no account");
    if (auto nickname = Text(*body, "nickname");
        nickname && *nickname != account->nickname() && NicknameTakenLocked(*nickname, account->playerId))
        return Response::Error(400, "nicknameAlreadyTaken");
    for (auto& [key, value] : body->items()) {
        // The id is the signer's; a password changes only through its own call.
        if (key == "playerId" || key == "pass") continue;
        account->userGame[key] = value;
    }
    return Reply(PlayerDataOf(account->userGame));
}

Response Accounts::PlayerUpdate(const Request& request) {
    auto body = ParseObject(request.body);
    auto type = body ? Text(*body, "type") : std::nullopt;
    if (!type) return BadParameter("an update needs a type");
    std::lock_guard lock(m_mutex);
    Account* account = ByPlayerLocked(request.playerId);
    if (!account) return Response::Error(404, "UserNotFoundException", "the signer has no account");
    if (*type == "nickname") {
        auto nickname = Text(*body, "nickname");
        if (nickname && *nickname != account->nickname() && NicknameTakenLocked(*nickname, account->playerId))
            return Response::Error(400, "nicknameAlreadyTaken");
        if (nickname) account->userGame["nickname"] = *nickname;
        if (auto email = Text(*body, "email")) account->userGame["email"] = *email;
        if (auto it = body->find("avatarImage"); it != body->end() && it->is_object()) {
            account->userGame["avatarImage"] = *it;
            if (!TextOr(*it, "small").empty() || !TextOr(*it, "big").empty())
                account->userGame["avatarUrl"] = account->playerId + "/avatar-" + std::to_string(++m_counter) + ".png";
        }
        return Reply(PlayerDataOf(account->userGame));
    }
    if (*type == "socialMedia") {
        auto it = body->find("socialMedia");
        if (it == body->end() || !it->is_array()) return BadParameter("a social-media update needs a socialMedia list");
        Json list = Json::array();
        for (const auto& item : *it) {
            if (!item.is_object()) return BadParameter("each social-media entry is an object");
            list.push_back(Json{{"name", TextOr(item, "name")}, {"url", TextOr(item, "url")}});
        }
        account->socialMedia = std::move(list);
    } else {
        return BadParameter("unknown update type");
    }
    return Reply(PackedOf(*account));
}

Response Accounts::PlayerInfo(const Request& request) {
    std::lock_guard lock(m_mutex);
    Account* account = ByPlayerLocked(base::PercentDecode(request.params.at("id")));
    return account ? Reply(PackedOf(*account)) : Response::Json(200, "{}");
}

Response Accounts::Prize(const Request& request) {
    auto code = request.QueryParameter("code");
    if (!code || code->empty()) return BadParameter("a prize needs a code");
    std::lock_guard lock(m_mutex);
    Account* account = ByPlayerLocked(request.playerId);
    if (!account) return Response::Error(404, "UserNotFoundException", "the signer has no account");
    auto known = m_prizes.find(*code);
    const double amount = known == m_prizes.end() ? 50.0 : known->second;
    Json& game = account->userGame;
    game["fake"] = Number(game, "fake") + amount;
    if (!game.contains("prizes") || !game["prizes"].is_array()) game["prizes"] = Json::array();
    Json prizes = Json::array();
    for (const auto& prize : game["prizes"])
        if (!prize.is_object() || TextOr(prize, "code") != *code) prizes.push_back(prize);
    prizes.push_back(Json{{"code", *code}, {"lastDate", Iso8601(Now())}});
    game["prizes"] = std::move(prizes);
    return Reply(Json{{"code", *code}, {"amount", amount}});
}

Response Accounts::Payouts(const Request& request) {
    std::lock_guard lock(m_mutex);
    Account* account = ByPlayerLocked(request.playerId);
    return account ? Reply(account->withdrawData) : Response::Json(200, "{}");
}

Response Accounts::MatchesAndTournaments(const Request& request) {
    std::lock_guard lock(m_mutex);
    Account* account = ByPlayerLocked(request.playerId);
    Json matches = Json::array();
    if (account)
        for (const char* key : {"realBets", "fakeBets"})
            if (auto it = account->userGame.find(key); it != account->userGame.end() && it->is_array())
                for (const auto& bet : *it) matches.push_back(bet);
    return Reply(Json{{"matches", matches}, {"tournaments", m_tournaments}});
}

}  // namespace sandbox
