/*
 * Runs a WebSocket client on a private io thread and offers it to tests as blocking calls.
 * Connect, Send, Read and Close hand their asynchronous operation to Await, which starts it on the
 * stream's strand and blocks the caller until the handler fires or time runs out. Connect comes
 * first, and a time-out closes the socket, so it ends the connection and not just that one step.
 * These calls must not come from the io thread, which would then wait for itself.
 */
#include "sandbox/testing/wss_client.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include <future>
#include <optional>

namespace orvel::testing {
using namespace ::sandbox;

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;

WssClient::WssClient(const std::string& caFile, bool offerDeflate)
    : m_offerDeflate(offerDeflate) {
    m_tls.set_verify_mode(asio::ssl::verify_peer);
    if (!caFile.empty())
        m_tls.load_verify_file(caFile);
    else
        m_tls.set_default_verify_paths();
    m_ws = std::make_unique<websocket::stream<beast::ssl_stream<beast::tcp_stream>>>(
        asio::make_strand(m_io), m_tls);
    m_thread = std::thread([this] {
        // Without the guard, run() would return as soon as no operation is pending, and later
        // posts would find no thread to run them.
        auto guard = asio::make_work_guard(m_io);
        m_io.run();
    });
}

WssClient::~WssClient() {
    asio::post(m_io, [this] {
        beast::error_code ignored;
        beast::get_lowest_layer(*m_ws).socket().close(ignored);
    });
    // stop() makes run() return even though the guard is held. The stream is released after the
    // join, when no handler can be using it.
    m_io.stop();
    m_thread.join();
    m_ws.reset();
}

// Starts `op` (given a completion handler) on the io thread and waits for it; on time-out the
// socket is closed so the operation ends, and timed_out is returned.
template <class Op>
WssClient::ErrorCode WssClient::Await(Op op, std::chrono::milliseconds timeout) {
    auto done = std::make_shared<std::promise<ErrorCode>>();
    auto result = done->get_future();
    asio::post(m_ws->get_executor(), [op, done]() mutable {
        op([done](ErrorCode ec, auto&&...) { done->set_value(ec); });
    });
    if (result.wait_for(timeout) == std::future_status::ready) return result.get();
    asio::post(m_ws->get_executor(), [this] {
        beast::error_code ignored;
        beast::get_lowest_layer(*m_ws).socket().close(ignored);
    });
    // Closing the socket makes the pending operation finish with an error. Waiting for that
    // handler means no operation still refers to m_buffer or m_response when the caller goes on.
    result.wait();
    return asio::error::timed_out;
}

WssClient::ErrorCode WssClient::Connect(std::uint16_t port, const std::string& target,
                                        const Headers& extra) {
    websocket::permessage_deflate pmd;
    pmd.client_enable = m_offerDeflate;
    pmd.server_max_window_bits = 15;
    pmd.client_max_window_bits = 15;
    m_ws->set_option(pmd);
    m_ws->set_option(websocket::stream_base::decorator([extra](websocket::request_type& req) {
        for (const auto& [name, value] : extra) req.set(name, value);
    }));
    asio::ip::tcp::endpoint endpoint(asio::ip::address_v4::loopback(), port);
    auto timeout = std::chrono::seconds(10);
    // The TCP, TLS and WebSocket steps have ten seconds each, so Connect can take up to about
    // thirty. The first failing step gives the result and the later ones are skipped.
    auto ec = Await([this, endpoint](auto handler) {
        beast::get_lowest_layer(*m_ws).async_connect(endpoint, std::move(handler));
    }, timeout);
    if (!ec)
        ec = Await([this](auto handler) {
            m_ws->next_layer().async_handshake(asio::ssl::stream_base::client, std::move(handler));
        }, timeout);
    if (!ec) {
        std::string host = "127.0.0.1:" + std::to_string(port);
        ec = Await([this, host, target](auto handler) {
            m_ws->async_handshake(m_response, host, target, std::move(handler));
        }, timeout);
    }
    return ec;
}

WssClient::ErrorCode WssClient::Send(const std::string& text) {
    return Await([this, text](auto handler) {
        m_ws->text(true);
        // async_write needs the bytes until it completes, but the posted function holding the
        // captured text is gone once the write has started. The handler therefore shares ownership
        // of the copy.
        auto owned = std::make_shared<std::string>(text);
        m_ws->async_write(asio::buffer(*owned), [owned, handler = std::move(handler)](
                                                    ErrorCode ec, std::size_t n) mutable {
            handler(ec, n);
        });
    }, std::chrono::seconds(10));
}

WssClient::Received WssClient::Read(std::chrono::milliseconds timeout) {
    // async_read appends to the buffer, so leftovers would show up in front of the next message.
    m_buffer.clear();
    Received received;
    received.error = Await([this](auto handler) { m_ws->async_read(m_buffer, std::move(handler)); },
                           timeout);
    received.text = beast::buffers_to_string(m_buffer.data());
    return received;
}

WssClient::ErrorCode WssClient::Close(std::uint16_t code, const std::string& reason) {
    return Await([this, code, reason](auto handler) {
        m_ws->async_close(
            websocket::close_reason(static_cast<websocket::close_code>(code), reason),
            std::move(handler));
    }, std::chrono::seconds(10));
}

websocket::close_reason WssClient::CloseReason() const { return m_ws->reason(); }

}  // namespace orvel::testing
