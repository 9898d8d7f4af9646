#pragma once
// The local backend: the API, the object store, the content host and the realtime channel,
// each an HTTPS (or WSS) server on its own loopback port, answering from an in-memory state
// that tests seed and inspect. Runs on its own threads, in-process or as orvel-sandbox.
#include "sandbox/accounts.h"
#include "sandbox/competitions.h"
#include "sandbox/faults.h"
#include "sandbox/geocoding.h"
#include "sandbox/journal.h"
#include "sandbox/matches.h"
#include "sandbox/message.h"
#include "sandbox/misc_calls.h"
#include "sandbox/object_store.h"
#include "sandbox/realtime.h"
#include "sandbox/sessions.h"
#include "sandbox/social.h"
#include "sandbox/wallet.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace sandbox {

// A route's answer. Runs on a sandbox thread; it may be called for several requests at once.
using Handler = std::function<Response(const Request&)>;

enum class Signing { Unsigned, Signed };

// What reached one Reply route, in order. Thread-safe.
class RouteJournal {
public:
    void Add(const Request& request);
    std::vector<Request> Requests() const;
    std::size_t Size() const;
    void Clear();

private:
    mutable std::mutex m_mutex;
    std::vector<Request> m_requests;
};

struct SandboxOptions {
    // 0 picks a free port.
    std::uint16_t apiPort = 0;
    std::uint16_t objectStorePort = 0;
    std::uint16_t contentHostPort = 0;
    std::uint16_t realtimePort = 0;
    // Where the CA file goes; "" makes a temporary folder that is removed with the sandbox.
    std::string stateFolder{};
    // Relative API route and fault patterns are registered under each of these.
    std::vector<std::string> apiBasePaths{"/v1/", "/beta/"};
    // The credential scope signed requests must carry: region/apiService on the API,
    // region/objectStoreService on the object store.
    std::string region = "eu-west-1";
    std::string apiService = "execute-api";
    std::string objectStoreService = "s3";
    // Whether the object store's own PUT / GET / HEAD need a signature; a GET or HEAD of a
    // "public-read" object never does.
    bool signedObjectStore = false;
    // How far "X-Amz-Date" may be from the sandbox's clock.
    std::int64_t dateToleranceSeconds = 15 * 60;
    int threads = 2;
    // How many requests the journal keeps (the latest).
    std::size_t journalEntries = kDefaultJournalEntries;
    // Non-empty: the sandbox holds the confirmed e-mail account DeriveSeededAccount(seed) names,
    // the same on every run with this seed.
    std::string seed{};
};

class Sandbox {
public:
    using Options = SandboxOptions;

    explicit Sandbox(Options options = {});
    ~Sandbox();
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

    // Makes the certificates, writes the CA file and opens the four ports. False (and a log
    // line) when any step fails; nothing is left listening then.
    bool Start();
    // Closes every port and connection; stalled requests end without a reply.
    void Stop();
    bool IsRunning() const;
    // Set from the start of Stop until the next Start: a handler that waits ends its wait.
    bool Stopping() const;

    std::uint16_t Port(HostKind host) const;
    // "https://127.0.0.1:<port>/" ("wss://..." for the realtime channel).
    std::string BaseUrl(HostKind host) const;
    // "127.0.0.1:<port>", the authority a client's "Host" header carries.
    std::string Authority(HostKind host) const;
    // PEM file of the sandbox's CA, for the client's CA-file setting.
    const std::string& caFile() const;
    const std::string& stateFolder() const;

    // Routes: method ("*" for any) and a pattern (see path_table.h); relative patterns sit
    // under the host's base paths. The latest route added for a path wins; a HEAD with no
    // route of its own is answered as the GET route would, without the body.
    void AddRoute(std::string method, std::string pattern, Handler handler,
                  Signing signing = Signing::Unsigned);
    void AddRoute(HostKind host, std::string method, std::string pattern, Handler handler,
                  Signing signing = Signing::Unsigned);
    bool RemoveRoute(HostKind host, std::string_view method, std::string_view pattern);
    // A plain endpoint in one line: every request the route matches answers `json` with
    // `status` and is kept in the returned journal (it lives as long as the route). Endpoints
    // with state (sessions, matches, wallets) keep handlers of their own.
    std::shared_ptr<RouteJournal> Reply(std::string method, std::string pattern, std::string json, int status = 200,
                                        Signing signing = Signing::Signed);
    std::shared_ptr<RouteJournal> Reply(HostKind host, std::string method, std::string pattern, std::string json,
                                        int status = 200, Signing signing = Signing::Signed);

    // Fault switches, for a whole host or for the requests matching a method and pattern (the
    // route's switch wins over the host's). Setting or clearing any switch releases stalled
    // requests to be judged again.
    void SetFault(HostKind host, Fault fault);
    void SetFault(HostKind host, std::string method, std::string pattern, Fault fault);
    void ClearFault(HostKind host);
    bool ClearFault(HostKind host, std::string_view method, std::string_view pattern);
    void ClearFaults();

    RequestJournal& Journal();
    // Credentials signed requests are checked against.
    SessionStore& Sessions();
    // What the object store keeps (PUT by clients, or seeded) and the content host's files.
    ObjectStore& Store();
    ObjectStore& Content();
    RealtimeChannel& Realtime();
    // The built-in support, promo-video and watched routes, and seeded HEAD answers.
    MiscCalls& Misc();
    // The players' accounts, the sign-in family and the signed player calls.
    sandbox::Accounts& Accounts();
    // The players' wallets, the bank routes and the transaction history.
    sandbox::Wallets& Wallets();
    // Bots, friends, league tables, games history and notices, per player.
    sandbox::Social& Social();
    // Tournaments and brackets, their turns, scores, rewards and notices.
    sandbox::Competitions& Competitions();
    // Bets, versus matches and challenges against the bots.
    sandbox::Matches& Matches();
    // The reverse-geocoding route on the content host and its seeded positions.
    sandbox::Geocoding& Geocoding();

    // A world file (assets/sandbox/world.json's form) into every part, for the seeded player;
    // one "world.json: reason" line per part that does not read (that part unchanged).
    std::vector<std::string> LoadWorld(std::string_view json);

    // The clock the date check reads, as UTC ticks (100 ns since 0001-01-01, as
    // base::DateTime counts); nullptr returns to base::DateTime::UtcNow(), which in-process
    // is the engine's clock.
    void SetClock(std::function<std::int64_t()> utcTicks);
    std::int64_t NowUnixSeconds() const;
    std::int64_t NowUnixMilliseconds() const;
    // Signed PUTs, GETs and HEADs from now on, but for GETs and HEADs of "public-read" objects.
    void SetObjectStoreSigned(bool required);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace sandbox
