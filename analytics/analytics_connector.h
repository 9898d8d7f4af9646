#pragma once
// The analytics front, in the form the platform manager uses so far: named events, logged and
// kept in order. The outside senders come with the analytics subsystem.
#include <string>
#include <vector>

#include "platform/engine/component.h"

namespace Quinterra {

class AnalyticsConnector : public engine::Behaviour {
public:
    // Writes "SIMPLE EVENT TRIGGERED : " + the name, then keeps the name.
    void SendCustomStringEvent(const std::string& _data);
    const std::vector<std::string>& sentEvents() const { return m_sentEvents; }

private:
    std::vector<std::string> m_sentEvents;
};

}  // namespace Quinterra
