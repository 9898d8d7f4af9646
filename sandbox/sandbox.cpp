/*
 * Runs the sandbox: four local TLS listeners, one for each host kind, served by a pool of threads
 * on one io_context. Start prepares the state folder and certificates, binds every port, then
 * launches an AcceptLoop per host, and each accepted socket is handed to detail::ServeConnection.
 * Routes, faults, journals and stores live in the shared Core, which the public methods change
 * while connections may be using it. Stop wakes stalled work and detaches the realtime channel
 * before Cleanup joins the threads and destroys the io_context. A stopped sandbox can be started
 * again with the same state folder and certificates.
 */
#include "sandbox/sandbox.h"

#include "platform/engine/debug.h"
#include "sandbox/certificates.h"
#include "sandbox/core.h"

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/use_awaitable.hpp>

#include <openssl/ssl.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

namespace sandbox {
namespace {

namespace asio = boost::asio;
using asio::ip::tcp;
// With this token co_await returns the error code in a tuple instead of throwing it, so the accept
// loop can decide what to do with each error.
constexpr auto kTuple = asio::as_tuple(asio::use_awaitable);
// Start opens one acceptor for each entry. The port arrays have four slots addressed by
// Index(host), so a new host kind means enlarging them too.
constexpr std::array kHosts{HostKind::Api, HostKind::ObjectStore, HostKind::ContentHost,
                            HostKind::Realtime};

using detail::Index;

asio::awaitable<void> AcceptLoop(detail::Core& core, HostKind host, tcp::acceptor acceptor) {
    // The cast holds because Start builds each acceptor directly on the sandbox's io_context.
    auto& ioc = static_cast<asio::io_context&>(acceptor.get_executor().context());
    while (acceptor.is_open()) {
        // Each connection gets a strand of its own: its steps never run at the same time as one
        // another, while different connections can use different threads.
        tcp::socket socket(asio::make_strand(ioc));
        auto [ec] = co_await acceptor.async_accept(socket, kTuple);
        // The acceptor was closed or its wait cancelled, so the loop ends; other errors are
        // treated as passing.
        if (ec == asio::error::operation_aborted) co_return;
        if (ec) {
            // Out of descriptors and the like: wait a little rather than spin.
            asio::steady_timer pause(acceptor.get_executor(), std::chrono::milliseconds(50));
            co_await pause.async_wait(kTuple);
            continue;
        }
        // A reply leaves as several TLS records (head, then body); with Nagle on, the later ones
        // would wait for the client's delayed acknowledgement of the first, some 40 ms each.
        socket.set_option(tcp::no_delay(true), ec);
        auto executor = socket.get_executor();
        asio::co_spawn(executor, detail::ServeConnection(core, host, std::move(socket)),
                       asio::detached);
    }
}

}  // namespace

// Members are destroyed from the last to the first, so their order matters and a new member has to
// be placed with that in mind. The threads must be joined before destruction begins, as destroying
// a joinable std::thread ends the process; the destructor sees to it through Stop.
struct Sandbox::Impl {
    explicit Impl(Options options) : core(std::move(options)) {}

    bool MakeStateFolder();
    bool ConfigureTls();
    void Cleanup();

    detail::Core core;
    MiscCalls misc;
    sandbox::Accounts accounts;
    sandbox::Wallets wallets;
    sandbox::Social social;
    sandbox::Geocoding geocoding;
    sandbox::Competitions competitions;
    // Goes first: its settling thread reaches the parts above.
    sandbox::Matches matches;
    // Kept across Stop, so a restart finds the same folder.
    std::string stateFolder;
    // Set only for a folder made by mkdtemp. A folder named in the options belongs to the caller
    // and is never deleted.
    bool ownsStateFolder = false;
    // Set as the last step of ConfigureTls, so a non-empty value also means that the TLS context
    // is ready.
    std::string caFile;
    std::array<std::uint16_t, 4> ports{};
    // Destroyed before the state above: pending coroutines still refer to it.
    std::unique_ptr<asio::io_context> ioc;
    std::vector<std::thread> threads;
    bool running = false;
};

bool Sandbox::Impl::MakeStateFolder() {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!core.options.stateFolder.empty()) {
        stateFolder = core.options.stateFolder;
        // An existing folder is not an error here, and the return value would be false for it, so
        // only ec is checked.
        fs::create_directories(stateFolder, ec);
        if (ec) {
            engine::Debug::LogError("sandbox: cannot create the state folder " + stateFolder +
                                    ": " + ec.message());
            return false;
        }
        return true;
    }
    if (!stateFolder.empty()) return true;  // a temporary folder from an earlier start
    std::string pattern = (fs::temp_directory_path(ec) / "orvel-sandbox-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so afterwards pattern holds the name of the folder
    // that was created.
    if (::mkdtemp(pattern.data()) == nullptr) {
        engine::Debug::LogError("sandbox: cannot make a temporary state folder");
        return false;
    }
    stateFolder = pattern;
    ownsStateFolder = true;
    return true;
}

// One CA and server certificate per process, shared by every sandbox it starts.
static const TlsIdentity* ProcessIdentity(std::string* error) {
    // Both statics are initialised once, even with several threads calling. failure comes first
    // because making the identity writes to it. A failure is remembered too: later calls report
    // the same message without trying again. The returned pointer stays valid because it points
    // into the static.
    static std::string failure;
    static const std::optional<TlsIdentity> identity = MakeTlsIdentity(&failure);
    if (!identity && error) *error = failure;
    return identity ? &*identity : nullptr;
}

bool Sandbox::Impl::ConfigureTls() {
    // On a restart the context already holds the certificate and key. After a failed attempt
    // caFile is still empty, so the next Start goes through all the steps again.
    if (!caFile.empty()) return true;
    std::string error;
    const TlsIdentity* identity = ProcessIdentity(&error);
    if (!identity) {
        engine::Debug::LogError("sandbox: cannot make the certificates: " + error);
        return false;
    }
    try {
        auto& tls = core.tls;
        tls.set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                        asio::ssl::context::no_sslv3 | asio::ssl::context::no_tlsv1 |
                        asio::ssl::context::no_tlsv1_1);
        SSL_CTX_set_min_proto_version(tls.native_handle(), TLS1_2_VERSION);
        tls.use_certificate_chain(asio::buffer(identity->serverCertPem));
        tls.use_private_key(asio::buffer(identity->serverKeyPem), asio::ssl::context::pem);
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("sandbox: TLS setup failed: ") + e.what());
        return false;
    }
    std::string path = (std::filesystem::path(stateFolder) / "sandbox-ca.pem").string();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << identity->caCertPem;
    // Closed before the check so that buffered data is flushed and a write error that appears only
    // then, such as a full disk, is noticed.
    out.close();
    if (!out) {
        engine::Debug::LogError("sandbox: cannot write the CA file " + path);
        return false;
    }
    caFile = path;
    return true;
}

// The order is fixed: stop makes run() return, the threads are joined, and only then is the
// io_context destroyed, along with the coroutines still suspended on it. It must not run on one of
// the pool's own threads, which would then join itself. A failed Start calls it before any thread
// exists.
void Sandbox::Impl::Cleanup() {
    if (ioc) ioc->stop();
    for (auto& t : threads) t.join();
    threads.clear();
    ioc.reset();
    ports = {};
    running = false;
}

Sandbox::Sandbox(Options options) : m_impl(std::make_unique<Impl>(std::move(options))) {
    // m_impl is already set here, so the parts can call back into the sandbox while they install
    // themselves.
    m_impl->misc.Install(*this);
    m_impl->accounts.Install(*this, m_impl->core.options);
    m_impl->wallets.Install(*this);
    m_impl->social.Install(*this);
    m_impl->geocoding.Install(*this);
    m_impl->competitions.Install(*this);
    m_impl->matches.Install(*this);
    // The realtime channel knows the tokens the sign-in routes issue.
    m_impl->core.issuedRealtimePlayer = [impl = m_impl.get()](std::string_view auth) {
        return impl->accounts.PlayerOfAuth(auth);
    };
}

Sandbox::~Sandbox() {
    // Threads have to be gone before the folder is removed. The error_code overload below keeps a
    // failed removal from throwing out of the destructor.
    Stop();
    if (m_impl->ownsStateFolder) {
        std::error_code ec;
        std::filesystem::remove_all(m_impl->stateFolder, ec);
    }
}

// Returns true if the sandbox is running, also when it already was. On failure it logs the reason
// and leaves no listener or thread behind.
bool Sandbox::Start() {
    Impl& impl = *m_impl;
    if (impl.running) return true;
    if (!impl.MakeStateFolder() || !impl.ConfigureTls()) return false;

    impl.core.stopping = false;
    impl.ioc = std::make_unique<asio::io_context>(std::max(1, impl.core.options.threads));
    const auto& o = impl.core.options;
    const std::array<std::uint16_t, 4> wanted{o.apiPort, o.objectStorePort, o.contentHostPort,
                                              o.realtimePort};
    // All ports are bound before any accept loop is launched, so a port that is taken fails the
    // whole start with no coroutine yet holding an acceptor.
    std::vector<std::pair<HostKind, tcp::acceptor>> acceptors;
    for (HostKind host : kHosts) {
        auto& [kind, acceptor] = acceptors.emplace_back(host, tcp::acceptor(*impl.ioc));
        boost::system::error_code ec;
        // Bound to the loopback address, so other machines cannot connect.
        tcp::endpoint endpoint(asio::ip::address_v4::loopback(), wanted[Index(host)]);
        acceptor.open(endpoint.protocol(), ec);
        // Each step runs only if the earlier ones succeeded, so ec keeps the first error for the
        // message below.
        if (!ec) acceptor.set_option(asio::socket_base::reuse_address(true), ec);
        if (!ec) acceptor.bind(endpoint, ec);
        if (!ec) acceptor.listen(asio::socket_base::max_listen_connections, ec);
        if (ec) {
            engine::Debug::LogError("sandbox: cannot listen for the " +
                                    std::string(HostKindName(host)) + " on port " +
                                    std::to_string(endpoint.port()) + ": " + ec.message());
            acceptors.clear();  // before the io_context they belong to
            impl.Cleanup();
            return false;
        }
        // Read back from the socket: if port 0 was asked for, the system has picked a free one,
        // and this is where Port() learns it.
        impl.ports[Index(host)] = acceptor.local_endpoint().port();
    }
    // The loops only queue up here; they begin once the threads below call run().
    for (auto& [host, acceptor] : acceptors)
        asio::co_spawn(*impl.ioc, AcceptLoop(impl.core, host, std::move(acceptor)),
                       asio::detached);

    for (int i = 0; i < std::max(1, o.threads); ++i) {
        impl.threads.emplace_back([ioc = impl.ioc.get()] {
            // Keeps run() from returning when nothing is pending, so the thread stays until
            // Cleanup calls stop.
            auto guard = asio::make_work_guard(*ioc);
            while (true) {
                try {
                    // An exception from a handler leaves run(), is logged, and the loop enters
                    // run() again, so one failing handler does not cost the pool a thread. A
                    // normal return means the context was stopped.
                    ioc->run();
                    return;
                } catch (const std::exception& e) {
                    engine::Debug::LogError(std::string("sandbox: ") + e.what());
                }
            }
        });
    }
    impl.running = true;
    return true;
}

void Sandbox::Stop() {
    Impl& impl = *m_impl;
    if (!impl.running) return;
    // The flag is raised first, so that whatever the next call wakes already sees the sandbox
    // stopping. Releasing and detaching come before Cleanup, since the io_context is gone
    // afterwards.
    impl.core.stopping = true;
    impl.core.stalls.ReleaseAll();
    impl.core.realtime.DetachAll();
    impl.Cleanup();
}

bool Sandbox::IsRunning() const { return m_impl->running; }
bool Sandbox::Stopping() const { return m_impl->core.stopping; }

// 0 before a successful Start and again after Stop, so a caller should not keep the value across a
// restart.
std::uint16_t Sandbox::Port(HostKind host) const { return m_impl->ports[Index(host)]; }

std::string Sandbox::Authority(HostKind host) const {
    return "127.0.0.1:" + std::to_string(Port(host));
}

std::string Sandbox::BaseUrl(HostKind host) const {
    // Ends in a slash, so paths are appended without one: BaseUrl(HostKind::Api) + "v1/item".
    return (host == HostKind::Realtime ? "wss://" : "https://") + Authority(host) + "/";
}

// Empty until Start has first succeeded in writing the file; a client that is to trust the sandbox
// reads it after that.
const std::string& Sandbox::caFile() const { return m_impl->caFile; }
const std::string& Sandbox::stateFolder() const { return m_impl->stateFolder; }

RequestJournal& Sandbox::Journal() { return m_impl->core.journal; }
ObjectStore& Sandbox::Store() { return m_impl->core.store; }
ObjectStore& Sandbox::Content() { return m_impl->core.content; }
RealtimeChannel& Sandbox::Realtime() { return m_impl->core.realtime; }
MiscCalls& Sandbox::Misc() { return m_impl->misc; }
sandbox::Accounts& Sandbox::Accounts() { return m_impl->accounts; }
sandbox::Wallets& Sandbox::Wallets() { return m_impl->wallets; }
sandbox::Competitions& Sandbox::Competitions() { return m_impl->competitions; }
sandbox::Social& Sandbox::Social() { return m_impl->social; }
sandbox::Geocoding& Sandbox::Geocoding() { return m_impl->geocoding; }
sandbox::Matches& Sandbox::Matches() { return m_impl->matches; }

std::vector<std::string> Sandbox::LoadWorld(std::string_view json) {
    std::vector<std::string> errors;
    // Copied before the first load, so the parts that take it are all given the same id whatever
    // loading does to the accounts.
    const std::string seededId = Accounts().Seeded().playerId;
    // The message is taken by reference and read only after the LoadWorld call beside it has
    // returned, so it holds what that call wrote. Taken by value, it could be copied before the
    // call. A text left over from an earlier part is ignored when ok is true.
    auto load = [&errors](bool ok, const std::string& error) {
        if (!ok) errors.push_back("world.json: " + error);
    };
    std::string error;
    // Each part reads the same JSON, and a failure does not keep the later ones from loading. The
    // result holds at most one message per part and is empty if all succeeded.
    load(Accounts().LoadWorld(json, seededId, error), error);
    load(Social().LoadWorld(json, seededId, error), error);
    load(Wallets().LoadWorld(json, seededId, error), error);
    load(Competitions().LoadWorld(json, seededId, error), error);
    load(Matches().LoadWorld(json, error), error);
    return errors;
}
SessionStore& Sandbox::Sessions() { return m_impl->core.sessions; }

void Sandbox::SetClock(std::function<std::int64_t()> utcTicks) {
    m_impl->core.SetClock(std::move(utcTicks));
}

std::int64_t Sandbox::NowUnixSeconds() const { return m_impl->core.NowUnixSeconds(); }
std::int64_t Sandbox::NowUnixMilliseconds() const { return m_impl->core.NowUnixMilliseconds(); }

void Sandbox::SetObjectStoreSigned(bool required) { m_impl->core.signedObjectStore = required; }

void Sandbox::AddRoute(std::string method, std::string pattern, Handler handler,
                       Signing signing) {
    AddRoute(HostKind::Api, std::move(method), std::move(pattern), std::move(handler), signing);
}

void Sandbox::AddRoute(HostKind host, std::string method, std::string pattern, Handler handler,
                       Signing signing) {
    m_impl->core.routes[Index(host)]->Add(std::move(method), std::move(pattern),
                                          detail::RouteEntry{std::move(handler), signing});
}

// Called from handlers on the sandbox's threads while a test may be reading, hence the lock in
// each method.
void RouteJournal::Add(const Request& request) {
    std::lock_guard lock(m_mutex);
    m_requests.push_back(request);
}

// Returns a copy, so the caller can go through it without the lock while more requests arrive.
std::vector<Request> RouteJournal::Requests() const {
    std::lock_guard lock(m_mutex);
    return m_requests;
}

std::size_t RouteJournal::Size() const {
    std::lock_guard lock(m_mutex);
    return m_requests.size();
}

void RouteJournal::Clear() {
    std::lock_guard lock(m_mutex);
    m_requests.clear();
}

std::shared_ptr<RouteJournal> Sandbox::Reply(std::string method, std::string pattern, std::string json, int status,
                                             Signing signing) {
    return Reply(HostKind::Api, std::move(method), std::move(pattern), std::move(json), status, signing);
}

std::shared_ptr<RouteJournal> Sandbox::Reply(HostKind host, std::string method, std::string pattern, std::string json,
                                             int status, Signing signing) {
    // Shared by the handler and the caller, so the recorded requests stay readable after the route
    // has been removed.
    auto journal = std::make_shared<RouteJournal>();
    AddRoute(
        host, std::move(method), std::move(pattern),
        [journal, status, json = std::move(json)](const Request& request) {
            // Recorded before the response is made, so a client that has its reply can count on
            // finding the request in the journal.
            journal->Add(request);
            return Response::Json(status, json);
        },
        signing);
    return journal;
}

bool Sandbox::RemoveRoute(HostKind host, std::string_view method, std::string_view pattern) {
    return m_impl->core.routes[Index(host)]->Remove(method, pattern);
}

// The new fault is in place before stalled work is released, so nothing that wakes can meet the
// old one. The stalls are not kept per host: changing one host's fault also releases what is held
// on the others.
void Sandbox::SetFault(HostKind host, Fault fault) {
    m_impl->core.faults[Index(host)]->Set(std::move(fault));
    m_impl->core.stalls.ReleaseAll();
}

void Sandbox::SetFault(HostKind host, std::string method, std::string pattern, Fault fault) {
    m_impl->core.faults[Index(host)]->Set(std::move(method), std::move(pattern),
                                          std::move(fault));
    m_impl->core.stalls.ReleaseAll();
}

void Sandbox::ClearFault(HostKind host) {
    m_impl->core.faults[Index(host)]->Clear();
    m_impl->core.stalls.ReleaseAll();
}

bool Sandbox::ClearFault(HostKind host, std::string_view method, std::string_view pattern) {
    // The result is kept for the caller, but the release below happens even if no fault matched.
    bool removed = m_impl->core.faults[Index(host)]->Clear(method, pattern);
    m_impl->core.stalls.ReleaseAll();
    return removed;
}

void Sandbox::ClearFaults() {
    for (auto& switches : m_impl->core.faults) switches->ClearAll();
    m_impl->core.stalls.ReleaseAll();
}
}  // namespace sandbox
