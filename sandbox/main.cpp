// orvel-sandbox: the local backend on its own, serving until SIGINT or SIGTERM.
#include "sandbox/command_line.h"
#include "sandbox/sandbox.h"

#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    sandbox::CommandLine args;
    std::string error;
    if (!sandbox::ParseCommandLine(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc), args, error)) {
        std::cerr << "orvel-sandbox: " << error << " (see --help)\n";
        return 2;
    }
    if (args.help) {
        std::cout << sandbox::CommandLineUsage();
        return 0;
    }

    // Blocked before the server threads start, so only sigwait below sees them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    sandbox::Sandbox sandbox(args.options);
    if (!sandbox::ApplyCommandLine(args, sandbox, error)) {
        std::cerr << "orvel-sandbox: " << error << "\n";
        return 1;
    }
    if (!args.quiet) {
        sandbox.Journal().SetListener([](const sandbox::JournalEntry& e) {
            std::string line = "[" + std::string(sandbox::HostKindName(e.host)) + "] " + e.method +
                               " " + e.target + "\n";
            std::fputs(line.c_str(), stdout);
            std::fflush(stdout);
        });
    }
    if (!sandbox.Start()) {
        std::cerr << "orvel-sandbox: could not start (see the log above)\n";
        return 1;
    }

    std::cout << "api:          " << sandbox.BaseUrl(sandbox::HostKind::Api) << "\n"
              << "object store: " << sandbox.BaseUrl(sandbox::HostKind::ObjectStore) << "\n"
              << "content host: " << sandbox.BaseUrl(sandbox::HostKind::ContentHost) << "\n"
              << "realtime:     " << sandbox.BaseUrl(sandbox::HostKind::Realtime) << "\n"
              << "CA file:      " << sandbox.caFile() << std::endl;
    // Only what names the seeded player: the app derives its password and token from the seed.
    if (const auto& seeded = sandbox.Accounts().Seeded(); !seeded.email.empty())
        std::cout << "seeded player: " << seeded.email << " (" << seeded.playerId << ")" << std::endl;

    // The default world: bots, tournaments and brackets, and the seeded player's friends,
    // notices, history, wallet and open bracket.
    for (const std::string& line : sandbox.LoadWorld(sandbox::DefaultWorld()))
        std::cerr << "orvel-sandbox: " << line << "\n";

    int signal = 0;
    sigwait(&stopSignals, &signal);
    if (!args.quiet) std::cout << "stopping on signal " << signal << std::endl;
    sandbox.Stop();
    return 0;
}
