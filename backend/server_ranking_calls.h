#pragma once
// The ranking calls; the transport makes the one instance.
#include "backend/server_call_group.h"

namespace Quinterra {

class ServerRankingCalls : public ServerCallGroup {
public:
    using ServerCallGroup::ServerCallGroup;
};

}  // namespace Quinterra
