#include "data/data_manager.h"

#include "backend/server_data_manager.h"
#include "backend/server_misc_calls.h"
#include "core/app_settings.h"
#include "core/log.h"
#include "core/orvel_manager.h"

#include <stdexcept>

namespace Quinterra {

DataManager::DataManager() = default;
DataManager::~DataManager() = default;

void DataManager::Init(PreferencesData* preferences, StorageData* storageData) {
    m_initialized = false;
    localDataManager = std::make_unique<LocalDataManager>(preferences, storageData);
    m_serverManager = std::make_unique<ServerDataManager>(this, ORVELManager::Instance());
    localDataManager->GetDeviceId();
    DownloadConfig();
}

std::string DataManager::GetDeviceId() { return localDataManager ? localDataManager->GetDeviceId() : std::string(); }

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
    if (socialRefreshStandIn) {
        socialRefreshStandIn(std::move(_callback), _provider);
        return;
    }
    Log::Show("No social refresh for " + _provider, Log::LogType::WARNING);
    if (_callback) _callback(false);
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
    ConfigCallback answer = [this](bool succes, const std::string& text) { OnGotS3Config(succes, text); };
    if (configSource) configSource(std::move(answer));
    else if (m_serverManager && m_serverManager->serverMiscCalls) m_serverManager->serverMiscCalls->GetS3Config(std::move(answer));
    else answer(false, ServerMiscCalls::DOWNLOAD_ERROR);
}

void DataManager::OnGotS3Config(bool succes, const std::string& text) {
    if (!succes) {
        Log::Show("The remote configuration was not downloaded: the built-in one is used", Log::LogType::WARNING);
        ConfigData fallback;
        fallback.marketsURL.android = AppSettings::Shared().GetString("web.games-page");
        fallback.marketsURL.ios = fallback.marketsURL.android;
        m_config = std::move(fallback);
    }
    SetInitialized();
}

void DataManager::SetInitialized() {
    m_initialized = true;
    OnInitialized();
}

// ---- forwards of the platform manager

bool DataManager::IsQTShown() const { return localDataManager && localDataManager->GetQTShown(); }

void DataManager::SetQTShown(bool shown) {
    if (localDataManager) localDataManager->SetQTShown(shown, true);
}

void DataManager::LoadEndRanking(RankingEndCallback callback) {
    if (callback) callback(std::nullopt);
}

void DataManager::OnAppPause(bool paused) {
    if (paused && localDataManager) localDataManager->storage().SaveStorageItemByID("PlayerScore");
}

}  // namespace Quinterra
