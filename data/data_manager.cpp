#include "data/data_manager.h"

#include <stdexcept>

#include "backend/realtime/websockets_wrapper.h"
#include "backend/server_data_manager.h"
#include "backend/server_misc_calls.h"
#include "core/app_settings.h"
#include "core/events_manager.h"
#include "core/localization_manager.h"
#include "core/log.h"
#include "core/orvel_events.h"
#include "core/orvel_manager.h"
#include "data/image_cache.h"
#include "data/notification_manager.h"
#include "data/play_facade.h"
#include "platform/engine/application.h"
#include "platform/engine/system_info.h"

namespace Quinterra {
namespace {

using Hub = DataManager;

// Where the default configuration sends the player for the store.
constexpr const char* kGamesPageSetting = "web.games-page";

}  // namespace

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
        m_hub.SocialSDKRefreshLogin(std::move(done), std::move(provider));
    }
    std::string TutorialStep() const override {
        return m_hub.localDataManager ? m_hub.localDataManager->GetTutorialStep() : std::string();
    }
    void SendAnalyticsEvent(const std::string& name) override {
        if (ManagerParts* parts = Parts()) parts->SendAnalyticsEvent(*m_hub.m_manager, name);
    }
    void SetConfig(ConfigData config) override { m_hub.SetConfig(std::move(config)); }

private:
    ManagerParts* Parts() const { return m_hub.m_manager ? m_hub.m_manager->parts() : nullptr; }

    DataManager& m_hub;
};

DataManager::DataManager(ORVELManager* manager) : m_manager(manager ? manager : ORVELManager::Instance()) {
    m_config.Set(ConfigData{});
}

DataManager::~DataManager() {
    *m_alive = false;
    Unsubscribe();
}

void DataManager::Unsubscribe() {
    if (m_subscriptions.empty()) return;
    m_subscriptions.Clear();
    // The static readers would otherwise reach a hub that is gone.
    Player::SetLocalPlayerIdSource(nullptr);
    LocalizationManager::SetPlayerLanguageAccessor(nullptr);
}

void DataManager::Init(PreferencesData* preferences, StorageData* storageData, std::shared_ptr<Transport> transport) {
    m_initialized = false;
    localDataManager = std::make_unique<LocalDataManager>(preferences, storageData);
    if (!m_link) m_link = std::make_unique<Link>(*this);
    m_serverManager = std::make_unique<ServerDataManager>(m_link.get(), m_manager, std::move(transport));
    m_imageCache = std::make_unique<Quinterra::ImageCache>();
    m_bonusData.Set(Quinterra::BonusData{});
    m_socialFacade = m_parts ? m_parts->MakeSocialFacade(m_serverManager.get()) : nullptr;
    m_playFacade = std::make_unique<Quinterra::PlayFacade>(m_serverManager.get());
    m_gamesFacade = m_parts ? m_parts->MakeGamesFacade(m_serverManager.get()) : nullptr;
    m_notificationManager = std::make_unique<Quinterra::NotificationManager>(m_serverManager.get());

    Unsubscribe();
    m_subscriptions.Add(EventsManager::OnStartMatching, EventsManager::MatchStart::From<&Hub::NewMatch>(this));
    m_subscriptions.Add(EventsManager::OnStartChallenge, EventsManager::ChallengeStart::From<&Hub::SendChallenge>(this));
    m_subscriptions.Add(EventsManager::OnVideoSent, EventsManager::VideoSent::From<&Hub::ClearSendingVideo>(this));
    m_subscriptions.Add(EventsManager::OnUserLogged, EventsManager::UserLogin::From<&Hub::OnUserLogged>(this));
    Player::SetLocalPlayerIdSource([this] { return m_playerData ? m_playerData->playerId : std::string(); });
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
    DownloadConfig();
}

// ---- initialisation

void DataManager::AddOnDataManagerInitialized(Action action) {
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
    calls->GetS3Config([this](bool succes, const std::string& text) { OnGotS3Config(succes, text); });
}

void DataManager::OnGotS3Config(bool succes, const std::string& text) {
    if (succes) {
        const std::string environment = ServerDataManager::EnvironmentFolder();
        Log::Show("Remote configuration downloaded for " + environment);
        OnConfigAnswered(true, environment);
    } else {
        Log::Show("Remote configuration not downloaded (" + text + "): the built-in one is used",
                  Log::LogType::WARNING);
        ConfigData fallback;
        fallback.marketsURL.android = AppSettings::Shared().GetString(kGamesPageSetting);
        fallback.marketsURL.ios = fallback.marketsURL.android;
        m_config.Set(std::move(fallback));
        OnConfigAnswered(false, text);
    }
    SetInitialized();
}

void DataManager::SetInitialized() {
    m_initialized = true;
    OnInitialized();
}

// ---- cached records

PlayerBalance* DataManager::GetBalance() {
    if (!m_playerBalance && m_playerData) SetPlayerBalance(PlayerBalance{}, *m_playerData, false);
    return m_playerBalance.Get();
}

void DataManager::SetPlayerBalance(PlayerBalance balance, const PlayerData& data, bool notify) {
    m_playerBalance.Set(std::move(balance));
    if (&data != &GetPlayerData()) {
        PlayerData& held = GetPlayerData();
        held.cards = data.cards;
        held.rank = data.rank;
        held.multi = data.multi;
    }
    if (notify) EventsManager::BalanceUpdated();
}

TransactionDataFiltered DataManager::GetTransactionsFiltered(TransactionData::Type type) const {
    if (!m_transactions) return {};
    return TransactionDataFiltered(m_transactions->transactions, type);
}

void DataManager::InitRanking() {
    auto& ranking = m_ranking.GetOrMake();
    for (RankingData::Type type : {RankingData::Type::REAL, RankingData::Type::FAKE}) ranking[type] = RankingData{};
}

RankingData& DataManager::GetRankingData(bool real) {
    if (!m_ranking) InitRanking();
    return (*m_ranking)[real ? RankingData::Type::REAL : RankingData::Type::FAKE];
}

void DataManager::SetRanking(RankingData ranking, bool real) {
    if (!m_ranking) InitRanking();
    ranking.isDirty = false;
    (*m_ranking)[real ? RankingData::Type::REAL : RankingData::Type::FAKE] = std::move(ranking);
}

void DataManager::SetRankingDirty() {
    if (!m_ranking) InitRanking();
    for (auto& [type, ranking] : *m_ranking) ranking.isDirty = true;
}

std::shared_ptr<uikit::Texture2D> DataManager::GetImageFromCache(std::string_view name) const {
    return m_imageCache ? m_imageCache->GetImage(name) : nullptr;
}

void DataManager::AddImageToCache(std::string name, std::shared_ptr<uikit::Texture2D> texture) {
    if (m_imageCache) m_imageCache->Add(std::move(name), std::move(texture));
}

// ---- device ids

std::string DataManager::GetIdfv() const { return engine::SystemInfo::deviceUniqueIdentifier(); }

std::string DataManager::GetDeviceId() { return localDataManager ? localDataManager->GetDeviceId() : std::string(); }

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

void DataManager::SetLocalPlayerId(std::string_view id, bool save) {
    if (!localDataManager) return;
    if (id.empty())
        localDataManager->DeletePlayerID(save);
    else
        localDataManager->SetPlayerId(id, save);
}

bool DataManager::hasPlayerId() const { return localDataManager && localDataManager->hasPlayerID(); }

bool DataManager::hasRefreshToken() const { return localDataManager && localDataManager->hasRefreshToken(); }

void DataManager::SetRefreshToken(std::string_view token) {
    if (localDataManager) localDataManager->SetRefreshToken(token, true);
}

base::DateTime DataManager::GetExpireTime() const {
    return m_logExpiresUtc ? m_logExpiresUtc->ToLocalTime() : base::DateTime::MinValue();
}

void DataManager::UpdateLoggedExpires(double seconds) { m_logExpiresUtc = base::DateTime::UtcNow().AddSeconds(seconds); }

void DataManager::SetLoggedExpires(const base::DateTime& instant) {
    try {
        m_logExpiresUtc = instant.ToUniversalTime();
    } catch (const std::out_of_range&) {
        // An expiry before the calendar's start: already past.
        m_logExpiresUtc = base::DateTime(0, base::DateTimeKind::Utc);
    }
}

void DataManager::SocialSDKRefreshLogin(LoginCallback _callback, std::string _provider) {
    if (m_socialSignIn) {
        m_socialSignIn->RefreshLogin(_provider, std::move(_callback));
        return;
    }
    Log::Show("No social refresh for " + _provider, Log::LogType::WARNING);
    if (_callback) _callback(false);
}

// ---- preferences the platform manager forwards

bool DataManager::IsQTShown() const { return localDataManager && localDataManager->GetQTShown(); }

void DataManager::SetQTShown(bool isShown) {
    if (localDataManager) localDataManager->SetQTShown(isShown, true);
}

void DataManager::LoadEndRanking(RankingEndCallback callbackFunction) {
    if (callbackFunction) callbackFunction(std::nullopt);
}

// ---- platform hooks

void DataManager::OnNetworkConnectionTurnedOn() {
    if (m_socialFacade && m_parts) m_parts->SocialConnectivity(*m_socialFacade, true);
}

void DataManager::OnNetworkConnectionTurnedOff() {
    userIsLogged = false;
    isSendingVideo = false;
    if (m_socialFacade && m_parts) m_parts->SocialConnectivity(*m_socialFacade, false);
}

void DataManager::OnAppPause(bool paused) {
    const bool iOS = engine::Application::platform() == engine::RuntimePlatform::IPhonePlayer;
    if (paused) {
        if (iOS) isSendingVideo = false;
        if (localDataManager) localDataManager->storage().SaveStorageItemByID(PLAYER_SCORE);
    } else if (iOS && !isSendingVideo) {
        RestoreVideoUpload();
    }
}

void DataManager::ClearAllData() {
    m_cached.ClearAll();
    userIsLogged = false;
    FirstTimeInGame = false;
}

// ---- handlers

void DataManager::NewMatch(const std::string&) {}

void DataManager::SendChallenge(const std::string&) {}

void DataManager::ClearSendingVideo() {
    videoSent = true;
    isSendingVideo = false;
}

void DataManager::OnUserLogged() {}

}  // namespace Quinterra
