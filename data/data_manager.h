#pragma once
// The data hub, in the form the platform manager's start-up needs so far: the preferences
// front, the session record, the remote configuration with its download and the initialised
// report, the quick-tutorial flag, the season-end load, and the network and pause hooks. The
// data hub's own change completes it.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "data/config_records.h"
#include "data/local_data_manager.h"
#include "data/player_records.h"
#include "data/ranking_records.h"
#include "data/session_records.h"
#include "platform/engine/event.h"

namespace Quinterra {

class DataManager {
public:
    // (true, the document) or (false, the failure's text).
    using ConfigCallback = std::function<void(bool, const std::string&)>;
    using RankingEndCallback = std::function<void(const std::optional<RankingEndData>&)>;
    using Action = engine::Delegate<void()>;

    static constexpr const char* DOWNLOAD_ERROR = "ERROR DOWNLOADING S3";

    DataManager();
    ~DataManager();
    DataManager(const DataManager&) = delete;
    DataManager& operator=(const DataManager&) = delete;

    // Makes the preferences front over the given assets (either may be absent), makes sure the
    // installation id exists, then downloads the configuration.
    void Init(PreferencesData* preferences = nullptr, StorageData* storageData = nullptr);

    std::unique_ptr<LocalDataManager> localDataManager;

    // Sent as "X-Zun-Instance-Id" and "player-Id".
    std::string GetDeviceId();
    std::string GetLocalPlayerId() const;

    // Signed in; cleared when the network drops.
    bool userIsLogged = false;

    // The same object as the transport's record; empty until a sign-in.
    void SetServerSessionData(std::shared_ptr<ServerSessionData> session) { m_serverSessionData = std::move(session); }
    const std::shared_ptr<ServerSessionData>& GetServerSessionData() const { return m_serverSessionData; }

    void SetConfig(ConfigData configData) { m_config = std::move(configData); }
    const ConfigData& GetConfig() const { return m_config; }

    // ---- initialisation

    // Runs the action at once when the hub is initialised, else adds it to OnInitialized.
    void AddOnDataManagerInitialized(Action action);
    void RemoveOnDataManagerInitialized(const Action& action);
    bool IsInitialized() const { return m_initialized; }
    // Raised each time a configuration download has ended; listeners stay subscribed.
    engine::Event<> OnInitialized;

    // Asks for the remote configuration with OnGotS3Config as the answer: through
    // configSource when one is set, else the built-in default at once.
    void DownloadConfig();
    std::function<void(ConfigCallback)> configSource;
    // A failure installs the built-in default (both store addresses the maker's games page,
    // the setting "web.games-page"; an empty setup). Then the hub is initialised and says so.
    void OnGotS3Config(bool succes, const std::string& text);

    // ---- forwards of the platform manager

    // The stored preference "QuickTutorialShown"; false without preferences.
    bool IsQTShown() const;
    // Sets and saves it.
    void SetQTShown(bool shown);

    // The season-end awards. The ranking calls come with the transport; until then the answer
    // is "no data", at once.
    void LoadEndRanking(RankingEndCallback callback);

    void OnNetworkConnectionTurnedOn() {}
    // The session is no longer usable: signed-in flag off.
    void OnNetworkConnectionTurnedOff() { userIsLogged = false; }
    // On pause the score block "PlayerScore" is written to its file; resume does nothing here.
    void OnAppPause(bool paused);

private:
    void SetInitialized();

    std::shared_ptr<ServerSessionData> m_serverSessionData;
    ConfigData m_config;
    bool m_initialized = false;
};

}  // namespace Quinterra
