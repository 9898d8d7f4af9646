#include "data/data_manager.h"

#include "core/app_settings.h"
#include "core/log.h"

namespace Quinterra {

DataManager::DataManager() = default;
DataManager::~DataManager() = default;

void DataManager::Init(PreferencesData* preferences, StorageData* storageData) {
    m_initialized = false;
    localDataManager = std::make_unique<LocalDataManager>(preferences, storageData);
    localDataManager->GetDeviceId();
    DownloadConfig();
}

std::string DataManager::GetDeviceId() { return localDataManager ? localDataManager->GetDeviceId() : std::string(); }

std::string DataManager::GetLocalPlayerId() const {
    return localDataManager ? localDataManager->GetPlayerId() : std::string();
}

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
    else answer(false, DOWNLOAD_ERROR);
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
