#pragma once
// The data hub, in the form the request layer and the platform manager's start-up need so far:
// device and player ids, the player record, the session record shared with the transport, the
// session expiry, the stored sign-in material, the remote configuration with its download and
// the initialised report, the quick-tutorial flag, the season-end load, the social refresh, and
// the network and pause hooks. The data hub's own change completes it.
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
#include "platform/base/date_time.h"
#include "platform/engine/event.h"

namespace Quinterra {

class ServerDataManager;

class DataManager {
public:
    using LoginCallback = std::function<void(bool)>;
    // (true, the document) or (false, the failure's text).
    using ConfigCallback = std::function<void(bool, const std::string&)>;
    using RankingEndCallback = std::function<void(const std::optional<RankingEndData>&)>;
    using Action = engine::Delegate<void()>;

    DataManager();
    ~DataManager();
    DataManager(const DataManager&) = delete;
    DataManager& operator=(const DataManager&) = delete;

    // Makes the preferences front over the given assets (either may be absent), then the one
    // transport with this hub and the platform manager (Instance), which must already hold
    // this hub; makes sure the installation id exists, then downloads the configuration.
    void Init(PreferencesData* preferences = nullptr, StorageData* storageData = nullptr);

    std::unique_ptr<LocalDataManager> localDataManager;
    // The transport, kept for the life of the app; empty before Init.
    ServerDataManager* ServerManager() const { return m_serverManager.get(); }

    // Sent as "X-Zun-Instance-Id" and "player-Id".
    std::string GetDeviceId();
    std::string GetLocalPlayerId() const;
    // A non-empty id is stored; an empty one deletes the stored id.
    void SetLocalPlayerId(std::string_view id, bool save);
    bool hasPlayerId() const;
    bool hasRefreshToken() const;
    // An empty token deletes the stored one.
    void SetRefreshToken(std::string_view token);

    // Signed in; cleared when the network drops.
    bool userIsLogged = false;

    // Never missing: an empty record until one is stored.
    PlayerData& GetPlayerData() { return m_playerData; }
    void SetPlayerData(PlayerData data) { m_playerData = std::move(data); }

    // The session expiry in local time, for showing; the smallest date until the first
    // sign-in of the run.
    base::DateTime GetExpireTime() const;
    // The same instant in UTC, for comparing; none until the first sign-in.
    std::optional<base::DateTime> GetExpireTimeUtc() const { return m_logExpiresUtc; }
    // Now plus the seconds.
    void UpdateLoggedExpires(double seconds);
    // An instant of any kind (the parsed credentials' expiry).
    void SetLoggedExpires(const base::DateTime& instant);

    // The same object as the transport's record.
    void SetServerSessionData(std::shared_ptr<ServerSessionData> session) { m_serverSessionData = std::move(session); }
    const std::shared_ptr<ServerSessionData>& GetServerSessionData() const { return m_serverSessionData; }

    void SetConfig(ConfigData configData) { m_config = std::move(configData); }
    const ConfigData& GetConfig() const { return m_config; }

    // The provider's fresh sign-in followed by the platform's federated refresh. Until the
    // sign-in calls exist it answers through socialRefreshStandIn when one is set, else false
    // at once.
    void SocialSDKRefreshLogin(LoginCallback _callback, std::string _provider);
    std::function<void(LoginCallback callback, const std::string& provider)> socialRefreshStandIn;

    // ---- initialisation

    // Runs the action at once when the hub is initialised, else adds it to OnInitialized.
    void AddOnDataManagerInitialized(Action action);
    void RemoveOnDataManagerInitialized(const Action& action);
    bool IsInitialized() const { return m_initialized; }
    // Raised each time a configuration download has ended; listeners stay subscribed.
    engine::Event<> OnInitialized;

    // Asks for the remote configuration with OnGotS3Config as the answer: through
    // configSource when one is set, else the transport's configuration call.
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

    // The season-end awards. The ranking call comes with the ranking calls; until then the
    // answer is "no data", at once.
    void LoadEndRanking(RankingEndCallback callback);

    void OnNetworkConnectionTurnedOn() {}
    // The session is no longer usable: signed-in flag off.
    void OnNetworkConnectionTurnedOff() { userIsLogged = false; }
    // On pause the score block "PlayerScore" is written to its file; resume does nothing here.
    void OnAppPause(bool paused);

private:
    void SetInitialized();

    std::unique_ptr<ServerDataManager> m_serverManager;
    PlayerData m_playerData;
    std::optional<base::DateTime> m_logExpiresUtc;
    std::shared_ptr<ServerSessionData> m_serverSessionData;
    ConfigData m_config;
    bool m_initialized = false;
};

}  // namespace Quinterra
