// The data hub's thin commands: each hands its arguments to one server call, which stores the
// reply here and raises the event; and the commands that read or write one preference. Before
// Init there is nothing to send with: a command with a callback answers its failure at once.
#include <utility>

#include "backend/server_bank_calls.h"
#include "backend/server_data_manager.h"
#include "backend/server_misc_calls.h"
#include "backend/server_player_calls.h"
#include "backend/server_ranking_calls.h"
#include "core/events_manager.h"
#include "core/log.h"
#include "data/data_manager.h"

namespace Quinterra {
namespace {

using Hub = DataManager;

// The onboarding variant when the server cannot say.
constexpr const char* kDefaultOnboarding = "X005";

template <class Calls>
bool Missing(Calls* calls, const char* command) {
    if (!calls) Log::Show(std::string("DataManager: ") + command + " cannot be sent before Init", Log::LogType::ERROR);
    return !calls;
}

}  // namespace

ServerBankCalls* DataManager::Bank() const { return m_serverManager ? m_serverManager->bankCalls() : nullptr; }

// ---- player

void DataManager::SetDepositDone() { GetPlayerData().depositDone = true; }

void DataManager::GetOnBoarding(Action loadTutorial) {
    const std::string stored = localDataManager ? localDataManager->GetOnboardingType() : std::string();
    ServerPlayerCalls* calls = m_serverManager ? m_serverManager->playerCalls() : nullptr;
    if (!stored.empty() || !calls) {
        CurrentOnboardingId = stored.empty() ? kDefaultOnboarding : stored;
        if (loadTutorial) loadTutorial();
        return;
    }
    calls->GetOnBoardingType([this, alive = std::weak_ptr<bool>(m_alive), loadTutorial](bool ok,
                                                                                       const std::string& type) {
        if (auto flag = alive.lock(); !flag || !*flag) return;
        CurrentOnboardingId = ok && !type.empty() ? type : kDefaultOnboarding;
        if (localDataManager) localDataManager->SetOnboardingType(CurrentOnboardingId, true);
        if (loadTutorial) loadTutorial();
    });
}

// ---- wallet and payments

void DataManager::SetSpecialOffer(const std::optional<Quinterra::WalletData::Payments>& offer) {
    Quinterra::WalletData* wallet = GetWalletData();
    if (!offer || !wallet) return;
    if (wallet->offers.empty()) wallet->offers.resize(1);
    wallet->offers[0] = *offer;
    EventsManager::WalletDataLoaded();
}

void DataManager::BeginBonusOffersDate(std::string startDate, std::string paymentID,
                                       ServerBankCalls::OfferCallback callback) {
    ServerBankCalls* bank = Bank();
    if (Missing(bank, "BeginBonusOffersDate")) {
        if (callback) callback(false, std::nullopt);
        return;
    }
    bank->BeginOfferBonus(std::move(startDate), std::move(paymentID), std::move(callback));
}

void DataManager::BeginBuyTransaction(float amount, std::string currency, std::string id,
                                      ServerBankCalls::PayPalCallback callback) {
    ServerBankCalls* bank = Bank();
    if (Missing(bank, "BeginBuyTransaction")) {
        if (callback) callback(false, ServerDataManager::ERROR_REPLY, {});
        return;
    }
    bank->BeginBuyTransaction(amount, std::move(currency), std::move(id), std::move(callback));
}

void DataManager::BeginBuyTransactionWithCreditCard(ServerBankCalls::CreditCardCallback callback, float amount,
                                                    std::string currency, std::string alias, std::string id) {
    ServerBankCalls* bank = Bank();
    if (Missing(bank, "BeginBuyTransactionWithCreditCard")) {
        if (callback) callback(false, ServerDataManager::ERROR_REPLY, std::nullopt, std::nullopt);
        return;
    }
    bank->BeginBuyTranasctionWithCreditCard(std::move(callback), amount, std::move(currency), std::move(alias),
                                            std::move(id));
}

void DataManager::BeginBuyTransactionWithWallet(std::string paymentId, std::string method, std::string orderId,
                                                ServerBankCalls::WalletCallback callback) {
    ServerBankCalls* bank = Bank();
    if (Missing(bank, "BeginBuyTransactionWithWallet")) {
        if (callback) callback(false, std::nullopt);
        return;
    }
    bank->BeginBuyTransactionWallet(std::move(paymentId), std::move(method), std::move(orderId), std::move(callback));
}

void DataManager::BeginBuyTransactionWithApplePay(std::string paymentId, std::string payData, std::string payType,
                                                  std::string payOrigin, ServerBankCalls::WalletCallback callback) {
    ServerBankCalls* bank = Bank();
    if (Missing(bank, "BeginBuyTransactionWithApplePay")) {
        if (callback) callback(false, std::nullopt);
        return;
    }
    bank->BeginBuyTransactionApplePay(std::move(paymentId), std::move(payData), std::move(payType),
                                      std::move(payOrigin), std::move(callback));
}

void DataManager::SendBraintreeTransaction(std::string nonce, std::string deviceData, std::string paymentId,
                                           ServerBankCalls::ErrorCallback callback) {
    ServerBankCalls* bank = Bank();
    if (Missing(bank, "SendBraintreeTransaction")) {
        if (callback) callback(false, std::nullopt);
        return;
    }
    bank->SendBraintreeTransaction(std::move(nonce), std::move(deviceData), std::move(paymentId), std::move(callback));
}

void DataManager::GetBraintreeToken(ServerBankCalls::TokenCallback callback) {
    ServerBankCalls* bank = Bank();
    if (Missing(bank, "GetBraintreeToken")) {
        if (callback) callback("", std::nullopt);
        return;
    }
    bank->GetBraintreeToken(std::move(callback));
}

// ---- transactions, withdrawals and cards

void DataManager::GetTransactionsHistory() {
    if (ServerBankCalls* bank = Bank(); !Missing(bank, "GetTransactionsHistory")) bank->GetTransactionHistory();
}

void DataManager::GetWithdrawInfo(std::function<void(bool, const std::string&)> callback, std::string callbackID) {
    ServerBankCalls* bank = Bank();
    if (Missing(bank, "GetWithdrawInfo")) {
        if (callback) callback(false, callbackID);
        return;
    }
    bank->GetWithdrawInfo(std::move(callback), std::move(callbackID));
}

void DataManager::SendWithDraw(float amount, std::string currency) {
    if (ServerBankCalls* bank = Bank(); !Missing(bank, "SendWithDraw")) bank->SendWithDraw(amount, std::move(currency));
}

void DataManager::SendWithdrawCreditCard(float amount, std::string currency) {
    if (ServerBankCalls* bank = Bank(); !Missing(bank, "SendWithdrawCreditCard"))
        bank->SendWithdrawCreditCard(amount, std::move(currency));
}

void DataManager::DeletePayout(std::string id, std::string route, ServerBankCalls::ErrorCallback callback) {
    ServerBankCalls* bank = Bank();
    if (Missing(bank, "DeletePayout")) {
        if (callback) callback(false, std::nullopt);
        return;
    }
    bank->DeletePayouts(std::move(id), std::move(route), std::move(callback));
}

void DataManager::DeleteBankCard(std::string alias) {
    if (ServerBankCalls* bank = Bank(); !Missing(bank, "DeleteBankCard")) bank->DeleteCard(std::move(alias));
}

// ---- bonus cash and friend codes

void DataManager::UpdateBonusData() {
    if (ServerBankCalls* bank = Bank(); !Missing(bank, "UpdateBonusData")) bank->UpdateBonusData();
}

void DataManager::RedeemBonusCashCode(std::string code, ServerBankCalls::RedeemCallback callback) {
    ServerBankCalls* bank = Bank();
    if (Missing(bank, "RedeemBonusCashCode")) {
        if (callback) callback(false, std::nullopt);
        return;
    }
    bank->RedeemCode(std::move(code), std::move(callback));
}

void DataManager::UpdateFriendCode(std::optional<RedeemCodeDataResult> result) {
    m_friendCodeBonushCash.Set(std::move(result));
    m_friendCodeDrop.Clear();
    if (!m_friendCodeBonushCash) return;
    m_friendCodeDrop.Add(EventsManager::OnUserLoggedOut,
                         EventsManager::UserLogin::From<&Hub::DeletingUserFriendCode>(this));
    m_friendCodeDrop.Add(EventsManager::OnUserLogged, EventsManager::UserLogin::From<&Hub::DeletingUserFriendCode>(this));
}

void DataManager::DeletingUserFriendCode() {
    m_friendCodeDrop.Clear();
    m_friendCodeBonushCash.Clear();
}

// ---- ranking

void DataManager::LoadRanking(ServerRankingCalls::RankingCallback callbackFunction, bool m_isReal) {
    ServerRankingCalls* calls = m_serverManager ? m_serverManager->rankingCalls() : nullptr;
    if (Missing(calls, "LoadRanking")) {
        if (callbackFunction) callbackFunction(FullLocalizedError{});
        return;
    }
    calls->GetRanking(std::move(callbackFunction), m_isReal);
}

void DataManager::LoadEndRanking(RankingEndCallback callbackFunction) {
    ServerRankingCalls* calls = m_serverManager ? m_serverManager->rankingCalls() : nullptr;
    if (Missing(calls, "LoadEndRanking")) {
        if (callbackFunction) callbackFunction(std::nullopt);
        return;
    }
    calls->GetRankingEnd(std::move(callbackFunction));
}

// ---- other server commands

void DataManager::GetPromoVideoPlaylist() {
    ServerMiscCalls* calls = m_serverManager ? m_serverManager->miscellaneusCalls() : nullptr;
    if (!Missing(calls, "GetPromoVideoPlaylist")) calls->GetPromoVideoPlaylist();
}

void DataManager::SetVideoAsWached(std::string id) {
    ServerMiscCalls* calls = m_serverManager ? m_serverManager->miscellaneusCalls() : nullptr;
    if (!Missing(calls, "SetVideoAsWached")) calls->SetVideoAsWatched(std::move(id));
}

void DataManager::SetVideoAdAsWached() {
    ServerMiscCalls* calls = m_serverManager ? m_serverManager->miscellaneusCalls() : nullptr;
    if (!Missing(calls, "SetVideoAdAsWached")) calls->SetVideoAdAsWatched();
}

void DataManager::CheckURL(std::string url) {
    ServerMiscCalls* calls = m_serverManager ? m_serverManager->miscellaneusCalls() : nullptr;
    if (!Missing(calls, "CheckURL")) calls->CheckURL(std::move(url));
}

// ---- local preferences

void DataManager::SetLocalMinFeeHasBeenSeen(bool value) {
    if (localDataManager) localDataManager->SetMinFeeHasBeenSeen(value, true);
}

bool DataManager::GetLocalMinFeeHasBeenSeen() const {
    return localDataManager && localDataManager->GetMinFeeHasBeenSeen();
}

void DataManager::SetLocalLastCardUsed(std::string_view id) {
    if (localDataManager) localDataManager->SetLastCardUsed(id, true);
}

std::string DataManager::GetLocalLastCardUsed() const {
    return localDataManager ? localDataManager->GetLastCardUsed() : std::string();
}

}  // namespace Quinterra
