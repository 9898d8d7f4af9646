/*
 * Passes the outcome of money calls to listeners through static events, each with a static
 * trigger. Many of the events carry no arguments: they say that something has loaded, changed or
 * finished, and a listener has to read the new values elsewhere. The others hand over their
 * payload by const reference, as received. One copy of each event serves the whole program, so
 * listeners and triggers may sit in different files.
 */
#pragma once
// Wallet, bank and payment events of the hub (EventsManager derives from this).
#include <map>
#include <string>
#include <vector>

#include "core/hub_event.h"

namespace Quinterra {

// The events name this type only inside a reference to a vector, which doesn't need its size; code
// that fills or walks the vector needs the full definition.
struct DepositPaymentCard;  // Deposit::PaymentCard of the wallet
struct WithdrawData;

struct WalletEvents {
    using ServerWalletDataLoaded = engine::Delegate<void()>;
    using RewardAvailable = engine::Delegate<void()>;
    using ServerBankDataLoaded = engine::Delegate<void()>;
    using Balance = engine::Delegate<void()>;
    using BuyResult =
        engine::Delegate<void(const std::string& html, const std::map<std::string, std::string>& headerDictionary)>;
    using BuyResultCC = engine::Delegate<void(const std::string& html)>;
    using TransactionFeed = engine::Delegate<void()>;
    using CardsAdquired = engine::Delegate<void(const std::vector<DepositPaymentCard>& cards)>;
    using DeletedCard = engine::Delegate<void()>;
    using DeletePayout = engine::Delegate<void()>;
    using WithdrawDataLoaded = engine::Delegate<void(const WithdrawData& withdrawData)>;
    using WithdrawDone = engine::Delegate<void()>;
    using WithdrawCreditCardDone = engine::Delegate<void(const std::string& data)>;

    static inline HubEvent<ServerWalletDataLoaded> OnWalletDataLoaded;
    static inline HubEvent<RewardAvailable> OnDailyRewardAvailable;
    static inline HubEvent<ServerBankDataLoaded> OnBankDataLoaded;
    static inline HubEvent<Balance> OnBalanceLoaded;
    // The two purchase events differ in payload: this one brings headerDictionary along with the
    // html, the credit card one below has the html alone.
    static inline HubEvent<BuyResult> OnBuyTransactionCompleted;
    static inline HubEvent<BuyResultCC> OnBuyTransactionCompletedWithCreditCard;
    static inline HubEvent<TransactionFeed> OnTrasactionsLoaded;
    static inline HubEvent<CardsAdquired> OnCards;
    static inline HubEvent<DeletedCard> OnDeletedCard;
    static inline HubEvent<DeletePayout> OnDeletePayout;
    static inline HubEvent<WithdrawDataLoaded> OnWithdrawDataLoaded;
    static inline HubEvent<WithdrawDone> OnWithdrawDone;
    static inline HubEvent<WithdrawCreditCardDone> OnWithdrawCreditCardDone;

    // Trigger and event names don't follow one rule: BalanceUpdated raises OnBalanceLoaded and
    // CardLoaded raises OnCards. Look at the body when tracing a call to its listeners.
    static void WalletDataLoaded() { OnWalletDataLoaded(); }
    static void DailyRewardAvailable() { OnDailyRewardAvailable(); }
    static void BankDataLoaded() { OnBankDataLoaded(); }
    static void BalanceUpdated() { OnBalanceLoaded(); }
    static void BuyTransactionCompleted(const std::string& html,
                                        const std::map<std::string, std::string>& headerDictionary) {
        OnBuyTransactionCompleted(html, headerDictionary);
    }
    static void BuyTransactionCompletedWithCreditCard(const std::string& html) {
        OnBuyTransactionCompletedWithCreditCard(html);
    }
    static void TransactionsLoaded() { OnTrasactionsLoaded(); }
    static void CardLoaded(const std::vector<DepositPaymentCard>& cards) { OnCards(cards); }
    static void Trigger_DeletedCard() { OnDeletedCard(); }
    static void Trigger_DeletePayout() { OnDeletePayout(); }
    static void Trigger_WithdrawData(const WithdrawData& withdrawData) { OnWithdrawDataLoaded(withdrawData); }
    static void Trigger_WithdrawDone() { OnWithdrawDone(); }
    static void Trigger_WithdrawCreditCardDone(const std::string& data) { OnWithdrawCreditCardDone(data); }
};

}  // namespace Quinterra
