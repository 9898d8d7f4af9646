#include "sandbox/core.h"

#include "platform/base/date_time.h"
#include "sandbox/signature.h"

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>

namespace sandbox::detail {

std::uint64_t StallGate::Generation() const {
    std::lock_guard lock(m_mutex);
    return m_generation;
}

asio::awaitable<void> StallGate::Wait(std::uint64_t generation) {
    auto executor = co_await asio::this_coro::executor;
    auto timer = std::make_shared<asio::steady_timer>(executor,
                                                      asio::steady_timer::time_point::max());
    {
        std::lock_guard lock(m_mutex);
        if (generation != m_generation) co_return;
        std::erase_if(m_waiters, [](const auto& w) { return w.expired(); });
        m_waiters.push_back(timer);
    }
    co_await timer->async_wait(asio::as_tuple(asio::use_awaitable));
}

void StallGate::ReleaseAll() {
    std::lock_guard lock(m_mutex);
    ++m_generation;
    for (auto& waiter : m_waiters)
        if (auto timer = waiter.lock())
            asio::post(timer->get_executor(), [timer] { timer->cancel(); });
    m_waiters.clear();
}

void FaultSwitches::Set(Fault fault) {
    std::lock_guard lock(m_mutex);
    m_host = std::move(fault);
}

void FaultSwitches::Set(std::string method, std::string pattern, Fault fault) {
    m_routes.Add(std::move(method), std::move(pattern), std::move(fault));
}

void FaultSwitches::Clear() {
    std::lock_guard lock(m_mutex);
    m_host.reset();
}

bool FaultSwitches::Clear(std::string_view method, std::string_view pattern) {
    return m_routes.Remove(method, pattern);
}

void FaultSwitches::ClearAll() {
    Clear();
    m_routes.Clear();
}

Fault FaultSwitches::For(std::string_view method, std::string_view path, std::string_view body) const {
    if (auto found = m_routes.Find(method, path)) {
        const Fault& fault = found->value;
        if (fault.bodyContains.empty() || body.find(fault.bodyContains) != std::string_view::npos) return fault;
    }
    std::lock_guard lock(m_mutex);
    return m_host.value_or(Fault{});
}

Core::Core(SandboxOptions opts) : options(std::move(opts)) {
    signedObjectStore = options.signedObjectStore;
    journal.SetCapacity(options.journalEntries);
    for (HostKind host : {HostKind::Api, HostKind::ObjectStore, HostKind::ContentHost,
                          HostKind::Realtime}) {
        routes[Index(host)] = std::make_unique<PathTable<RouteEntry>>(BasePaths(host));
        faults[Index(host)] = std::make_unique<FaultSwitches>(BasePaths(host));
    }
}

std::vector<std::string> Core::BasePaths(HostKind host) const {
    if (host == HostKind::Api) return options.apiBasePaths;
    return {};
}

Response Core::Answer(Request& request) {
    const auto& table = *routes[Index(request.host)];
    auto found = table.Find(request.method, request.path);
    if (!found && request.method == "HEAD") found = table.Find("GET", request.path);
    if (!found) {
        switch (request.host) {
        case HostKind::ObjectStore:
            // Public-read objects (the game videos) are read without a signature: the replay
            // players fetch them so. Everything else needs one.
            if (signedObjectStore && !IsPublicRead(store, request))
                if (auto refusal = CheckSigned(request)) return std::move(*refusal);
            return AnswerObjectStore(store, request);
        case HostKind::ContentHost: return AnswerContentHost(content, request);
        case HostKind::Realtime:
            return Response::Error(426, "UpgradeRequired", "the realtime channel speaks WebSocket");
        case HostKind::Api: break;
        }
        return Response::Error(404, "NotFound", "nothing at " + request.path);
    }

    request.params = std::move(found->params);
    if (found->value.signing == Signing::Signed)
        if (auto refusal = CheckSigned(request)) return std::move(*refusal);
    try {
        return found->value.handler(request);
    } catch (const std::exception& e) {
        return Response::Error(500, "InternalError", e.what());
    }
}

void Core::SetClock(std::function<std::int64_t()> utcTicks) {
    using Clock = std::function<std::int64_t()>;
    auto clock = utcTicks ? std::make_shared<const Clock>(std::move(utcTicks)) : nullptr;
    std::lock_guard lock(m_clockMutex);
    m_clock = std::move(clock);
}

namespace {

// Whole units since 1970, rounded down.
std::int64_t SinceEpoch(std::int64_t ticks, std::int64_t ticksPerUnit) {
    auto since = ticks - base::DateTime::UnixEpochTicks;
    auto units = since / ticksPerUnit;
    return since % ticksPerUnit < 0 ? units - 1 : units;
}

}  // namespace

std::int64_t Core::NowUnixSeconds() const {
    std::shared_ptr<const std::function<std::int64_t()>> clock;
    {
        std::lock_guard lock(m_clockMutex);
        clock = m_clock;
    }
    std::int64_t ticks = clock ? (*clock)() : base::DateTime::UtcNow().Ticks();
    return SinceEpoch(ticks, base::TimeSpan::TicksPerSecond);
}

std::int64_t Core::NowUnixMilliseconds() const {
    std::shared_ptr<const std::function<std::int64_t()>> clock;
    {
        std::lock_guard lock(m_clockMutex);
        clock = m_clock;
    }
    std::int64_t ticks = clock ? (*clock)() : base::DateTime::UtcNow().Ticks();
    return SinceEpoch(ticks, base::TimeSpan::TicksPerSecond / 1000);
}

std::optional<Response> Core::CheckSigned(Request& request) {
    bool store = request.host == HostKind::ObjectStore || request.host == HostKind::ContentHost;
    SignatureScope scope{options.region, store ? options.objectStoreService : options.apiService};
    auto verdict = CheckSignature(request, sessions, scope, NowUnixSeconds(),
                                  options.dateToleranceSeconds);
    if (!verdict.accepted) return Response::Error(403, verdict.code, verdict.message);
    request.playerId = verdict.session->playerId;
    return std::nullopt;
}

std::string Core::RealtimePlayer(const Request& request) const {
    const std::string auth(request.Header("Auth").value_or(""));
    if (auth.empty()) return {};
    if (auto session = sessions.FindByRealtimeToken(auth)) return session->playerId;
    if (issuedRealtimePlayer) {
        if (auto player = issuedRealtimePlayer(auth)) return *player;
    }
    return {};
}

std::optional<Response> Core::RefuseHandshake(const Request& request) {
    if (!RealtimeChannel::IsStagePath(request.path))
        return Response::Error(404, "NotFound", "the realtime channel has no such stage");
    if (auto required = realtime.RequiredAuth(); required) {
        if (request.Header("Auth") != *required)
            return Response::Error(401, "Unauthorized", "the handshake's Auth header is not accepted");
    } else if (realtime.SessionRequired() && RealtimePlayer(request).empty()) {
        return Response::Error(401, "Unauthorized", "the handshake's Auth header is not accepted");
    }
    RealtimeFault fault = realtime.CurrentFault();
    if (fault.kind == RealtimeFaultKind::Refuse)
        return Response{fault.status, {{"Content-Type", "application/json"}}, fault.body};
    return std::nullopt;
}

}  // namespace sandbox::detail
