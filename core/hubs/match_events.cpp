/*
 * Ties the raising of match, challenge and turn events to the manager's game flag: each public
 * function writes the flag first, then raises its event, passing on any argument unchanged.
 */
#include "core/hubs/match_events.h"

#include "core/log.h"
#include "core/orvel_manager.h"

namespace Quinterra {
namespace {

// The flag is set before any handler runs, so handlers read the new value.
void SetOrvelGame(bool value) {
    // With no manager the value is lost, not kept for a later one, and the caller still raises its
    // event.
    if (ORVELManager* manager = ORVELManager::Instance())
        manager->isOrvelGame = value;
    else
        Log::Show("EventsManager: no platform manager, isOrvelGame left as it is", Log::LogType::WARNING);
}

}  // namespace

void MatchEvents::StartMatching(const std::string& betId) {
    SetOrvelGame(true);
    OnStartMatching(betId);
}

void MatchEvents::MatchEnd(const MatchEndData* matchEndData) {
    // Cleared after a failed report too: null data reaches the handlers but makes no difference to
    // this step.
    SetOrvelGame(false);
    OnMatchFinished(matchEndData);
}

void MatchEvents::StartChallenge(const std::string& betId) {
    SetOrvelGame(true);
    OnStartChallenge(betId);
}

void TournamentEvents::Trigger_TournamentTurnBegin() {
    SetOrvelGame(true);
    OnTournamentTurnBegin();
}

void TournamentEvents::Trigger_TournamentTurnFinished() {
    SetOrvelGame(false);
    OnTournamentTurnFinished();
}

}  // namespace Quinterra
