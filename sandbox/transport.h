#pragma once
// The stream types the sandbox's sessions share. Internal to the sandbox library.
#include "sandbox/core.h"
#include "sandbox/request_conversion.h"

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>

namespace sandbox::detail {

namespace beast = boost::beast;
namespace http = beast::http;
using Stream = beast::ssl_stream<beast::tcp_stream>;
inline constexpr auto kTuple = asio::as_tuple(asio::use_awaitable);

// Takes over a connection whose request was a WebSocket upgrade that is to be accepted; the
// request is already journaled under `sequence`.
asio::awaitable<void> ServeRealtime(Core& core, Stream stream, RequestMessage message,
                                    Request request, std::uint64_t sequence);

}  // namespace sandbox::detail
