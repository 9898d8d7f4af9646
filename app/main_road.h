#pragma once
// The scripted player's walk along the app's main road (start-up, sign-in, lobby, a versus
// match played by a bot, the result), as far as it is built. orvel runs it as a routine once
// its frame loop starts and exits when it ends, unless told to stay.
#include <ostream>

#include "platform/engine/routine.h"

namespace Quinterra {
struct RoadHandoff;
}

namespace Quinterra {

// How long the start-up may take before the road gives up (real seconds).
inline constexpr double START_UP_TIME_OUT = 60;
// How long the scripted player's sign-in may take (real seconds).
inline constexpr double SIGN_IN_TIME_OUT = 60;

// Start-up: waits until the platform is open and "Launcher" is gone, then prints the loaded
// scenes. With EnterOrvelAutomatically false the platform stays closed: the road says so once
// the manager is initialised and ends. Under maintenance it prints the notice and ends when the
// configuration asked for again has arrived. A start-up that does not finish in
// START_UP_TIME_OUT ends the app with exit code 1.
//
// Sign-in, once the platform is open: the scripted player signs in with LoginAuto from what an
// earlier run stored (printing which), else with the seeded e-mail account the setting
// "sandbox.seed" stands for; with neither the road ends there. It prints the route, each part
// of the initial data as it comes in ("auth", "withDrawInfo", "playData"), the answer and the
// signed-in event. A failed or late sign-in ends the app with exit code 1. Signed in, on the
// settled page, it hands over to the versus road's drive (versus_road.h) and waits for it; without
// a handoff it ends there.
engine::Routine MainRoad(std::ostream& out, RoadHandoff* handoff = nullptr);

}  // namespace Quinterra
