#pragma once
// The bank, payment and payout calls; the transport makes the one instance. Every request sets
// redactBody: bodies and replies of this group are logged as "***".
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "backend/result.h"
#include "backend/server_call_group.h"
#include "core/full_localized_error.h"
#include "data/bank_records.h"
#include "platform/engine/record.h"
#include "platform/engine/routine.h"

namespace Quinterra {

class ServerBankCalls : public ServerCallGroup {
public:
    using RedeemCodeDataResult = Quinterra::RedeemCodeDataResult;

    struct ApplePayTransactionData {
        std::string data;
        std::string type;
        std::string origin;
    };
    struct TransactionWalletApplePay {
        std::string method = "apple_pay";
        std::string paymentId;
        std::string friendShareCode;
        ApplePayTransactionData applePay;
    };
    struct TransactionWallet {
        std::string paymentId;
        std::string method;
        std::string orderId;
        std::string friendShareCode;
    };
    struct TransactionWalletResult {
        std::string status;
    };
    struct TransactionBraintree {
        std::string nonce;
        std::string deviceData;
        std::string paymentId;
        std::string friendShareCode;
    };
    struct RedeemCodeData {
        std::string code;
    };
    struct BeginOfferBody {
        std::string start;
        std::string friendShareCode;
    };
    struct TransacitionDataServer {
        std::string id;
        std::string betId;
        std::string gameId;
        std::string matchId;
        std::string tournId;
        std::string bracketId;
        std::string gameIcon;
        std::string name;
        std::string created;
        float amount = 0.0f;
        std::string type;
        float balance = 0.0f;
        std::string currency;
    };
    struct TransactionFeedServer {
        std::vector<TransacitionDataServer> items;
        std::int32_t count = 0;
    };

    // (ok, the caller's id, unchanged).
    using LoadCallback = std::function<void(bool, const std::string&)>;
    // (ok, the final URL with its query or "ERROR", the signed headers or the error table).
    using PayPalCallback = std::function<void(bool, const std::string&, const ServerDataManager::HeaderMap&)>;
    using CreditCardCallback = std::function<void(bool, const std::string&, const std::optional<SignatureCCData>&,
                                                  const std::optional<SignatureCCAuto>&)>;
    using WalletCallback = std::function<void(bool, const std::optional<TransactionWalletResult>&)>;
    using ErrorCallback = std::function<void(bool, const std::optional<FullLocalizedError>&)>;
    // (the client token or "", the error or none).
    using TokenCallback = std::function<void(const std::string&, const std::optional<FullLocalizedError>&)>;
    using RedeemCallback = std::function<void(bool, const std::optional<RedeemCodeDataResult>&)>;
    using OfferCallback = std::function<void(bool, const std::optional<WalletData::Payments>&)>;

    using ServerCallGroup::ServerCallGroup;

    // ---- deposits
    // The PayPal page: a pre-signed GET whose address and headers the web view repeats.
    void BeginBuyTransaction(float amount, std::string currency, std::string id, PayPalCallback callback);
    // The gateway form, or a saved card charged at once; the reply is read both ways.
    void BeginBuyTranasctionWithCreditCard(CreditCardCallback callback, float amount, std::string currency,
                                           std::string alias, std::string id);
    // A reply "{}" is a success with an empty status.
    void BeginBuyTransactionApplePay(std::string _PAYMENTID, std::string DS_XPAYDATA, std::string DS_XPAYTYPE,
                                     std::string DS_XPAYORIGEN, WalletCallback callback);
    void SendBraintreeTransaction(std::string _nonce, std::string _deviceData, std::string _paymentId,
                                  ErrorCallback callback);
    void GetBraintreeToken(TokenCallback callback);
    void DeleteCard(std::string alias);
    // A reply "{}" is a failure.
    void RedeemCode(std::string code, RedeemCallback callback);
    void BeginOfferBonus(std::string _startDate, std::string _paymentID, OfferCallback callback);
    // No flow of the app calls these two.
    void BeginBuyTransactionWallet(std::string paymentId, std::string method, std::string orderId,
                                   WalletCallback callback);
    void UpdateBonusData();

    // ---- payouts and history
    // The payout information: stored in the data hub, then EventsManager::WithdrawDataLoaded.
    // Shows the loading indicator and hides it once, whatever the outcome.
    void GetWithdrawInfo(LoadCallback callback, std::string callbackID);
    void SendWithDraw(float amount, std::string currency);
    void SendWithdrawCreditCard(float amount, std::string currency);
    // route: "withdrawMenu" or "postDeposit".
    void DeletePayouts(std::string id, std::string route, ErrorCallback callback);
    void GetTransactionHistory();

    // "G" entries dropped, "bonus_cash" is BONUS, a tournament id stands for the match id.
    static TransactionFeed ConvertTransactions(const TransactionFeedServer& feed);

private:
    engine::Routine BuyTransaction(float amount, std::string currency, std::string id, PayPalCallback callback);
    engine::Routine BuyTransactionWithCreditCard(CreditCardCallback callback, float amount, std::string currency,
                                                 std::string alias, std::string id);
    engine::Routine BuyTransactionWithApplePay(TransactionWalletApplePay body, WalletCallback callback);
    engine::Routine SendBraintreeTransactionTask(TransactionBraintree body, ErrorCallback callback);
    engine::Routine CallGetBraintreeToken(TokenCallback callback);
    engine::Routine DeleteStoredCard(std::string alias);
    engine::Routine RedeemCodePost(std::string code, RedeemCallback callback);
    engine::Routine BeginOffer(std::string startDate, std::string paymentID, OfferCallback callback);
    engine::Routine BuyTransactionWithWallet(TransactionWallet body, WalletCallback callback);
    engine::Routine GetBonusCash(LoadCallback callback, std::string callbackID);
    engine::Routine WithdrawInfo(LoadCallback callback, std::string callbackID);
    engine::Routine Withdraw(float amount, std::string currency);
    engine::Routine WithdrawCreditCard(float amount, std::string currency);
    engine::Routine DeletePayout(std::string id, std::string route, ErrorCallback callback);
    engine::Routine GetPlayerTransactions();

    // The held friend code, "" when none.
    std::optional<std::string> HeldFriendCode() const;
    // "&friendShareCode=" + the held code, "" when none is held.
    std::string FriendCodeItem() const;
};

ORVEL_RECORD(ServerBankCalls::ApplePayTransactionData, data, type, origin)
ORVEL_RECORD(ServerBankCalls::TransactionWalletApplePay, method, paymentId, friendShareCode, applePay)
ORVEL_RECORD(ServerBankCalls::TransactionWallet, paymentId, method, orderId, friendShareCode)
ORVEL_RECORD(ServerBankCalls::TransactionWalletResult, status)
ORVEL_RECORD(ServerBankCalls::TransactionBraintree, nonce, deviceData, paymentId, friendShareCode)
ORVEL_RECORD(ServerBankCalls::RedeemCodeData, code)
ORVEL_RECORD(ServerBankCalls::BeginOfferBody, start, friendShareCode)
ORVEL_RECORD(ServerBankCalls::TransacitionDataServer, id, betId, gameId, matchId, tournId, bracketId, gameIcon, name,
             created, amount, type, balance, currency)
ORVEL_RECORD(ServerBankCalls::TransactionFeedServer, items, count)

}  // namespace Quinterra
