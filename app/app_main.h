#pragma once
// orvel's start-up, kept out of main() so tests run it in-process.
//
// The command line: orvel's own options (below), then any setting of assets/settings.json as
// `--key value` (or `--key=value`), handed to AppSettings with the rest of the arguments.
#include <functional>
#include <iosfwd>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/app_settings.h"
#include "platform/engine/clock.h"
#include "platform/engine/routine.h"

namespace engine {
class Runtime;
}

namespace Quinterra {

struct OrvelOptions {
    bool help = false;
    bool version = false;
    bool stay = false;  // keep running after the road ends, until SIGINT or SIGTERM
    bool noSandbox = false;  // talk to the configured hosts instead of a sandbox of its own
    int frames = 0;     // when positive: run exactly this many frames, then quit
    std::string screens;  // when set: the folder the screen pictures are written to
    // The card game alone (app/practice.h): its seed, the script of a scripted player (the
    // automatic one without) and the folder of its pictures.
    bool practice = false;
    std::optional<std::uint32_t> seed;
    std::string script;
    std::string pictures;
};

// Reads orvel's own options from the arguments the settings did not take. Every argument is
// looked at (so --help is seen after a bad one); false and the first problem in `error` when
// one is unknown or malformed. The problem names the option, never a value given with it.
bool ParseOrvelOptions(const std::vector<std::string>& arguments, OrvelOptions& options, std::string& error);

// The --help text: orvel's options, then one line per setting (values are not shown; some are
// secret). Without settings (they could not be read) only orvel's options are listed.
std::string OrvelUsage(const AppSettings* settings);

// The walk orvel makes once its frame loop runs. A test may give its own; nothing of the
// platform is started then.
using OrvelRoad = std::function<engine::Routine()>;

// What a run is given besides its arguments. orvel runs on the real clock and prints to the
// standard streams; a test gives a virtual clock, its own streams and, to step the frames
// itself (pressing through a UiDriver on the same Runtime), a `drive` that is called once the
// start-up is under way; the frame loop then runs on until the road ends.
struct OrvelRun {
    std::unique_ptr<engine::Clock> clock;  // null: the real clock
    OrvelRoad road;                        // empty: the app's own main road
    std::ostream* out = nullptr;           // null: std::cout
    std::ostream* err = nullptr;           // null: std::cerr
    std::function<void(engine::Runtime&)> drive;
};

// Prints "orvel <version>", loads the settings, then runs the frame loop until the road ends
// (or --frames frames have run, or a SIGINT / SIGTERM arrives with --stay). Without a road of a
// test's own, the platform starts first: its own sandbox (unless --no-sandbox), the game's first
// scene, and the main road, which prints the start-up as it goes. With --screens DIR a picture
// of the screen is written each time a scene, view or popup has opened. Every way out is
// Application::Quit, so the quit hooks run and preferences are saved. Returns the exit code: 0,
// 1 when the settings cannot be read or used, 2 for a bad option (a setting's among them).
int RunOrvel(const std::vector<std::string>& arguments, OrvelRun run = {});
int RunOrvel(int argc, char** argv);

}  // namespace Quinterra
