/*
 * Carries the player's money traffic with the server: deposits, stored cards, bonus codes, payouts
 * and transaction history. Public entry points hand a coroutine to StartOnManager and return at
 * once. The coroutine sends its request, awaits it, and reads a Result that holds either the
 * parsed record or an error. Outcomes leave through the caller's callback, an EventsManager event,
 * or a store in dataManager. Coroutines that call ShowLoading must call HideLoading on every way
 * out, early returns included.
 */
#include "backend/server_bank_calls.h"

#include <utility>

#include "core/error_manager.h"
#include "core/events_manager.h"
#include "core/log.h"
#include "core/ui_events.h"
#include "platform/base/encoding.h"
#include "platform/base/number_format.h"
#include "platform/base/strings.h"

namespace Quinterra {
namespace {

// Passed with the Get, Post and Delete calls below. Requests that are built by hand set redactBody
// themselves.
constexpr CallFlags kRedacted{.redactBody = true};
// What the group writes in place of a body or reply it logs.
constexpr const char* kHidden = "***";

// Query text for a sum. Percent-encoding matters if the number is ever written with a plus sign,
// as in 1e+20: a bare + in a query can be read as a space, while %2B cannot.
std::string Amount(float amount) { return base::PercentEncode(base::ToStringInvariant(amount)); }

// Plain concatenation with no separator added, so paths are written without a leading slash.
std::string ApiUrl(std::string_view path) { return ServerDataManager::BASE_API_URL() + std::string(path); }

void ShowLoading() { UIEvents::Trigger_ShowLoading(); }
void HideLoading() { UIEvents::Trigger_HideLoading(false); }

}  // namespace

// Empty both when there is no data manager and when it holds no code, so callers need only one
// check. Query strings then leave the item out, while JSON bodies send an empty friendShareCode
// through value_or.
std::optional<std::string> ServerBankCalls::HeldFriendCode() const {
    if (!dataManager) return std::nullopt;
    std::optional<RedeemCodeDataResult> held = dataManager->FriendCode();
    if (!held) return std::nullopt;
    return held->code;
}

// Begins with its own ampersand, so it can only follow another query item. A held code of A&B
// gives &friendShareCode=A%26B, and no held code gives an empty string that leaves the query
// unchanged.
std::string ServerBankCalls::FriendCodeItem() const {
    std::optional<std::string> code = HeldFriendCode();
    return code ? "&friendShareCode=" + base::PercentEncode(*code) : std::string();
}

// ---- deposits

void ServerBankCalls::BeginBuyTransaction(float amount, std::string currency, std::string id, PayPalCallback callback) {
    StartOnManager(BuyTransaction(amount, std::move(currency), std::move(id), std::move(callback)),
                   "BeginBuyTransaction");
}

// Parameters are taken by value because the coroutine outlives the call that started it: a
// reference to the caller's string could dangle after the first suspension. The same holds for the
// other coroutines here.
engine::Routine ServerBankCalls::BuyTransaction(float amount, std::string currency, std::string id,
                                                PayPalCallback callback) {
    const std::string query = "amount=" + Amount(amount) + "&currency=" + base::PercentEncode(currency) +
                              "&id=" + base::PercentEncode(id) + FriendCodeItem();
    // Starts as false, so the payment counts as failed if the reply handler never runs.
    bool ok = false;
    std::string url;
    ServerDataManager::HeaderMap headers;
    // The handler captures locals by reference. That works because they live in the coroutine
    // frame, which stays alive while get is awaited; the handler must not be kept or called after
    // this coroutine ends.
    engine::Routine get = serverDataManager->PayPalGet(
        ApiUrl("player/payments/paypal/"),
        [&](const std::string& text, const ServerDataManager::HeaderMap& map) {
            ok = text != ServerDataManager::ERROR_REPLY;
            url = text;
            headers = map;
        },
        query, std::nullopt, true);
    co_await get;
    if (!ok) Log::Show("ERROR GETTING PAYPAL", Log::LogType::MESSAGE);
    // Called on failure too. In that case url holds the error reply text, or nothing at all, so
    // the receiver has to test ok before opening it.
    if (callback) callback(ok, url, headers);
}

void ServerBankCalls::BeginBuyTranasctionWithCreditCard(CreditCardCallback callback, float amount, std::string currency,
                                                        std::string alias, std::string id) {
    StartOnManager(BuyTransactionWithCreditCard(std::move(callback), amount, std::move(currency), std::move(alias),
                                                std::move(id)),
                   "BeginBuyTranasctionWithCreditCard");
}

// One reply is read as two records: Get parses it into SignatureCCData, then the kept text is
// parsed again as SignatureCCAuto. Both must succeed, otherwise the callback gets false, the error
// reply and two empty records.
engine::Routine ServerBankCalls::BuyTransactionWithCreditCard(CreditCardCallback callback, float amount,
                                                              std::string currency, std::string alias, std::string id) {
    ShowLoading();
    const std::string query = "amount=" + Amount(amount) + "&currency=" + base::PercentEncode(currency) +
                              "&alias=" + base::PercentEncode(alias) + "&id=" + base::PercentEncode(id) +
                              FriendCodeItem();
    Result<SignatureCCData> form;
    engine::Routine get = Get(form, "player/pays/bbva/", query, kRedacted);
    co_await get;
    // Stays empty when the call itself failed, which lets the single test below cover a failed
    // request and an unreadable second record alike.
    std::optional<SignatureCCAuto> direct;
    if (form) {
        std::string parserText;
        direct = engine::ParseRecord<SignatureCCAuto>(form.reply(), parserText);
    }
    if (!form || !direct) {
        Log::Show("ERROR GETTING CREDIT CARD", Log::LogType::MESSAGE);
        if (callback) callback(false, ServerDataManager::ERROR_REPLY, std::nullopt, std::nullopt);
        HideLoading();
        co_return;
    }
    // Listeners are told before the callback runs, and both receive the same raw reply text.
    EventsManager::BuyTransactionCompletedWithCreditCard(form.reply());
    if (callback) callback(true, form.reply(), *form, direct);
    HideLoading();
}

void ServerBankCalls::BeginBuyTransactionApplePay(std::string _PAYMENTID, std::string DS_XPAYDATA,
                                                  std::string DS_XPAYTYPE, std::string DS_XPAYORIGEN,
                                                  WalletCallback callback) {
    TransactionWalletApplePay body;
    body.paymentId = std::move(_PAYMENTID);
    // The friend code is read here, when the purchase begins, and travels inside the body. A code
    // that changes while the request is in flight has no effect on it.
    body.friendShareCode = HeldFriendCode().value_or("");
    body.applePay = {std::move(DS_XPAYDATA), std::move(DS_XPAYTYPE), std::move(DS_XPAYORIGEN)};
    StartOnManager(BuyTransactionWithApplePay(std::move(body), std::move(callback)), "BeginBuyTransactionApplePay");
}

// Posts to the same path as BuyTransactionWithWallet; only the body record differs. The log lines
// mark progress and print the hidden marker in place of the payment data.
engine::Routine ServerBankCalls::BuyTransactionWithApplePay(TransactionWalletApplePay body, WalletCallback callback) {
    ShowLoading();
    Log::Show(std::string("APPLE PAY JSON = ") + kHidden, Log::LogType::MESSAGE);
    Result<TransactionWalletResult> result;
    engine::Routine post = Post(result, "player/paymethod", engine::DumpRecord(body), kRedacted);
    co_await post;
    Log::Show(std::string("APPLE PAY RESULT POST = ") + kHidden, Log::LogType::MESSAGE);
    if (callback) {
        if (result)
            callback(true, *result);
        else
            callback(false, std::nullopt);
    }
    HideLoading();
}

void ServerBankCalls::SendBraintreeTransaction(std::string _nonce, std::string _deviceData, std::string _paymentId,
                                               ErrorCallback callback) {
    // Aggregate initialisation goes by position: nonce, device data, payment id, friend code.
    // Reordering the fields of the struct would silently swap these strings, since they share one
    // type.
    TransactionBraintree body{std::move(_nonce), std::move(_deviceData), std::move(_paymentId),
                              HeldFriendCode().value_or("")};
    StartOnManager(SendBraintreeTransactionTask(std::move(body), std::move(callback)), "SendBraintreeTransaction");
}

engine::Routine ServerBankCalls::SendBraintreeTransactionTask(TransactionBraintree body, ErrorCallback callback) {
    Log::Show("BRAINTREE CALL NONCE");
    // Only the payment id is logged; the nonce and device data stay out of the line.
    Log::Show("BRAINTREE JSON = " + body.paymentId, Log::LogType::MESSAGE);
    Result<std::string> result;
    engine::Routine post = Post(result, "payments/braintree/pay", engine::DumpRecord(body), kRedacted);
    co_await post;
    Log::Show(std::string("Braintree PAY RESULT POST = ") + kHidden, Log::LogType::MESSAGE);
    // Success is judged by the call alone. The reply text is not passed on, so the callback learns
    // just true, or false with the error.
    if (!callback) co_return;
    if (result)
        callback(true, std::nullopt);
    else
        callback(false, result.error());
}

void ServerBankCalls::GetBraintreeToken(TokenCallback callback) {
    StartOnManager(CallGetBraintreeToken(std::move(callback)), "GetBraintreeToken");
}

// Builds a RawRequest instead of using Get, because it needs its own errorCallback. On failure the
// callback receives an empty token together with the error, so the error is what tells the two
// outcomes apart.
engine::Routine ServerBankCalls::CallGetBraintreeToken(TokenCallback callback) {
    ServerDataManager::RawRequest request;
    request.kind = RequestKind::Get;
    request.url = ApiUrl("payments/braintree/client-token");
    request.redactBody = true;
    // Kept, not broadcast: the callback carries it.
    request.errorCallback = [](const FullLocalizedError&) {};
    Result<std::string> token;
    engine::Routine get = Call(token, std::move(request));
    co_await get;
    // Says whether a token arrived, never the token itself.
    Log::Show(std::string("[GetBraintreeToken] Result: ") + (token ? "token received" : "failed"),
              Log::LogType::MESSAGE);
    if (!callback) co_return;
    if (token)
        callback(*token, std::nullopt);
    else
        callback("", token.error());
}

void ServerBankCalls::DeleteCard(std::string alias) { StartOnManager(DeleteStoredCard(std::move(alias)), "DeleteCard"); }

engine::Routine ServerBankCalls::DeleteStoredCard(std::string alias) {
    Result<std::string> result;
    // The alias becomes one path segment, so it is percent-encoded: a slash inside it would
    // otherwise split the path.
    engine::Routine del = Delete(result, "player/cards/" + base::PercentEncode(alias), kRedacted);
    co_await del;
    if (!result) {
        Log::Show("ERROR DELETING CARD", Log::LogType::MESSAGE);
        // The DELETE's offline answer was released by the transport.
        ReleaseUntold(result);
        co_return;
    }
    EventsManager::Trigger_DeletedCard();
}

void ServerBankCalls::RedeemCode(std::string code, RedeemCallback callback) {
    StartOnManager(RedeemCodePost(std::move(code), std::move(callback)), "RedeemCode");
}

// Three outcomes end as false with an empty record: a failed call, a reply of {} and a reply that
// does not parse. Only the last one logs the parser's text, since the first two have nothing to
// parse.
engine::Routine ServerBankCalls::RedeemCodePost(std::string code, RedeemCallback callback) {
    ShowLoading();
    // Form-escaped inside the JSON: the server reads the code that way.
    const RedeemCodeData body{base::FormUrlEncode(base::Trim(code))};
    // Taken as plain text, not as a typed record, so that {} can be told apart before parsing.
    Result<std::string> reply;
    engine::Routine post = Post(reply, "player/redeem/bonus", engine::DumpRecord(body), kRedacted);
    co_await post;
    std::optional<RedeemCodeDataResult> redeemed;
    if (reply && *reply != "{}") {
        std::string parserText;
        redeemed = engine::ParseRecord<RedeemCodeDataResult>(*reply, parserText);
        if (!redeemed) Log::Show("Malformed reply to POST player/redeem/bonus: " + parserText, Log::LogType::ERROR);
    }
    if (callback) callback(redeemed.has_value(), redeemed);
    HideLoading();
}

void ServerBankCalls::BeginOfferBonus(std::string _startDate, std::string _paymentID, OfferCallback callback) {
    StartOnManager(BeginOffer(std::move(_startDate), std::move(_paymentID), std::move(callback)), "BeginOfferBonus");
}

// The payment id goes in the path and the start date in the body. The date is trimmed and
// form-escaped first, so 10:30 is sent as 10%3A30. No loading screen is shown, and a failure
// reaches the callback without its error.
engine::Routine ServerBankCalls::BeginOffer(std::string startDate, std::string paymentID, OfferCallback callback) {
    const BeginOfferBody body{base::FormUrlEncode(base::Trim(startDate)), HeldFriendCode().value_or("")};
    Result<WalletData::Payments> offer;
    engine::Routine post =
        Post(offer, "player/payment/" + base::PercentEncode(paymentID), engine::DumpRecord(body), kRedacted);
    co_await post;
    if (!callback) co_return;
    if (offer)
        callback(true, *offer);
    else
        callback(false, std::nullopt);
}

void ServerBankCalls::BeginBuyTransactionWallet(std::string paymentId, std::string method, std::string orderId,
                                                WalletCallback callback) {
    TransactionWallet body{std::move(paymentId), std::move(method), std::move(orderId), HeldFriendCode().value_or("")};
    StartOnManager(BuyTransactionWithWallet(std::move(body), std::move(callback)), "BeginBuyTransactionWallet");
}

engine::Routine ServerBankCalls::BuyTransactionWithWallet(TransactionWallet body, WalletCallback callback) {
    ShowLoading();
    Result<TransactionWalletResult> result;
    engine::Routine post = Post(result, "player/paymethod", engine::DumpRecord(body), kRedacted);
    co_await post;
    // A Result is ok as soon as it holds a record, which says nothing about whether the reply had
    // any content. Comparing the raw text makes {} count as a failed payment.
    const bool ok = result && result.reply() != "{}";
    if (callback) {
        if (ok)
            callback(true, *result);
        else
            callback(false, std::nullopt);
    }
    HideLoading();
}

// Refreshes the stored bonus only. With no callback, a failure leaves the old data in place and
// shows up just in the log.
void ServerBankCalls::UpdateBonusData() { StartOnManager(GetBonusCash(nullptr, ""), "UpdateBonusData"); }

// The callbackID is handed back untouched, so one callback can serve several requests. The data
// manager is updated before the callback, which can therefore read the new bonus from it.
engine::Routine ServerBankCalls::GetBonusCash(LoadCallback callback, std::string callbackID) {
    Result<BonusData> bonus;
    engine::Routine get = Get(bonus, "player/bonus", {}, kRedacted);
    co_await get;
    if (!bonus) {
        Log::Show("ERROR GETTING BONUS CASH", Log::LogType::MESSAGE);
        if (callback) callback(false, callbackID);
        co_return;
    }
    if (dataManager) dataManager->SetBonusData(*bonus);
    if (callback) callback(true, callbackID);
}

// ---- payouts and history

void ServerBankCalls::GetWithdrawInfo(LoadCallback callback, std::string callbackID) {
    StartOnManager(WithdrawInfo(std::move(callback), std::move(callbackID)), "GetWithdrawInfo");
}

engine::Routine ServerBankCalls::WithdrawInfo(LoadCallback callback, std::string callbackID) {
    ShowLoading();
    Result<WithdrawData> info;
    engine::Routine get = Get(info, "player/payouts/", {}, kRedacted);
    co_await get;
    if (!info) {
        Log::Show("ERROR GETTING WITHDRAW DATA", Log::LogType::MESSAGE);
        if (callback) callback(false, callbackID);
        HideLoading();
        co_return;
    }
    // Order matters: the data is stored first, then the event fires, then the callback runs.
    // Whoever reacts to either one finds the data manager already up to date.
    if (dataManager) dataManager->SetWithdrawData(*info);
    EventsManager::Trigger_WithdrawData(*info);
    if (callback) callback(true, callbackID);
    HideLoading();
}

void ServerBankCalls::SendWithDraw(float amount, std::string currency) {
    StartOnManager(Withdraw(amount, std::move(currency)), "SendWithDraw");
}

engine::Routine ServerBankCalls::Withdraw(float amount, std::string currency) {
    ShowLoading();
    // The namespace is spelled out because inside this class the plain name Withdraw means the
    // member function, not the record.
    const Quinterra::Withdraw body{std::move(currency), amount};
    Result<std::string> reply;
    engine::Routine post = Post(reply, "player/payouts/", engine::DumpRecord(body), kRedacted);
    co_await post;
    // Two kinds of refusal share this branch. A failed call already has its error, which
    // ReleaseUntold takes from the Result; a reply of {} is a successful call, so an error has to
    // be made from its text. Neither fires the done event.
    if (!reply || *reply == "{}") {
        Log::Show("ERROR SENDING WITHDRAW", Log::LogType::MESSAGE);
        if (!reply) {
            ReleaseUntold(reply);
        } else if (const ErrorManager* errors = serverDataManager->errorManager) {
            // An empty answer is a refusal the withdrawal view must hear of.
            ErrorManager::ReleaseError(errors->GetError(*reply), false);
        }
        HideLoading();
        co_return;
    }
    EventsManager::Trigger_WithdrawDone();
    HideLoading();
}

void ServerBankCalls::SendWithdrawCreditCard(float amount, std::string currency) {
    StartOnManager(WithdrawCreditCard(amount, std::move(currency)), "SendWithdrawCreditCard");
}

// Asks with a GET and a query, unlike Withdraw, which posts a body. The reply text is not parsed
// here but goes as received to the event's listeners.
engine::Routine ServerBankCalls::WithdrawCreditCard(float amount, std::string currency) {
    ShowLoading();
    Result<std::string> reply;
    engine::Routine get = Get(reply, "player/payouts/bbva/",
                              "amount=" + Amount(amount) + "&currency=" + base::PercentEncode(currency), kRedacted);
    co_await get;
    if (!reply) {
        Log::Show("ERROR WITHDRAW CREDIT CARD", Log::LogType::MESSAGE);
        ReleaseUntold(reply);
        HideLoading();
        co_return;
    }
    EventsManager::Trigger_WithdrawCreditCardDone(*reply);
    HideLoading();
}

void ServerBankCalls::DeletePayouts(std::string id, std::string route, ErrorCallback callback) {
    StartOnManager(DeletePayout(std::move(id), std::move(route), std::move(callback)), "DeletePayouts");
}

// The server answers a cancellation with withdrawal data, which replaces the stored copy, so no
// second fetch is needed. On failure the stored data is left alone and the callback gets the
// error.
engine::Routine ServerBankCalls::DeletePayout(std::string id, std::string route, ErrorCallback callback) {
    ShowLoading();
    Result<WithdrawData> info;
    engine::Routine del =
        Delete(info, "player/payouts/" + base::PercentEncode(id) + "/" + base::PercentEncode(route), kRedacted);
    co_await del;
    if (!info) {
        Log::Show("ERROR CANCELLING PAYOUT", Log::LogType::MESSAGE);
        if (callback) callback(false, info.error());
        HideLoading();
        co_return;
    }
    if (dataManager) dataManager->SetWithdrawData(*info);
    if (callback) callback(true, std::nullopt);
    HideLoading();
}

void ServerBankCalls::GetTransactionHistory() { StartOnManager(GetPlayerTransactions(), "GetTransactionHistory"); }

// Turns the server's items into the app's entries, keeping their order. Items of type G are
// dropped, so the result can be shorter than the feed.
TransactionFeed ServerBankCalls::ConvertTransactions(const TransactionFeedServer& feed) {
    TransactionFeed converted;
    for (const TransacitionDataServer& item : feed.items) {
        if (item.type == "G") continue;
        TransactionData entry;
        entry.id = item.id;
        entry.betId = item.betId;
        entry.gameId = item.gameId;
        // A tournament id wins over the match id: with tournId T7 and matchId M3 the entry gets
        // T7, and M3 is used only when tournId is empty.
        entry.matchId = item.tournId.empty() ? item.matchId : item.tournId;
        entry.bracketId = item.bracketId;
        entry.gameIcon = item.gameIcon;
        entry.eventName = item.name;
        entry.created = item.created;
        entry.amount = item.amount;
        entry.balance = item.balance;
        entry.currency = item.currency;
        // The name is tested before the type, so an item named bonus_cash with type F becomes
        // BONUS, not FAKE. Any type other than F falls through to REAL.
        if (item.name == "bonus_cash")
            entry.type = TransactionData::Type::BONUS;
        else if (item.type == "F")
            entry.type = TransactionData::Type::FAKE;
        else
            entry.type = TransactionData::Type::REAL;
        converted.transactions.push_back(std::move(entry));
    }
    return converted;
}

engine::Routine ServerBankCalls::GetPlayerTransactions() {
    ShowLoading();
    Result<TransactionFeedServer> feed;
    engine::Routine get = Get(feed, "player/transactions/", {}, kRedacted);
    co_await get;
    if (!feed) {
        Log::Show("ERROR GETTING PLAYER TRANSACTIONS", Log::LogType::MESSAGE);
        ReleaseUntold(feed);
        HideLoading();
        co_return;
    }
    // Converted before the pause, so that only the finished list has to be handed over afterwards.
    TransactionFeed converted = ConvertTransactions(*feed);
    HideLoading();
    // The loading screen is told to hide first, and the list is stored about 0.05 seconds later.
    // dataManager is tested after the wait, so the check reflects its state at the moment of use.
    co_await engine::WaitForSeconds(0.05f);
    if (dataManager) dataManager->SetTransactions(std::move(converted), true);
}

}  // namespace Quinterra
