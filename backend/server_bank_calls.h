#pragma once
// The bank, payment and payout calls; the transport makes the one instance.
#include <functional>
#include <string>

#include "backend/server_call_group.h"
#include "platform/engine/routine.h"

namespace Quinterra {

class ServerBankCalls : public ServerCallGroup {
public:
    // (ok, the caller's id, unchanged).
    using LoadCallback = std::function<void(bool, const std::string&)>;

    using ServerCallGroup::ServerCallGroup;

    // The payout information: stored in the data hub, then EventsManager::WithdrawDataLoaded.
    // Shows the loading indicator and hides it once, whatever the outcome.
    void GetWithdrawInfo(LoadCallback callback, std::string callbackID);

private:
    engine::Routine WithdrawInfo(LoadCallback callback, std::string callbackID);
};

}  // namespace Quinterra
