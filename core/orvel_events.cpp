/*
 * Starts a hosted game in an order that settles the manager's CurrentSeed before any OnStartGame
 * handler runs, with the scene change requested in between.
 */
#include "core/orvel_events.h"

#include "core/launch_action.h"
#include "core/log.h"
#include "core/orvel_manager.h"

void OrvelEvents::GameStart() {
    Quinterra::ORVELManager* manager = Quinterra::ORVELManager::Instance();
    if (!manager) {
        Quinterra::Log::Show("OrvelEvents: a game cannot start without the platform manager",
                             Quinterra::Log::LogType::ERROR);
        return;
    }
    manager->GetASeed(false);
    manager->HideOrvel(Quinterra::LaunchAction::EnterGame);
    OnStartGame();
}
