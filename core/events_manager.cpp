/*
 * Raises the events that open and close a game and keeps the platform manager's isOrvelGame flag
 * in step with them: a match, challenge or tournament turn that starts sets it, a match or turn
 * that ends clears it. The flag is written before the raise in each of these. ResetForTests drops
 * the handlers of the listed events, so one test's subscriptions do not reach the next.
 */
#include "core/events_manager.h"

#include "core/log.h"
#include "core/orvel_manager.h"

namespace Quinterra {
namespace {

// The flag is set before any handler runs, so handlers read the new value.
void SetOrvelGame(bool value) {
    // With no manager the warning is the only effect here; the calling raise still goes on to its
    // handlers.
    if (ORVELManager* manager = ORVELManager::Instance())
        manager->isOrvelGame = value;
    else
        Log::Show("EventsManager: no platform manager, isOrvelGame left as it is", Log::LogType::WARNING);
}

}  // namespace

void EventsManager::StartMatching(const std::string& betId) {
    SetOrvelGame(true);
    OnStartMatching(betId);
}

void EventsManager::MatchEnd(const MatchEndData* matchEndData) {
    // A handler's exception reaches the caller, so clearing after the raise could leave the flag
    // true once the match is over.
    SetOrvelGame(false);
    OnMatchFinished(matchEndData);
}

void EventsManager::StartChallenge(const std::string& betId) {
    SetOrvelGame(true);
    OnStartChallenge(betId);
}

void EventsManager::Trigger_TournamentTurnBegin() {
    SetOrvelGame(true);
    OnTournamentTurnBegin();
}

void EventsManager::Trigger_TournamentTurnFinished() {
    SetOrvelGame(false);
    OnTournamentTurnFinished();
}

void EventsManager::ResetForTests() {
    // A new event must join one of these lists, or its handlers outlive the reset.
    ClearEvents(OnPlayerDataLoaded, OnUserLoggedOut, OnUserLogged, OnUserRegistered, OnAvailableNickname,
                OnPassChanged, OnForgotPassSent, OnPackedUserLoaded, OnConfirmationSent);
    ClearEvents(OnWalletDataLoaded, OnDailyRewardAvailable, OnBankDataLoaded, OnBalanceLoaded,
                OnBuyTransactionCompleted, OnBuyTransactionCompletedWithCreditCard, OnTrasactionsLoaded, OnCards,
                OnDeletedCard, OnDeletePayout, OnWithdrawDataLoaded, OnWithdrawDone, OnWithdrawCreditCardDone);
    ClearEvents(OnStartMatching, OnMatchFinished, OnStartChallenge, OnChallengeResponseSent, OnVideoSent);
    ClearEvents(OnTournamentLoaded, OnTournamentRegistered, OnTournamentScore, OnTournamentTurnBegin,
                OnTournamentTurnFinished);
    ClearEvents(OnFriendsLoaded, OnFriendsRequestLoaded, OnFriendsRequestSentLoaded, OnFriendRequestSent,
                OnFriendResponseSent, OnFriendDeleted, OnFriendSearchResultLoaded);
    ClearEvents(OnShopDataLoaded, OnShopItemBought, OnNoNetwork, OnNetwork, OnGeoLocated, OnURLCheck, OnMessageSent,
                OnMaskDrawn, OnUnSubscribe, OnImageLoaded, OnVideoPlaylist, OnVideoWatched);
}

}  // namespace Quinterra
