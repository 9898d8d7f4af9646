/*
 * Answers whether a player may enter a game for a given fee and, on a refusal, asks for the popup
 * that offers a way out. ValidatePlay has Decide take the manager pointers afresh, run its checks
 * in a fixed order and stop at the first refusal, so one call asks for at most one popup. Practice
 * currency is checked against the balance alone; real money also passes the withdrawal, offer,
 * birth date and registration checks. Both confirm prompts go through OpenPrompt, and confirming,
 * backing out, dropping the popup or opening another prompt leads to ClearPrompt, which takes the
 * handlers off.
 */
#include "lobby/validator.h"

#include <any>

#include "analytics/analytics_connector.h"
#include "core/localization_manager.h"
#include "core/log.h"
#include "core/onboarding_step.h"
#include "core/orvel_manager.h"
#include "core/ui_events.h"
#include "data/data_manager.h"
#include "lobby/layout_pages.h"
#include "platform/base/date_time.h"
#include "ui/common_popups.h"
#include "ui/entry_screens.h"
#include "ui/pops_manager.h"
#include "ui/ui_manager.h"
#include "ui/views_manager.h"

namespace Quinterra {
namespace {

using PType = PopupOpener::Type;
// The page number GoToWallet hands to GoToLayoutPage to land on the wallet.
constexpr int WALLET_PAGE = 2;
// Shown in the watch-ad popup when the player's data holds no ad settings.
constexpr std::int32_t DEFAULT_AD_REWARD = 5;

}  // namespace

Validator::Validator(ORVELManager* manager) : orvelManager(manager) { TakeRefs(); }

// The prompt's handlers capture this object, so they must be gone before it is; a later confirm
// would otherwise call into freed memory.
Validator::~Validator() { ClearPrompt(); }

// Each pointer is taken through the one before it, so a null manager or UI root leaves the
// dependent ones null. That is a normal state here, and the methods test a pointer before they use
// it.
void Validator::TakeRefs() {
    dataManager = orvelManager ? orvelManager->dataManager.get() : nullptr;
    uiManager = orvelManager ? orvelManager->uIManager<UIManager>() : nullptr;
    viewsManager = uiManager ? uiManager->viewManager() : nullptr;
    popupsManager = uiManager ? uiManager->popsManager() : nullptr;
    localizationManager = orvelManager ? orvelManager->localizationManager() : nullptr;
}

// Without a localization manager the key itself is returned, so a popup still gets a non-null
// text.
std::string Validator::Localized(const char* key, bool upper) const {
    return localizationManager ? localizationManager->GetLocalizedText(key, upper) : std::string(key);
}

std::string Validator::FailDescription(ValidationResponse response) {
    switch (response) {
        case ValidationResponse::FAIL_BALANCE: return "Balance";
        case ValidationResponse::FAIL_UNDERAGE: return "BirthDate";
        case ValidationResponse::FAIL_UNREGISTER: return "Register";
        case ValidationResponse::FAIL_PENDING_WITHDRAW: return "PendingWithdraw";
        default: return "N/A";
    }
}

// ---- what the gate reads; a part not loaded counts as empty

float Validator::RealBalance() const {
    // Read as 0 when not loaded: a fee above 0 is then refused, while a fee of 0 still passes
    // because the comparison is strict.
    const PlayerBalance* balance = dataManager ? dataManager->GetBalance() : nullptr;
    if (!balance) Log::Show("Validator: no balance loaded, read as 0", Log::LogType::WARNING);
    return balance ? balance->real : 0;
}

float Validator::PracticeBalance() const {
    const PlayerBalance* balance = dataManager ? dataManager->GetBalance() : nullptr;
    if (!balance) Log::Show("Validator: no balance loaded, read as 0", Log::LogType::WARNING);
    return balance ? balance->fake : 0;
}

bool Validator::HasPendingWithdraw() const {
    const WithdrawData* withdraw = dataManager ? dataManager->WithdrawData() : nullptr;
    if (!withdraw) Log::Show("Validator: no payout data loaded, no pending withdrawal", Log::LogType::WARNING);
    // A pending withdrawal is recognised by its non-empty id.
    return withdraw && !withdraw->pending.id.empty();
}

// ---- the gate

std::string Validator::ResponseName(ValidationResponse response) {
    // There is no default, so a compiler that warns about unhandled enumerators can point out a
    // new one. The return after the switch serves values outside the enum.
    switch (response) {
        case ValidationResponse::ALL_OK: return "ALL_OK";
        case ValidationResponse::FAIL: return "FAIL";
        case ValidationResponse::FAIL_BALANCE: return "FAIL_BALANCE";
        case ValidationResponse::FAIL_UNDERAGE: return "FAIL_UNDERAGE";
        case ValidationResponse::FAIL_UNREGISTER: return "FAIL_UNREGISTER";
        case ValidationResponse::FAIL_PENDING_WITHDRAW: return "FAIL_PENDING_WITHDRAW";
    }
    return "FAIL";
}

Validator::ValidationResponse Validator::ValidatePlay(CurrencyType currency, float amount,
                                                      Action playFromOneClickAction, Action recursiveAction) {
    // Decide returns from many places; storing its answer here keeps lastResponse right for each
    // of them.
    const ValidationResponse answer =
        Decide(currency, amount, std::move(playFromOneClickAction), std::move(recursiveAction));
    lastResponse = answer;
    return answer;
}

Validator::ValidationResponse Validator::Decide(CurrencyType currency, float amount, Action playFromOneClickAction,
                                                Action recursiveAction) {
    TakeRefs();
    if (currency == CurrencyType::FAKE) {
        // Strictly greater: a fee of 30 with a balance of 30 passes, 10.5 with 10 does not. This
        // branch returns either way, so practice play needs neither a birth date nor a
        // registration.
        if (amount > PracticeBalance()) {
            OpenWatchAd();
            return ValidationResponse::FAIL_BALANCE;
        }
        return ValidationResponse::ALL_OK;
    }
    const float real = RealBalance();
    // A pending withdrawal matters only when the fee is not covered. With a balance of 2 and a fee
    // of 5 the player is asked to cancel it, even if an offer is live too; with a balance of 5 the
    // checks go on.
    if (amount > real && HasPendingWithdraw()) {
        OpenCancelWithdraw();
        return ValidationResponse::FAIL_PENDING_WITHDRAW;
    }
    // BonusOfferTest makes its own shortfall check, so a player who can pay does not see the
    // offer. Standing before the next two checks, it also reaches guests and players without a
    // birth date.
    if (BonusOfferTest(amount)) {
        OpenBonusOffer(playFromOneClickAction);
        return ValidationResponse::FAIL_BALANCE;
    }
    if (ValidateBirthDate() == ValidationResponse::FAIL_UNDERAGE) {
        // The caller's own entry is preferred, so that the attempt starts over once the date is
        // known. An empty std::function tests false, and the one-click action then takes its
        // place.
        OpenPopBirthDate(recursiveAction ? std::move(recursiveAction) : playFromOneClickAction);
        return ValidationResponse::FAIL_UNDERAGE;
    }
    if (ValidateRegister() == ValidationResponse::FAIL_UNREGISTER) {
        OpenRegisterPrompt();
        return ValidationResponse::FAIL_UNREGISTER;
    }
    // Last on purpose: the one-click deposit and the wallet prompt are reached only by a
    // registered player with a birth date.
    if (amount > real) {
        OneClickTest(amount, playFromOneClickAction);
        return ValidationResponse::FAIL_BALANCE;
    }
    return ValidationResponse::ALL_OK;
}

Validator::ValidationResponse Validator::ValidateBirthDate() {
    // This method can be called without ValidatePlay, so the pointers are taken here if none was
    // found before. Still having no data manager counts as a missing date.
    if (!dataManager) TakeRefs();
    const bool missing = !dataManager || dataManager->GetPlayerData().birthDate.empty();
    return missing ? ValidationResponse::FAIL_UNDERAGE : ValidationResponse::ALL_OK;
}

Validator::ValidationResponse Validator::ValidateRegister() {
    if (!dataManager) TakeRefs();
    const bool registered = dataManager && dataManager->IsRegisteredUser();
    return registered ? ValidationResponse::ALL_OK : ValidationResponse::FAIL_UNREGISTER;
}

bool Validator::BonusOfferTest(float amount) {
    // A fee equal to the balance is covered and ends the test here.
    if (!(amount > RealBalance())) return false;
    const WalletData* wallet = dataManager ? dataManager->GetWalletData() : nullptr;
    if (!wallet) {
        Log::Show("Validator: no wallet loaded, no offer", Log::LogType::WARNING);
        return false;
    }
    // Only the first offer is looked at; later ones in the list do not count.
    if (wallet->offers.empty()) return false;
    const WalletData::Payments& offer = wallet->offers.front();
    // The server sets `start` when the offer is first seen, never ahead: only its presence counts.
    if (offer.end.empty() || offer.start.empty()) return false;
    const std::optional<base::DateTime> end = base::DateTime::ParseIso8601(offer.end);
    if (!end) {
        Log::Show("Validator: the offer's end is not a date", Log::LogType::WARNING);
        return false;
    }
    // Both sides are in UTC. An offer whose end is exactly now still counts as live.
    return end->ToUniversalTime() >= base::DateTime::UtcNow();
}

void Validator::OneClickTest(float amount, const Action& playFromOneClickAction) {
    // With a balance of 3 and a fee of 10 the shortfall is 7. Options of 5, 10 and 20 then give
    // index 1, the 10. The first match in list order wins, not the smallest: 20 before 10 would
    // give the 20.
    const float shortfall = amount - RealBalance();
    const std::vector<std::string>* cards = dataManager ? &dataManager->GetPlayerData().cards : nullptr;
    if (cards && !cards->empty()) {
        const WalletData* wallet = dataManager->GetWalletData();
        if (!wallet) Log::Show("Validator: no wallet loaded, no deposit option", Log::LogType::WARNING);
        // List and index are replaced together, and the index starts at -1 so that no match from
        // an earlier call lingers. A player without cards skips this block, and both keep their
        // earlier values.
        availablePaymentsList = wallet ? wallet->payments : std::vector<WalletData::Payments>{};
        indexPayment = -1;
        for (std::size_t i = 0; i < availablePaymentsList.size(); ++i) {
            if (availablePaymentsList[i].amount >= shortfall) {
                indexPayment = static_cast<int>(i);
                break;
            }
        }
        if (indexPayment >= 0 && popupsManager) {
            // The arguments go by position: the chosen option, the last card in the player's list,
            // then the action.
            popupsManager->OpenAndPopulate(
                PType::ONECLICK, {std::any(availablePaymentsList[static_cast<std::size_t>(indexPayment)]),
                                  std::any(cards->back()), std::any(playFromOneClickAction)});
            return;
        }
    }
    // Reached with no card, no wallet data, no option that covers the shortfall, or no popup
    // manager.
    OpenGoToWalletPrompt();
}

// ---- the popups

void Validator::OpenWatchAd() {
    if (!popupsManager) return;
    const PlayerData* player = dataManager ? &dataManager->GetPlayerData() : nullptr;
    const std::int32_t reward = player && player->ad ? player->ad->rewardAmount : DEFAULT_AD_REWARD;
    // std::any_cast asks for the exact type, so the texts go in as std::string, not as char
    // pointers. The last one joins the reward and its sign, as in "5 @".
    popupsManager->OpenAndPopulate(PType::WATCH_AD,
                                   {std::any(Localized("#OPS")), std::any(Localized("#POP_ALERT_ZB_DESC_WALLET")),
                                    std::any(Localized("#SHOP_INTERNAL_AD_BUTTON_TEXT", true)),
                                    std::any(std::to_string(reward) + " @")});
}

void Validator::OpenCancelWithdraw() {
    if (!popupsManager) return;
    popupsManager->OpenAndPopulate(PType::CANCEL_WITHDRAW,
                                   {std::any(Localized("#POP_CANCEL_WITHDRAW_TOP", true)),
                                    std::any(Localized("#POP_CANCEL_WITHDRAW_WITHOUT_REALMONEY")),
                                    std::any(Localized("#POP_CANCEL_WITHDRAW_CONFIRM")),
                                    std::any(Localized("#POP_CANCEL_WITHDRAW_BOTTOM_PLAY"))});
}

void Validator::OpenBonusOffer(const Action& playFromOneClickAction) {
    if (popupsManager) popupsManager->OpenAndPopulate(PType::BONUS_OFFER, {std::any(playFromOneClickAction)});
}

void Validator::OpenPopBirthDate(Action successAction) {
    // The action goes on the popup only once it is shown: a refused opening keeps nothing.
    if (!popupsManager || !popupsManager->OpenPopup(PType::DATE_PICKER, true)) return;
    // The current popup is the one just opened. If it is not a BirthDateEntry, the action is
    // dropped.
    if (auto* picker = dynamic_cast<BirthDateEntry*>(popupsManager->current()))
        picker->ConfirmSuccessful = std::move(successAction);
}

void Validator::OpenRegisterPrompt() {
    OpenPrompt(Localized("#WARNING", true), Localized("#POP_ERROR_RULES_AND_REWARDS"), Localized("#REGISTER", true),
               &Validator::GoToRegister);
}

void Validator::OpenGoToWalletPrompt() {
    OpenPrompt(Localized("#WARNING", true), Localized("#POP_CONFIRM_REALMONEY_DESC_WALLET"),
               Localized("#POP_CONFIRM_REALMONEY_BUTTON_WALLET", true), &Validator::GoToWallet);
}

void Validator::OpenPrompt(const std::string& title, const std::string& description, const std::string& button,
                           void (Validator::*confirmed)()) {
    // The pooled confirm serves one prompt at a time: an earlier one's handlers go first.
    ClearPrompt();
    // Opening comes before subscribing, so a refused opening leaves no handler behind and
    // promptPending stays false.
    if (!popupsManager || !popupsManager->OpenPopup(PType::CONFIRM, true)) return;
    auto* confirm = dynamic_cast<ConfirmPopup*>(popupsManager->current());
    if (!confirm) {
        Log::Show("Validator: the confirm popup is not a confirmation", Log::LogType::ERROR);
        return;
    }
    // OnConfirmSent is shared by whoever uses the confirm popup, not tied to this prompt. A
    // handler left on it would answer someone else's confirmation and send the player to the
    // register or wallet page.
    m_prompt.Add(UIEvents::OnConfirmSent, [this, confirmed] { (this->*confirmed)(); });
    // The popup's own events are left only while it exists: the UI root may go first.
    m_promptPopup = confirm;
    // The tokens let ClearPrompt remove exactly these two handlers. Both run ClearPrompt from
    // inside the event they sit on, so the event must bear a removal while it is being raised.
    m_promptBack = confirm->backEvent += [this] { ClearPrompt(); };
    m_promptDropped = confirm->OnDropped += [this] { ClearPrompt(); };
    popupsManager->Populate({std::any(title), std::any(description), std::any(button)});
}

void Validator::ClearPrompt() {
    m_prompt.Clear();
    // The reference yields null once the popup is destroyed, and its events are then left alone.
    // With no prompt open nothing happens, so repeated calls do no harm.
    if (ConfirmPopup* popup = m_promptPopup.Get()) {
        popup->backEvent -= m_promptBack;
        popup->OnDropped -= m_promptDropped;
    }
    m_promptPopup.Reset();
    m_promptBack = m_promptDropped = 0;
}

void Validator::GoToRegister() {
    // The prompt ends before the UI is hidden and the view changes, so none of those steps meets a
    // handler of this object.
    ClearPrompt();
    TakeRefs();
    if (uiManager) uiManager->HideAllUI();
    if (!viewsManager) return;
    // The view is reused, so an owner or side-menu flag from an earlier visit would carry over
    // into this one. Both are reset before it opens.
    if (View* view = viewsManager->GetView(ViewsManagerType::REGISTER)) {
        view->SetOwner(nullptr);
        if (auto* entry = dynamic_cast<RegisterEntry*>(view)) entry->AccesedFromSideMenu = false;
    }
    viewsManager->OpenView(ViewsManagerType::REGISTER, true, true);
}

void Validator::GoToWallet() {
    TakeRefs();
    // The event is sent only for players who have finished the onboarding.
    if (orvelManager && orvelManager->analytics && orvelManager->TutorialStep() == ONBOARDING_DONE)
        orvelManager->analytics->SendCustomStringEvent("2_Pop_Up_Deposit_Now");
    ClearPrompt();
    GoToLayoutPage(uiManager, viewsManager, WALLET_PAGE);
}

}  // namespace Quinterra
