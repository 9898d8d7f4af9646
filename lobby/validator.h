#pragma once
// The play gate every entry into a game asks first: given the currency and the entry fee it
// answers whether the player may play now and, when not, opens the popup that leads out (watch
// an ad, cancel a pending withdrawal, a bonus offer, the birth date, registration, a one-click
// deposit or the wallet). Made when the platform UI starts and dropped when it is hidden; the
// manager alone owns it, callers read it when they run.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/bank_records.h"
#include "platform/engine/event.h"
#include "platform/engine/object.h"
#include "platform/engine/subscriptions.h"

namespace Quinterra {

class ConfirmPopup;
class DataManager;
class LocalizationManager;
class ORVELManager;
class PopsManager;
class UIManager;
class ViewsManager;

class Validator {
public:
    enum class CurrencyType : std::int32_t { REAL = 0, FAKE = 1 };
    enum class ValidationResponse : std::int32_t {
        ALL_OK = 0,
        FAIL = 1,
        FAIL_BALANCE = 2,
        FAIL_UNDERAGE = 3,
        FAIL_UNREGISTER = 4,
        FAIL_PENDING_WITHDRAW = 5,
    };
    using Action = std::function<void()>;

    explicit Validator(ORVELManager* manager);
    virtual ~Validator();
    Validator(const Validator&) = delete;
    Validator& operator=(const Validator&) = delete;

    ORVELManager* manager() const { return orvelManager; }

    // `amount` is the fee in `currency`; `playFromOneClickAction` starts the game once a deposit
    // made from a popup went through, `recursiveAction` is the caller's own entry, run again
    // after the birth date was entered. Comparisons are strictly greater than.
    ValidationResponse ValidatePlay(CurrencyType currency, float amount, Action playFromOneClickAction,
                                    Action recursiveAction);
    // FAIL_UNDERAGE while the player's birthDate is empty.
    ValidationResponse ValidateBirthDate();
    // FAIL_UNREGISTER for a guest (no stored refresh token).
    ValidationResponse ValidateRegister();

    // The "failDescription" callers send for a refusal ("N/A" for FAIL and ALL_OK).
    static std::string FailDescription(ValidationResponse response);
    // "ALL_OK", "FAIL_BALANCE" ...
    static std::string ResponseName(ValidationResponse response);

    // The answer of the last ValidatePlay; none before the first.
    std::optional<ValidationResponse> lastResponse;

    // The remembered deposit options and the index of the last one-click offer (-1 for none).
    std::vector<WalletData::Payments> availablePaymentsList;
    int indexPayment = -1;
    // Whether a confirm prompt holds its handlers (exactly one pair while one is open).
    bool promptPending() const { return !m_prompt.empty(); }

protected:
    ORVELManager* orvelManager = nullptr;
    DataManager* dataManager = nullptr;
    ViewsManager* viewsManager = nullptr;
    PopsManager* popupsManager = nullptr;
    LocalizationManager* localizationManager = nullptr;

private:
    // The UI root's managers come and go with the global unsubscribe: read again on every call.
    void TakeRefs();
    ValidationResponse Decide(CurrencyType currency, float amount, Action playFromOneClickAction,
                              Action recursiveAction);
    std::string Localized(const char* key, bool upper = false) const;
    float RealBalance() const;
    float PracticeBalance() const;
    bool HasPendingWithdraw() const;
    bool BonusOfferTest(float amount);
    void OneClickTest(float amount, const Action& playFromOneClickAction);

    void OpenWatchAd();
    void OpenCancelWithdraw();
    void OpenBonusOffer(const Action& playFromOneClickAction);
    void OpenPopBirthDate(Action successAction);
    void OpenRegisterPrompt();
    void OpenGoToWalletPrompt();
    // CONFIRM with the texts; on success the pair of handlers (confirm-sent, the popup's back)
    // and the drop handler, all removed together on any outcome.
    void OpenPrompt(const std::string& title, const std::string& description, const std::string& button,
                    void (Validator::*confirmed)());
    void GoToRegister();
    void GoToWallet();
    // Removes the open prompt's handlers, all of them.
    void ClearPrompt();

    UIManager* uiManager = nullptr;
    engine::Subscriptions m_prompt;
    engine::Ref<ConfirmPopup> m_promptPopup;
    engine::DelegateToken m_promptBack = 0;
    engine::DelegateToken m_promptDropped = 0;
};

}  // namespace Quinterra
