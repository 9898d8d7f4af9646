/*
 * Writes a log line for each event or profile property, then appends it to an in-memory list;
 * repeats are kept as separate entries.
 */
#include "analytics/analytics_connector.h"

#include "core/log.h"

namespace Quinterra {

void AnalyticsConnector::SendCustomStringEvent(const std::string& _data) {
    Log::Show("SIMPLE EVENT TRIGGERED : " + _data, Log::LogType::MESSAGE);
    m_sentEvents.push_back(_data);
}

void AnalyticsConnector::SendCustomNameWithPropertiesEvent(const std::string& name, const AnalyticsProperties& properties) {
    Log::Show("CUSTOM PROPERTY EVENT TRIGGERED: " + name, Log::LogType::MESSAGE);
    m_sentEvents.push_back(name);
    // The two lists do not share indexes: a plain event A followed by B here leaves B at 1 in
    // m_sentEvents but 0 here.
    m_sentPropertiesEvents.push_back({name, properties});
}

void AnalyticsConnector::PushProfileProperty(const std::string& key, const std::string& value) {
    Log::Show("PROFILE PROPERTY PUSHED: " + key, Log::LogType::MESSAGE);
    m_profileProperties.emplace_back(key, value);
}

}  // namespace Quinterra
