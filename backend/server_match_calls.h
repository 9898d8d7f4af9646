#pragma once
// The match and challenge calls; the transport makes the one instance.
#include "backend/server_call_group.h"

namespace Quinterra {

class ServerMatchCalls : public ServerCallGroup {
public:
    using ServerCallGroup::ServerCallGroup;
};

}  // namespace Quinterra
