#pragma once
// Shared state of a running sandbox and the coroutines that serve its connections. Internal to
// the sandbox library.
#include "sandbox/faults.h"
#include "sandbox/journal.h"
#include "sandbox/message.h"
#include "sandbox/object_store.h"
#include "sandbox/path_table.h"
#include "sandbox/realtime.h"
#include "sandbox/sessions.h"
#include "sandbox/sandbox.h"

#include <boost/asio/awaitable.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>

#include <boost/asio/steady_timer.hpp>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

// GCC 12 mistakes Asio's coroutine frame allocator for a mismatched new/delete pair.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace sandbox::detail {

namespace asio = boost::asio;

constexpr std::size_t kHostCount = 4;
inline std::size_t Index(HostKind host) { return static_cast<std::size_t>(host); }

// Parks stalled requests until any switch changes or the sandbox stops.
class StallGate {
public:
    std::uint64_t Generation() const;
    // Returns when the generation moves past `generation` (at once if it already has).
    asio::awaitable<void> Wait(std::uint64_t generation);
    void ReleaseAll();

private:
    mutable std::mutex m_mutex;
    std::uint64_t m_generation = 0;
    std::vector<std::weak_ptr<asio::steady_timer>> m_waiters;
};

struct RouteEntry {
    Handler handler;
    Signing signing = Signing::Unsigned;
};

class FaultSwitches {
public:
    explicit FaultSwitches(std::vector<std::string> basePaths) : m_routes(std::move(basePaths)) {}
    void Set(Fault fault);
    void Set(std::string method, std::string pattern, Fault fault);
    void Clear();
    bool Clear(std::string_view method, std::string_view pattern);
    void ClearAll();
    // The route's switch when its body filter lets the request through, else the host's.
    Fault For(std::string_view method, std::string_view path, std::string_view body = {}) const;

private:
    mutable std::mutex m_mutex;
    std::optional<Fault> m_host;
    PathTable<Fault> m_routes;
};

struct Core {
    explicit Core(SandboxOptions opts);

    SandboxOptions options;
    asio::ssl::context tls{asio::ssl::context::tls_server};
    RequestJournal journal;
    std::array<std::unique_ptr<PathTable<RouteEntry>>, kHostCount> routes;
    std::array<std::unique_ptr<FaultSwitches>, kHostCount> faults;
    StallGate stalls;
    ObjectStore store;
    ObjectStore content;
    RealtimeChannel realtime;
    SessionStore sessions;
    std::atomic<bool> signedObjectStore{false};
    std::atomic<bool> stopping{false};

    void SetClock(std::function<std::int64_t()> utcTicks);
    std::int64_t NowUnixSeconds() const;
    std::int64_t NowUnixMilliseconds() const;

    std::vector<std::string> BasePaths(HostKind host) const;
    // The normal answer of a request that no fault switch intercepted.
    Response Answer(Request& request);
    // Why a WebSocket handshake is turned away (wrong "Auth", a refusing switch); nullopt to
    // accept it.
    std::optional<Response> RefuseHandshake(const Request& request);
    // The player of the session whose realtime token the handshake's "Auth" is; "" for none.
    std::string RealtimePlayer(const Request& request) const;
    // The player the sign-in routes issued this realtime token to (the accounts), if any.
    std::function<std::optional<std::string>(std::string_view auth)> issuedRealtimePlayer;

private:
    // 403 when the request's signature does not hold for the host's scope; fills playerId.
    std::optional<Response> CheckSigned(Request& request);

    mutable std::mutex m_clockMutex;
    std::shared_ptr<const std::function<std::int64_t()>> m_clock;
};

asio::awaitable<void> ServeConnection(Core& core, HostKind host, asio::ip::tcp::socket socket);

}  // namespace sandbox::detail
