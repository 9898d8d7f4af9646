#pragma once
// The friends calls; the transport makes the one instance.
#include "backend/server_call_group.h"

namespace Quinterra {

class ServerSocialCalls : public ServerCallGroup {
public:
    using ServerCallGroup::ServerCallGroup;
};

}  // namespace Quinterra
