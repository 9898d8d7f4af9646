#pragma once
// The sign-in, profile and account calls. The sign-in family builds its own unsigned requests
// (no signature, its own header sets); a session call that succeeds is complete only once the
// initial data (payout information and play data) has arrived: the login gate.
//
// Each session call opens its own gate run. A run holds its number, its three flags, its
// callback and whether its routine showed the loading indicator; the parts' answers carry the
// run's number, so a late answer of an ended run does nothing. A run with a callback ends an
// unfinished run that has one (false, its show hidden, nothing cleared).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backend/server_call_group.h"
#include "backend/server_data_manager.h"
#include "data/network_connection.h"
#include "data/player_records.h"
#include "data/session_records.h"
#include "data/social_login_result.h"
#include "data/user_game.h"
#include "platform/base/ordered_map.h"
#include "platform/engine/record.h"
#include "platform/engine/routine.h"

namespace Quinterra {

class ServerPlayerCalls : public ServerCallGroup, public INotifyNetworkConnectionStatus {
public:
    // The install attribution the analytics front holds; sent as JSON in "X-Zun-Attribution".
    struct AttributionData {
        std::string idfa;
        std::string idfv;
        std::string gpsadid;
        std::string adid;
        std::string network;
        std::string adgroup;
        std::string campaign;
        std::string creative;
        std::string clickLabel;
        std::string trackerName;
        std::string trackerToken;
    };

    // The body of the e-mail sign-in; holds the password: never logged.
    struct UserLoginData {
        std::string username;
        std::string password;
    };

    // The identity-service tokens as a session reply carries them: a refresh token that is
    // absent keeps the stored one, an empty one deletes it.
    struct ReplyTokens {
        std::string AccessToken;
        std::int32_t ExpiresIn = 0;
        std::string IdToken;
        std::optional<std::string> RefreshToken;
        std::string TokenType;
    };

    // The reply of the sign-in, refresh and federated calls. Never logged.
    struct UserLoginResult {
        std::optional<Quinterra::Credentials> Credentials;
        std::optional<ReplyTokens> AuthenticationResult;
        std::string Auth;
        std::string PlayerId;
        std::string IdentityProvider;
        bool FirstTimeInGame = false;
        std::string RefreshToken;
    };

    // The body of the federated sign-in. Holds the provider's token: never logged.
    struct SocialLoginData {
        std::string accessToken;
        std::string email;
        std::string identityProvider;
        std::string authorizationCode;
        std::string appleUserId;
    };

    // The body of the federated refresh. Never logged.
    struct SocialRefreshData {
        std::string accessToken;
        std::string playerId;
        std::string identityProvider;
    };

    // The body of the quick account's sign-up.
    struct SimpleLogin {
        std::string nickname;
        std::int32_t avatarIdx = 0;
        std::optional<AvatarImages> avatarImage;
        std::string language;
    };

    using InitialDataLoaded = std::function<void(bool)>;

    // The login gate's keys.
    static constexpr const char* PLAY_DATA = "playData";
    static constexpr const char* AUTH_ID = "auth";
    static constexpr const char* WITHDRAW_INFO_ID = "withDrawInfo";
    static constexpr const char* IDENTITY_PROVIDER_FB = "Facebook";
    static constexpr const char* IDENTITY_PROVIDER_GOOGLE = "Google";
    static constexpr const char* IDENTITY_PROVIDER_APPLE = "Apple";
    // The sign-in family's own limit on an answer, in seconds.
    static constexpr double SIGN_IN_TIME_OUT = 20;

    explicit ServerPlayerCalls(ServerDataManager& serverDataManager);
    ~ServerPlayerCalls() override;

    // ---- sign-in operations: each keeps its callback in a run of its own and starts its
    // routine on the platform manager. The callback answers exactly once.

    // Empty e-mail or password: false at once, nothing sent.
    void Login(std::string email, std::string pass, InitialDataLoaded initialDataLoaded);
    // The refresh-token sign-in.
    void LoginAuto(InitialDataLoaded initialDataLoaded);
    void SocialLogin(SocialLoginResult result, InitialDataLoaded initialDataLoaded);
    void SocialRefresh(SocialLoginResult result, InitialDataLoaded initialDataLoaded);
    // The quick account.
    void SimpleLoginAndRegister(std::string username, std::int32_t avatarIdx, std::optional<AvatarImages> avatarImage,
                                std::string language, InitialDataLoaded initialDataLoaded, bool skipCheckConnection);
    // The stored quick account's credentials.
    void BasicAutoLogin(InitialDataLoaded initialDataLoaded);

    // ---- the routines (unstarted). Without a callback the routine's run answers no one and
    // ends no other run: the session renewal's form.

    // With an empty user name the refresh-token sign-in.
    virtual engine::Routine UserLogin(std::string username, std::string pass, InitialDataLoaded initialDataLoaded);
    engine::Routine SocialUserLogin(SocialLoginResult result, InitialDataLoaded initialDataLoaded);
    engine::Routine SocialUserRefresh(SocialLoginResult result, InitialDataLoaded initialDataLoaded);
    engine::Routine BasicRegisterAndLogin(std::string username, std::int32_t avatarIdx,
                                          std::optional<AvatarImages> avatarImage, std::string language,
                                          bool skipCheckConnection);
    virtual engine::Routine RefreshForBasicLogin(InitialDataLoaded initialDataLoaded);

    // ---- the login gate

    // The gate's flags of a new run ("playData", "auth", "withDrawInfo", all false).
    static base::OrderedMap<std::string, bool> CreateCallbacksControl();
    // One part of run `run` answered; a run that ended ignores it.
    void OnGetInitialData(std::uint64_t run, bool success, const std::string& callbackId);
    // Asks for the payout information and the play data for run `run`.
    void GetInitialData(std::uint64_t run);
    void OnPlayDataUpdated(std::uint64_t run, bool success);
    // "BirthDay" on the player's birthday (day and month).
    void CheckBirthday();

    // Why the run that last answered failed; NONE after a success. Set just before that run's
    // callback is called.
    LoginFailure LastLoginFailure() const { return m_lastLoginFailure; }

    // ---- the player read the gate needs

    // GET "player": the whole game record of the signed-in player, stored (wallet, player,
    // statistics, bets, local player id, balance); `result` gets the body, or "ERROR" (also for
    // an empty record).
    engine::Routine GetUserGame(std::function<void(const std::string&)> result, bool update, bool notify,
                                bool hideLoading);
    engine::Routine GetPlayerData(std::function<void(bool)> done, bool update, bool notify, bool hideLoading);
    // The player's matches, as a read's record lists them.
    void CreateMatches(const UserGame& userGame);

    // ---- connectivity listener
    std::int32_t GetNetworkConnectionStatus() const override { return NetworkConnectionStatus; }
    void SetNetworkConnectionStatus(std::int32_t status) override { NetworkConnectionStatus = status; }
    void OnNetworkConnectionTurnedOn() override {}
    void OnNetworkConnectionTurnedOff() override {}

    // The last status the connectivity checker wrote into this object.
    std::int32_t NetworkConnectionStatus = 0;

    // ---- the account calls built beside these (profile, registration, nickname, events)
    // follow in their own block.

private:
    struct Run;
    struct SignInReply;

    // A new run; with a callback it ends the unfinished run that has one.
    std::uint64_t OpenRun(InitialDataLoaded initialDataLoaded, bool renewal);
    Run* FindRun(std::uint64_t run);
    // Ends the run: the callback, the loading indicator, the subscription.
    void EndRun(std::uint64_t run, bool success, LoginFailure failure);
    void ResetCallbacks(Run& run);
    static bool IsAllDataReceived(const Run& run);

    // The connectivity gate: the checker's status, written into this object.
    engine::Routine CheckConnection(bool skipCheckConnection);
    // One unsigned request of the sign-in family, with its own 20 s limit.
    engine::Routine Send(std::string method, std::string url, ServerDataManager::HeaderMap headers, std::string body,
                         SignInReply& reply);
    enum class HeaderSet { SignIn, Federated, Credentials };
    ServerDataManager::HeaderMap BuildHeaders(HeaderSet set) const;

    std::uint64_t m_nextRun = 1;
    std::vector<std::unique_ptr<Run>> m_runs;
    LoginFailure m_lastLoginFailure = LoginFailure::NONE;
    // Ends the frame-loop work of a group that is gone.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

ORVEL_RECORD(ServerPlayerCalls::AttributionData, idfa, idfv, gpsadid, adid, network, adgroup, campaign, creative,
             clickLabel, trackerName, trackerToken)
ORVEL_RECORD(ServerPlayerCalls::UserLoginData, username, password)
ORVEL_RECORD(ServerPlayerCalls::ReplyTokens, AccessToken, ExpiresIn, IdToken, RefreshToken, TokenType)
ORVEL_RECORD(ServerPlayerCalls::UserLoginResult, Credentials, AuthenticationResult, Auth, PlayerId, IdentityProvider,
             FirstTimeInGame, RefreshToken)
ORVEL_RECORD(ServerPlayerCalls::SocialLoginData, accessToken, email, identityProvider, authorizationCode, appleUserId)
ORVEL_RECORD(ServerPlayerCalls::SocialRefreshData, accessToken, playerId, identityProvider)
ORVEL_RECORD(ServerPlayerCalls::SimpleLogin, nickname, avatarIdx, avatarImage, language)

}  // namespace Quinterra
