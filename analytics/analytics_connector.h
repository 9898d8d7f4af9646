#pragma once
// The analytics front, in the form the request layer and the server calls use so far: the
// analytics player id and the install attribution that go into every signed request, and the
// named events, which are logged and kept in order (the outside senders come later).
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "backend/server_player_calls.h"
#include "core/analytics_properties.h"
#include "platform/engine/component.h"

namespace Quinterra {

class AnalyticsConnector : public engine::Behaviour {
public:
    // Sent as "X-Zun-Analytics-Player-Id"; empty until set.
    std::string GetAnalyticsId() const { return m_analyticsPlayerId; }
    void SetAnalyticsId(std::string id) { m_analyticsPlayerId = std::move(id); }

    // None until the attribution service first reports one.
    const std::optional<ServerPlayerCalls::AttributionData>& GetAttribution() const { return m_attribution; }
    void SetAttribution(std::optional<ServerPlayerCalls::AttributionData> attribution) {
        m_attribution = std::move(attribution);
    }

    // Writes "SIMPLE EVENT TRIGGERED : " + the name, then keeps the name.
    void SendCustomStringEvent(const std::string& _data);
    // Writes "CUSTOM PROPERTY EVENT TRIGGERED: " + the name, then keeps the name (in sentEvents)
    // and the event with its properties.
    void SendCustomNameWithPropertiesEvent(const std::string& name, const AnalyticsProperties& properties);
    // Every event's name, in the order sent.
    const std::vector<std::string>& sentEvents() const { return m_sentEvents; }
    struct PropertiesEvent {
        std::string name;
        AnalyticsProperties properties;
    };
    const std::vector<PropertiesEvent>& sentPropertiesEvents() const { return m_sentPropertiesEvents; }
    // A property of the player's profile at the engagement service; kept in order, its value
    // never logged.
    void PushProfileProperty(const std::string& key, const std::string& value);
    const std::vector<std::pair<std::string, std::string>>& pushedProfileProperties() const {
        return m_profileProperties;
    }

private:
    std::string m_analyticsPlayerId;
    std::optional<ServerPlayerCalls::AttributionData> m_attribution;
    std::vector<std::string> m_sentEvents;
    std::vector<PropertiesEvent> m_sentPropertiesEvents;
    std::vector<std::pair<std::string, std::string>> m_profileProperties;
};

}  // namespace Quinterra
