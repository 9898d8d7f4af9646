#pragma once
// orvel's start-up, kept out of main() so tests run it in-process.
//
// The command line: orvel's own options (below), then any setting of assets/settings.json as
// `--key value` (or `--key=value`), handed to AppSettings with the rest of the arguments.
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "core/app_settings.h"
#include "platform/engine/routine.h"

namespace Quinterra {

struct OrvelOptions {
    bool help = false;
    bool version = false;
    bool stay = false;  // keep running after the road ends, until SIGINT or SIGTERM
    int frames = 0;     // when positive: run exactly this many frames, then quit
};

// Reads orvel's own options from the arguments the settings did not take. Every argument is
// looked at (so --help is seen after a bad one); false and the first problem in `error` when
// one is unknown or malformed.
bool ParseOrvelOptions(const std::vector<std::string>& arguments, OrvelOptions& options, std::string& error);

// The --help text: orvel's options, then one line per setting (values are not shown; some are
// secret). Without settings (they could not be read) only orvel's options are listed.
std::string OrvelUsage(const AppSettings* settings);

// The walk orvel makes once its frame loop runs; MainRoad unless a test gives another.
using OrvelRoad = std::function<engine::Routine()>;

// Prints "orvel <version>", loads the settings, then runs the frame loop in real time until the
// road ends (or --frames frames have run, or a SIGINT / SIGTERM arrives with --stay). Every way
// out is Application::Quit, so the quit hooks run and preferences are saved. Returns the exit
// code: 0, 1 when the settings cannot be read, 2 for a bad option.
int RunOrvel(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err, OrvelRoad road = {});
int RunOrvel(int argc, char** argv);

}  // namespace Quinterra
