#pragma once
// Wallet, payout, transaction and bonus records that the data hub caches.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/record.h"

namespace Quinterra {

struct WalletData {
    static constexpr const char* INITIAL_OFFER = "IO";
    static constexpr const char* SPECIAL_OFFER = "S";

    // One deposit pack or bonus offer.
    struct Payments {
        std::string id;
        std::string name;
        std::string currency;
        float amount = 0.0f;
        float bonus = 0.0f;
        float real = 0.0f;
        float gems = 0.0f;
        float fake = 0.0f;
        std::string img;
        std::string start;
        std::string end;
        std::string type;
        bool viewed = false;
    };

    std::vector<Payments> payments;
    std::vector<Payments> offers;
    float winAmount = 0.0f;
};

ORVEL_RECORD(WalletData::Payments, id, name, currency, amount, bonus, real, gems, fake, img, start,
             end, type, viewed)
ORVEL_RECORD(WalletData, payments, offers, winAmount)

// Payout information.
struct WithdrawData {
    // The payout waiting to be paid; an empty id means none.
    struct Pending {
        std::string id;
        double amount = 0.0;
        double bonus = 0.0;
    };

    std::string currency;
    std::string email;
    float balance = 0.0f;
    float bonus = 0.0f;
    float available = 0.0f;
    float minimum = 0.0f;
    float surcharge = 0.0f;
    float surchargeAmount = 0.0f;
    float rate = 0.0f;
    float rateAmount = 0.0f;
    float minReals = 0.0f;
    float numReals = 0.0f;
    Pending pending;
};

ORVEL_RECORD(WithdrawData::Pending, id, amount, bonus)
ORVEL_RECORD(WithdrawData, currency, email, balance, bonus, available, minimum, surcharge,
             surchargeAmount, rate, rateAmount, minReals, numReals, pending)

// Body of the payout request.
struct Withdraw {
    std::string currency;
    float amount = 0.0f;
};

ORVEL_RECORD(Withdraw, currency, amount)

// One listed movement of money or ZB.
struct TransactionData {
    enum class Type : std::int32_t { ALL = 0, REAL = 1, FAKE = 2, BONUS = 3, DEPOSIT = 4 };

    std::string id;
    std::string betId;
    std::string gameId;
    std::string matchId;
    std::string bracketId;
    std::string gameIcon;
    std::string eventName;
    std::string created;
    float amount = 0.0f;
    Type type = Type::REAL;
    float balance = 0.0f;
    std::string currency;
};

ORVEL_RECORD(TransactionData, id, betId, gameId, matchId, bracketId, gameIcon, eventName, created,
             amount, type, balance, currency)

struct TransactionFeed {
    std::vector<TransactionData> transactions;
    std::int32_t count = 0;
};

ORVEL_RECORD(TransactionFeed, transactions, count)

// The transactions of one type (all of them for ALL), in their order.
struct TransactionDataFiltered {
    std::vector<TransactionData> items;

    TransactionDataFiltered() = default;
    TransactionDataFiltered(const std::vector<TransactionData>& transactions,
                            TransactionData::Type type);
};

// Not an aggregate: it is built by filtering.
ORVEL_RECORD_UNCOUNTED(TransactionDataFiltered, items)

// Deposit bonus rules.
struct BonusData {
    struct Bonus {
        std::string code;
        std::int32_t bonus = 0;
    };
    struct Cash {
        std::int32_t from = 0;
        std::int32_t to = 0;
        std::int32_t bonus = 0;
    };
    struct Codes {
        std::string code;
        std::int32_t bonus = 0;
    };

    Bonus bonus;
    std::vector<Cash> cash;
    std::vector<Codes> codes;
};

ORVEL_RECORD(BonusData::Bonus, code, bonus)
ORVEL_RECORD(BonusData::Cash, from, to, bonus)
ORVEL_RECORD(BonusData::Codes, code, bonus)
ORVEL_RECORD(BonusData, bonus, cash, codes)

// Reply to a code redemption; also the friend code the data hub keeps.
struct RedeemCodeDataResult {
    std::string code;
    std::int32_t amount = 0;
    std::string currency;
    std::string currencyType;
    std::string type;
};

ORVEL_RECORD(RedeemCodeDataResult, code, amount, currency, currencyType, type)

// The payment gateway's page and the signed form the web view posts to it (card deposit and
// card payout replies).
struct SignatureCCData {
    struct Form {
        std::string Ds_SignatureVersion;
        std::string Ds_MerchantParameters;
        std::string Ds_Signature;
    };

    std::string url;
    Form form;
};

ORVEL_RECORD(SignatureCCData::Form, Ds_SignatureVersion, Ds_MerchantParameters, Ds_Signature)
ORVEL_RECORD(SignatureCCData, url, form)

// The card deposit's other reading: the saved card was charged at once, no form is needed.
struct SignatureCCAuto {
    bool directPayment = false;
};

ORVEL_RECORD(SignatureCCAuto, directPayment)

}  // namespace Quinterra
