#pragma once
// The players' accounts and the calls that sign them in and serve their records: e-mail
// accounts (password, confirmation, bound provider), quick accounts by player id, provider
// tokens, and what a sign-in issues (signing credentials into the session store, the identity
// service's tokens, refresh tokens, realtime "Auth" tokens). Records are kept as JSON trees whose
// keys are the client's record keys. Built into every sandbox; thread-safe.
#include "sandbox/message.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace sandbox {

class Sandbox;
struct SandboxOptions;

// The e-mail account a seed stands for: the same seed gives the same values on every run.
struct SeededAccount {
    std::string email;
    std::string password;
    std::string playerId;
    std::string refreshToken;
    std::string nickname;
};

// "2026-01-31T09:15:42Z", the form the client reads as UTC.
std::string Iso8601Utc(std::int64_t unixSeconds);

// HMAC-SHA-256 of the seed, one label per value. An empty seed gives empty values.
SeededAccount DeriveSeededAccount(std::string_view seed);

// What a test seeds. An empty playerId is made; an empty userGame or withdrawData gets the
// defaults built from the other fields (their keys override the defaults' when given).
struct EmailAccountSeed {
    std::string email{};
    std::string password{};
    bool confirmed{true};
    std::string nickname{};
    std::string playerId{};
    std::string identityProvider{};  // the provider the account is bound to; "" for none
    std::string userGame{};          // JSON object with the keys of the client's UserGame
    std::string withdrawData{};      // JSON object with the keys of WithdrawData
};

struct QuickAccountSeed {
    std::string playerId{};
    std::string nickname{};
    std::string userGame{};
    std::string withdrawData{};
};

// A copy of one account as it stands; the password is not in it (only a salted hash is kept).
struct AccountView {
    std::string playerId;
    std::string email;  // "" for a quick account
    bool confirmed = false;
    std::string nickname;
    std::string identityProvider;
    bool quick = false;
    nlohmann::ordered_json userGame;
    nlohmann::ordered_json withdrawData;
    std::vector<nlohmann::ordered_json> socialMedia;
};

// A provider's token the federated calls accept: it signs in the account of `email` (made,
// confirmed and bound to the provider when there is none).
struct ProviderToken {
    std::string provider;  // "Facebook", "Google", "Apple"
    std::string token;
    std::string email;
    // false: the federated replies carry an empty "RefreshToken".
    bool issueRefreshToken = true;
};

// One e-mail the identity service would have sent.
struct AccountMail {
    std::string kind;  // "confirmation", "password-reset"
    std::string email;
};

// One onboarding event ("player/events/public" unsigned, "player/events" signed).
struct ServerEvent {
    std::string eventName;
    nlohmann::ordered_json deviceId;
    std::string playerId;  // the signer's; "" for the public call
    bool isSigned = false;
};

// What one sign-in issued.
struct IssuedSignIn {
    std::string playerId;
    std::string accessKeyId;
    std::string accessToken;
    std::string refreshToken;
    std::string auth;
    std::int64_t expiresAt = 0;  // Unix seconds, the session's
};

class Accounts {
public:
    Accounts();
    ~Accounts();
    Accounts(const Accounts&) = delete;
    Accounts& operator=(const Accounts&) = delete;

    // Adds the routes to the sandbox's API host and the seeded account when options.seed is set;
    // the sandbox does this when it is made.
    void Install(Sandbox& sandbox, const SandboxOptions& options);

    // Seeding. Both return the account's player id, "" when the e-mail is empty or taken.
    std::string AddEmailAccount(EmailAccountSeed seed);
    std::string AddQuickAccount(QuickAccountSeed seed);
    bool Confirm(std::string_view email);
    void AddProviderToken(ProviderToken token);
    // The nicknames the nickname check and the HEAD test call taken, besides the accounts'.
    void AddTakenNickname(std::string nickname);
    // Reply of "players/onBoarding"; "X001" unless seeded.
    void SetOnboardingType(std::string type);
    // JSON arrays: the "items" of "game/tourns/actives" and the "configs" of "brackets/configs".
    // False (nothing changed) when the text is not a JSON array.
    bool SetTournaments(std::string_view jsonList);
    bool SetBracketConfigs(std::string_view jsonList);
    // A world file's "player" (fields merged into the record of `playerId`: birth date, cards,
    // ad settings, deposit options, the lobby's bets) and "lobby" (the tournaments, events and
    // brackets of "game/matchesandtourns"). False with the reason when it does not read; then
    // nothing is changed.
    bool LoadWorld(std::string_view json, const std::string& playerId, std::string& error);
    // The two lists as seeded.
    nlohmann::ordered_json Tournaments() const;
    nlohmann::ordered_json BracketConfigs() const;
    // Reply of "default": {"winAmount": amount}.
    void SetWinAmount(double amount);
    // What "player/prize" adds to the ZB balance for a code (50 unless seeded).
    void SetPrizeAmount(std::string code, double amount);
    // Lifetime of issued credentials and identity tokens (3600 s), and of refresh tokens (30 days).
    // Zero or less issues them already expired.
    void SetCredentialLifetime(std::int64_t seconds);
    void SetRefreshTokenLifetime(std::int64_t seconds);
    // Added to what the replies say of the expiry ("ExpiresIn", the credentials' "Expiration")
    // but not to the session's real one: the client's clock and the sandbox's disagree.
    void SetExpirySkew(std::int64_t seconds);
    // New e-mail accounts are confirmed at sign-up (false unless set).
    void SetConfirmOnSignUp(bool confirm);

    // Inspection and test hooks.
    std::optional<AccountView> FindByEmail(std::string_view email) const;
    std::optional<AccountView> FindByPlayer(std::string_view playerId) const;
    // Replaces keys of the account's records (the player's "ad", "email", "depositDone", "stats"
    // as "player" serves them); false for an unknown account or a text that is not a JSON object.
    bool MergeUserGame(std::string_view playerId, std::string_view jsonObject);
    bool MergeWithdrawData(std::string_view playerId, std::string_view jsonObject);
    // Every sign-in the sandbox answered, in order.
    std::vector<IssuedSignIn> Issued() const;
    // The realtime "Auth" tokens issued to a player, oldest first, and whose a token is.
    std::vector<std::string> AuthTokens(std::string_view playerId) const;
    std::optional<std::string> PlayerOfAuth(std::string_view auth) const;
    // Moves the expiry of the player's signing credentials and identity tokens to the past.
    void ExpireCredentials(std::string_view playerId);
    bool RevokeRefreshToken(std::string_view token);
    std::vector<AccountMail> Mails() const;
    std::vector<ServerEvent> Events() const;
    // The attribution records "auth/quinterra/set-initial-data" received, with the id answered.
    std::vector<std::pair<nlohmann::ordered_json, std::string>> Attributions() const;
    const SeededAccount& Seeded() const { return m_seeded; }

    struct Account;

private:
    struct Token {
        std::string playerId;
        std::int64_t expiresAt = 0;
        std::string provider;  // refresh tokens of a federated sign-in
    };

    Response SignIn(const Request& request);
    Response Refresh(const Request& request);
    Response SignInFederated(const Request& request);
    Response RefreshFederated(const Request& request);
    Response QuickAccount(const Request& request);
    Response QuickCredentials(const Request& request);
    Response SignUp(const Request& request);
    Response ChangePassword(const Request& request);
    Response MailRequest(const Request& request, const char* kind);
    Response SetInitialData(const Request& request);
    Response NicknameCheck(const Request& request);
    Response NicknameHead(const Request& request);
    Response Event(const Request& request, bool isSigned);
    Response PlayerRead(const Request& request);
    Response PlayerWrite(const Request& request, bool escaped);
    Response PlayerUpdate(const Request& request);
    Response PlayerInfo(const Request& request);
    Response Prize(const Request& request);
    Response Payouts(const Request& request);
    Response MatchesAndTournaments(const Request& request);

    // The caller holds m_mutex.
    std::string AddEmailLocked(EmailAccountSeed seed);
    Account* ByEmailLocked(std::string_view email);
    Account* ByPlayerLocked(std::string_view playerId);
    bool FirstSignInLocked(Account& account);
    const ProviderToken* ProviderTokenLocked(std::string_view provider, std::string_view token) const;
    bool NicknameTakenLocked(std::string_view nickname, std::string_view except = {}) const;
    std::string NewPlayerIdLocked();
    // Issues credentials (added to the session store), identity tokens and an "Auth" token.
    IssuedSignIn IssueLocked(const Account& account, std::string refreshToken);
    std::string NewRefreshTokenLocked(const std::string& playerId, const std::string& provider = {});
    nlohmann::ordered_json LoginResultLocked(const IssuedSignIn& issued, const Account& account,
                                             bool withAuthentication, std::string federatedRefresh,
                                             bool firstTime);
    nlohmann::ordered_json SessionDataLocked(const IssuedSignIn& issued);
    std::int64_t Now() const;

    mutable std::mutex m_mutex;
    Sandbox* m_sandbox = nullptr;
    SeededAccount m_seeded;
    std::map<std::string, std::unique_ptr<Account>, std::less<>> m_byPlayer;
    std::map<std::string, std::string, std::less<>> m_emailToPlayer;
    std::vector<ProviderToken> m_providerTokens;
    std::vector<std::string> m_takenNicknames;
    std::unordered_map<std::string, Token> m_refreshTokens;
    std::unordered_map<std::string, Token> m_accessTokens;
    std::vector<std::pair<std::string, std::string>> m_auth;  // token, player id
    std::vector<IssuedSignIn> m_issued;
    std::vector<AccountMail> m_mails;
    std::vector<ServerEvent> m_events;
    std::vector<std::pair<nlohmann::ordered_json, std::string>> m_attributions;
    std::string m_onboardingType = "X001";
    nlohmann::ordered_json m_tournaments = nlohmann::ordered_json::array();
    nlohmann::ordered_json m_bracketConfigs = nlohmann::ordered_json::array();
    double m_winAmount = 100;
    std::map<std::string, double, std::less<>> m_prizes;
    std::int64_t m_credentialSeconds = 3600;
    std::int64_t m_refreshSeconds = 30 * 24 * 3600;
    std::int64_t m_expirySkew = 0;
    bool m_confirmOnSignUp = false;
    std::uint64_t m_counter = 0;
};

}  // namespace sandbox
