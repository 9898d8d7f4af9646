#pragma once
// What the transport and the call groups read of the layers above them: the data hub's session
// store, player record, device id, onboarding step and configuration slot, and the analytics
// front's ids. The data hub gives it (DataManager's link); the analytics answers come from the
// manager's parts, which app/ gives. The backend names nothing above it.
#include <functional>
#include <optional>
#include <string>

#include "data/bank_records.h"
#include "data/config_records.h"
#include "data/player_records.h"
#include "platform/base/date_time.h"

namespace Quinterra {

class HubLink {
public:
    using RefreshDone = std::function<void(bool)>;

    virtual ~HubLink() = default;

    // ---- headers
    virtual std::string DeviceId() = 0;
    virtual std::string LocalPlayerId() const = 0;
    virtual std::string GeoCountryCode() = 0;
    virtual std::string AnalyticsId() const = 0;
    // The install attribution as JSON; none while the analytics front holds none.
    virtual std::optional<std::string> AttributionJson() const = 0;

    // ---- session renewal
    // The stored identity provider; "" for none.
    virtual std::string IdentityProvider() const = 0;
    virtual std::optional<base::DateTime> ExpiryUtc() const = 0;
    virtual bool HasRefreshToken() const = 0;
    virtual bool HasPlayerId() const = 0;
    // The provider's fresh sign-in; `done` answers once.
    virtual void SocialRefreshLogin(RefreshDone done, std::string provider) = 0;

    // ---- what the call groups read and write
    virtual std::string TutorialStep() const = 0;
    virtual void SendAnalyticsEvent(const std::string& name) = 0;
    virtual void SetConfig(ConfigData config) = 0;

    // ---- the player calls' records (the hub's own operations of these names)
    virtual PlayerData& GetPlayerData() = 0;
    virtual void SetPlayerData(PlayerData data, bool notify) = 0;
    virtual void SetWalletData(WalletData data, bool notify) = 0;
    virtual void SetStats(Stats stats) = 0;
    // The held balance; nullptr with neither a balance nor a player record.
    virtual PlayerBalance* GetBalance() = 0;
    virtual void SetPlayerBalance(PlayerBalance balance, const PlayerData& data, bool notify) = 0;
    // The server's defaults: the wallet's win amount.
    virtual void SetDefaultWinAmount(float winAmount) = 0;
    // The stored "TransparentSignUp".
    virtual bool HasTransparentSignUp() const = 0;
    // The analytics front's player id ("X-Zun-Analytics-Player-Id" from then on).
    virtual void SetAnalyticsId(std::string id) = 0;
};

}  // namespace Quinterra
