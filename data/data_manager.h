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

#include "backend/config_answer.h"
#include "core/events_manager.h"
#include "core/owned.h"
#include "core/orvel_events.h"
#include "data/bank_records.h"
#include "data/bracket_records.h"
#include "data/cached.h"
#include "data/config_records.h"
#include "data/device_ids.h"
#include "data/hub_parts.h"
#include "data/local_data_manager.h"
#include "data/play_records.h"
#include "data/player_records.h"
#include "data/ranking_records.h"
#include "data/session_records.h"
#include "data/social_sign_in.h"
#include "data/social_login_result.h"
#include "platform/base/date_time.h"
#include "platform/engine/event.h"
#include "platform/engine/subscriptions.h"

namespace uikit {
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
    // A plain store for now; the level and milestone checks come with the progress commands.
    void SetStats(Stats stats) { m_playerStats.Set(std::move(stats)); }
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
    const std::optional<RedeemCodeDataResult>& friendCodeBonushCash() const { return m_friendCodeBonushCash.Held(); }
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
    std::shared_ptr<uikit::Texture2D> GetImageFromCache(std::string_view name) const;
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
    // A non-empty id is stored; an empty one deletes the stored id.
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

    // The provider's fresh sign-in followed by the platform's federated refresh. Until the
    // sign-in calls exist it answers through the social SDK connector, or false at once
    // without one.
    void SocialSDKRefreshLogin(LoginCallback _callback, std::string _provider);
    void SetSocialSignIn(std::shared_ptr<SocialSignIn> signIn) { m_socialSignIn = std::move(signIn); }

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

    // ---- season end

    // The ranking calls have no season-end read yet: the answer is "no data", at once.
    void LoadEndRanking(RankingEndCallback callbackFunction);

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

    // ---- handlers subscribed in Init; their commands come with the match, video and realtime
    // changes

    void NewMatch(const std::string& betId);
    void SendChallenge(const std::string& betId);
    // An accepted upload: sent, no longer sending.
    void ClearSendingVideo();
    void OnUserLogged();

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
    // Starts the remembered replay upload again (comes with the video commands).
    void RestoreVideoUpload() {}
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
    bool errorEndingTournament = false;
    // The competition being played: a TournamentModeData whenever tournamentId is set.
    Cached<PlayBaseModeData, std::unique_ptr> playData{m_cached, OnClearAll::Drop};
    // The bracket as the last finished bracket match returned it.
    Cached<BracketData> bracketData{m_cached, OnClearAll::Drop};
    // The account is new to this game (a federated sign-in's reply).
    bool FirstTimeInGame = false;
    // The onboarding variant in force.
    std::string CurrentOnboardingId;

private:
    void SetInitialized();
    void Unsubscribe();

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
    std::shared_ptr<SocialSignIn> m_socialSignIn;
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
