/*
 * Keeps the client's cached records, stored sign-in material and sign-in flow in one hub, and
 * gives the server calls a link through which they write back into it. Init builds the stores, the
 * server manager and the facades, subscribes to the app's events and starts the configuration
 * download, whose answer, good or bad, marks the hub initialised. A sign-in runs as a shared
 * attempt: begun, sent through a provider or straight to the server, and ended once by Finish,
 * which answers the caller. Completions, the seed reader and the realtime listeners hold a weak
 * copy of the hub's alive flag and do nothing after it falls.
 */
#include "data/data_manager.h"

#include <stdexcept>

#include "backend/realtime/websockets_wrapper.h"
#include "backend/server_bank_calls.h"
#include "backend/server_data_manager.h"
#include "backend/server_match_calls.h"
#include "backend/server_misc_calls.h"
#include "backend/server_player_calls.h"
#include "core/app_settings.h"
#include "core/error_manager.h"
#include "core/events_manager.h"
#include "core/localization_manager.h"
#include "core/log.h"
#include "core/manager_parts.h"
#include "core/orvel_events.h"
#include "core/orvel_manager.h"
#include "data/image_cache.h"
#include "data/network_controller.h"
#include "data/notification_manager.h"
#include "data/play_facade.h"
#include "core/ui_events.h"
#include "platform/base/strings.h"
#include "platform/engine/application.h"
#include "platform/engine/system_info.h"

namespace Quinterra {
namespace {

using Hub = DataManager;

// Where the default configuration sends the player for the store.
constexpr const char* kGamesPageSetting = "web.games-page";
constexpr const char* kNoNetworkError = "no_network_connection";
constexpr const char* kFacebook = "Facebook";
constexpr const char* kGoogle = "Google";
constexpr const char* kApple = "Apple";

std::string NotConnectedWarning(const std::string& provider) {
    return provider + " is not connected correctly with orVel API";
}

}  // namespace

// Forwards the server calls' requests to the hub's records, local store and facades. It holds a
// plain reference, so it must not outlive the hub. The local store, the manager's parts and the
// facades may be absent and are tested at each call: a getter then answers empty, false or null,
// and a setter does nothing.
class DataManager::Link : public HubLink {
public:
    explicit Link(DataManager& hub) : m_hub(hub) {}

    std::string DeviceId() override { return m_hub.GetDeviceId(); }
    std::string LocalPlayerId() const override { return m_hub.GetLocalPlayerId(); }
    std::string GeoCountryCode() override { return m_hub.GetPlayerData().geoCountryCode; }
    std::string AnalyticsId() const override {
        ManagerParts* parts = Parts();
        return parts ? parts->AnalyticsId(*m_hub.m_manager) : std::string();
    }
    std::optional<std::string> AttributionJson() const override {
        ManagerParts* parts = Parts();
        return parts ? parts->AttributionJson(*m_hub.m_manager) : std::nullopt;
    }
    std::string IdentityProvider() const override {
        return m_hub.localDataManager ? m_hub.localDataManager->GetIdentityProvider() : std::string();
    }
    std::optional<base::DateTime> ExpiryUtc() const override { return m_hub.GetExpireTimeUtc(); }
    bool HasRefreshToken() const override { return m_hub.hasRefreshToken(); }
    bool HasPlayerId() const override { return m_hub.hasPlayerId(); }
    void SocialRefreshLogin(RefreshDone done, std::string provider) override {
        m_hub.RenewSocialSession(std::move(done), std::move(provider));
    }
    std::string TutorialStep() const override {
        return m_hub.localDataManager ? m_hub.localDataManager->GetTutorialStep() : std::string();
    }
    void SendAnalyticsEvent(const std::string& name) override {
        if (ManagerParts* parts = Parts()) parts->SendAnalyticsEvent(*m_hub.m_manager, name);
    }
    void SetConfig(ConfigData config) override { m_hub.SetConfig(std::move(config)); }

    // ---- the player's records
    PlayerData& GetPlayerData() override { return m_hub.GetPlayerData(); }
    void SetPlayerData(PlayerData data, bool notify) override { m_hub.SetPlayerData(std::move(data), notify); }
    void SetWalletData(WalletData data, bool notify) override { m_hub.SetWalletData(std::move(data), notify); }
    void SetStats(Stats stats) override { m_hub.SetStats(std::move(stats)); }
    PlayerBalance* GetBalance() override { return m_hub.GetBalance(); }
    void SetPlayerBalance(PlayerBalance balance, const PlayerData& data, bool notify) override {
        m_hub.SetPlayerBalance(std::move(balance), data, notify);
    }
    void SetDefault(float winAmount) override { m_hub.SetDefault(ServerPlayerCalls::DefaultData{winAmount}); }
    bool HasTransparentSignUp() const override {
        return m_hub.localDataManager && m_hub.localDataManager->hasTransparentSignUp();
    }
    void SetAnalyticsId(std::string id) override {
        if (ManagerParts* parts = Parts()) parts->SetAnalyticsId(*m_hub.m_manager, std::move(id));
    }

    // ---- sign-in stores
    void SetServerSessionData(std::shared_ptr<ServerSessionData> session) override {
        m_hub.SetServerSessionData(std::move(session));
    }
    std::string RefreshToken() const override {
        return m_hub.localDataManager ? m_hub.localDataManager->GetRefreshToken() : std::string();
    }
    void SetRefreshToken(std::string_view token) override { m_hub.SetRefreshToken(token); }
    void UpdateLoggedExpires(double seconds) override { m_hub.UpdateLoggedExpires(seconds); }
    void SetLoggedExpires(const base::DateTime& instant) override { m_hub.SetLoggedExpires(instant); }
    bool HasPendingConfirm() const override {
        return m_hub.localDataManager && m_hub.localDataManager->hasPedendingConfirm();
    }
    void DeletePendingConfirm() override {
        if (m_hub.localDataManager) m_hub.localDataManager->DeletePendingConfirm(true);
    }
    void SetLocalPlayerId(std::string_view id) override { m_hub.SetLocalPlayerId(id, true); }
    // Token and provider name are stored together because IsSocialRefreshAvailable asks for both:
    // a token without a name cannot be renewed through a provider.
    void SetProviderSignIn(const std::string& accessToken, const std::string& provider) override {
        if (!m_hub.localDataManager) return;
        m_hub.localDataManager->SetAccessToken(accessToken, true);
        m_hub.localDataManager->SetIdentityProvider(provider, true);
    }
    void SetFirstTimeInGame(bool firstTime) override { m_hub.FirstTimeInGame = firstTime; }
    // Signs out of one provider and deletes its stored material; the cached records stay, which is
    // what sets it apart from ClearAllData.
    void LogOutProvider(const std::string& provider) override { m_hub.LogOut(provider); }
    void ClearAllData() override { m_hub.ClearAllData(); }
    void SetUserLogged(bool logged) override { m_hub.userIsLogged = logged; }

    void SetWithdrawData(Quinterra::WithdrawData data) override { m_hub.SetWithdrawData(std::move(data)); }
    std::optional<RedeemCodeDataResult> FriendCode() const override { return m_hub.friendCodeBonushCash(); }
    void SetBonusData(Quinterra::BonusData data) override { m_hub.SetBonusData(std::move(data)); }
    void SetTransactions(TransactionFeed feed, bool notify) override {
        m_hub.SetTransactions(std::move(feed), notify);
    }

    // ---- the play data
    void GetPlayData() override {
        if (m_hub.m_playFacade) m_hub.m_playFacade->GetPlayData();
    }
    // The pointer leads into the play facade, which a second Init replaces, so it must be asked
    // for again and not kept. Null before the first Init.
    engine::Event<bool>* PlayDataUpdated() override {
        return m_hub.m_playFacade ? &m_hub.m_playFacade->DataUpdated : nullptr;
    }
    void AddMatches(std::vector<BetDefinition> bets, bool notify) override {
        if (m_hub.m_playFacade) m_hub.m_playFacade->AddMatches(std::move(bets), notify);
    }
    void AddTournaments(std::vector<TournamentModeData> tournaments, bool notify) override {
        if (m_hub.m_playFacade) m_hub.m_playFacade->AddTournaments(std::move(tournaments), notify);
    }
    void AddBrackets(std::vector<TournamentModeData> configs, bool notify) override {
        if (m_hub.m_playFacade) m_hub.m_playFacade->AddBrackets(std::move(configs), notify);
    }

    // ---- the turn state
    void SetTournamentId(std::string id) override { m_hub.tournamentId = std::move(id); }
    void SetTurnId(std::string id) override { m_hub.turnId = std::move(id); }
    void SetErrorEndingTournament(bool error) override { m_hub.errorEndingTournament = error; }
    // Only tournament play data has room for the seed material. For other play data, or none, the
    // cast gives null and both strings are dropped.
    void SetPlayDataSeed(std::string token, std::string tokenDate) override {
        auto* tournament = dynamic_cast<TournamentModeData*>(m_hub.playData.Get());
        if (!tournament) return;
        tournament->token = std::move(token);
        tournament->tokenDate = std::move(tokenDate);
    }
    // The facade and the parts are both needed, since it is the parts object that writes into the
    // facade; with either missing the list is dropped. The three setters below follow the same
    // rule.
    void SetTournamentsActiveTourns(TournamentEndDataList list) override {
        if (m_hub.m_gamesFacade && m_hub.m_parts)
            m_hub.m_parts->SetTournamentsActiveTourns(*m_hub.m_gamesFacade, std::move(list));
    }
    void SetTournamentHistoryData(TournamentEndDataList list) override {
        if (m_hub.m_gamesFacade && m_hub.m_parts)
            m_hub.m_parts->SetTournamentHistoryData(*m_hub.m_gamesFacade, std::move(list));
    }
    void SetActiveBrackets(PendingBracketDataList list) override {
        if (m_hub.m_gamesFacade && m_hub.m_parts) m_hub.m_parts->SetActiveBrackets(*m_hub.m_gamesFacade, std::move(list));
    }
    void SetFinishedBrackets(BracketEndDataList list) override {
        if (m_hub.m_gamesFacade && m_hub.m_parts)
            m_hub.m_parts->SetFinishedBrackets(*m_hub.m_gamesFacade, std::move(list));
    }

    void SetRanking(RankingData ranking, bool real) override { m_hub.SetRanking(std::move(ranking), real); }
    void SetMatchHistory(MatchEndDataList history) override { m_hub.SetMatchHistory(std::move(history)); }
    Quinterra::NotificationManager* Notifications() override { return m_hub.m_notificationManager.get(); }

    MatchBeginData* GetMatchData() override { return m_hub.GetMatchData(); }
    void SetMatchData(std::optional<MatchBeginData> match, bool notify) override {
        m_hub.SetMatchData(std::move(match), notify);
    }
    void SendMatchStats() override { m_hub.SendMatchStats(); }
    void SetChallengeData(MatchEndDataList list) override { m_hub.SetChallengeData(std::move(list)); }

private:
    // Asked of the manager at each call and not kept. It is non-null only when there is a manager,
    // so the callers above may dereference m_manager once they have tested it.
    ManagerParts* Parts() const { return m_hub.m_manager ? m_hub.m_manager->parts() : nullptr; }

    DataManager& m_hub;
};

// Without a manager of its own the hub takes the shared instance. An empty configuration is held
// from the start, so readers find a record before the download has answered.
DataManager::DataManager(ORVELManager* manager) : m_manager(manager ? manager : ORVELManager::Instance()) {
    m_config.Set(ConfigData{});
}

// The flag falls first, so a completion or listener that runs while the rest is torn down already
// finds the hub gone.
DataManager::~DataManager() {
    *m_alive = false;
    UnsubscribeVideoSent();
    Unsubscribe();
}

// An empty subscription set means Init has not run or was already undone. The static readers are
// then left alone, so a hub that was never initialised does not remove those another hub
// installed.
void DataManager::Unsubscribe() {
    if (m_subscriptions.empty()) return;
    m_subscriptions.Clear();
    // The static readers would otherwise reach a hub that is gone.
    Player::SetLocalPlayerIdSource(nullptr);
    LocalizationManager::SetPlayerLanguageAccessor(nullptr);
}

// Order matters: the server manager takes the link, and the image cache, the facades and the
// notification manager take the server manager's pointer. A second Init replaces them all but
// keeps the link, which refers only to the hub.
void DataManager::Init(PreferencesData* preferences, StorageData* storageData, std::shared_ptr<Transport> transport) {
    m_initialized = false;
    localDataManager = std::make_unique<LocalDataManager>(preferences, storageData);
    if (!m_link) m_link = std::make_unique<Link>(*this);
    m_serverManager = std::make_unique<ServerDataManager>(m_link.get(), m_manager, std::move(transport));
    m_imageCache = std::make_unique<Quinterra::ImageCache>(m_serverManager.get());
    m_bonusData.Set(Quinterra::BonusData{});
    // Without m_parts there is no social or games facade and the play facade gets no modes
    // factory, which is why the methods below test a facade before each use.
    m_socialFacade = m_parts ? m_parts->MakeSocialFacade(m_serverManager.get()) : nullptr;
    m_playFacade = std::make_unique<Quinterra::PlayFacade>(m_serverManager.get(),
                                                           m_parts ? m_parts->MakePlayModesFactory() : nullptr);
    m_gamesFacade = m_parts ? m_parts->MakeGamesFacade(m_serverManager.get()) : nullptr;
    m_notificationManager = std::make_unique<Quinterra::NotificationManager>(m_serverManager.get());

    // Takes away an earlier Init's subscriptions; otherwise one raised event would run its handler
    // twice.
    Unsubscribe();
    m_subscriptions.Add(EventsManager::OnStartMatching, EventsManager::MatchStart::From<&Hub::NewMatch>(this));
    m_subscriptions.Add(EventsManager::OnStartChallenge, EventsManager::ChallengeStart::From<&Hub::SendChallenge>(this));
    m_subscriptions.Add(EventsManager::OnVideoSent, EventsManager::VideoSent::From<&Hub::ClearSendingVideo>(this));
    m_subscriptions.Add(EventsManager::OnUserLogged, EventsManager::UserLogin::From<&Hub::OnUserLogged>(this));
    // Read at each call, so a change of player shows at once; "" means no player is held. This
    // reader and the language one capture the hub without the alive flag and rely on Unsubscribe
    // to remove them.
    Player::SetLocalPlayerIdSource([this] { return m_playerData ? m_playerData->playerId : std::string(); });
    // The manager outlives the hub: a seed asked for afterwards comes out empty.
    if (m_manager)
        m_manager->SetSeedDataAccessor([this, alive = std::weak_ptr<bool>(m_alive)] {
            // Locking is not enough by itself: during the destructor the flag object still exists
            // but already holds false, and a hub being torn down must count as gone.
            auto flag = alive.lock();
            return flag && *flag ? GetSeedData() : SeedData{};
        });
    LocalizationManager::SetPlayerLanguageAccessor(
        [this] { return m_playerData ? m_playerData->language : std::string(); });

    if (WebSockets::WebsocketsWrapper* wrapper = m_manager ? m_manager->WebsocketsWrapper() : nullptr) {
        // The wrapper is the manager's: a raise after the hub is gone does nothing.
        auto onConnected = [this, alive = std::weak_ptr<bool>(m_alive)] {
            if (auto flag = alive.lock(); flag && *flag) OnWebSocketsConnected();
        };
        wrapper->AddOnConnectedListener(WebSockets::WebsocketsWrapper::Action(onConnected));
        wrapper->SocketReconnected += engine::Delegate<void()>(onConnected);
    } else {
        Log::Show("DataManager: no realtime wrapper to listen to", Log::LogType::WARNING);
    }

    m_updatedScore = false;
    m_deviceIds.idfv = GetIdfv();
    localDataManager->GetDeviceId();
    // Comes last because, with no usable calls, the download answers at once: the initialisation
    // listeners then run inside Init and must find the facades and stores built.
    DownloadConfig();
}

// ---- initialisation

void DataManager::AddOnDataManagerInitialized(Action action) {
    // A late caller is answered on the spot and not added, so it will not hear another
    // initialisation. An early one is added and waits for SetInitialized.
    if (m_initialized) {
        if (action) action();
        return;
    }
    OnInitialized += std::move(action);
}

void DataManager::RemoveOnDataManagerInitialized(const Action& action) { OnInitialized -= action; }

void DataManager::DownloadConfig() {
    ServerMiscCalls* calls = m_serverManager ? m_serverManager->miscellaneusCalls() : nullptr;
    if (!calls || !calls->orvelManager) {
        // Nothing could run the download, and the hub must still become initialised.
        Log::Show("DataManager: the configuration cannot be downloaded here", Log::LogType::ERROR);
        OnGotS3Config(false, DOWNLOAD_ERROR);
        return;
    }
    // The hub is captured without the alive flag here, unlike in the sign-in completions.
    calls->GetS3Config([this](bool succes, const std::string& text) { OnGotS3Config(succes, text); });
}

// Both outcomes end in SetInitialized, and OnConfigAnswered runs before it, so the answer is known
// by the time waiting callers go on. Its text is the environment folder on success and the error
// on failure.
void DataManager::OnGotS3Config(bool succes, const std::string& text) {
    if (succes) {
        const std::string environment = ServerDataManager::EnvironmentFolder();
        Log::Show("Remote configuration downloaded for " + environment);
        OnConfigAnswered(true, environment);
    } else {
        Log::Show("Remote configuration not downloaded (" + text + "): the built-in one is used",
                  Log::LogType::WARNING);
        ConfigData fallback;
        // The one games page serves both platforms. The other fields keep their defaults, so the
        // built-in configuration has no maintenance, no promo and no starter packs.
        fallback.marketsURL.android = AppSettings::Shared().GetString(kGamesPageSetting);
        fallback.marketsURL.ios = fallback.marketsURL.android;
        m_config.Set(std::move(fallback));
        OnConfigAnswered(false, text);
    }
    SetInitialized();
}

void DataManager::SetInitialized() {
    // Set before the listeners run, so one that calls AddOnDataManagerInitialized from its own
    // handler is answered at once instead of being added to the list under way.
    m_initialized = true;
    OnInitialized();
}

// ---- cached records

PlayerBalance* DataManager::GetBalance() {
    // Makes an empty balance on first use, but only once a player is held; without one the answer
    // stays null and callers must test it. No event is raised, as asking for the balance is not a
    // change.
    if (!m_playerBalance && m_playerData) SetPlayerBalance(PlayerBalance{}, *m_playerData, false);
    return m_playerBalance.Get();
}

void DataManager::SetPlayerBalance(PlayerBalance balance, const PlayerData& data, bool notify) {
    m_playerBalance.Set(std::move(balance));
    // Compared by address: a caller that passed the held player itself leaves nothing to copy.
    // Data from elsewhere gives only its cards, rank and multi, and the held player's other fields
    // stay as they are.
    if (&data != &GetPlayerData()) {
        PlayerData& held = GetPlayerData();
        held.cards = data.cards;
        held.rank = data.rank;
        held.multi = data.multi;
    }
    // Raised last, so a listener reads the new balance together with the matching cards and rank.
    if (notify) EventsManager::BalanceUpdated();
}

TransactionDataFiltered DataManager::GetTransactionsFiltered(TransactionData::Type type) const {
    // With no feed held the answer is a default result, so callers need no null test.
    if (!m_transactions) return {};
    return TransactionDataFiltered(m_transactions->transactions, type);
}

void DataManager::InitRanking() {
    // Both kinds get their entry at once because SetRankingDirty walks only the entries that
    // exist. Run again, it resets both.
    auto& ranking = m_ranking.GetOrMake();
    for (RankingData::Type type : {RankingData::Type::REAL, RankingData::Type::FAKE}) ranking[type] = RankingData{};
}

RankingData& DataManager::GetRankingData(bool real) {
    // Made on demand, so the caller gets a reference to an empty table and not a null. The
    // reference leads into the held map, where a later SetRanking overwrites the same entry.
    if (!m_ranking) InitRanking();
    return (*m_ranking)[real ? RankingData::Type::REAL : RankingData::Type::FAKE];
}

void DataManager::SetRanking(RankingData ranking, bool real) {
    if (!m_ranking) InitRanking();
    // A new table ends the dirty mark of its own kind only. After SetRankingDirty, a reply for the
    // real ranking leaves the other one still marked.
    ranking.isDirty = false;
    (*m_ranking)[real ? RankingData::Type::REAL : RankingData::Type::FAKE] = std::move(ranking);
}

void DataManager::SetMatchHistory(MatchEndDataList history) {
    if (m_gamesFacade && m_parts) m_parts->SetMatchHistory(*m_gamesFacade, std::move(history));
}

void DataManager::SetChallengeData(MatchEndDataList list) {
    if (m_gamesFacade && m_parts) m_parts->SetChallengeData(*m_gamesFacade, std::move(list));
}

void DataManager::SendMatchStats() {
    const Stats* stats = PlayerStats();
    ManagerParts* parts = m_manager ? m_manager->parts() : nullptr;
    // The parts come from the manager, so a non-null `parts` also proves m_manager; the tests must
    // keep this order for the analytics member to be read at all.
    if (!stats || !parts || !m_manager->analytics) return;
    // Widens the 32-bit counters, so every property is sent as a 64-bit integer.
    auto count = [](std::int32_t n) { return AnalyticsValue(static_cast<std::int64_t>(n)); };
    const AnalyticsProperties properties{
        {"practicePlayed", count(stats->GetTotalZBMatches())},  {"practiceWin", count(stats->GetTotalZBMatchesWin())},
        {"realPlayed", count(stats->GetTotalRealMatches())},    {"realWin", count(stats->GetTotalRealMatchesWin())},
        {"totalPlayed", count(stats->GetTotalPlayed())},        {"totalWin", count(stats->GetTotalWin())},
        {"realLost", count(stats->GetTotalRealMatchesLost())},  {"practiceLost", count(stats->GetTotalZBMatchesLost())},
        {"totalLost", count(stats->GetTotalLost())},
    };
    parts->SendAnalyticsPropertiesEvent(*m_manager, "MatchesCount", properties);
}

// Marks both kinds and makes them first if needed, so a ranking that was never loaded is dirty as
// well. The mark stays until SetRanking stores a table of that kind.
void DataManager::SetRankingDirty() {
    if (!m_ranking) InitRanking();
    for (auto& [type, ranking] : *m_ranking) ranking.isDirty = true;
}

std::shared_ptr<uikit::Sprite> DataManager::GetImageFromCache(std::string_view name) const {
    return m_imageCache ? m_imageCache->GetImage(name) : nullptr;
}

// Before Init there is no cache; the texture is then dropped, not queued for later.
void DataManager::AddImageToCache(std::string name, std::shared_ptr<uikit::Texture2D> texture) {
    if (m_imageCache) m_imageCache->Add(std::move(name), std::move(texture));
}

// ---- device ids

std::string DataManager::GetIdfv() const { return engine::SystemInfo::deviceUniqueIdentifier(); }

std::string DataManager::GetDeviceId() { return localDataManager ? localDataManager->GetDeviceId() : std::string(); }

// While the id is empty each call runs the manager's hook and then returns whatever is held. An
// empty answer therefore means not known yet, and the next call asks again. GetIdFA works the same
// way.
std::string DataManager::GetAdid() {
    if (m_deviceIds.adid.empty() && m_manager && m_manager->getAdjustAdid) m_manager->getAdjustAdid();
    return m_deviceIds.adid;
}

std::string DataManager::GetIdFA() {
    if (m_deviceIds.idfa.empty() && m_manager && m_manager->getAdjustIdFA) m_manager->getAdjustIdFA();
    return m_deviceIds.idfa;
}

// ---- stored sign-in material

std::string DataManager::GetLocalPlayerId() const {
    return localDataManager ? localDataManager->GetPlayerId() : std::string();
}

// An empty id deletes the stored one instead of storing an empty string. `save` matters only for a
// real id.
void DataManager::SetLocalPlayerId(std::string_view id, bool save) {
    if (!localDataManager) return;
    if (id.empty())
        localDataManager->DeletePlayerID(true);
    else
        localDataManager->SetPlayerId(id, save);
}

bool DataManager::hasPlayerId() const { return localDataManager && localDataManager->hasPlayerID(); }

bool DataManager::hasRefreshToken() const { return localDataManager && localDataManager->hasRefreshToken(); }

void DataManager::SetRefreshToken(std::string_view token) {
    if (localDataManager) localDataManager->SetRefreshToken(token, true);
}

// The instant is held in UTC and turned into local time only here. MinValue stands for no expiry
// held, so test for it before working out the time left.
base::DateTime DataManager::GetExpireTime() const {
    return m_logExpiresUtc ? m_logExpiresUtc->ToLocalTime() : base::DateTime::MinValue();
}

// Counts from the moment of the call: 3600 puts the expiry one hour from now. Call it as soon as
// the reply arrives, since a delay would push the expiry later than the server meant.
void DataManager::UpdateLoggedExpires(double seconds) { m_logExpiresUtc = base::DateTime::UtcNow().AddSeconds(seconds); }

void DataManager::SetLoggedExpires(const base::DateTime& instant) {
    try {
        // The conversion can leave the calendar: its first instant, read in a zone two hours ahead
        // of UTC, would fall two hours before the start.
        m_logExpiresUtc = instant.ToUniversalTime();
    } catch (const std::out_of_range&) {
        // An expiry before the calendar's start: already past.
        m_logExpiresUtc = base::DateTime(0, base::DateTimeKind::Utc);
    }
}

std::string DataManager::GetRefreshToken() const {
    return localDataManager ? localDataManager->GetRefreshToken() : std::string();
}

// ---- pending e-mail confirmation

void DataManager::SetPendingConfirm() {
    if (localDataManager) localDataManager->SetPendingConfirm(true);
}

void DataManager::DeletePendingConfirm() {
    if (localDataManager) localDataManager->DeletePendingConfirm(true);
}

bool DataManager::hasPendingConfirm() const { return localDataManager && localDataManager->hasPedendingConfirm(); }

// ---- sign-in

struct DataManager::Attempt {
    // The session renewal's: answers `callback`, never the player's slot, ends no session.
    bool renewal = false;
    // Filled for a renewal only; a player's attempt has its callback in m_loginCallback, where
    // BeginAttempt puts it.
    LoginCallback callback;
    // The hub's loading indicator is up for it.
    bool showing = false;
    // The provider's connector has answered: a second or late answer changes nothing.
    bool providerAnswered = false;
    // Set once, by Finish. Completions and provider callbacks share ownership of the attempt, so
    // they can still read this long after another attempt has taken its place.
    bool ended = false;
};

// Login and Register both go through here, so " AbC " and "abc" name one account. Only ASCII
// letters are lowered, and a field of blanks becomes "", which Login refuses.
std::string DataManager::NormalizedEmail(std::string_view email) { return base::AsciiLower(base::Trim(email)); }

bool DataManager::CheckOnline() {
    NetworkController* checker = m_manager ? m_manager->NetworkController.Get() : nullptr;
    if (!checker) {
        Log::Show("DataManager: no connectivity checker, the sign-in sends nothing", Log::LogType::ERROR);
        return false;
    }
    // NONE is the starting value, so a checker that gives no answer counts as offline. The answer
    // has to come before the call returns: the lambda writes to this local variable.
    auto status = static_cast<std::int32_t>(NetworkConnection::NetworkStatus::NONE);
    checker->CheckStatusNetworkConnection([&status](std::int32_t answered) { status = answered; });
    return status != static_cast<std::int32_t>(NetworkConnection::NetworkStatus::NONE);
}

// Keeps one player-facing attempt at a time. The pending one is finished while m_loginCallback is
// still its own; storing the new callback first would hand it the old attempt's failure. The local
// copy is needed because Finish resets m_attempt.
DataManager::AttemptPtr DataManager::BeginAttempt(LoginCallback callback) {
    if (AttemptPtr pending = m_attempt) Finish(pending, false, LoginFailure::REPLACED);
    auto attempt = std::make_shared<Attempt>();
    m_attempt = attempt;
    m_loginCallback = std::move(callback);
    return attempt;
}

// Matches the one show in ProviderStep. An attempt that never showed the indicator leaves it
// alone, since something else may have put it up. The flag falls before the trigger, so a listener
// leading back here cannot hide twice.
void DataManager::HideShown(Attempt& attempt) {
    if (!attempt.showing) return;
    attempt.showing = false;
    UIEvents::Trigger_HideLoading(false);
}

// Every way out of an attempt leads here: refusal, offline, replacement, sign-out or the server's
// answer. The first call wins, and marking the end before anything is raised keeps a listener that
// comes back here from ending it twice.
void DataManager::Finish(const AttemptPtr& attempt, bool success, LoginFailure reason) {
    if (attempt->ended) return;
    attempt->ended = true;
    HideShown(*attempt);
    LoginCallback callback;
    if (attempt->renewal) {
        callback = std::move(attempt->callback);
    } else {
        // The slot is emptied before the callback runs, so a callback that starts the next sign-in
        // finds it free and is not itself answered as replaced. A renewal skips this branch and
        // leaves the slot and lastLoginFailure as they were.
        if (m_attempt == attempt) {
            callback = std::move(m_loginCallback);
            m_loginCallback = nullptr;
            m_attempt.reset();
        }
        lastLoginFailure = success ? LoginFailure::NONE : reason;
    }
    // Runs last: by now the indicator is hidden, the slot is free and lastLoginFailure holds this
    // attempt's outcome.
    if (callback) callback(success);
}

// Makes the callback a server run ends with. It shares ownership of the attempt, so `ended` can be
// read after a replacement, but holds the hub only through the weak flag. The play facade hears
// first, then a failed session is ended, and only then is the caller answered.
std::function<void(bool)> DataManager::CompletionFor(const AttemptPtr& attempt) {
    return [this, alive = std::weak_ptr<bool>(m_alive), attempt](bool success) {
        if (auto flag = alive.lock(); !flag || !*flag) return;
        // A replaced attempt's late end reaches nobody and ends nothing.
        if (attempt->ended) return;
        if (m_playFacade) m_playFacade->InitialDataLoaded(success);
        ServerPlayerCalls* calls = m_serverManager ? m_serverManager->playerCalls() : nullptr;
        const LoginFailure reason =
            success ? LoginFailure::NONE : calls ? calls->LastLoginFailure() : LoginFailure::NO_REPLY;
        // Whatever the server accepted of a failed sign-in must not outlive it; a renewal keeps
        // the session it had.
        if (!success && !attempt->renewal && reason != LoginFailure::OFFLINE) EndSession();
        // A run can fail without leaving a reason. NONE would then read as a success in
        // lastLoginFailure, so NO_REPLY is given instead; on success Finish ignores the reason.
        Finish(attempt, success, reason == LoginFailure::NONE ? LoginFailure::NO_REPLY : reason);
    };
}

// For a loader that has no attempt in hand: a pending sign-in takes the result and ends through
// its usual completion, otherwise only the play facade is told.
void DataManager::OnInitialDataLoaded(bool success) {
    if (m_attempt)
        CompletionFor(m_attempt)(success);
    else if (m_playFacade)
        m_playFacade->InitialDataLoaded(success);
}

void DataManager::Login(std::string email, std::string pass, LoginCallback callback) {
    // Begun before any test, so that even a refused sign-in replaces the pending one and answers
    // through the same Finish.
    AttemptPtr attempt = BeginAttempt(std::move(callback));
    if (!CheckOnline()) {
        // The sign-in view waits on the broadcast to say why nothing happened.
        ErrorManager::ReleaseError(m_manager && m_manager->errorManager
                                       ? m_manager->errorManager->GetError(kNoNetworkError)
                                       : FullLocalizedError{{}, kNoNetworkError},
                                   false);
        // Ended directly and not through CompletionFor, so being offline costs the player neither
        // the session nor the held records.
        Finish(attempt, false, LoginFailure::OFFLINE);
        return;
    }
    email = NormalizedEmail(email);
    ServerPlayerCalls* calls = m_serverManager ? m_serverManager->playerCalls() : nullptr;
    // Tested before anything is cleared: an empty field keeps the held data.
    if (email.empty() || pass.empty() || !calls) {
        Finish(attempt, false, LoginFailure::REFUSED);
        return;
    }
    // Reached only when the request will be sent. Clearing must come before the run starts, or it
    // could wipe records its replies had already filled.
    ClearAllData();
    if (localDataManager) localDataManager->DeleteWaitingVideo(true);
    calls->Login(std::move(email), std::move(pass), CompletionFor(attempt));
}

void DataManager::LoginAuto(LoginCallback callback) {
    AttemptPtr attempt = BeginAttempt(std::move(callback));
    ServerPlayerCalls* calls = m_serverManager ? m_serverManager->playerCalls() : nullptr;
    // Unlike Login, no error is broadcast here; the callback and lastLoginFailure are all that
    // tell of it. Missing server calls count as offline too.
    if (!CheckOnline() || !calls) {
        Finish(attempt, false, LoginFailure::OFFLINE);
        return;
    }
    ClearAllData();
    // Clearing the cached records left the local store alone, so these tests still see its tokens.
    // A provider name with a token goes through that provider, a refresh token without a name goes
    // to the server, and with neither the basic sign-in runs. The empty name makes ProviderStep
    // use the stored provider.
    if (IsSocialRefreshAvailable())
        ProviderStep(attempt, Half::Refresh, "");
    else if (hasRefreshToken())
        calls->LoginAuto(CompletionFor(attempt));
    else
        calls->BasicAutoLogin(CompletionFor(attempt));
}

// Either kind of token will do, but the provider's name is required, because it picks the
// connector that does the refresh.
bool DataManager::IsSocialRefreshAvailable() const {
    if (!localDataManager) return false;
    const bool token = !localDataManager->GetAccessToken().empty() || localDataManager->hasRefreshToken();
    return token && !localDataManager->GetIdentityProvider().empty();
}

// Passes `fresh` as true, so QuickSignUp wipes the local store before it signs up;
// TransparentSignUp passes false and keeps it.
void DataManager::SimpleLoginAndRegister(std::string username, std::int32_t avatarIdx,
                                         std::optional<AvatarImages> avatarImages, std::string language,
                                         LoginCallback callback) {
    QuickSignUp(std::move(username), avatarIdx, std::move(avatarImages), std::move(language), std::move(callback),
                true);
}

// Asks the player nothing: the nickname is random, the avatar is index 0 and the language is the
// system's, or "" without a localization manager.
void DataManager::TransparentSignUp(LoginCallback callback) {
    LocalizationManager* localization = m_manager ? m_manager->localizationManager() : nullptr;
    QuickSignUp(RandomNickname(), 0, std::nullopt, localization ? localization->GetSystemLanguageCode() : "",
                std::move(callback), false);
}

void DataManager::QuickSignUp(std::string username, std::int32_t avatarIdx, std::optional<AvatarImages> avatarImages,
                              std::string language, LoginCallback callback, bool fresh) {
    AttemptPtr attempt = BeginAttempt(std::move(callback));
    ServerPlayerCalls* calls = m_serverManager ? m_serverManager->playerCalls() : nullptr;
    if (!CheckOnline() || !calls) {
        Finish(attempt, false, LoginFailure::OFFLINE);
        return;
    }
    // Done only after the connection test, so a sign-up tried offline does not cost the player
    // what is stored.
    if (fresh && localDataManager) localDataManager->DeleteAll(true);
    // The hub has just checked.
    calls->SimpleLoginAndRegister(std::move(username), avatarIdx, std::move(avatarImages), std::move(language),
                                  CompletionFor(attempt), true);
}

void DataManager::SocialMediaSDKLogin(LoginCallback callback, std::string provider) {
    // Any one missing connector brings the warning, whichever provider was asked for, and the
    // sign-in goes on. What decides is ProviderStep's test of the single connector it needs.
    if (!m_loginFacebookConnector || !m_loginGoogleConnector || !m_loginAppleConnector || !m_logOutFacebookConnetor ||
        !m_logOutGoogleConnetor || !m_logOutAppleConnetor)
        Log::Show(NotConnectedWarning(provider), Log::LogType::WARNING);
    if (IsSocialRefreshAvailable())
        SocialSDKRefreshLogin(std::move(callback), std::move(provider));
    else
        SocialSDKLogin(std::move(callback), std::move(provider));
}

void DataManager::SocialSDKLogin(LoginCallback callback, std::string provider) {
    ProviderStep(BeginAttempt(std::move(callback)), Half::SignIn, std::move(provider));
}

void DataManager::SocialSDKRefreshLogin(LoginCallback callback, std::string provider) {
    ProviderStep(BeginAttempt(std::move(callback)), Half::Refresh, std::move(provider));
}

// Builds its attempt by hand and does not call BeginAttempt, which would replace a sign-in under
// way. The two can therefore run side by side, each answering its own caller.
void DataManager::RenewSocialSession(LoginCallback done, std::string provider) {
    auto attempt = std::make_shared<Attempt>();
    attempt->renewal = true;
    attempt->callback = std::move(done);
    ProviderStep(attempt, Half::Refresh, std::move(provider));
}

// Finds the connector for the provider and the half asked for, runs it and waits for its answer.
// Each early return goes through Finish, so the caller is answered and the indicator goes down.
void DataManager::ProviderStep(const AttemptPtr& attempt, Half half, std::string provider) {
    // The provider sign-in's one show; every end hides it once.
    UIEvents::Trigger_ShowLoading();
    // Must be set before the first test below: Finish hides the indicator only for an attempt
    // marked like this.
    attempt->showing = true;
    if (half == Half::Refresh) {
        if (!IsSocialRefreshAvailable()) {
            Log::Show("No provider refresh is possible: nothing stored to refresh", Log::LogType::WARNING);
            Finish(attempt, false, LoginFailure::REFUSED);
            return;
        }
        // LoginAuto names no provider, so the stored one is taken. A sign-in has no such default,
        // and an empty name there ends as an unknown provider.
        if (provider.empty() && localDataManager) provider = localDataManager->GetIdentityProvider();
    }
    // Tells two failures apart: still null after the choice means a name not known here, while a
    // pointer to an empty slot means a known provider with no connector registered. Both end as
    // REFUSED, with different warnings.
    const SocialConnector* connector = nullptr;
    if (provider == kFacebook)
        connector = half == Half::SignIn ? &m_loginFacebookConnector : &m_refresFacebookConnector;
    else if (provider == kGoogle)
        connector = half == Half::SignIn ? &m_loginGoogleConnector : &m_refreshGoogleConnector;
    else if (provider == kApple)
        connector = half == Half::SignIn ? &m_loginAppleConnector : &m_refreshAppleConnector;
    if (!connector) {
        Log::Show("Unknown identity provider: " + provider, Log::LogType::WARNING);
        Finish(attempt, false, LoginFailure::REFUSED);
        return;
    }
    if (!*connector) {
        Log::Show(NotConnectedWarning(provider), Log::LogType::WARNING);
        Finish(attempt, false, LoginFailure::REFUSED);
        return;
    }
    // A copy: the connector may register another in its slot while it runs.
    SocialConnector run = *connector;
    // The connector chooses when to answer, before `run` returns or much later, so the callback
    // keeps the attempt alive and checks that the hub still is.
    run([this, alive = std::weak_ptr<bool>(m_alive), attempt, half](bool success, const SocialLoginResult& result) {
        if (auto flag = alive.lock(); flag && *flag) OnProviderAnswer(attempt, half, success, result);
    });
}

void DataManager::OnProviderAnswer(const AttemptPtr& attempt, Half half, bool success,
                                   const SocialLoginResult& result) {
    // An attempt may have been replaced while the player was with the provider, and a connector
    // may answer twice. Without the second test a repeated answer would start another server run
    // for the same attempt.
    if (attempt->ended || attempt->providerAnswered) return;
    attempt->providerAnswered = true;
    if (!success) {
        Finish(attempt, false, LoginFailure::REFUSED);
        return;
    }
    SendProviderResult(attempt, half, result);
}

// A second way in for a provider's answer. It goes to the player's attempt in the slot, never to a
// renewal, which is not kept there, and is dropped when no attempt is pending. If the connector's
// own callback came first, this one changes nothing.
void DataManager::OnSocialSDKLogin(bool success, const SocialLoginResult& result) {
    if (m_attempt) OnProviderAnswer(m_attempt, Half::SignIn, success, result);
}

void DataManager::OnSocialSDKRefresh(bool success, const SocialLoginResult& result) {
    if (m_attempt) OnProviderAnswer(m_attempt, Half::Refresh, success, result);
}

// For a caller that already holds the provider's result, so no connector runs. It joins the
// pending attempt or begins one without a callback; either way the run ends through the same
// completion and sets lastLoginFailure.
void DataManager::SocialLogin(SocialLoginResult result) {
    SendProviderResult(m_attempt ? m_attempt : BeginAttempt(nullptr), Half::SignIn, std::move(result));
}

void DataManager::SocialRefresh(SocialLoginResult result) {
    SendProviderResult(m_attempt ? m_attempt : BeginAttempt(nullptr), Half::Refresh, std::move(result));
}

// The step after the provider: a renewal goes to its own routine, a sign-in and a refresh to the
// matching server call.
void DataManager::SendProviderResult(const AttemptPtr& attempt, Half half, SocialLoginResult result) {
    ServerPlayerCalls* calls = m_serverManager ? m_serverManager->playerCalls() : nullptr;
    // Tested here even if the caller did so earlier, because the player may have spent a while
    // with the provider and lost the connection since.
    if (!CheckOnline() || !calls) {
        Finish(attempt, false, LoginFailure::OFFLINE);
        return;
    }
    if (attempt->renewal) {
        // The renewal's form of the routine: its run answers no one and ends no sign-in under way.
        if (m_manager) m_manager->StartCoroutine(RenewalRefresh(std::move(result), attempt));
        return;
    }
    if (half == Half::SignIn) {
        // A sign-in may bring in another player, so the old records go first. A refresh clears
        // nothing here and leaves that to its caller, as LoginAuto does before it starts.
        ClearAllData();
        calls->SocialLogin(std::move(result), CompletionFor(attempt));
    } else {
        calls->SocialRefresh(std::move(result), CompletionFor(attempt));
    }
}

// Both parameters are taken by value, since the routine goes on after the call that started it has
// returned.
engine::Routine DataManager::RenewalRefresh(SocialLoginResult result, AttemptPtr attempt) {
    ServerPlayerCalls* calls = m_serverManager ? m_serverManager->playerCalls() : nullptr;
    // Kept for the comparison at the end. Holding the old session also stops its address from
    // being used again, which could make a new session look unchanged.
    const std::shared_ptr<ServerSessionData> before = m_serverManager ? m_serverManager->serverSessionData : nullptr;
    if (calls) {
        engine::Routine refresh = calls->SocialUserRefresh(std::move(result), nullptr);
        co_await refresh;
    }
    // A run without a callback reports nothing: a new session with credentials is the success.
    const std::shared_ptr<ServerSessionData> after = m_serverManager ? m_serverManager->serverSessionData : nullptr;
    // With no server calls both pointers are equal, so the renewal fails as NO_REPLY. A new
    // session object without credentials fails as well.
    Finish(attempt, after && after != before && after->Credentials.has_value(), LoginFailure::NO_REPLY);
}

void DataManager::Register(std::string nickname, std::string email, std::string pass, std::string city,
                           std::string country, std::string countryFull, std::string birthdate, bool depositDone) {
    // Registration runs outside the attempts: it replaces no pending sign-in and has no callback,
    // so before Init the log is the only sign of it.
    ServerPlayerCalls* calls = m_serverManager ? m_serverManager->playerCalls() : nullptr;
    if (!calls) {
        Log::Show("DataManager: the registration cannot be sent before Init", Log::LogType::ERROR);
        return;
    }
    // The e-mail gets the same treatment as in Login; otherwise an account made with stray blanks
    // or capitals would not match at sign-in.
    calls->Register(std::move(nickname), NormalizedEmail(email), std::move(pass), std::move(city), std::move(country),
                    std::move(countryFull), std::move(birthdate), depositDone);
}

// ---- sign-out

void DataManager::EndSession() {
    // Shared by LogOut and by a sign-in that failed for a reason other than being offline. It
    // drops what hangs on the server session; deleting the local store is left to LogOut, which
    // does so before this call.
    if (m_serverManager) m_serverManager->ClearSession();
    if (WebSockets::WebsocketsWrapper* wrapper = m_manager ? m_manager->WebsocketsWrapper() : nullptr)
        wrapper->Disconnect();
    m_matchData.Clear();
    // Another session's match must not be ended from this one.
    if (ServerMatchCalls* match = m_serverManager ? m_serverManager->matchCalls() : nullptr) match->matchIsOpen = false;
    m_withdrawData.Clear();
    m_friendCodeBonushCash.Clear();
    // Another player's notices must not show.
    if (m_notificationManager) m_notificationManager->SetNotifications(NotificationListData{});
    // Comes last, so whoever hears it finds the session, the match and the notices already
    // cleared.
    SessionEnded();
}

void DataManager::LogOut() {
    // A sign-in still under way would bring the session back once its replies arrive.
    if (AttemptPtr pending = m_attempt) Finish(pending, false, LoginFailure::REPLACED);
    // Finish ended only the hub's side of the sign-in; the server calls have to give up their own
    // runs too.
    if (ServerPlayerCalls* calls = m_serverManager ? m_serverManager->playerCalls() : nullptr) calls->AbandonRuns();
    // Must come before DeleteAll, which would take away the token that shows a provider was used.
    // The stored provider name is not consulted: every registered sign-out hook runs.
    if (localDataManager && !localDataManager->GetAccessToken().empty()) {
        for (const LogOutConnector* connector : {&m_logOutFacebookConnetor, &m_logOutGoogleConnetor,
                                                 &m_logOutAppleConnetor})
            if (*connector) (*connector)();
    }
    ClearAllData();
    if (localDataManager) {
        localDataManager->DeleteAll(true);
        // These two follow DeleteAll on purpose: they write the starting values for the next
        // player, a promo view not yet seen and no tutorial step, which the deletion would
        // otherwise remove.
        localDataManager->SetPromoViewHasBeenSeen(false, true);
        localDataManager->SetTutorialStep("", true);
    }
    EndSession();
    // Raised after everything is cleared, so a listener may start a new sign-in without the rest
    // of this sign-out undoing it.
    EventsManager::UserLoggedOut();
}

// Leaves the cached records, the player id and the server session alone. An unknown provider has
// no hook to run, but the stored material still goes, and without a provider name
// IsSocialRefreshAvailable then answers false.
void DataManager::LogOut(const std::string& provider) {
    const LogOutConnector* connector = provider == kFacebook ? &m_logOutFacebookConnetor
                                       : provider == kGoogle ? &m_logOutGoogleConnetor
                                       : provider == kApple  ? &m_logOutAppleConnetor
                                                             : nullptr;
    if (connector && *connector) (*connector)();
    if (!localDataManager) return;
    localDataManager->DeleteAccessToken(true);
    localDataManager->DeleteIdentityProvider(true);
    localDataManager->DeleteRefreshToken(true);
}

// ---- account and nickname requests

void DataManager::PasswordForgotten(std::string userName) {
    // Before Init there are no server calls and the request is dropped without a word; the next
    // two methods behave the same.
    if (ServerPlayerCalls* calls = m_serverManager ? m_serverManager->playerCalls() : nullptr)
        calls->PasswordForgotten(std::move(userName));
}

void DataManager::ResendEmail(std::string userName) {
    if (ServerPlayerCalls* calls = m_serverManager ? m_serverManager->playerCalls() : nullptr)
        calls->ResendEmail(std::move(userName));
}

void DataManager::ChangePassword(std::string oldPass, std::string newPass) {
    if (ServerPlayerCalls* calls = m_serverManager ? m_serverManager->playerCalls() : nullptr)
        calls->ChangePassword(std::move(oldPass), std::move(newPass));
}

// A check and a random name share one request: here `autoAlias` is false and the player's own
// choice is passed along.
void DataManager::CheckNickName(std::string nickname, NickCallback callback) {
    GetRandomName(std::move(callback), false, std::move(nickname));
}

void DataManager::GetRandomName(NickCallback callback, bool autoAlias, std::string nickName) {
    ServerPlayerCalls* calls = m_serverManager ? m_serverManager->playerCalls() : nullptr;
    if (!calls) {
        // The caller is waiting on this callback, so missing server calls are answered at once as
        // a failed reply.
        if (callback) callback(false, ServerDataManager::ERROR_REPLY);
        return;
    }
    calls->GetAvailableNick(std::move(callback), autoAlias, std::move(nickName));
}

// ---- preferences the platform manager forwards

bool DataManager::IsQTShown() const { return localDataManager && localDataManager->GetQTShown(); }

void DataManager::SetQTShown(bool isShown) {
    if (localDataManager) localDataManager->SetQTShown(isShown, true);
}

void DataManager::SaveTutorialData(std::string_view step) {
    if (localDataManager) localDataManager->SetTutorialStep(step, true);
}

// ---- platform hooks

void DataManager::OnNetworkConnectionTurnedOn() {
    if (m_socialFacade && m_parts) m_parts->SocialConnectivity(*m_socialFacade, true);
}

void DataManager::OnNetworkConnectionTurnedOff() {
    // Neither the session nor a pending attempt is ended by a lost connection. The sending flag
    // has to fall as well, because on iOS OnAppPause restores an upload only while it is false.
    userIsLogged = false;
    isSendingVideo = false;
    if (m_socialFacade && m_parts) m_parts->SocialConnectivity(*m_socialFacade, false);
}

void DataManager::OnAppPause(bool paused) {
    const bool iOS = engine::Application::platform() == engine::RuntimePlatform::IPhonePlayer;
    if (paused) {
        // Prepares the resume on iOS: the flag falls at the pause, so the next call with `paused`
        // false takes the branch below and restores the upload, unless a new one has started
        // meanwhile. Other platforms skip both halves.
        if (iOS) isSendingVideo = false;
        // Saved at the pause because a mobile system may end an app in the background without
        // calling it again.
        if (localDataManager) localDataManager->storage().SaveStorageItemByID(PLAYER_SCORE);
    } else if (iOS && !isSendingVideo) {
        RestoreVideoUpload();
    }
}

void DataManager::ClearAllData() {
    // Drops, renews or keeps each record by its slot's rule and raises no notice, so screens are
    // not told. The local store, the server session and a pending attempt are untouched, which
    // lets the sign-in methods call this in the middle of an attempt.
    m_cached.ClearAll();
    userIsLogged = false;
    FirstTimeInGame = false;
}

}  // namespace Quinterra
