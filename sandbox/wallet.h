#pragma once
// The players' wallets: real money ("EUR", with the bonus part of it), ZB and the bank routes
// that move them (deposits by PayPal page, card, Apple Pay and Braintree, codes, offers,
// payouts) and the transaction history. Kept per player id beside the accounts; a balance that
// starts is the account's (its "real", "fake", "bonus"), and every change goes through Move,
// which writes a transaction entry, mirrors the balance into the account and pushes it to the
// player's open realtime channel. Built into every sandbox; thread-safe.
#include "sandbox/message.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace sandbox {

class Sandbox;

struct WalletBalance {
    double real = 0;   // "EUR", bonus included
    double fake = 0;   // ZB
    double bonus = 0;  // the part of real that cannot be paid out
};

// One change of a balance. Positive amounts credit.
struct WalletMove {
    std::string currency = "EUR";  // "EUR" or "ZB"
    double amount = 0;
    // Of a real amount, how much is bonus.
    double bonus = 0;
    std::string name;  // the entry's name ("deposit", "payout", "bonus_cash", ...)
    // The entry's type; "" gives "R" for "EUR" and "F" for "ZB".
    std::string type{};
    std::string betId{};
    std::string gameId{};
    std::string matchId{};
    std::string tournId{};
    std::string bracketId{};
};

// A deposit pack: what a deposit of its id credits besides the amount paid.
struct DepositPack {
    std::string id;
    double bonus = 0;  // EUR bonus on top of the amount
    double fake = 0;   // ZB on top
};

// A code "player/redeem/bonus" knows; each player redeems it once.
struct RedeemableCode {
    std::string code;
    std::int32_t amount = 0;
    std::string currency = "EUR";  // "EUR" credits bonus cash, "ZB" credits ZB
    std::string currencyType = "bonus";
    std::string type = "bonusCode";  // or "friendShareCode"
};

// What one PayPal page request asked for. The page links to its confirmation,
// "player/payments/paypal/confirm/{order}", which credits the deposit once.
struct PayPalOrder {
    std::string playerId;
    std::string amount;
    std::string currency;
    std::string id;
    std::optional<std::string> friendShareCode;
    std::string order{};
    bool confirmed = false;
};

class Wallets {
public:
    Wallets() = default;
    Wallets(const Wallets&) = delete;
    Wallets& operator=(const Wallets&) = delete;

    // Adds the bank routes to the sandbox's API host (after the accounts: its payout read
    // replaces theirs).
    void Install(Sandbox& sandbox);

    WalletBalance Balance(std::string_view playerId);
    // Seeding, without an entry.
    void SetBalance(std::string_view playerId, WalletBalance balance);
    // The one way a balance changes: false (nothing changed) when it would go below zero.
    bool Move(std::string_view playerId, const WalletMove& move);
    // Entries, newest first, as "player/transactions/" lists them.
    std::vector<nlohmann::ordered_json> Transactions(std::string_view playerId) const;
    // A history entry as given (the keys of the client's transaction record), moving nothing.
    void AddTransaction(std::string_view playerId, nlohmann::ordered_json entry);

    void AddPack(DepositPack pack);
    void AddCode(RedeemableCode code);
    void SaveCard(std::string_view playerId, std::string alias);
    std::vector<std::string> Cards(std::string_view playerId) const;
    // The nonce a Braintree checkout gives for a pack; each one pays once.
    std::string IssueNonce(std::string_view playerId);
    // The id the next payout gets ("po-<n>" unless set).
    void SetNextPayoutId(std::string id);
    // The pending payout, none when there is none.
    std::optional<nlohmann::ordered_json> Pending(std::string_view playerId) const;
    // "player/bonus"'s reply (a BonusData object); false for a text that is not an object.
    bool SetBonusData(std::string_view jsonObject);
    std::vector<PayPalOrder> PayPalOrders() const;
    // A world file's "wallet" ({real, fake, bonus} of `playerId`), "packs" ({id, bonus, fake})
    // and "codes" ({code, amount, currency, currencyType, type}). False with the reason when it
    // does not read; then nothing is changed.
    bool LoadWorld(std::string_view json, const std::string& playerId, std::string& error);
    // How long an offer started by "player/payment/{id}" lasts (24 h).
    void SetOfferSeconds(std::int64_t seconds);

private:
    struct Wallet {
        WalletBalance balance;
        std::vector<nlohmann::ordered_json> entries;  // oldest first
        std::vector<std::string> cards;
        std::set<std::string, std::less<>> redeemed;
        nlohmann::ordered_json pending;  // null when none
    };

    Response PayPalPage(const Request& request);
    Response PayPalConfirm(const Request& request);
    Response CardDeposit(const Request& request);
    Response ClientToken(const Request& request);
    Response Bonus(const Request& request);
    Response Payouts(const Request& request);
    Response CardPayout(const Request& request);
    Response History(const Request& request);
    Response PayMethod(const Request& request);
    Response Braintree(const Request& request);
    Response Redeem(const Request& request);
    Response StartOffer(const Request& request);
    Response RequestPayout(const Request& request);
    Response DeleteCard(const Request& request);
    Response CancelPayout(const Request& request);

    // The caller holds m_mutex. A wallet is made on first use from the account's balance.
    Wallet& WalletLocked(std::string_view playerId);
    bool MoveLocked(std::string_view playerId, const WalletMove& move, std::string& push);
    // Credits a deposit of `amount` for the pack `packId`.
    bool DepositLocked(std::string_view playerId, double amount, std::string_view packId, std::string_view method,
                       std::string& push);
    nlohmann::ordered_json WithdrawDataLocked(std::string_view playerId);
    // Outside the lock: mirrors the balance into the account and pushes the change.
    void Publish(std::string_view playerId, const std::string& push);
    nlohmann::ordered_json GatewayForm(std::string_view kind, std::string_view amount, std::string_view currency) const;

    mutable std::mutex m_mutex;
    Sandbox* m_sandbox = nullptr;
    std::map<std::string, Wallet, std::less<>> m_wallets;
    std::map<std::string, DepositPack, std::less<>> m_packs;
    std::map<std::string, RedeemableCode, std::less<>> m_codes;
    std::map<std::string, std::string, std::less<>> m_nonces;  // nonce -> player id
    std::vector<PayPalOrder> m_paypalOrders;
    nlohmann::ordered_json m_bonusData;
    std::string m_nextPayoutId;
    std::int64_t m_offerSeconds = 24 * 3600;
    std::uint64_t m_counter = 0;
};

}  // namespace sandbox
