#pragma once
// The scripted player's walk along the app's main road (start-up, sign-in, lobby, a versus
// match played by a bot, the result), as far as it is built. orvel runs it as a routine once
// its frame loop starts and exits when it ends, unless told to stay.
#include <ostream>

#include "platform/engine/routine.h"

namespace Quinterra {

// How long the start-up may take before the road gives up (real seconds).
inline constexpr double START_UP_TIME_OUT = 60;

// Start-up: waits until the platform is open and "Launcher" is gone, then prints the loaded
// scenes. With EnterOrvelAutomatically false the platform stays closed: the road says so once
// the manager is initialised and ends. Under maintenance it prints the notice and ends when the
// configuration asked for again has arrived. A start-up that does not finish in
// START_UP_TIME_OUT ends the app with exit code 1. Nothing else is built yet.
engine::Routine MainRoad(std::ostream& out);

}  // namespace Quinterra
