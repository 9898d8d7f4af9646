#pragma once
// The tournament and bracket calls; the transport makes the one instance.
#include "backend/server_call_group.h"

namespace Quinterra {

class ServerTournamentCalls : public ServerCallGroup {
public:
    using ServerCallGroup::ServerCallGroup;
};

}  // namespace Quinterra
