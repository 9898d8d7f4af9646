#include "backend/server_bank_calls.h"

#include <utility>

#include "core/events_manager.h"
#include "core/log.h"
#include "core/ui_events.h"
#include "data/bank_records.h"

namespace Quinterra {

void ServerBankCalls::GetWithdrawInfo(LoadCallback callback, std::string callbackID) {
    StartOnManager(WithdrawInfo(std::move(callback), std::move(callbackID)), "GetWithdrawInfo");
}

engine::Routine ServerBankCalls::WithdrawInfo(LoadCallback callback, std::string callbackID) {
    UIEvents::Trigger_ShowLoading();
    Result<WithdrawData> info;
    engine::Routine get = Get(info, "player/payouts/", {}, {.redactBody = true});
    co_await get;
    if (!info) {
        Log::Show("ERROR GETTING WITHDRAW DATA", Log::LogType::MESSAGE);
        if (callback) callback(false, callbackID);
        UIEvents::Trigger_HideLoading(false);
        co_return;
    }
    if (dataManager) dataManager->SetWithdrawData(*info);
    EventsManager::Trigger_WithdrawData(*info);
    if (callback) callback(true, callbackID);
    UIEvents::Trigger_HideLoading(false);
}

}  // namespace Quinterra
