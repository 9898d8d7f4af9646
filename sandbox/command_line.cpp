#include "sandbox/command_line.h"

#include <charconv>
#include <fstream>
#include <iterator>
#include <optional>
#include <string_view>

namespace sandbox {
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
  --signed-store         the object store's own PUT, GET and HEAD need a signature (not a GET
                         or HEAD of a public-read object)
  --seed TEXT            hold the confirmed e-mail account derived from TEXT: the same e-mail,
                         password, player id and refresh token on every run with this seed
  --account EMAIL:PASSWORD[:unconfirmed]
                         hold this e-mail account (repeatable; confirmed unless marked)
  --fault [HOST:][METHOD:]PATTERN=FAULT
                         answer the requests matching PATTERN with FAULT (repeatable; the last
                         one given for the same HOST, METHOD and PATTERN wins)
  --threads N            server threads (default 2)
  --quiet                print only the addresses, not each request
  --help                 this text

Faults:
  HOST      api (the default), object-store, content-host or realtime
  METHOD    GET, HEAD, POST, PUT, PATCH, DELETE or OPTIONS (default: any)
  PATTERN   a path as the routes write it: "/v1/player/{id}" ({name} is any one segment), or
            relative to the API's /v1/ and /beta/ ("player/{id}"); a last segment "*" takes
            whatever follows ("/*" is every path of the host)
  FAULT     status:CODE[:BODY]   answer CODE (200 to 599) with BODY (JSON; default none)
            malformed[:BODY]     answer 200 with BODY (default a cut JSON object)
            cut                  send the head and part of the body, then close
            drop                 close the connection without an answer
            stall                never answer, until the sandbox stops
            delay:MS[:FAULT]     wait MS milliseconds (1 to 3600000), then answer normally or
                                 with FAULT
  For example: --fault 'GET:/v1/player/{id}=status:503:{"message":"busy"}'
               --fault content-host:/*=delay:5000:drop
)";

constexpr int kMaxDelayMs = 3'600'000;

std::optional<int> Number(std::string_view text, int low, int high) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end || value < low || value > high) return std::nullopt;
    return value;
}

std::optional<std::uint16_t> ParsePort(std::string_view text) {
    auto value = Number(text, 0, 65535);
    if (!value) return std::nullopt;
    return static_cast<std::uint16_t>(*value);
}

std::optional<Session> ParseSession(std::string_view text) {
    std::vector<std::string> parts;
    while (true) {
        auto colon = text.find(':');
        parts.emplace_back(text.substr(0, colon));
        if (colon == std::string_view::npos) break;
        text.remove_prefix(colon + 1);
    }
    if (parts.size() != 4 && parts.size() != 5) return std::nullopt;
    Session session{parts[0], parts[1], parts[2], parts[3]};
    if (parts.size() == 5) {
        std::int64_t expires = 0;
        const char* end = parts[4].data() + parts[4].size();
        auto [ptr, ec] = std::from_chars(parts[4].data(), end, expires);
        if (parts[4].empty() || ec != std::errc() || ptr != end) return std::nullopt;
        session.expiresAt = expires;
    }
    if (session.accessKeyId.empty() || session.secretKey.empty()) return std::nullopt;
    return session;
}

// EMAIL:PASSWORD[:unconfirmed]; the password may hold ':' only when the mark follows it.
std::optional<EmailAccountSeed> ParseAccount(std::string_view text) {
    const auto colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0) return std::nullopt;
    EmailAccountSeed seed;
    seed.email = std::string(text.substr(0, colon));
    std::string_view password = text.substr(colon + 1);
    constexpr std::string_view kUnconfirmed = ":unconfirmed";
    if (password.ends_with(kUnconfirmed)) {
        password.remove_suffix(kUnconfirmed.size());
        seed.confirmed = false;
    }
    if (password.empty() || seed.email.find('@') == std::string::npos) return std::nullopt;
    seed.password = std::string(password);
    return seed;
}

// Text from the command line put into an error line: control characters would break the line.
std::string Shown(std::string_view text) {
    std::string out;
    for (char c : text) out += static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? '?' : c;
    return out;
}

std::string Quoted(std::string_view text) { return "\"" + Shown(text) + "\""; }

std::optional<HostKind> HostNamed(std::string_view name) {
    for (HostKind host : {HostKind::Api, HostKind::ObjectStore, HostKind::ContentHost, HostKind::Realtime})
        if (name == HostKindName(host)) return host;
    return std::nullopt;
}

std::optional<std::string> MethodNamed(std::string_view name) {
    for (const char* method : {"GET", "HEAD", "POST", "PUT", "PATCH", "DELETE", "OPTIONS"})
        if (EqualsNoCase(name, method)) return std::string(method);
    return std::nullopt;
}

// Empty when the pattern is one the path table reads as written; else why not.
std::string PatternProblem(std::string_view pattern) {
    if (pattern.empty()) return "no route pattern";
    for (char c : pattern)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f || c == '?' || c == '#' || c == ':')
            return "the route pattern " + Quoted(pattern) + " holds a space, '?', '#' or ':'";
    if (pattern == "/") return {};
    std::string_view rest = pattern.front() == '/' ? pattern.substr(1) : pattern;
    while (true) {
        const auto slash = rest.find('/');
        const std::string_view segment = rest.substr(0, slash);
        const bool last = slash == std::string_view::npos;
        if (segment.empty()) return "the route pattern " + Quoted(pattern) + " has an empty segment";
        if (segment.find('*') != std::string_view::npos && (segment != "*" || !last))
            return "the route pattern " + Quoted(pattern) + " has '*' other than as its last segment";
        const bool capture = segment.size() > 2 && segment.front() == '{' && segment.back() == '}' &&
                             segment.substr(1, segment.size() - 2).find_first_of("{}") == std::string_view::npos;
        if (!capture && segment.find_first_of("{}") != std::string_view::npos)
            return "the route pattern " + Quoted(pattern) + " has a '{name}' that is not a whole segment";
        if (last) return {};
        rest.remove_prefix(slash + 1);
    }
}

// FAULT of --fault; empty when it is read, else why not.
std::string ReadFault(std::string_view text, Fault& fault, bool afterDelay = false) {
    const auto colon = text.find(':');
    const std::string_view kind = text.substr(0, colon);
    const std::optional<std::string_view> rest =
        colon == std::string_view::npos ? std::nullopt : std::optional(text.substr(colon + 1));
    auto noArgument = [&](Fault made) -> std::string {
        if (rest) return "the fault " + std::string(kind) + " takes nothing after it";
        made.delay = fault.delay;
        fault = std::move(made);
        return {};
    };
    if (kind == "status") {
        const auto code = rest ? rest->substr(0, rest->find(':')) : std::string_view();
        const auto status = Number(code, 200, 599);
        if (!status) return "the fault status needs a code from 200 to 599 (status:CODE[:BODY])";
        const auto bodyAt = rest->find(':');
        Fault made = Fault::Status(*status, bodyAt == std::string_view::npos ? std::string()
                                                                             : std::string(rest->substr(bodyAt + 1)));
        made.delay = fault.delay;
        fault = std::move(made);
        return {};
    }
    if (kind == "malformed") {
        Fault made = rest ? Fault::Malformed(std::string(*rest)) : Fault::Malformed();
        made.delay = fault.delay;
        fault = std::move(made);
        return {};
    }
    if (kind == "cut") return noArgument(Fault::DropMidReply());
    if (kind == "drop") return noArgument(Fault::Drop());
    if (kind == "stall") return noArgument(Fault::Stall());
    if (kind == "delay") {
        if (afterDelay) return "a delay takes one fault after it, not another delay";
        const auto ms = rest ? rest->substr(0, rest->find(':')) : std::string_view();
        const auto delay = Number(ms, 1, kMaxDelayMs);
        if (!delay) return "the fault delay needs milliseconds from 1 to 3600000 (delay:MS[:FAULT])";
        fault.delay = std::chrono::milliseconds(*delay);
        const auto next = rest->find(':');
        return next == std::string_view::npos ? std::string() : ReadFault(rest->substr(next + 1), fault, true);
    }
    return "unknown fault " + Quoted(kind) + " (status, malformed, cut, drop, stall or delay)";
}

// [HOST:][METHOD:]PATTERN=FAULT; empty when it is read, else why not.
std::string ReadFaultSwitch(std::string_view text, FaultSwitch& out) {
    const auto eq = text.find('=');
    if (eq == std::string_view::npos) return "needs [HOST:][METHOD:]PATTERN=FAULT";
    std::string_view route = text.substr(0, eq);
    // Up to two fields before the pattern, each a host or a method.
    bool hostRead = false, methodRead = false;
    for (auto colon = route.find(':'); colon != std::string_view::npos; colon = route.find(':')) {
        const std::string_view field = route.substr(0, colon);
        if (auto host = HostNamed(field); host && !hostRead && !methodRead) {
            out.host = *host;
            hostRead = true;
        } else if (auto method = MethodNamed(field); method && !methodRead) {
            out.method = *method;
            methodRead = true;
        } else {
            return "unknown host or method " + Quoted(field) +
                   " (hosts: api, object-store, content-host, realtime; methods: GET, POST...)";
        }
        route.remove_prefix(colon + 1);
    }
    if (std::string problem = PatternProblem(route); !problem.empty()) return problem;
    out.pattern = std::string(route);
    return ReadFault(text.substr(eq + 1), out.fault);
}

}  // namespace

bool ParseCommandLine(const std::vector<std::string>& arguments, CommandLine& line, std::string& error) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& arg = arguments[i];
        auto fail = [&](std::string problem) {
            error = std::move(problem);
            return false;
        };
        // An option right after one that needs a value is not taken as its value.
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= arguments.size() || arguments[i + 1].rfind("--", 0) == 0) return std::nullopt;
            return arguments[++i];
        };
        auto port = [&](std::uint16_t& into) {
            auto v = value();
            auto p = v ? ParsePort(*v) : std::nullopt;
            if (p) into = *p;
            return p.has_value();
        };
        if (arg == "--help" || arg == "-h") {
            line.help = true;
        } else if (arg == "--quiet") {
            line.quiet = true;
        } else if (arg == "--signed-store") {
            line.options.signedObjectStore = true;
        } else if (arg == "--api-port") {
            if (!port(line.options.apiPort)) return fail("--api-port needs a port number");
        } else if (arg == "--store-port") {
            if (!port(line.options.objectStorePort)) return fail("--store-port needs a port number");
        } else if (arg == "--content-port") {
            if (!port(line.options.contentHostPort)) return fail("--content-port needs a port number");
        } else if (arg == "--realtime-port") {
            if (!port(line.options.realtimePort)) return fail("--realtime-port needs a port number");
        } else if (arg == "--threads") {
            auto v = value();
            auto n = v ? Number(*v, 1, 64) : std::nullopt;
            if (!n) return fail("--threads needs a number from 1 to 64");
            line.options.threads = *n;
        } else if (arg == "--state-dir") {
            auto v = value();
            if (!v || v->empty()) return fail("--state-dir needs a folder");
            line.options.stateFolder = *v;
        } else if (arg == "--content-dir" || arg == "--store-dir") {
            auto v = value();
            if (!v || v->empty()) return fail(arg + " needs a folder");
            (arg == "--content-dir" ? line.contentDirs : line.storeDirs).push_back(*v);
        } else if (arg == "--content") {
            auto v = value();
            auto eq = v ? v->find('=') : std::string::npos;
            if (eq == std::string::npos || eq == 0 || eq + 1 == v->size()) return fail("--content needs PATH=FILE");
            std::string path = v->substr(0, eq);
            if (path.front() == '/') path.erase(0, 1);
            line.contentFiles.emplace_back(path, v->substr(eq + 1));
        } else if (arg == "--session") {
            auto v = value();
            auto session = v ? ParseSession(*v) : std::nullopt;
            if (!session) return fail("--session needs KEY:SECRET:TOKEN:PLAYER[:EXPIRES]");
            line.sessions.push_back(*session);
        } else if (arg == "--seed") {
            auto v = value();
            if (!v || v->empty()) return fail("--seed needs a text");
            line.options.seed = *v;
        } else if (arg == "--account") {
            auto v = value();
            auto account = v ? ParseAccount(*v) : std::nullopt;
            if (!account) return fail("--account needs EMAIL:PASSWORD[:unconfirmed]");
            line.accounts.push_back(std::move(*account));
        } else if (arg == "--fault") {
            auto v = value();
            if (!v) return fail("--fault needs [HOST:][METHOD:]PATTERN=FAULT");
            FaultSwitch fault;
            if (std::string problem = ReadFaultSwitch(*v, fault); !problem.empty())
                return fail("--fault: " + problem);
            line.faults.push_back(std::move(fault));
        } else {
            // Only the name: what follows '=' may be a secret.
            return fail("unknown option " + Shown(arg.substr(0, arg.find('='))));
        }
    }
    return true;
}

std::string CommandLineUsage() { return kUsage; }

bool ApplyCommandLine(const CommandLine& line, Sandbox& sandbox, std::string& error) {
    for (const auto* dirs : {&line.contentDirs, &line.storeDirs})
        for (const auto& dir : *dirs)
            if (!PutFolder(dirs == &line.contentDirs ? sandbox.Content() : sandbox.Store(), dir)) {
                error = "cannot read the folder " + dir;
                return false;
            }
    for (const auto& [path, file] : line.contentFiles) {
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            error = "cannot read " + file;
            return false;
        }
        std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        sandbox.Content().Put(path, std::move(body), ContentTypeFor(path));
    }
    for (const auto& session : line.sessions) sandbox.Sessions().Add(session);
    for (const auto& account : line.accounts)
        if (sandbox.Accounts().AddEmailAccount(account).empty()) {
            error = "the account " + Shown(account.email) + " is given twice";
            return false;
        }
    for (const auto& fault : line.faults) sandbox.SetFault(fault.host, fault.method, fault.pattern, fault.fault);
    return true;
}

}  // namespace sandbox
