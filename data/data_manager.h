#pragma once
// The data hub: a plain object the platform manager makes once and keeps for the run. It owns the
// preference front, the transport, the image cache, the facades and the notification list; it
// caches every server record the views show; and it downloads the remote configuration at
// start-up and reports itself initialised once that has arrived or the built-in default has
// taken its place.
//
// Cached records are replaced as wholes, each in a Cached slot that says what ClearAllData does
// to it (data/cached.h). A getter that can find nothing answers nullptr.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backend/config_answer.h"
#include "backend/server_bank_calls.h"
#include "backend/server_player_calls.h"
#include "backend/server_ranking_calls.h"
#include "core/events_manager.h"
#include "core/full_localized_error.h"
#include "core/orvel_manager.h"
#include "core/owned.h"
#include "core/orvel_events.h"
#include "data/bank_records.h"
#include "data/bracket_records.h"
#include "data/cached.h"
#include "data/config_records.h"
#include "data/device_ids.h"
#include "data/hub_parts.h"
#include "data/local_data_manager.h"
#include "data/packed_user_data.h"
#include "data/play_records.h"
#include "data/player_records.h"
#include "data/ranking_records.h"
#include "data/score_records.h"
#include "data/session_records.h"
#include "data/social_login_result.h"
#include "platform/base/date_time.h"
#include "platform/engine/event.h"
#include "platform/engine/routine.h"
#include "platform/engine/subscriptions.h"

namespace uikit {
class Sprite;
class Texture2D;
}

namespace Quinterra::WebSockets {
class IMessage;
}

namespace Quinterra {

class GamesFacade;
class ImageCache;
class NotificationManager;
class ORVELManager;
class PlayFacade;
class ServerDataManager;
class ServerMatchCalls;
class ServerTournamentCalls;
class SocialFacade;
class Transport;

class DataManager {
    // Every cached record joins this list as it is made (so it comes first); ClearAllData walks
    // it.
    CachedRecords m_cached;

public:
    // The currency of the competition being played.
    enum class GameMode : std::int32_t { REAL = 0, ZB = 1 };

    using Action = engine::Delegate<void()>;
    using LoginCallback = std::function<void(bool)>;
    using ConfigCallback = ConfigAnswer::Callback;
    using RankingEndCallback = std::function<void(const std::optional<RankingEndData>&)>;
    // A provider's sign-in or refresh: takes the completion, calls it once on the main thread.
    using SocialCompletion = std::function<void(bool, const SocialLoginResult&)>;
    using SocialConnector = std::function<void(SocialCompletion)>;
    using LogOutConnector = std::function<void()>;

    static constexpr const char* DOWNLOAD_ERROR = ConfigAnswer::DOWNLOAD_ERROR;
    // The storage block saved when the app is paused.
    static constexpr const char* PLAYER_SCORE = "PlayerScore";

    // Keeps the platform manager (Instance when none is given). Every text field starts empty.
    explicit DataManager(ORVELManager* manager = nullptr);
    ~DataManager();
    DataManager(const DataManager&) = delete;
    DataManager& operator=(const DataManager&) = delete;

    // Builds what the hub owns, subscribes its handlers, stores the device ids and starts the
    // configuration download. The preference table and the block list are the manager's assets
    // (either may be absent). Called once, right after the constructor.
    // `transport`: what the requests are sent through (null: the real one).
    void Init(PreferencesData* preferences = nullptr, StorageData* storageData = nullptr,
              std::shared_ptr<Transport> transport = nullptr);
    // What Init makes of the layers above (data/hub_parts.h); given before Init.
    void SetParts(std::shared_ptr<HubParts> parts) { m_parts = std::move(parts); }

    // ---- initialisation

    // Runs the action at once when the hub is initialised, else adds it to OnInitialized.
    void AddOnDataManagerInitialized(Action action);
    void RemoveOnDataManagerInitialized(const Action& action);
    bool IsInitialized() const { return m_initialized; }
    // Raised each time a configuration answer has been dealt with; listeners stay subscribed.
    engine::Event<> OnInitialized;
    // Raised by any hub for each configuration answer, just before OnInitialized: (true, the
    // environment's name in lower case) or (false, the failure's text). For observers that
    // exist before any hub does; it does not depend on logging being on.
    static inline engine::StaticEvent<bool, std::string> OnConfigAnswered;

    // Asks the content host for the remote configuration, OnGotS3Config answering. Without a
    // transport or a manager to run on, the default is installed at once.
    void DownloadConfig();
    // A failure installs the built-in default: both store addresses the maker's games page
    // (the setting "web.games-page"), an empty setup, no promos. Then the hub is initialised and
    // says so.
    void OnGotS3Config(bool succes, const std::string& text);
    void SetConfig(ConfigData configData) { m_config.Set(std::move(configData)); }
    // Never missing: the slot holds an empty record from the start.
    const ConfigData& GetConfig() const { return *m_config; }

    // ---- cached records

    // Never missing: an empty record (level 1, one nickname change) is made on first use.
    PlayerData& GetPlayerData() { return m_playerData.GetOrMake(); }
    // With notify, EventsManager::PlayerDataLoaded.
    void SetPlayerData(PlayerData data, bool notify = false) { m_playerData.Set(std::move(data), notify); }
    Quinterra::WalletData* GetWalletData() { return m_walletData.Get(); }
    // With notify, EventsManager::WalletDataLoaded.
    void SetWalletData(Quinterra::WalletData data, bool notify) { m_walletData.Set(std::move(data), notify); }
    const Quinterra::WithdrawData* WithdrawData() const { return m_withdrawData.Get(); }
    void SetWithdrawData(Quinterra::WithdrawData data) { m_withdrawData.Set(std::move(data)); }
    // The held balance. With none held but a player record, an empty one is stored first
    // (SetPlayerBalance, no notice); with neither, nullptr and nothing is made.
    PlayerBalance* GetBalance();
    // Holds the balance, copies cards, rank and multi of `data` into the held player record,
    // and with notify raises EventsManager::BalanceUpdated. `data` may be the held record.
    void SetPlayerBalance(PlayerBalance balance, const PlayerData& data, bool notify);
    const Stats* PlayerStats() const { return m_playerStats.Get(); }
    // Compares with the statistics held (CheckStats), stores them, and sets the level
    // silently while "currentLevel" is -1.
    void SetStats(Stats stats);
    MatchBeginData* GetMatchData() { return m_matchData.Get(); }
    // None clears it. With notify, OrvelEvents::MatchAdquired (whether a match was given).
    void SetMatchData(std::optional<MatchBeginData> match, bool notify) { m_matchData.Set(std::move(match), notify); }
    // The same object as the transport's record.
    void SetServerSessionData(std::shared_ptr<ServerSessionData> session) { m_serverSessionData.Set(std::move(session)); }
    const std::shared_ptr<ServerSessionData>& GetServerSessionData() const { return m_serverSessionData.Held(); }
    const TransactionFeed* GetTransactions() const { return m_transactions.Get(); }
    // With notify, EventsManager::TransactionsLoaded.
    void SetTransactions(TransactionFeed feed, bool notify) { m_transactions.Set(std::move(feed), notify); }
    // The held transactions of that type (all of them for ALL); empty when none are held.
    TransactionDataFiltered GetTransactionsFiltered(TransactionData::Type type) const;
    Quinterra::BonusData* GetBonusData() { return m_bonusData.Get(); }
    void SetBonusData(Quinterra::BonusData data) { m_bonusData.Set(std::move(data)); }
    // The league table of one currency; the map is made on first use with an empty record of
    // each type (still marked dirty).
    RankingData& GetRankingData(bool real);
    // Stores the record, no longer dirty, under REAL or FAKE.
    void SetRanking(RankingData ranking, bool real);
    void InitRanking();
    void SetRankingDirty();
    // Hands the history to the games facade; nothing without one.
    void SetMatchHistory(MatchEndDataList history);
    // Hands the pending challenge turns to the games facade; nothing without one.
    void SetChallengeData(MatchEndDataList list);
    // With statistics held and an analytics front, "MatchesCount" with the nine counts.
    void SendMatchStats();
    const std::optional<RedeemCodeDataResult>& friendCodeBonushCash() const { return m_friendCodeBonushCash.Held(); }
    // The wallet's code popup keeps a redeemed friend code here, until the next sign-in or
    // sign-out (DeletingUserFriendCode); none drops it.
    void UpdateFriendCode(std::optional<RedeemCodeDataResult> result);
    void DeletingUserFriendCode();
    const std::string& RandomNickname() const { return m_randomNickname; }
    void SetRandomNickname(std::string nickname) { m_randomNickname = std::move(nickname); }
    // An Apple sign-in connector is registered.
    bool ApplePlatformSupported() const { return static_cast<bool>(m_loginAppleConnector); }

    // ---- what the hub owns (empty before Init)

    ServerDataManager* ServerManager() const { return m_serverManager.get(); }
    std::unique_ptr<LocalDataManager> localDataManager;
    Quinterra::ImageCache* GetImageCache() const { return m_imageCache.get(); }
    Quinterra::PlayFacade* PlayFacade() const { return m_playFacade.get(); }
    Quinterra::SocialFacade* SocialFacade() const { return m_socialFacade.get(); }
    Quinterra::GamesFacade* GamesFacade() const { return m_gamesFacade.get(); }
    Quinterra::NotificationManager* NotificationManager() const { return m_notificationManager.get(); }
    const Quinterra::DeviceIds& DeviceIds() const { return m_deviceIds; }
    // The image cache's sprite of that name, or none; adding keeps the first picture per name.
    std::shared_ptr<uikit::Sprite> GetImageFromCache(std::string_view name) const;
    void AddImageToCache(std::string name, std::shared_ptr<uikit::Texture2D> texture);

    // ---- device ids

    // The engine's device id, read anew each time.
    std::string GetIdfv() const;
    // The installation id, sent as "X-Zun-Instance-Id" and "player-Id" (made on first use).
    std::string GetDeviceId();
    void SetGps_Adid(std::string id) { m_deviceIds.gpsadid = std::move(id); }
    void SetAdid(std::string id) { m_deviceIds.adid = std::move(id); }
    void SetIdFA(std::string id) { m_deviceIds.idfa = std::move(id); }
    // With no id yet, the manager's attribution hook is asked first (it calls SetAdid when it
    // has one); then the id as held, maybe still empty.
    std::string GetAdid();
    std::string GetIdFA();
    std::string GetCachedGpsAdid() const { return m_deviceIds.gpsadid; }

    // ---- stored sign-in material

    // The stored preference "playerID"; "" when none.
    std::string GetLocalPlayerId() const;
    // A non-empty id is stored (saved with `save`); an empty one deletes the stored id and
    // saves the deletion.
    void SetLocalPlayerId(std::string_view id, bool save);
    bool hasPlayerId() const;
    bool hasRefreshToken() const;
    // An empty token deletes the stored one.
    void SetRefreshToken(std::string_view token);

    // The session expiry in local time, for showing; the smallest date until the first sign-in
    // of the run.
    base::DateTime GetExpireTime() const;
    // The same instant in UTC, for comparing; none until the first sign-in.
    std::optional<base::DateTime> GetExpireTimeUtc() const { return m_logExpiresUtc; }
    // Now plus the seconds.
    void UpdateLoggedExpires(double seconds);
    // An instant of any kind (the parsed credentials' expiry).
    void SetLoggedExpires(const base::DateTime& instant);

    // The stored preference "refreshToken"; "" when none.
    std::string GetRefreshToken() const;
    // A refresh token is stored, whether or not the account is signed in.
    bool IsRegisteredUser() const { return hasRefreshToken(); }

    // ---- pending e-mail confirmation (saved at once)

    void SetPendingConfirm();
    void DeletePendingConfirm();
    bool hasPendingConfirm() const;

    // ---- sign-in
    //
    // Every sign-in answers its callback once. One player-started sign-in is pending at a time:
    // a new one answers the pending one false at once (REPLACED), and each attempt keeps its own
    // completion, so a replaced one's late answers reach nobody. Before a false answer
    // lastLoginFailure says why; NONE after a success.

    // The e-mail and password sign-in. Offline it answers false at once (OFFLINE), releases
    // "no_network_connection" for the waiting view and deletes nothing.
    void Login(std::string email, std::string pass, LoginCallback callback);
    // From what is stored: the provider's refresh, the refresh token, or the quick account's
    // stored player id. Offline: false at once (OFFLINE), nothing deleted.
    void LoginAuto(LoginCallback callback);
    // An access or refresh token and an identity provider are stored.
    bool IsSocialRefreshAvailable() const;
    // The quick account with a chosen nickname; the stored session preferences go first.
    void SimpleLoginAndRegister(std::string username, std::int32_t avatarIdx, std::optional<AvatarImages> avatarImages,
                                std::string language, LoginCallback callback);
    // The quick account with the proposed nickname, avatar 0 and the system language.
    void TransparentSignUp(LoginCallback callback);
    // The full account registration; the outcome is EventsManager::OnUserRegistered or a
    // broadcast error.
    void Register(std::string nickname, std::string email, std::string pass, std::string city, std::string country,
                  std::string countryFull, std::string birthdate, bool depositDone);
    // "Facebook", "Google" or "Apple": the provider's refresh when one is possible, else its
    // sign-in.
    void SocialMediaSDKLogin(LoginCallback callback, std::string provider);
    void SocialSDKLogin(LoginCallback callback, std::string provider);
    // An empty provider is the stored one.
    void SocialSDKRefreshLogin(LoginCallback callback, std::string provider);
    // The connectors' completions, for the attempt under way.
    void OnSocialSDKLogin(bool success, const SocialLoginResult& result);
    void OnSocialSDKRefresh(bool success, const SocialLoginResult& result);
    // Send a provider's result to the server, for the attempt under way.
    void SocialLogin(SocialLoginResult result);
    void SocialRefresh(SocialLoginResult result);
    // The end of the attempt under way.
    void OnInitialDataLoaded(bool success);
    // Why the last sign-in answered false; NONE after a success.
    LoginFailure lastLoginFailure = LoginFailure::NONE;
    // The e-mail as every sign-in and registration sends it: trimmed, lower case.
    static std::string NormalizedEmail(std::string_view email);

    // ---- sign-out

    // Signs out of the providers (with an access token stored), clears the cached data and the
    // stored session, ends the session everywhere (SessionEnded), then EventsManager::
    // UserLoggedOut.
    void LogOut();
    // Signs out of one provider and forgets its tokens; the player stays signed in here.
    void LogOut(const std::string& provider);
    // The session ended: sign-out, or a failed player-started sign-in. Raised after the
    // transport's session, the realtime channel and the match and payout data are gone.
    engine::Event<> SessionEnded;

    // ---- account and nickname requests

    void PasswordForgotten(std::string userName);
    void ResendEmail(std::string userName);
    void ChangePassword(std::string oldPass, std::string newPass);
    using NickCallback = std::function<void(bool, const std::string&)>;
    // Whether the nickname is free.
    void CheckNickName(std::string nickname, NickCallback callback);
    // With autoAlias a proposed nickname; otherwise checks nickName.
    void GetRandomName(NickCallback callback, bool autoAlias, std::string nickName);

    // ---- wallet, payments, transactions, payouts and bonus cash: each forwards to
    // ServerBankCalls, which stores and raises. Before Init nothing is sent; a command with a
    // callback answers it as a failure.

    // The payout information (stored, then EventsManager::WithdrawDataLoaded); callback(ok, id).
    void GetWithdrawInfo(std::function<void(bool, const std::string&)> callback, std::string callbackID);
    void BeginBonusOffersDate(std::string startDate, std::string paymentID, ServerBankCalls::OfferCallback callback);
    void BeginBuyTransaction(float amount, std::string currency, std::string id,
                             ServerBankCalls::PayPalCallback callback);
    void BeginBuyTransactionWithCreditCard(ServerBankCalls::CreditCardCallback callback, float amount,
                                           std::string currency, std::string alias, std::string id);
    void BeginBuyTransactionWithWallet(std::string paymentId, std::string method, std::string orderId,
                                       ServerBankCalls::WalletCallback callback);
    void BeginBuyTransactionWithApplePay(std::string paymentId, std::string payData, std::string payType,
                                         std::string payOrigin, ServerBankCalls::WalletCallback callback);
    void SendBraintreeTransaction(std::string nonce, std::string deviceData, std::string paymentId,
                                  ServerBankCalls::ErrorCallback callback);
    void GetBraintreeToken(ServerBankCalls::TokenCallback callback);
    // The feed through SetTransactions(feed, true).
    void GetTransactionsHistory();
    void SendWithDraw(float amount, std::string currency);
    void SendWithdrawCreditCard(float amount, std::string currency);
    void DeletePayout(std::string id, std::string route, ServerBankCalls::ErrorCallback callback);
    void DeleteBankCard(std::string alias);
    void UpdateBonusData();
    void RedeemBonusCashCode(std::string code, ServerBankCalls::RedeemCallback callback);
    // With a held wallet, slot 0 of its offers takes the offer (a slot is made when there is
    // none), then EventsManager::WalletDataLoaded; nothing without an offer or a wallet.
    void SetSpecialOffer(const std::optional<Quinterra::WalletData::Payments>& offer);

    // ---- ranking and the other server commands

    // The league table of one currency through SetRanking; the callback hears no error on
    // success.
    void LoadRanking(ServerRankingCalls::RankingCallback callbackFunction, bool m_isReal);
    // The player's season-end awards, or none.
    void LoadEndRanking(RankingEndCallback callbackFunction);
    // EventsManager::OnVideoPlaylist with the playlist.
    void GetPromoVideoPlaylist();
    // EventsManager::OnVideoWatched.
    void SetVideoAsWached(std::string id);
    void SetVideoAdAsWached();
    // EventsManager::OnURLCheck (address, exists).
    void CheckURL(std::string url);

    // ---- the player's onboarding and deposit

    // The onboarding variant: the stored "OnboardingType", else the server's (saved), "X005"
    // when it cannot say; then loadTutorial.
    void GetOnBoarding(Action loadTutorial);
    // The held player has made a deposit.
    void SetDepositDone();

    // ---- tournaments are not stored on the device

    void StoreTournament(const TournamentModeData&) {}
    void DeleteStoredTournament(const std::string&) {}
    void DeleteStoredTournaments() {}

    // Provider modules register their connectors here; a later one replaces the slot's.
    void AddFacebookLoginConnector(SocialConnector connector) { m_loginFacebookConnector = std::move(connector); }
    void AddGoogleLoginConnector(SocialConnector connector) { m_loginGoogleConnector = std::move(connector); }
    void AddAppleLoginConnector(SocialConnector connector) { m_loginAppleConnector = std::move(connector); }
    void AddFacebookRefreshConnector(SocialConnector connector) { m_refresFacebookConnector = std::move(connector); }
    void AddGoogleRefreshConnector(SocialConnector connector) { m_refreshGoogleConnector = std::move(connector); }
    void AddAppleRefreshConnector(SocialConnector connector) { m_refreshAppleConnector = std::move(connector); }
    void AddFacebookLogOutConnector(LogOutConnector connector) { m_logOutFacebookConnetor = std::move(connector); }
    void AddGoogleLogOutConnector(LogOutConnector connector) { m_logOutGoogleConnetor = std::move(connector); }
    void AddAppleLogOutConnector(LogOutConnector connector) { m_logOutAppleConnetor = std::move(connector); }

    // ---- preferences the platform manager forwards

    // "QuickTutorialShown"; false when it was never written.
    bool IsQTShown() const;
    // Sets and saves it.
    void SetQTShown(bool isShown);
    // The stored onboarding step ("TutorialStep"), saved.
    void SaveTutorialData(std::string_view step);
    // Nothing is read back.
    std::string GetTutorialSavedData() const { return {}; }
    // "minFeeHasBeenSeen" and "lastCardUsed", each saved when written.
    void SetLocalMinFeeHasBeenSeen(bool value);
    bool GetLocalMinFeeHasBeenSeen() const;
    void SetLocalLastCardUsed(std::string_view id);
    std::string GetLocalLastCardUsed() const;

    // ---- progress: the level and the starter-pack milestone

    // With statistics held and more ZB matches in the new ones: the milestone (stored over
    // "NONE") and the "StarterPack" event, also for no new milestone.
    void CheckStats(const Stats& newStats);
    // The highest level of the table the wins reach, not below the stored one; 0 for none.
    std::int32_t CalculateCurrentLevel() const;
    // The computed level when above the stored one; -1 otherwise or while it is unknown.
    std::int32_t IsNewLevelReached() const;
    // "currentLevel" takes the computed level (saved).
    void UpdateLevelReached();
    // The highest milestone the statistics reach when it is not the one last reached in this
    // run; "" otherwise, without a milestone list or without the analytics front.
    std::string CalculateCurrentStarterPackMilestone(const Stats& stats);
    // The analytics event "StarterPack" {"milestone"}.
    void SendStartedPackEvent(const std::string& milestone);
    // The milestone last reached when it is not the stored one; "" otherwise.
    std::string IsNewStartedPackMileStoneReached() const;

    // ---- platform hooks (the platform manager calls them)

    void OnNetworkConnectionTurnedOn();
    // The session is no longer usable and no upload goes on: signed-in and sending flags off.
    void OnNetworkConnectionTurnedOff();
    // Pause: on iOS the upload flag goes off; on every platform the block "PlayerScore" is
    // written to its file. Resume on iOS with no upload running restores a waiting upload.
    void OnAppPause(bool paused);

    // Before every sign-in and at sign-out: each cached record as its slot says (the player's
    // records dropped or held fresh and empty; the match, the payout information and the
    // configuration kept); signed-in and first-time flags off. The device ids, what the hub owns
    // and the preferences stay. Raises nothing.
    void ClearAllData();

    // ---- versus matches and challenges (an empty tournamentId is a versus match)

    // Subscribed to OnStartMatching. Online: the ids emptied, a match asked for on the bet.
    // Offline: SetMatchData(none, true), so the waiting view hears no match.
    void NewMatch(const std::string& betId);
    // Subscribed to OnStartChallenge: the same for a challenge to friendIdToChallenge.
    void SendChallenge(const std::string& betId);
    // The ids emptied (no connectivity check), then the answer to the challenge.
    void SendChallengeResponse(const std::string& matchId, bool accepted);
    void GetChallengesTurns(std::function<void(bool, const std::string&)> callback, std::string callbackId);
    // The result arrives as OnMatchFinished.
    void GetMatchResults(const std::string& matchId);
    // Remembers the challenger and that their challenge is being answered.
    void StartResponseChallengeProcess(std::string otherPlayerId, std::string otherPlayerName);
    bool IsRespondingChallenge() const { return respondingChallenge; }

    // ---- tournaments

    // OnTournamentLoaded.
    void GetTournament(const std::string& tournamentId);
    void GetTournamentHistory(std::function<void(bool, const std::string&)> callback, std::string callbackId);
    // Registers a turn: OnTournamentRegistered, the turn id kept.
    void GetTurn(const std::string& tournamentId);
    void GetTournamentResults(const std::string& tournamentId);
    void GetTournamentActiveTurns(std::function<void(bool, const std::string&)> callback, std::string callbackId);
    // Online: the record becomes playData (its id the tournament's) and the turn starts
    // (OnTournamentTurnBegin). Offline: "no_network_connection" is released.
    void TournamentTurnStart(const TournamentModeData& data, const std::string& tournamentId,
                             const std::string& turnId);
    // The turn's end: see LocalGameEnds.
    void TournamentTurnEnd(const std::string& tournamentId, const std::string& turnId, float score);
    // playData's topic; "" without play data.
    std::string GetTopicId() const;

    // ---- brackets: each start's callback hears once (the entry, or none with the error)

    using BracketEntryCallback = std::function<void(const std::optional<PlayBracketData>&,
                                                    const std::optional<FullLocalizedError>&)>;
    using BracketCallback = std::function<void(const std::optional<BracketData>&)>;
    // The record becomes playData at once; online, a match of that configuration in the
    // bracket. Offline: (none, "no_network_connection").
    void PlayABracket(const TournamentModeData& data, const std::string& bracketId, const std::string& matchId,
                      BracketEntryCallback callback);
    // The same without a configuration id.
    void PlayNextBracket(const TournamentModeData& data, const std::string& bracketId, const std::string& matchId,
                         BracketEntryCallback callback);
    // The same without a configuration or a match id.
    void ReEngageBracket(const TournamentModeData& data, const std::string& bracketId, BracketEntryCallback callback);
    // The bracket, or none.
    void GetABracket(BracketCallback callback, const std::string& bracketId);
    // The bracket match's end: see LocalGameEnds.
    void FinishBracket(const std::string& bracketId, float score);
    // A returned bracket becomes bracketData; a failure keeps the held one.
    void OnFinishBracket(const std::optional<BracketData>& bracket, const std::optional<FullLocalizedError>& error);

    // The seed material of the game being played: the match's for a versus match, else the
    // tournament's. Empty (and logged) when that record is not held.
    SeedData GetSeedData() const;

    // ---- the stored score: the block "PlayerScore", one entry, saved before anything is sent
    //
    // A failed full upload writes the block and waits to try again (UploadScores): 1 s, then
    // twice as long each time up to 60 s, the wait paused while the device is offline, back to
    // 1 s once a score was accepted or reset. One retry waits at most; a sign-in's upload takes
    // its place. A retry that finds nobody signed in ends there, the block kept for the next
    // sign-in. A block without a key (no game id; a versus block whose player id has 10
    // characters or fewer; a tournament block without player id) is never uploaded or retried.

    // The score into the block, with the identity of the game (in memory).
    void SaveScore(float score);
    // The game's final score: SaveScore, then the block written to its file at once, so a
    // closed app still uploads it at the next sign-in.
    void SaveFinalScore(float score);
    // The block saved and written, then the running score sent; callback(accepted).
    void PushPartialScoreToServer(float score, std::function<void(bool)> callback);
    void BracketPartialPushScore(const std::string& bracketId, const std::string& matchId, float score,
                                 std::function<void(bool)> callback);
    void TournamentPushScore(const std::string& tournamentId, const std::string& turnId, float score,
                             std::function<void(bool)> callback);
    // The game's end. The block is saved and written first. A versus end while the match calls
    // hold no open match (its end went already, or none was opened) is not reported again:
    // MatchEnd(none), and the block reset unless a report of it is still to answer. A turn or
    // bracket end that cannot be reported sets errorEndingTournament and raises
    // OnTournamentTurnFinished once; a reported one raises it from the call.
    void LocalGameEnds(float score);
    // Subscribed to OnUserLogged: the first sign-in of the run uploads the stored score.
    void OnUserLogged();
    // The stored score sent again: the file, and the end too while it is under an hour old;
    // an older one is reset at once. Another player's block is dropped.
    void UploadScores();
    void OnFullScoreSent(bool success);
    void OnEndScoreSent(bool success);
    void OnUploadFinishBracket(const std::optional<BracketData>& bracket, const std::optional<FullLocalizedError>& error);
    // Both empty the block and write it.
    void ResetPlayerMatchData();
    void ResetStoredData();
    // The held block; nullptr when the storage table has none.
    PlayerMatchScore* StoredScore();
    // A retry of the upload is waiting, and how long the next one will wait.
    bool IsScoreRetryWaiting() const { return m_scoreRetry.waiting; }
    double NextScoreRetrySeconds() const { return m_scoreRetry.delay; }

    // ---- game video: the replay next to the score, kept in "waitingVideo" until accepted

    using VideoCompletion = std::function<void(bool)>;
    // The replay of the game just played.
    void SendVideoFile(std::vector<std::uint8_t> bytes);
    // Remembers the pending upload of the file at videoPath (with the play data's type).
    void StoreVideoInfo(const std::string& videoPath);
    // None when nothing is stored or the stored text does not read.
    std::optional<LocalDataManager::VideoInfo> GetVideoInfo() const;
    // Forgets the pending upload and deletes the ".mp4" files directly in the data folder.
    void DeleteVideoInfo();
    // Signed in, with a pending upload and none running: uploads it again. A file that is
    // gone or lies outside the data folder, or a record without a key, is dropped (logged); a
    // tournament record whose kind cannot be told stays pending.
    void RestoreVideoUpload();
    // `done` hears once whether the upload was accepted.
    void SendRestoredVideoFileMatch(std::vector<std::uint8_t> bytes, const std::string& matchId,
                                    const std::string& playerId, VideoCompletion done = {});
    // A bracket's path when `tournamentType` (else the play data's type) is "bracket".
    void SendRestoredVideoFileTournament(std::vector<std::uint8_t> bytes, const std::string& tournamentId,
                                         const std::string& turnId, VideoCompletion done = {},
                                         const std::string& tournamentType = {});
    // The restored upload was accepted: its file and record go.
    void VideoSent();
    // An accepted upload: sent, no longer sending.
    void ClearSendingVideo();
    // The object-store key prefix of a turn's or bracket match's video; none without a key.
    std::optional<std::string> TournamentVideoKey(const std::string& tournamentId, const std::string& turnId,
                                                  bool bracket) const;

    // ---- the realtime channel: the balance pushes, match ends and challenges while it is open

    void OnWebSocketsConnected();
    void OnWebSocketsDisconnected();
    void AddMessageListeners();
    void RemoveMessageListeners();
    // A balance push: real money sets real and bonus, ZB sets fake; then BalanceUpdated.
    void OnBalanceSocketsUpdated(WebSockets::IMessage& message);
    void OnMatchEndMessage(WebSockets::IMessage& message);
    void OnChallengeReceived(WebSockets::IMessage& message);
    // The balance after a transaction: REAL sets real, FAKE sets fake; other types nothing.
    void UpdateBalance(const TransactionData& transaction);
    bool wasVideoSent() const { return videoSent; }

    // ---- fields the other parts read and write

    // Signed in: set by the end of the initial data load, cleared when the network drops and
    // by ClearAllData.
    bool userIsLogged = false;
    // A video upload is running.
    bool isSendingVideo = false;
    GameMode gameMode = GameMode::REAL;
    // The tournament or bracket being played; empty for a versus match.
    std::string tournamentId;
    // A tournament's turn id, or the match id inside a bracket.
    std::string turnId;
    std::string friendIdToChallenge;
    std::string friendNameToChallenge;
    bool respondingChallenge = false;
    // Remembers the player to challenge (and a name to show for them).
    void StartNewChallengeProcess(std::string otherPlayerId, std::string otherPlayerName);
    // Forgets the player to challenge; no challenge is being answered.
    void ResetChallenge();
    bool IsChallengingFriend() const { return !friendIdToChallenge.empty(); }
    bool errorEndingTournament = false;
    // The competition being played: a TournamentModeData whenever tournamentId is set. Shared:
    // the game-finishing state keeps the one a game was played for.
    Cached<PlayBaseModeData, std::shared_ptr> playData{m_cached, OnClearAll::Drop};
    // The bracket as the last finished bracket match returned it.
    Cached<BracketData> bracketData{m_cached, OnClearAll::Drop};
    // The account is new to this game (a federated sign-in's reply).
    bool FirstTimeInGame = false;
    // The onboarding variant in force.
    std::string CurrentOnboardingId;

    // ======== the player calls' commands: each forwards to ServerPlayerCalls; before Init
    // there is nothing to send with and each answers its failure at once.

    // Reloads the balance (GET "player"); the loading indicator stays shown with keepLocked.
    void UpdateBalance(bool notify, bool keepLocked = false, bool silent = false);
    // PUT "player" with the held record; success(true), or false.
    void UpdatePlayerData(bool notify, ServerPlayerCalls::SuccessCallback success = nullptr);
    // POST "player/support" with the message; EventsManager::OnMessageSent on success. `sent`
    // hears once whether it went, also before Init (false).
    void SendSupportMessage(std::string message, std::function<void(bool sent)> sent = {});
    // result("OK") or result("ERROR").
    void UpdatePlayerProfileData(ServerPlayerCalls::TextCallback result);
    void UpdateUserSocialMedia(std::vector<PackedUserData::SocialMedia> socialMedia,
                               ServerPlayerCalls::PackedUserCallback result);
    // EventsManager::OnPackedUserLoaded with the profile.
    void GetAnyUserData(std::string userId);
    // (true, the new ZB balance, the one held before), or (false, held, held).
    void UpdatePrize(std::string prizeCode, ServerPlayerCalls::PrizeCallback callback);
    // The server's defaults: the held wallet's winAmount takes theirs (no notice; nothing
    // without a wallet).
    void SetDefault(const ServerPlayerCalls::DefaultData& defaults);
    // ======== end of the player calls' commands

private:
    // One sign-in as the hub runs it: a player's (answering m_loginCallback) or the session
    // renewal's (answering its own callback).
    struct Attempt;
    using AttemptPtr = std::shared_ptr<Attempt>;
    enum class Half { SignIn, Refresh };

    void SetInitialized();
    void Unsubscribe();
    ServerBankCalls* Bank() const;
    // "currentLevel"; -1 without preferences.
    std::int32_t StoredLevel() const;
    // The configuration's level table, else the manager's; none without either.
    const std::vector<Level>* LevelTable() const;
    // Answers a pending player sign-in false (REPLACED) and starts a new attempt for `callback`.
    AttemptPtr BeginAttempt(LoginCallback callback);
    // Answers the attempt once; a player's failure that reached the server ends the session.
    void Finish(const AttemptPtr& attempt, bool success, LoginFailure reason);
    void HideShown(Attempt& attempt);
    // What the server-call front calls at the end of this attempt's sign-in.
    std::function<void(bool)> CompletionFor(const AttemptPtr& attempt);
    void ProviderStep(const AttemptPtr& attempt, Half half, std::string provider);
    void OnProviderAnswer(const AttemptPtr& attempt, Half half, bool success, const SocialLoginResult& result);
    void SendProviderResult(const AttemptPtr& attempt, Half half, SocialLoginResult result);
    // The connectivity checker's answer now; no checker counts as offline.
    bool CheckOnline();
    // The quick sign-ups' shared road; `fresh` deletes the stored session preferences first.
    void QuickSignUp(std::string username, std::int32_t avatarIdx, std::optional<AvatarImages> avatarImages,
                     std::string language, LoginCallback callback, bool fresh);
    // The transport's session and identity tokens, the realtime channel, the match and the
    // payout information go; then SessionEnded.
    void EndSession();
    // The renewal's social route: its own attempt, never the player's slot.
    void RenewSocialSession(LoginCallback done, std::string provider);
    engine::Routine RenewalRefresh(SocialLoginResult result, AttemptPtr attempt);

    // Online with the match calls: the ids emptied and the calls. Otherwise the waiting view
    // hears that no match came (SetMatchData(none, true)) and nullptr.
    ServerMatchCalls* BeginVersusStart();
    // ---- the stored score's reports and retry (data_manager_competition.cpp)
    // The id of the player signed in now; "" without a session.
    std::string SignedInPlayerId();
    bool HasScoreKey(const PlayerMatchScore& score) const;
    // Flushed for a final score and a reset (neither may come back after a crash); a partial
    // score, superseded by the next, is only replaced atomically.
    void WriteStoredScore(engine::Files::Durability durability = engine::Files::Durability::Flushed);
    // A completion for one report of the block: counted until it answers.
    std::function<void(bool)> ScoreReport(void (DataManager::*handler)(bool));
    void ScheduleScoreRetry();
    void CancelScoreRetry();
    engine::Routine WaitToRetryScores(double seconds, std::weak_ptr<bool> alive);
    // Why a turn or bracket end could not be told: the flag, then the restorer hears the end.
    void TournamentEndFailed();
    // Online: the block's file sent and the calls. Offline the end has failed: nullptr.
    ServerTournamentCalls* BeginTournamentEnd();
    void EndTurnLive(const std::string& tournamentId, const std::string& turnId, float score);
    void StartBracket(const TournamentModeData& data, std::string configId, std::string bracketId,
                      std::string matchId, BracketEntryCallback callback);
    FullLocalizedError NoNetworkError() const;
    std::string GameId() const;
    // A TournamentModeData of type "bracket".
    static bool IsBracketPlay(const PlayBaseModeData* data);
    struct ScoreRetry {
        bool waiting = false;
        double delay = 1;
        engine::Coroutine routine;
    };
    ScoreRetry m_scoreRetry;
    // Reports of the block sent and not answered yet.
    int m_scoreReportsInFlight = 0;
    // VideoSent is on OnVideoSent for the restored upload under way.
    bool m_videoSentSubscribed = false;
    void UnsubscribeVideoSent();

    ORVELManager* m_manager;

    // ---- the cached records: one slot line each
    Cached<PlayerData> m_playerData{m_cached, OnClearAll::Renew, EventsManager::PlayerDataLoaded};
    Cached<Quinterra::WalletData> m_walletData{m_cached, OnClearAll::Renew, EventsManager::WalletDataLoaded};
    // Payout information outlives a sign-in.
    Cached<Quinterra::WithdrawData> m_withdrawData{m_cached, OnClearAll::Keep};
    // Its notice comes after SetPlayerBalance's copy into the player record.
    Cached<PlayerBalance> m_playerBalance{m_cached, OnClearAll::Renew};
    Cached<Stats> m_playerStats{m_cached, OnClearAll::Renew};
    // Renewed as a new object: the transport's record is not touched.
    Cached<ServerSessionData, std::shared_ptr> m_serverSessionData{m_cached, OnClearAll::Renew};
    // The match being played outlives a sign-in.
    Cached<MatchBeginData> m_matchData{m_cached, OnClearAll::Keep, ::OrvelEvents::MatchAdquired};
    Cached<TransactionFeed> m_transactions{m_cached, OnClearAll::Renew, EventsManager::TransactionsLoaded};
    // Made again on first use.
    Cached<std::map<RankingData::Type, RankingData>> m_ranking{m_cached, OnClearAll::Drop};
    Cached<Quinterra::BonusData> m_bonusData{m_cached, OnClearAll::Renew};
    // Dropped by its own sign-in and sign-out handlers.
    Cached<RedeemCodeDataResult> m_friendCodeBonushCash{m_cached, OnClearAll::Keep};
    // Not the player's.
    Cached<ConfigData> m_config{m_cached, OnClearAll::Keep};

    // What the transport reads of the hub; made before the transport and outlives it.
    class Link;
    std::unique_ptr<Link> m_link;
    std::shared_ptr<HubParts> m_parts;
    std::unique_ptr<ServerDataManager> m_serverManager;
    Owned<Quinterra::SocialFacade> m_socialFacade;
    std::unique_ptr<Quinterra::PlayFacade> m_playFacade;
    Owned<Quinterra::GamesFacade> m_gamesFacade;
    std::unique_ptr<Quinterra::NotificationManager> m_notificationManager;
    std::optional<base::DateTime> m_logExpiresUtc;  // logExpires, kept in UTC
    std::unique_ptr<Quinterra::ImageCache> m_imageCache;
    bool videoSent = false;
    bool m_updatedScore = false;
    std::string m_randomNickname;
    LoginCallback m_loginCallback;
    // The player's sign-in under way (none once answered).
    AttemptPtr m_attempt;
    Quinterra::DeviceIds m_deviceIds;
    bool m_initialized = false;
    SocialConnector m_loginFacebookConnector;
    SocialConnector m_loginGoogleConnector;
    SocialConnector m_loginAppleConnector;
    SocialConnector m_refresFacebookConnector;
    SocialConnector m_refreshGoogleConnector;
    SocialConnector m_refreshAppleConnector;
    LogOutConnector m_logOutFacebookConnetor;
    LogOutConnector m_logOutGoogleConnetor;
    LogOutConnector m_logOutAppleConnetor;
    std::string m_currentMilestone;
    // Drops the friend code at the next sign-in or sign-out.
    engine::Subscriptions m_friendCodeDrop;

    // The realtime wrapper belongs to the manager and may outlive the hub: its handlers check
    // this first.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    // The realtime listeners, made once (with the alive check) so that removing them finds them.
    engine::Delegate<void()> m_onSocketsDisconnected;
    engine::Delegate<void(WebSockets::IMessage&)> m_onBalanceMessage;
    engine::Delegate<void(WebSockets::IMessage&)> m_onMatchEndMessage;
    engine::Delegate<void(WebSockets::IMessage&)> m_onChallengeMessage;
    engine::Subscriptions m_subscriptions;
};

}  // namespace Quinterra
