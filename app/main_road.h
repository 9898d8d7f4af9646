#pragma once
// The scripted player's walk along the app's main road (start-up, sign-in, lobby, a versus
// match played by a bot, the result), as far as it is built. orvel runs it as a routine once
// its frame loop starts and exits when it ends, unless told to stay.
#include "platform/engine/routine.h"

namespace Quinterra {

engine::Routine MainRoad();

}  // namespace Quinterra
