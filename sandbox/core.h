#pragma once
// Shared state of a running sandbox and the coroutines that serve its connections. Internal to
// the sandbox library.
#include "sandbox/journal.h"
#include "sandbox/message.h"
#include "sandbox/sandbox.h"

#include <boost/asio/awaitable.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>

#include <atomic>

// GCC 12 mistakes Asio's coroutine frame allocator for a mismatched new/delete pair.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace sandbox::detail {

namespace asio = boost::asio;

struct Core {
    explicit Core(SandboxOptions opts) : options(std::move(opts)) {}

    SandboxOptions options;
    asio::ssl::context tls{asio::ssl::context::tls_server};
    RequestJournal journal;
    std::atomic<bool> stopping{false};

    // The normal answer of a request that no fault switch intercepted.
    Response Answer(Request& request);
};

asio::awaitable<void> ServeConnection(Core& core, HostKind host, asio::ip::tcp::socket socket);

}  // namespace sandbox::detail
