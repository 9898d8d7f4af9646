#pragma once
// The game-history calls; the transport makes the one instance.
#include "backend/server_call_group.h"

namespace Quinterra {

class ServerGameHistoryCalls : public ServerCallGroup {
public:
    using ServerCallGroup::ServerCallGroup;
};

}  // namespace Quinterra
