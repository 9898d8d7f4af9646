#pragma once
// The base of the onboarding variants, found under the object named "TutorialManager". While the
// onboarding is unfinished the platform manager passes connectivity changes only to it. The
// variants and their steps come with the onboarding.
#include "platform/engine/component.h"

namespace Quinterra {

class TutorialBase : public engine::Behaviour {
public:
    // Runs the tutorial's start-up again.
    virtual void OnNetworkConnectionTurnedOn() {}
    // Hides the tutorial's overlays and shows its no-network alert.
    virtual void OnNetworkConnectionTurnedOff() {}
};

}  // namespace Quinterra
