/*
 * Turns a command line into one run of the app and returns its exit code. RunOrvel loads the
 * settings first, gives the arguments they leave over to ParseOrvelOptions, and settles help,
 * version and errors before it chooses between the card game alone and RunFrameLoop. RunFrameLoop
 * installs the signal handlers, prepares the platform when no road was given, starts Walk as a
 * coroutine and runs the frames. The end of the road, the frame limit and a first signal all meet
 * in Application::Quit, whose exit code becomes the result.
 */
#include "app/app_main.h"

#include <signal.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <iostream>
#include <memory>
#include <optional>
#include <ostream>
#include <utility>

#include "app/app_startup.h"
#include "app/main_road.h"
#include "app/platform_templates.h"
#include "app/practice.h"
#include "app/screen_pictures.h"
#include "app/startup_report.h"
#include "app/versus_road.h"
#include "platform/engine/application.h"
#include "platform/engine/clock.h"
#include "platform/engine/record.h"
#include "platform/engine/runtime.h"
#include "platform/engine/time.h"

namespace Quinterra {
namespace {

// m_previous is sized from this array and filled by the same index, so a signal added here is also
// saved and restored.
constexpr int kQuitSignals[] = {SIGINT, SIGTERM};

// Signals seen since the current QuitSignals was made. fetch_add returns the count before the
// addition, so the first signal reads 0 and any later one reads 1 or more.
std::atomic<int> g_signalsSeen{0};

// The first signal asks for a clean quit at the end of the frame; a second one, while that
// quit is still under way, ends the process at once.
void OnQuitSignal(int signal) {
    if (g_signalsSeen.fetch_add(1) == 0) {
        engine::Application::Quit(0);
        return;
    }
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

// Installs the handlers for the frame loop's lifetime and puts the previous ones back.
class QuitSignals {
public:
    QuitSignals() {
        // A process may run several loops in turn, as the tests do. Without the reset, the first
        // signal of a later loop would count as a second one and end the process.
        g_signalsSeen.store(0);
        struct sigaction action {};
        action.sa_handler = OnQuitSignal;
        sigemptyset(&action.sa_mask);
        // Lets system calls that a signal interrupts resume, where the system supports it, rather
        // than fail with EINTR.
        action.sa_flags = SA_RESTART;
        for (std::size_t i = 0; i < std::size(kQuitSignals); ++i) sigaction(kQuitSignals[i], &action, &m_previous[i]);
    }
    ~QuitSignals() {
        for (std::size_t i = 0; i < std::size(kQuitSignals); ++i) sigaction(kQuitSignals[i], &m_previous[i], nullptr);
    }
    // A copy would put the previous handlers back when it is destroyed, while the original is
    // still in use.
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

private:
    struct sigaction m_previous[std::size(kQuitSignals)] {};
};

// The whole text must be a number above zero: "3x" stops short of the end, "0" and "-2" parse but
// are too small, and an empty text or one too large for an int fails in from_chars.
std::optional<int> PositiveNumber(const std::string& text) {
    int number = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, number);
    if (ec != std::errc() || ptr != end || number <= 0) return std::nullopt;
    return number;
}

// Zero is a valid seed here. from_chars takes no minus sign for an unsigned type, so "-1" is
// refused, and "4294967296" is refused as one past the largest 32-bit value.
std::optional<std::uint32_t> SeedNumber(const std::string& text) {
    std::uint32_t number = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, number);
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return number;
}

// Takes the road by value so the callable lives in this coroutine's frame: a road that is itself a
// capturing lambda coroutine reads its captures from that object for as long as it runs.
engine::Routine Walk(OrvelRoad road, bool stay, const App::ScreenPictures* pictures) {
    engine::Routine walk = road();
    co_await walk;
    // The last screen's picture is still written before the app ends.
    while (pictures && pictures->pending() > 0 && !engine::Application::quitRequested()) co_await engine::NextFrame();
    // A road that ended the app itself keeps its exit code.
    if (!stay && !engine::Application::quitRequested()) engine::Application::Quit(0);
}

// Without a road of a test's own, the platform starts before the app's road. The frame loop's
// clock starts first, so the first frame does not wait on the start-up's own work.
int RunFrameLoop(const OrvelOptions& options, OrvelRun& run, AppSettings& settings, std::ostream& out,
                 std::ostream& err) {
    // Declared first and so destroyed last: the handlers stay in place while the runtime and the
    // start-up are torn down.
    QuitSignals signals;
    // Outlives the frame loop: its sandbox still answers while the objects are torn down.
    App::AppStartUp startUp;
    engine::Runtime runtime(run.clock ? std::move(run.clock) : std::make_unique<engine::RealClock>());
    std::unique_ptr<App::StartupReport> report;
    std::unique_ptr<App::ScreenPictures> pictures;
    OrvelRoad road = std::move(run.road);
    // Noted now, because road is filled in below and could no longer tell the app's own road from
    // a given one.
    const bool ownRoad = !road;
    RoadHandoff handoff;
    if (!road) {
        std::string error;
        if (!startUp.Prepare(settings, !options.noSandbox, out, error)) {
            err << "orvel: " << error << std::endl;
            return 1;
        }
        report = std::make_unique<App::StartupReport>(out);
        if (!options.screens.empty()) {
            pictures = std::make_unique<App::ScreenPictures>(options.screens);
            // Checked before the first scene loads, so an unusable folder ends the run with code 1
            // before any frame.
            if (!pictures->Ready(error)) {
                err << "orvel: " << error << std::endl;
                return 1;
            }
        }
        startUp.LoadFirstScene();
        // The main road gets a pointer to the handoff that DriveVersusRoad is given below, so
        // handoff must outlive both.
        road = [&out, &handoff] { return MainRoad(out, &handoff); };
    }
    if (const int frames = options.frames; frames > 0) {
        engine::Runtime::AddTick([frames] {
            // With --frames 3 the quit is asked for in frame 3, which is still run to its end.
            if (engine::Time::frameCount() >= frames) engine::Application::Quit(0);
        });
    }
    // A frame limit counts as staying, so a road that ends early does not cut the requested number
    // of frames short.
    engine::Runtime::StartCoroutine(Walk(std::move(road), options.stay || options.frames > 0, pictures.get()));
    if (run.drive) run.drive(runtime);
    if (ownRoad) DriveVersusRoad(runtime, out, handoff, pictures.get());
    // After a drive that saw the road end, one more frame runs and the quit is carried out.
    runtime.Run();
    return engine::Application::quitExitCode();
}

}  // namespace

bool ParseOrvelOptions(const std::vector<std::string>& arguments, OrvelOptions& options, std::string& error) {
    bool ok = true;
    // Keeps the first problem only. The loop goes on after it, so a later --help is still noticed.
    auto fail = [&](std::string problem) {
        if (ok) error = std::move(problem);
        ok = false;
    };
    // The flag just read, so a value after it is blamed on it.
    std::string lastFlag;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        std::string name = argument;
        std::optional<std::string> value;
        // Only an argument that starts with a dash is split, at its first '=': "--script=a=b"
        // gives the name "--script" and the value "a=b".
        if (const auto eq = argument.find('='); argument.rfind("-", 0) == 0 && eq != std::string::npos) {
            name = argument.substr(0, eq);
            value = argument.substr(eq + 1);
        }
        // An option right after one that needs a value is not taken as its value.
        auto takeNext = [&] {
            // Only a double dash marks the next argument as an option. After --frames, "-2" is
            // taken and refused as a number, while "--stay" is left to be read as an option by
            // itself.
            if (!value && i + 1 < arguments.size() && arguments[i + 1].rfind("--", 0) != 0) value = arguments[++i];
        };
        // Emptied on every pass, so only the argument directly after a flag is blamed on it: in
        // "--stay x y" the x is reported against --stay, and y would be a value that no option
        // takes.
        const std::string flag = std::exchange(lastFlag, {});
        if (name == "--screens") {
            takeNext();
            if (!value || value->empty()) {
                fail("option --screens needs a folder");
                continue;
            }
            options.screens = *value;
        } else if (name == "--seed") {
            takeNext();
            // A bad seed leaves the option empty, but it has also cleared ok, so the check for a
            // missing seed below does not replace the message.
            options.seed = value ? SeedNumber(*value) : std::nullopt;
            if (!options.seed) fail("option --seed needs a whole number from 0 to 4294967295");
        } else if (name == "--script" || name == "--pictures") {
            takeNext();
            if (!value || value->empty()) {
                fail("option " + name + (name == "--script" ? " needs actions" : " needs a folder"));
                continue;
            }
            (name == "--script" ? options.script : options.pictures) = *value;
        } else if (name == "--practice") {
            if (value) {
                fail("option --practice takes no value");
                continue;
            }
            options.practice = true;
            lastFlag = name;
        } else if (name == "--help" || name == "--version" || name == "--stay" || name == "--no-sandbox") {
            if (value) {
                fail("option " + name + " takes no value");
                continue;
            }
            (name == "--help"      ? options.help
             : name == "--version" ? options.version
             : name == "--stay"    ? options.stay
                                   : options.noSandbox) = true;
            lastFlag = name;
        } else if (name == "--frames") {
            takeNext();
            const std::optional<int> frames = value ? PositiveNumber(*value) : std::nullopt;
            if (!frames) {
                fail("option --frames needs a positive whole number of frames");
                continue;
            }
            options.frames = *frames;
        } else if (name.rfind("-", 0) == 0) {
            // Only the name: a value given with a mistyped option may be a secret.
            fail("unknown option " + name);
        } else if (!flag.empty()) {
            fail("option " + flag + " takes no value");
        } else {
            // Most likely the value of a mistyped option; it is not shown for the same reason.
            fail("a value that no option takes");
        }
    }
    // These rules tie options together, so they wait until all arguments are read; --seed may come
    // before or after --practice.
    if (ok && options.practice && !options.seed) fail("option --practice needs --seed N");
    if (ok && !options.practice && (options.seed || !options.script.empty() || !options.pictures.empty()))
        fail("options --seed, --script and --pictures go with --practice");
    return ok;
}

std::string OrvelUsage(const AppSettings* settings) {
    std::string text =
        "Usage: orvel [options] [--<setting> VALUE ...]\n"
        "\n"
        "Runs the Orvel app: its frame loop in real time, walking the main road as far as it is\n"
        "built, then exits.\n"
        "\n"
        "Options:\n"
        "  --help             this text\n"
        "  --version          print the version and exit\n"
        "  --frames N         run N frames, then exit\n"
        "  --stay             keep running after the road ends, until SIGINT or SIGTERM\n"
        "  --no-sandbox       use the configured hosts instead of starting a sandbox of its own\n"
        "  --screens DIR      write a PNG of the screen to DIR each time a scene, view or popup opens\n"
        "  --settings FILE    read the settings from FILE (else ORVEL_SETTINGS, else assets/settings.json)\n"
        "  --practice         play the card game alone in virtual time, print each score and the end\n"
        "                     panel's figures, and exit (no platform, no network)\n"
        "  --seed N           with --practice: the deal's seed (0 to 4294967295)\n"
        "  --script ACTIONS   with --practice: play these actions rather than the automatic player:\n"
        "                     c1..c4 (a column), undo, pause, continue, leave, end (the end panel's\n"
        "                     continue), wS (wait until S seconds remain), separated by commas\n"
        "  --pictures DIR     with --practice: write board.png (after the tenth move) and end.png\n";
    if (!settings) return text + "\n(The settings could not be read, so they are not listed.)\n";
    text +=
        "\n"
        "Settings (each can also come from its environment variable; the command line wins):\n";
    for (const std::string& key : settings->Keys()) {
        std::string option = "  --" + key + " VALUE";
        // Lines up the variable names: "seed.default-digits" makes 29 characters and is padded to
        // 40. A longer option is left whole and just pushes its variable name to the right.
        if (option.size() < 40) option.resize(40, ' ');
        text += option + " " + AppSettings::EnvironmentName(key) + "\n";
    }
    return text;
}

int RunOrvel(const std::vector<std::string>& arguments, OrvelRun run) {
    std::ostream& out = run.out ? *run.out : std::cout;
    std::ostream& err = run.err ? *run.err : std::cerr;
    out << "orvel " << ORVEL_VERSION << std::endl;

    AppSettings& settings = AppSettings::Shared();
    AppSettings::Sources sources;
    sources.arguments = arguments;
    std::string settingsError;
    // The settings go first because they pick out their own arguments; ParseOrvelOptions would
    // call those unknown options.
    const bool settingsRead = settings.Load(sources, settingsError);

    OrvelOptions options;
    std::string optionError;
    const bool optionsRead =
        ParseOrvelOptions(settingsRead ? settings.UnusedArguments() : arguments, options, optionError);
    // Comes before the error checks: help is printed with code 0 even when the settings or another
    // option are bad.
    if (options.help) {
        out << OrvelUsage(settingsRead ? &settings : nullptr);
        return 0;
    }
    if (options.version) return 0;
    // A fault in the settings themselves gives code 1. A fault in a setting's command-line option
    // falls through to the usage error below, with code 2.
    if (!settingsRead && !settings.FailedOnOption()) {
        err << "orvel: " << settingsError << std::endl;
        return 1;
    }
    // A negative setting is raised to 0 before the cast; -1 turned straight into size_t would
    // become a huge limit.
    engine::SetJsonDepthLimit(static_cast<std::size_t>(
        std::max<std::int64_t>(0, settings.GetInt("json.max-depth", engine::kDefaultJsonDepthLimit))));
    if (!settingsRead || !optionsRead) {
        err << "orvel: " << (settingsRead ? optionError : settingsError) << " (orvel --help lists the options)"
            << std::endl;
        return 2;
    }
    if (options.practice) {
        std::string error;
        if (!LoadSettingsAsset(settings, error)) {
            err << "orvel: " << error << std::endl;
            return 1;
        }
        // The seed is set here: ParseOrvelOptions fails when --practice comes without one.
        return App::RunPractice({*options.seed, options.script, options.pictures}, out, err);
    }
    return RunFrameLoop(options, run, settings, out, err);
}

int RunOrvel(int argc, char** argv) {
    // Skips the program name. With argc 0 both ends of the range are argv, which gives an empty
    // list.
    std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    OrvelRun run;
    run.clock = std::make_unique<engine::RealClock>();
    return RunOrvel(arguments, std::move(run));
}

}  // namespace Quinterra
