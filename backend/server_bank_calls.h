#pragma once
// The bank, payment and payout calls; the transport makes the one instance.
#include "backend/server_call_group.h"

namespace Quinterra {

class ServerBankCalls : public ServerCallGroup {
public:
    using ServerCallGroup::ServerCallGroup;
};

}  // namespace Quinterra
