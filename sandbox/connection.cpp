// One HTTPS connection: TLS handshake, then requests read one after another (keep-alive),
// each journaled exactly as it arrived and answered.
#include "sandbox/transport.h"

#include "sandbox/request_conversion.h"

#include <boost/asio/steady_timer.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/websocket/rfc6455.hpp>

#include <chrono>
#include <sstream>

namespace sandbox::detail {
namespace {

constexpr auto kHandshakeTimeout = std::chrono::seconds(30);
constexpr auto kIdleTimeout = std::chrono::seconds(120);
constexpr auto kTransferTimeout = std::chrono::seconds(300);
constexpr auto kShutdownTimeout = std::chrono::seconds(2);

// Tells a message that breaks HTTP, which gets an error reply, from a failed transport. A closed
// or cut stream is reported in the same category but leaves no request to answer, so those two
// codes are excluded.
bool IsHttpError(const beast::error_code& ec) {
    return ec.category() == make_error_code(http::error::bad_target).category() &&
           ec != http::error::end_of_stream && ec != http::error::partial_message;
}

// These headers describe how the reply is sent, which ToMessage settles itself; a handler's own
// copy could contradict the real body length.
bool Framing(std::string_view name) {
    return EqualsNoCase(name, "Content-Length") || EqualsNoCase(name, "Transfer-Encoding") ||
           EqualsNoCase(name, "Connection");
}

http::response<http::string_body> ToMessage(const Response& res, unsigned version,
                                            bool keepAlive) {
    http::response<http::string_body> msg;
    msg.version(version);
    // The library throws on a status above 999, so one out of range, such as 0 or 1000, goes out
    // as 500.
    msg.result(static_cast<unsigned>(res.status >= 100 && res.status <= 999 ? res.status : 500));
    for (const auto& [name, value] : res.headers) {
        if (Framing(name)) continue;
        try {
            msg.insert(name, value);
        } catch (const std::exception&) {
            // a handler's unusable header is left out rather than breaking the reply
        }
    }
    // Needs the version set above: HTTP/1.1 stays open unless told to close, HTTP/1.0 the other
    // way round.
    msg.keep_alive(keepAlive);
    msg.body() = res.body;
    msg.content_length(res.body.size());
    return msg;
}

template <class Message>
std::string Serialize(const Message& msg) {
    std::ostringstream out;
    out << msg;
    return out.str();
}

asio::awaitable<bool> Write(Stream& stream, const Response& res, bool head, unsigned version,
                            bool keepAlive) {
    auto msg = ToMessage(res, version, keepAlive);
    beast::get_lowest_layer(stream).expires_after(kTransferTimeout);
    beast::error_code ec;
    if (head) {
        // Keeps the Content-Length of the full body but sends none of it; body bytes after a HEAD
        // reply would be read as the start of the next one.
        http::response<http::empty_body> headOnly(std::move(msg.base()));
        std::tie(ec, std::ignore) = co_await http::async_write(stream, headOnly, kTuple);
    } else {
        std::tie(ec, std::ignore) = co_await http::async_write(stream, msg, kTuple);
    }
    co_return !ec;
}

// The head and half the body (half the head when there is no body), then nothing more.
asio::awaitable<void> WritePart(Stream& stream, const Response& res, bool head,
                                unsigned version) {
    auto msg = ToMessage(res, version, true);
    std::string bytes = Serialize(msg.base());
    // The header still promises the whole length: a body of 10 bytes goes out as the full header
    // and 5 bytes, so the client can tell that it was cut.
    if (head || res.body.empty())
        bytes.resize(bytes.size() / 2);
    else
        bytes += res.body.substr(0, res.body.size() / 2);
    beast::get_lowest_layer(stream).expires_after(kTransferTimeout);
    co_await asio::async_write(stream, asio::buffer(bytes), kTuple);
}

// Ends the TCP connection without a TLS close, so the client sees a break rather than an orderly
// end.
void Close(Stream& stream) {
    beast::error_code ignored;
    auto& socket = beast::get_lowest_layer(stream).socket();
    socket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    socket.close(ignored);
}

// Waits out the switch's delay, then holds a stalled request until its switch changes; returns
// the switch that applies once the request may go on.
asio::awaitable<Fault> ApplyDelayAndStall(Core& core, const Request& request) {
    auto& switches = *core.faults[Index(request.host)];
    Fault fault = switches.For(request.method, request.path, request.body);
    if (fault.delay.count() > 0) {
        asio::steady_timer timer(co_await asio::this_coro::executor, fault.delay);
        co_await timer.async_wait(kTuple);
    }
    while (!core.stopping) {
        // Taken before the switch is read. Taken after, it could already count a change that the
        // read missed, and the wait would then be for the change after that one.
        auto generation = core.stalls.Generation();
        // Read again because the switch may have changed during the delay or stall; a new delay
        // found here is not waited out.
        fault = switches.For(request.method, request.path, request.body);
        if (fault.kind != FaultKind::Stall) break;
        co_await core.stalls.Wait(generation);
    }
    co_return fault;
}

asio::awaitable<void> WriteBadRequest(Stream& stream, const beast::error_code& ec) {
    int status = ec == http::error::body_limit ? 413 : ec == http::error::header_limit ? 431 : 400;
    Response res = Response::Error(status, "BadRequest", ec.message());
    co_await Write(stream, res, false, 11, false);
}

}  // namespace

asio::awaitable<void> ServeConnection(Core& core, HostKind host, asio::ip::tcp::socket socket) {
    Stream stream(std::move(socket), core.tls);
    auto& tcp = beast::get_lowest_layer(stream);
    tcp.expires_after(kHandshakeTimeout);
    auto [handshakeError] =
        co_await stream.async_handshake(asio::ssl::stream_base::server, kTuple);
    if (handshakeError) co_return;

    // Outlives the loop because a read may take in bytes of the next request, which a buffer per
    // request would lose.
    beast::flat_buffer buffer;
    while (!core.stopping) {
        http::request_parser<http::string_body> parser;
        parser.header_limit(kHeaderLimit);
        parser.body_limit(kBodyLimit);

        tcp.expires_after(kIdleTimeout);
        // The header is read on its own so that a client waiting for 100-continue gets its
        // go-ahead before it sends the body.
        auto [headerError, headerBytes] =
            co_await http::async_read_header(stream, buffer, parser, kTuple);
        if (headerError) {
            if (IsHttpError(headerError)) co_await WriteBadRequest(stream, headerError);
            co_return;
        }
        if (auto expect = parser.get()[http::field::expect];
            EqualsNoCase(expect, "100-continue")) {
            http::response<http::empty_body> go{http::status::continue_, 11};
            auto [ec, n] = co_await http::async_write(stream, go, kTuple);
            if (ec) co_return;
        }
        tcp.expires_after(kTransferTimeout);
        auto [bodyError, bodyBytes] = co_await http::async_read(stream, buffer, parser, kTuple);
        if (bodyError) {
            if (IsHttpError(bodyError)) co_await WriteBadRequest(stream, bodyError);
            co_return;
        }
        // A delay or stall may outlast the transfer timeout, so no deadline runs while the request
        // is held and answered; the writes set their own.
        tcp.expires_never();

        const RequestMessage& msg = parser.get();
        Request request = ToRequest(host, msg);
        // Journaled before the switches act, so a request that is then dropped or stalled still
        // shows.
        auto sequence = core.journal.Add(request);

        Fault fault = co_await ApplyDelayAndStall(core, request);
        if (core.stopping) co_return;
        if (fault.kind == FaultKind::Drop) {
            Close(stream);
            co_return;
        }

        Response response;
        if (fault.kind == FaultKind::Status || fault.kind == FaultKind::Malformed) {
            response = Response{fault.status, {{"Content-Type", fault.contentType}}, fault.body};
        } else if (host == HostKind::Realtime && beast::websocket::is_upgrade(msg)) {
            if (auto refusal = core.RefuseHandshake(request)) {
                response = std::move(*refusal);
            } else {
                // `msg` refers to the parser's message, which release() gives away, and the stream
                // is moved too, so neither may be used after this call.
                co_await ServeRealtime(core, std::move(stream), parser.release(),
                                       std::move(request), sequence);
                co_return;
            }
        } else {
            response = core.Answer(request);
        }
        core.journal.SetStatus(sequence, response.status);

        bool head = request.method == "HEAD";
        bool keepAlive = msg.keep_alive() && !core.stopping;
        // By now the request has been answered in full and its status journaled; only the reply on
        // the wire is cut.
        if (fault.kind == FaultKind::DropMidReply) {
            co_await WritePart(stream, response, head, msg.version());
            Close(stream);
            co_return;
        }
        bool written = co_await Write(stream, response, head, msg.version(), keepAlive);
        if (!written) co_return;
        if (!keepAlive) break;
    }

    // Reached when keep-alive ends or the sandbox stops between requests; the early returns skip
    // it. The TLS shutdown waits for the client's own close, which may never come, hence the short
    // limit.
    tcp.expires_after(kShutdownTimeout);
    co_await stream.async_shutdown(kTuple);
}

}  // namespace sandbox::detail
