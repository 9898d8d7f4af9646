/*
 * Sits between the card game and the platform, so that the game also runs with no platform
 * present. StartGame comes first, because it seeds the generator behind GetRandomNumber and keeps
 * the manager that ShowTutorial needs. Score calls go through MatchManager and do nothing outside
 * a platform match, while recording calls are raised as events regardless.
 */
#include "game/quinterra_adapter.h"

#include "core/orvel_events.h"
#include "core/orvel_manager.h"
#include "core/orvel_random.h"
#include "core/quinterra_settings.h"
#include "game/game_manager.h"
#include "platform/engine/scene_manager.h"

using Quinterra::ORVELManager;

ORVELManager* QuinterraAdapter::MatchManager() {
    ORVELManager* manager = ORVELManager::Instance();
    return manager && manager->isOrvelGame ? manager : nullptr;
}

void QuinterraAdapter::StartGame() {
    orvelManager = ORVELManager::Instance();
    // Seeding comes before DoInitialSetup, so whatever the setup draws through GetRandomNumber
    // already follows the match seed.
    if (ORVELManager* manager = MatchManager()) Quinterra::OrvelRandom::InitState(static_cast<std::int32_t>(manager->GetASeed(false)));
    OrvelEvents::GamePlaying();
    if (GameManager* game = GameManager::SharedManager(); game && !game->IsGameStarted()) game->DoInitialSetup();
}

std::int32_t QuinterraAdapter::GetRandomNumber(std::int32_t min, std::int32_t max) {
    return Quinterra::OrvelRandom::Range(min, max);
}

void QuinterraAdapter::StartRecordVideo() { OrvelEvents::BeginRecordVideo(); }

void QuinterraAdapter::SetGameplayPaused(bool paused) {
    if (paused) OrvelEvents::PauseVideoRecording();
    else OrvelEvents::ResumeVideoRecording();
}

void QuinterraAdapter::ResumeRecordVideo() { OrvelEvents::ResumeVideoRecording(); }

void QuinterraAdapter::EndRecordVideo() { OrvelEvents::EndRecordVideo(); }

void QuinterraAdapter::UploadPartialPoints(int points) {
    if (ORVELManager* manager = MatchManager()) manager->GameSaveScore(static_cast<float>(points));
}

void QuinterraAdapter::UploadPointsAndEndGame(int points) {
    if (ORVELManager* manager = MatchManager()) manager->GameEnds(static_cast<float>(points));
}

void QuinterraAdapter::ShowTutorial() {
    // The manager kept by StartGame must still exist and have game rules; before StartGame the
    // reference is empty and no tutorial opens.
    ORVELManager* found = orvelManager.Get();
    if (!found || !found->Settings().GetValue().HasGameRules()) return;
    if (ORVELManager* manager = ORVELManager::Instance()) manager->ShowQuickTutorial(true);
}

void LaunchGame::Launch() {
    // This scene name is used only when there is no manager; otherwise the settings' name replaces
    // it.
    std::string scene = "ZB21Game";
    if (ORVELManager* manager = ORVELManager::Instance()) scene = manager->Settings().GetValue().GameScene;
    engine::SceneManager::LoadScene(scene);
}
