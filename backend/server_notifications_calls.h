#pragma once
// The notification calls; the transport makes the one instance.
#include "backend/server_call_group.h"

namespace Quinterra {

class ServerNotificationsCalls : public ServerCallGroup {
public:
    using ServerCallGroup::ServerCallGroup;
};

}  // namespace Quinterra
