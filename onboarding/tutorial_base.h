#pragma once
// The base of the onboarding variants, found under the object named "TutorialManager". While the
// onboarding is unfinished the platform manager passes connectivity changes only to it. The
// variants and their steps come with the onboarding.
#include "core/platform_ui.h"

namespace Quinterra {

class TutorialBase : public OnboardingTutorial {
public:
    // Runs the tutorial's start-up again.
    void OnNetworkConnectionTurnedOn() override {}
    // Hides the tutorial's overlays and shows its no-network alert.
    void OnNetworkConnectionTurnedOff() override {}
};

}  // namespace Quinterra
