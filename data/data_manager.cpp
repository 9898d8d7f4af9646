#include "data/data_manager.h"

#include "backend/server_data_manager.h"
#include "core/log.h"
#include "core/orvel_manager.h"

#include <stdexcept>

namespace Quinterra {

DataManager::DataManager() = default;
DataManager::~DataManager() = default;

void DataManager::Init(PreferencesData* preferences, StorageData* storageData) {
    localDataManager = std::make_unique<LocalDataManager>(preferences, storageData);
    m_serverManager = std::make_unique<ServerDataManager>(this, ORVELManager::Instance());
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

}  // namespace Quinterra
