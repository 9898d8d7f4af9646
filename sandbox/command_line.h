#pragma once
// orvel-sandbox's command line: ports, seeds and fault switches, read here so that tests read
// the same options main() starts the sandbox with.
#include "sandbox/sandbox.h"

#include <string>
#include <utility>
#include <vector>

namespace sandbox {

// One --fault: the requests of `host` matching `method` and `pattern` get `fault`.
struct FaultSwitch {
    HostKind host = HostKind::Api;
    std::string method = "*";
    std::string pattern;
    Fault fault;
};

struct CommandLine {
    SandboxOptions options;
    std::vector<std::string> contentDirs;
    std::vector<std::pair<std::string, std::string>> contentFiles;  // path, file
    std::vector<std::string> storeDirs;
    std::vector<Session> sessions;
    std::vector<EmailAccountSeed> accounts;
    std::vector<FaultSwitch> faults;  // in the order given: a later one wins for the same route
    bool quiet = false;
    bool help = false;
};

// Reads the arguments after the program's name. False and one line in `error` when they are not
// usable; the line names the option and quotes no secret.
bool ParseCommandLine(const std::vector<std::string>& arguments, CommandLine& line, std::string& error);

// The --help text.
std::string CommandLineUsage();

// Seeds the files and sessions and sets the fault switches. False and one line in `error` when a
// file or folder cannot be read.
bool ApplyCommandLine(const CommandLine& line, Sandbox& sandbox, std::string& error);

}  // namespace sandbox
