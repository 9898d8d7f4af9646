#include "analytics/analytics_connector.h"

#include "core/log.h"

namespace Quinterra {

void AnalyticsConnector::SendCustomStringEvent(const std::string& _data) {
    Log::Show("SIMPLE EVENT TRIGGERED : " + _data, Log::LogType::MESSAGE);
    m_sentEvents.push_back(_data);
}

}  // namespace Quinterra
