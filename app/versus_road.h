#pragma once
// The versus road after the sign-in, walked as a finger would: the play page printed and
// pictured, the first practice cell's play button pressed, the countdown, the versus screen,
// the game played by the automatic player, the match result, its prompts closed and next
// pressed, back on the play page. It steps the frames itself, so it runs outside the frame
// loop's routines (orvel calls it as its drive once the start-up is under way).
#include <ostream>

#include "platform/engine/runtime.h"

namespace Quinterra {

namespace App {
class ScreenPictures;
}

// What the main road's routine and the drive tell each other.
struct RoadHandoff {
    bool signedIn = false;  // the routine is on the signed-in page: the drive takes over
    bool ended = false;     // the routine has ended, on any path
    bool driven = false;    // the drive is done: the routine may end
};

// How long each leg of the road may take before the road gives up (engine seconds).
inline constexpr double ROAD_LEG_TIME_OUT = 120;

// Waits for the routine's sign-in, then walks the road. A leg that cannot be walked prints
// "road stopped: ..." and ends the app with exit code 1. `pictures` may be null.
void DriveVersusRoad(engine::Runtime& runtime, std::ostream& out, RoadHandoff& handoff,
                     App::ScreenPictures* pictures);

}  // namespace Quinterra
