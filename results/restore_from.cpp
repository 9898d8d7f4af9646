/*
 * Carries a finished game to its result on a rebuilt UI. A restorer subscribes to its end event
 * first and refreshes the player second, so whatever that refresh raises finds the handlers in
 * place. The end then looks up the views through the root, opens a result view and fills it by a
 * positional argument list. One pending flag settles who takes the loading down: a path that opens
 * no view hides it here, one that opens a view leaves it to that view. The tournament path also
 * turns a server error into an alert whose OK returns to the pages.
 */
#include "results/restore_from.h"

#include <any>

#include "core/error_manager.h"
#include "core/events_manager.h"
#include "core/localization_manager.h"
#include "core/log.h"
#include "core/orvel_manager.h"
#include "core/ui_events.h"
#include "data/bracket_records.h"
#include "data/data_manager.h"
#include "data/local_data_manager.h"
#include "data/play_records.h"
#include "ui/pop_up.h"
#include "ui/pops_manager.h"
#include "ui/ui_manager.h"
#include "ui/views_manager.h"

namespace Quinterra {

namespace {

using VType = ViewsManager::Type;

// Without a manager or its texts the key itself comes back, so the caller still has something to
// show.
std::string Localized(ORVELManager* manager, const char* key, bool upper) {
    LocalizationManager* texts = manager ? manager->localizationManager() : nullptr;
    return texts ? texts->GetLocalizedText(key, upper) : std::string(key);
}

}  // namespace

RestoreFrom::RestoreFrom(ORVELManager* manager) : orvelManager(manager) {
    UIEvents::Trigger_ShowLoading();
    if (manager) uiManager = manager->uIManager();
}

// A restorer's handlers are on static events: none may outlive it.
RestoreFrom::~RestoreFrom() { ClearEvents(); }

// Runs at the end event and again in the destructor, when the list is already empty.
void RestoreFrom::ClearEvents() { m_subscriptions.Clear(); }

// The derived constructors call this last. From the base constructor it would run before their
// handlers exist, and a virtual call there could not reach an override.
void RestoreFrom::CommonTask() {
    EventsManager::PlayerDataLoaded();
    EventsManager::BalanceUpdated();
    if (DataManager* hub = orvelManager ? orvelManager->dataManager.get() : nullptr)
        hub->GetAnyUserData(hub->GetPlayerData().playerId);
}

UIManager* RestoreFrom::Root() const { return uiManager.Get(); }

ViewsManager* RestoreFrom::Views() const {
    UIManager* root = Root();
    return root ? root->viewManager() : nullptr;
}

// The false is an ordinary hide, which takes one off the loading count, so a loading that someone
// else has shown stays up.
void RestoreFrom::HideOwnLoading() {
    if (!m_loadingPending) return;
    m_loadingPending = false;
    UIEvents::Trigger_HideLoading(false);
}

// ---- versus

RestoreFromVersus::RestoreFromVersus(ORVELManager* manager) : RestoreFrom(manager) {
    // During the onboarding its own steps show the result.
    DataManager* hub = manager ? manager->dataManager.get() : nullptr;
    if (hub && hub->localDataManager && hub->localDataManager->GetTutorialStep() == LocalDataManager::TUTORIAL_DONE)
        m_subscriptions.Add(EventsManager::OnMatchFinished,
                            MatchEvents::MatchEnds::From<&RestoreFromVersus::GoToMatchResult>(this));
    CommonTask();
}

void RestoreFromVersus::GoToMatchResult(const MatchEndData* data) {
    LoadResultView(data);
    ClearEvents();
}

void RestoreFromVersus::LoadResultView(const MatchEndData* data) {
    ViewsManager* views = Views();
    if (!views) {
        Log::Show("RestoreFromVersus: the UI root is gone; no result view", Log::LogType::WARNING);
        HideOwnLoading();
        return;
    }
    views->OpenView(VType::MATCH_RESULT, true, true);
    View* view = views->current();
    if (!view) {
        HideOwnLoading();
        return;
    }
    ResultViewOpened();
    // The view gets a copy, so it does not depend on the event's pointer. Null data, a failed
    // report, becomes an empty value.
    std::any match = data ? std::any(*data) : std::any();
    // A third argument, true, asks for the error form. A match without its bet gives {match,
    // false, true}, and null data gives {empty, false, true}.
    if (data && data->ValidateData()) view->Populate({match, std::any(false)});
    else view->Populate({match, std::any(false), std::any(true)});
}

// ---- tournaments and brackets

RestoreFromTournament::RestoreFromTournament(ORVELManager* manager) : RestoreFrom(manager) {
    m_subscriptions.Add(EventsManager::OnTournamentTurnFinished,
                        TournamentEvents::TournamentTurnFinished::From<&RestoreFromTournament::TournamentTurnFinished>(this));
    m_subscriptions.Add(ErrorManager::OnServerError,
                        engine::Delegate<void(const FullLocalizedError&)>::From<&RestoreFromTournament::OnError>(this));
    CommonTask();
}

RestoreFromTournament::~RestoreFromTournament() { LeaveAlert(); }

// Also runs as the popup's own OnDropped handler, and when no alert is open. The reference is
// reset last because it is needed to reach the popup.
void RestoreFromTournament::LeaveAlert() {
    m_alert.Clear();
    if (m_alertPopup) m_alertPopup->OnDropped -= engine::Delegate<void()>::From<&RestoreFromTournament::LeaveAlert>(this);
    m_alertPopup.Reset();
}

void RestoreFromTournament::ClearEvents() {
    LeaveAlert();
    RestoreFrom::ClearEvents();
}

void RestoreFromTournament::TournamentTurnFinished() {
    // Cleared before the view opens: an alert already on screen stays, but its OK no longer leads
    // home from the result.
    ClearEvents();
    DataManager* hub = orvelManager ? orvelManager->dataManager.get() : nullptr;
    LoadTournamentResultView(hub && hub->errorEndingTournament);
}

void RestoreFromTournament::LoadTournamentResultView(bool errorWhilePlayingGame) {
    DataManager* hub = orvelManager ? orvelManager->dataManager.get() : nullptr;
    ViewsManager* views = Views();
    if (!hub || !views) {
        Log::Show("RestoreFromTournament: no UI root or data hub; no result view", Log::LogType::WARNING);
        HideOwnLoading();
        return;
    }
    const auto* tournament = dynamic_cast<const TournamentModeData*>(hub->playData.Get());
    // Play data that is missing or of another kind counts as no bracket, and opens the tournament
    // result with an empty play argument.
    const bool bracket = tournament && tournament->type == "bracket";
    views->OpenView(bracket ? VType::BRACKET_RESULTS_VIEW : VType::RESULT_TOURNAMENT, true, true);
    View* view = views->current();
    if (!view) {
        HideOwnLoading();
        return;
    }
    ResultViewOpened();
    if (bracket) {
        std::any result;
        const BracketData* data = hub->bracketData.Get();
        // The turn id picks the match within the bracket. After a failed end the result stays
        // empty and the fourth argument carries the error.
        if (!errorWhilePlayingGame && data)
            result = BracketMatchResult::Of(*data, data->GetBracketMatch(hub->turnId), false);
        view->Populate({data ? std::any(*data) : std::any(), result, std::any(false), std::any(errorWhilePlayingGame),
                        std::any(false)});
        return;
    }
    std::any play = tournament ? std::any(*tournament) : std::any();
    view->Populate({std::any(hub->tournamentId), std::any(false), std::any(errorWhilePlayingGame), std::any(false),
                    std::any(), play, std::any(std::string())});
}

void RestoreFromTournament::OnError(const FullLocalizedError&) {
    UIManager* root = Root();
    Quinterra::PopsManager* pops = root ? root->popsManager() : nullptr;
    // A refused alert leaves no answer handler behind.
    if (!pops || !pops->OpenPopup(PopupOpener::Type::ALERT, true)) return;
    if (PopUp* alert = pops->current()) {
        // The error subscription stays on, so a second error can come; the earlier alert's
        // handlers go first, or one OK would run twice.
        LeaveAlert();
        m_alert.Add(UIEvents::OnAlertOk, UIEvents::AlertOK::From<&RestoreFromTournament::GoBackToHome>(this));
        m_alertPopup = alert;
        alert->OnDropped += engine::Delegate<void()>::From<&RestoreFromTournament::LeaveAlert>(this);
    }
    pops->Populate({std::any(Localized(orvelManager, "#OPS", true)), std::any(Localized(orvelManager, "#CRITICAL_ERROR", false))});
}

void RestoreFromTournament::GoBackToHome() {
    // The handlers go first, so a late end cannot open a result over the pages.
    ClearEvents();
    HideOwnLoading();
    if (ViewsManager* views = Views()) views->ForceClose();
    if (UIManager* root = Root()) root->ShowAllUI();
}

}  // namespace Quinterra
