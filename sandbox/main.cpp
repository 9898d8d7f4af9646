// orvel-sandbox: the local backend on its own, serving until SIGINT or SIGTERM.
#include "sandbox/sandbox.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr const char* kUsage = R"(Usage: orvel-sandbox [options]

Serves the local backend on loopback until SIGINT or SIGTERM: the API, the object store, the
content host (HTTPS) and the realtime channel (WSS), each on its own port, with a fresh CA whose
certificate is written to the state folder for the client's CA-file setting.

Options:
  --api-port N           port of the API (0, the default, picks a free one)
  --store-port N         port of the object store
  --content-port N       port of the content host
  --realtime-port N      port of the realtime channel
  --state-dir DIR        folder for the CA file (default: a temporary folder, removed at exit)
  --content-dir DIR      serve every file under DIR from the content host, by relative path
  --content PATH=FILE    serve FILE at PATH from the content host (repeatable)
  --store-dir DIR        seed the object store with every file under DIR
  --session KEY:SECRET:TOKEN:PLAYER[:EXPIRES]
                         accept signatures of this access key (EXPIRES in Unix seconds)
  --signed-store         the object store's own PUT, GET and HEAD need a signature
  --threads N            server threads (default 2)
  --quiet                print only the addresses, not each request
  --help                 this text
)";

struct Arguments {
    sandbox::SandboxOptions options;
    std::vector<std::string> contentDirs;
    std::vector<std::pair<std::string, std::string>> contentFiles;
    std::vector<std::string> storeDirs;
    std::vector<sandbox::Session> sessions;
    bool quiet = false;
    bool help = false;
};

std::optional<std::uint16_t> ParsePort(std::string_view text) {
    if (text.empty() || text.size() > 5) return std::nullopt;
    unsigned value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + unsigned(c - '0');
    }
    if (value > 65535) return std::nullopt;
    return static_cast<std::uint16_t>(value);
}

std::optional<sandbox::Session> ParseSession(std::string_view text) {
    std::vector<std::string> parts;
    while (true) {
        auto colon = text.find(':');
        parts.emplace_back(text.substr(0, colon));
        if (colon == std::string_view::npos) break;
        text.remove_prefix(colon + 1);
    }
    if (parts.size() != 4 && parts.size() != 5) return std::nullopt;
    sandbox::Session session{parts[0], parts[1], parts[2], parts[3]};
    if (parts.size() == 5) {
        char* end = nullptr;
        session.expiresAt = std::strtoll(parts[4].c_str(), &end, 10);
        if (parts[4].empty() || *end != '\0') return std::nullopt;
    }
    if (session.accessKeyId.empty() || session.secretKey.empty()) return std::nullopt;
    return session;
}

// nullopt (after a message) when the command line is not usable.
std::optional<Arguments> Parse(int argc, char** argv) {
    Arguments args;
    auto fail = [](const std::string& message) -> std::optional<Arguments> {
        std::cerr << "orvel-sandbox: " << message << "\n(see --help)\n";
        return std::nullopt;
    };
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= argc) return std::nullopt;
            return std::string(argv[++i]);
        };
        auto port = [&](std::uint16_t& into) {
            auto v = value();
            auto p = v ? ParsePort(*v) : std::nullopt;
            if (p) into = *p;
            return p.has_value();
        };
        if (arg == "--help" || arg == "-h") {
            args.help = true;
        } else if (arg == "--quiet") {
            args.quiet = true;
        } else if (arg == "--signed-store") {
            args.options.signedObjectStore = true;
        } else if (arg == "--api-port") {
            if (!port(args.options.apiPort)) return fail("--api-port needs a port number");
        } else if (arg == "--store-port") {
            if (!port(args.options.objectStorePort))
                return fail("--store-port needs a port number");
        } else if (arg == "--content-port") {
            if (!port(args.options.contentHostPort))
                return fail("--content-port needs a port number");
        } else if (arg == "--realtime-port") {
            if (!port(args.options.realtimePort))
                return fail("--realtime-port needs a port number");
        } else if (arg == "--threads") {
            auto v = value();
            int n = v ? std::atoi(v->c_str()) : 0;
            if (n < 1 || n > 64) return fail("--threads needs a number from 1 to 64");
            args.options.threads = n;
        } else if (arg == "--state-dir") {
            auto v = value();
            if (!v || v->empty()) return fail("--state-dir needs a folder");
            args.options.stateFolder = *v;
        } else if (arg == "--content-dir" || arg == "--store-dir") {
            auto v = value();
            if (!v || v->empty()) return fail(std::string(arg) + " needs a folder");
            (arg == "--content-dir" ? args.contentDirs : args.storeDirs).push_back(*v);
        } else if (arg == "--content") {
            auto v = value();
            auto eq = v ? v->find('=') : std::string::npos;
            if (eq == std::string::npos || eq == 0 || eq + 1 == v->size())
                return fail("--content needs PATH=FILE");
            std::string path = v->substr(0, eq);
            if (path.front() == '/') path.erase(0, 1);
            args.contentFiles.emplace_back(path, v->substr(eq + 1));
        } else if (arg == "--session") {
            auto v = value();
            auto session = v ? ParseSession(*v) : std::nullopt;
            if (!session) return fail("--session needs KEY:SECRET:TOKEN:PLAYER[:EXPIRES]");
            args.sessions.push_back(*session);
        } else {
            return fail("unknown option " + std::string(arg));
        }
    }
    return args;
}

bool Seed(sandbox::Sandbox& sandbox, const Arguments& args) {
    for (const auto& dir : args.contentDirs)
        if (!sandbox::PutFolder(sandbox.Content(), dir)) {
            std::cerr << "orvel-sandbox: cannot read the folder " << dir << "\n";
            return false;
        }
    for (const auto& dir : args.storeDirs)
        if (!sandbox::PutFolder(sandbox.Store(), dir)) {
            std::cerr << "orvel-sandbox: cannot read the folder " << dir << "\n";
            return false;
        }
    for (const auto& [path, file] : args.contentFiles) {
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            std::cerr << "orvel-sandbox: cannot read " << file << "\n";
            return false;
        }
        std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        sandbox.Content().Put(path, std::move(body), sandbox::ContentTypeFor(path));
    }
    for (const auto& session : args.sessions) sandbox.Sessions().Add(session);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    auto args = Parse(argc, argv);
    if (!args) return 2;
    if (args->help) {
        std::cout << kUsage;
        return 0;
    }

    // Blocked before the server threads start, so only sigwait below sees them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    sandbox::Sandbox sandbox(args->options);
    if (!Seed(sandbox, *args)) return 1;
    if (!args->quiet) {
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

    int signal = 0;
    sigwait(&stopSignals, &signal);
    if (!args->quiet) std::cout << "stopping on signal " << signal << std::endl;
    sandbox.Stop();
    return 0;
}
