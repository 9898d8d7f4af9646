#pragma once
// The data hub, in the form the request layer needs so far: device and player ids, the player
// record, the session record shared with the transport, the session expiry, the stored sign-in
// material, the remote configuration and the social refresh. The data hub's own change
// completes it.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "data/config_records.h"
#include "data/local_data_manager.h"
#include "data/player_records.h"
#include "data/session_records.h"
#include "platform/base/date_time.h"

namespace Quinterra {

class ServerDataManager;

class DataManager {
public:
    using LoginCallback = std::function<void(bool)>;

    DataManager();
    ~DataManager();
    DataManager(const DataManager&) = delete;
    DataManager& operator=(const DataManager&) = delete;

    // Makes the preferences front over the given assets (either may be absent), then the one
    // transport with this hub and the platform manager (Instance), which must already hold
    // this hub.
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

private:
    std::unique_ptr<ServerDataManager> m_serverManager;
    PlayerData m_playerData;
    std::optional<base::DateTime> m_logExpiresUtc;
    std::shared_ptr<ServerSessionData> m_serverSessionData;
    ConfigData m_config;
};

}  // namespace Quinterra
