#pragma once
// The card game's one bridge to the platform: the shared generator's seed and draws, the
// running score, and the recording requests. Nothing else of the game touches the platform.
#include <cstdint>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace Quinterra {
class ORVELManager;
}

class QuinterraAdapter {
public:
    // The platform manager found when the game started; empty without one.
    static inline engine::Ref<Quinterra::ORVELManager> orvelManager;

    // Seeds the shared generator with the match seed (only in a platform match), tells the
    // platform the game plays, and sets the game up unless it has started.
    static void StartGame();
    // The next draw of the shared generator, min <= n < max.
    static std::int32_t GetRandomNumber(std::int32_t min, std::int32_t max);
    static void StartRecordVideo();
    static void SetGameplayPaused(bool paused);
    static void ResumeRecordVideo();
    static void EndRecordVideo();
    // The running score, to the platform while it runs a match.
    static void UploadPartialPoints(int points);
    // The final score, while the platform runs a match: the platform then leaves the game.
    static void UploadPointsAndEndGame(int points);
    // The platform's rules tutorial over the game, when the settings name a rules scene.
    static void ShowTutorial();
    static void HomeScreenRemoved() {}
    static std::string GetLocalizationSuffix() { return "en"; }

private:
    // The manager when the platform runs a match, else null.
    static Quinterra::ORVELManager* MatchManager();
};

// Loads the game scene by its name in the settings, replacing the open scenes.
class LaunchGame : public engine::Behaviour {
public:
    static void Launch();
};
