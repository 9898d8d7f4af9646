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
#include "core/full_localized_error.h"
#include "data/device_ids.h"
#include "data/network_connection.h"
#include "data/packed_user_data.h"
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
    engine::Routine UserLogin(std::string username, std::string pass, InitialDataLoaded initialDataLoaded);
    engine::Routine SocialUserLogin(SocialLoginResult result, InitialDataLoaded initialDataLoaded);
    engine::Routine SocialUserRefresh(SocialLoginResult result, InitialDataLoaded initialDataLoaded);
    engine::Routine BasicRegisterAndLogin(std::string username, std::int32_t avatarIdx,
                                          std::optional<AvatarImages> avatarImage, std::string language,
                                          bool skipCheckConnection, InitialDataLoaded initialDataLoaded);
    engine::Routine RefreshForBasicLogin(InitialDataLoaded initialDataLoaded);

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
    // Sign-out: every run under way ends here unanswered (its owner answers it) and hides its
    // show; their late replies, a session reply included, store nothing.
    void AbandonRuns();

    // ---- the player read the gate needs

    // The initial data's player read (GET "player"): stores wallet, player, statistics, bets,
    // local player id and balance, in that order; then callback(ok, callbackID).
    void GetUserGame(std::function<void(bool, const std::string&)> callback, std::string callbackID);
    // The player read: with `update` the record is stored; `result` gets the body, or "ERROR"
    // (also for an empty record or one that does not read). Unless hideLoading it shows the
    // loading indicator and hides it once, after `result`.
    engine::Routine GetPlayerData(std::function<void(const std::string&)> result, bool update, bool notify,
                                  bool hideLoading);
    // The record's real bets, then its practice bets, to the play data (no notice).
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

    // ======== the account calls: player record, registration and passwords, onboarding,
    // nickname, events and attribution. Each operation starts its routine on the platform
    // manager and returns; a callback, when given, is answered once.

    // The server's defaults ("default").
    struct DefaultData {
        float winAmount = 0.0f;
    };
    // The registration's body; avatarIdx is always 0.
    struct UserRegisterData {
        std::string nickname;
        std::string password;
        std::string email;
        std::string city;
        std::string country;
        std::string countryFull;
        std::int32_t avatarIdx = 0;
        std::string birthDate;
        std::string language;
    };
    struct ChangePassData {
        std::string accessToken;
        std::string previousPassword;
        std::string proposedPassword;
    };
    // The reset request's and the confirmation resend's body.
    struct LostPass {
        std::string username;
    };
    struct OnBoardingTypenData {
        std::string onBoardingType;
    };
    struct EventData {
        DeviceIds deviceId;
        std::string eventName;
    };
    struct AnalyticsPlayerId {
        std::string id;
    };

    using SuccessCallback = std::function<void(bool)>;
    using TextCallback = std::function<void(const std::string&)>;
    using FlagTextCallback = std::function<void(bool, const std::string&)>;
    using PackedUserCallback = std::function<void(const std::optional<PackedUserData>&)>;
    // (accepted, the new ZB balance, the ZB balance held before).
    using PrizeCallback = std::function<void(bool, float, float)>;

    static constexpr const char* PRIZE_EVENT = "2_Reward_ZB_Hourly";
    static constexpr const char* TUTORIAL_SCENE = "Tutorial";

    // ---- player record
    void UpdateBalance(bool notify, bool keepLocked, bool silent);
    void UpdatePlayerData(bool notify, SuccessCallback success);
    // result("OK") or result("ERROR").
    void UpdatePlayerProfileData(TextCallback result);
    void UpdateSocialMediaInfo(std::vector<PackedUserData::SocialMedia> socialMedia, PackedUserCallback result);
    // EventsManager::Trigger_PackedUserLoaded with the profile.
    void GetAnyUserData(std::string userId);
    void UpdatePrize(std::string prizeCode, PrizeCallback callback);
    // (true, body) or (false, "ERROR"); answered false at once while the manager is inactive.
    void GetPlayData(FlagTextCallback callback);
    engine::Routine PushPlayerData(TextCallback result);
    engine::Routine GetDefault();

    // ---- registration and passwords (unsigned, time-limited; failures are released)
    void Register(std::string nickname, std::string email, std::string pass, std::string city, std::string country,
                  std::string countryFull, std::string birthdate, bool depositDone);
    void ChangePassword(std::string oldPass, std::string newPass);
    void PasswordForgotten(std::string username);
    void ResendEmail(std::string username);

    // ---- onboarding, nickname, events, attribution
    // (true, type) or (false, "").
    void GetOnBoardingType(FlagTextCallback callback);
    // (true, the reply as it came) or (false, "ERROR").
    void GetAvailableNick(FlagTextCallback callback, bool autoAlias, std::string nickName);
    // Free (404): EventsManager::NicknameIsAvailable; taken (a success): "nicknameAlreadyTaken"
    // released; any other failure: its error released and neither.
    void CheckNickname(std::string nickname);
    // Held until `ids` reports DevicesIdsRefreshed; `ids` must outlive the wait (the hub's).
    void SendPublicServerEvent(const DeviceIds& ids, std::string eventName, SuccessCallback callback);
    void SendServerEvent(const DeviceIds& ids, std::string eventName, SuccessCallback callback);
    void SetInitalPlayerData(AttributionData attribution, SuccessCallback callback);

private:
    engine::Routine GetBalance(bool notify, bool keepLocked, bool silent);
    engine::Routine UpdatePlayerOnServer(bool notify, SuccessCallback success);
    engine::Routine UpdatePlayeProfileOnServer(TextCallback result);
    engine::Routine UpdateSocialMedia(PackedUserData::SocialMediaPacked packed, PackedUserCallback result);
    engine::Routine GetUserData(std::string userId);
    engine::Routine UpdatePrizeOnServer(std::string prizeCode, PrizeCallback callback);
    engine::Routine GetMatchesAndTournaments(FlagTextCallback callback);
    // GET "player" as the full record, its body never logged.
    engine::Routine ReadUserGame(Result<UserGame>& out);

    engine::Routine CognitoSignUp(UserRegisterData data, PlayerData local);
    engine::Routine ChangePass(ChangePassData data);
    engine::Routine ForgotPass(LostPass data);
    engine::Routine ResendConfirmation(LostPass data);
    struct LostPassCall;
    engine::Routine SendLostPass(LostPass data, LostPassCall call);

    engine::Routine GetRandomOnboarding(FlagTextCallback callback);
    engine::Routine GetRandomNick(FlagTextCallback callback, bool autoAlias, std::string nickName);
    engine::Routine CheckNicknameOnServer(std::string nickname);
    engine::Routine SendPublicServerEventCoroutine(const DeviceIds& ids, std::string eventName,
                                                   SuccessCallback callback);
    engine::Routine SendServerEventCoroutine(const DeviceIds& ids, std::string eventName, SuccessCallback callback);
    // Public: unsigned "player/events/public"; signed in: "player/events".
    engine::Routine SendEvent(const DeviceIds& ids, std::string eventName, SuccessCallback callback, bool signedIn);
    engine::Routine SendSetInitalPlayerData(AttributionData attribution, SuccessCallback callback);
    // ======== end of the account calls

private:
    struct Run;
    struct SignInReply;
    enum class HeaderSet { SignIn, Federated, Credentials, Registration };

    // A new run; with a callback it ends the unfinished run that has one.
    std::uint64_t OpenRun(InitialDataLoaded initialDataLoaded);
    Run* FindRun(std::uint64_t run);
    void ShowLoading(std::uint64_t run);
    // Ends the run once: on success the signed-in steps, on failure (a player's run) the
    // cleared records and, when nothing was released meanwhile and something was sent, the
    // general error; then the callback and the hide of its show.
    void EndRun(std::uint64_t run, bool success, LoginFailure failure, bool sent = true);
    static void ResetCallbacks(Run& run);
    static bool IsAllDataReceived(const Run& run);

    // The connectivity gate: true when the checker found the device connected.
    engine::Routine CheckConnection(bool skipCheckConnection, bool& connected);
    // One unsigned request of the sign-in family, with its own 20 s limit.
    engine::Routine Send(std::string method, std::string url, HeaderSet set, std::optional<std::string> body,
                         SignInReply& reply);
    ServerDataManager::HeaderMap BuildHeaders(HeaderSet set) const;
    // An answer that is no session: released (no hide: the run's end hides its show), and the
    // run's reason.
    LoginFailure ReleaseFailure(const SignInReply& reply);
    void FailRun(std::uint64_t run, const SignInReply& reply);
    // The session call succeeded: "auth" done, then the initial data.
    void Accepted(std::uint64_t run);
    // The session of a reply, in the transport and the data hub.
    void StoreSession(std::shared_ptr<ServerSessionData> session);
    // The player id of a session into the data hub's player record.
    void StorePlayerId(const std::string& playerId);
    // The quick account's reply (both routes): a session with credentials and a readable expiry.
    bool StoreQuickSession(std::uint64_t run, const std::string& body);
    // The connectivity gate of a run; offline it ends the run (nothing sent).
    engine::Routine PassGate(std::uint64_t run, bool skipCheckConnection, const char* noNetworkLine, bool& connected);
    void StoreFederated(const UserLoginResult& result, const std::string& provider, const std::string& accessToken,
                        const base::DateTime& expiry, std::optional<bool> firstTimeInGame);
    FullLocalizedError MakeError(std::string_view text) const;

    engine::Routine UserLoginRun(std::uint64_t run, std::string username, std::string pass);
    engine::Routine SocialUserLoginRun(std::uint64_t run, SocialLoginResult result);
    engine::Routine SocialUserRefreshRun(std::uint64_t run, SocialLoginResult result);
    // The quick account's two routes: with a body its sign-up, without the stored id's
    // credentials.
    engine::Routine QuickSessionRun(std::uint64_t run, bool skipCheckConnection,
                                    std::optional<std::string> quickAccountBody);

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
ORVEL_RECORD(ServerPlayerCalls::DefaultData, winAmount)
ORVEL_RECORD(ServerPlayerCalls::UserRegisterData, nickname, password, email, city, country, countryFull, avatarIdx,
             birthDate, language)
ORVEL_RECORD(ServerPlayerCalls::ChangePassData, accessToken, previousPassword, proposedPassword)
ORVEL_RECORD(ServerPlayerCalls::LostPass, username)
ORVEL_RECORD(ServerPlayerCalls::OnBoardingTypenData, onBoardingType)
ORVEL_RECORD(ServerPlayerCalls::EventData, deviceId, eventName)
ORVEL_RECORD(ServerPlayerCalls::AnalyticsPlayerId, id)

}  // namespace Quinterra
