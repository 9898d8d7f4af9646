#pragma once
// A real WSS client for the sandbox's tests: Beast's websocket client over verified TLS, on its
// own io thread, so every step can give up after a time-out instead of hanging a test.
#include "sandbox/message.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/ssl/ssl_stream.hpp>
#include <boost/beast/websocket/stream.hpp>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace orvel::testing {
using namespace ::sandbox;

class WssClient {
public:
    using ErrorCode = boost::system::error_code;
    using Response = boost::beast::websocket::response_type;

    // caFile "" trusts only the system's store.
    explicit WssClient(const std::string& caFile, bool offerDeflate = true);
    ~WssClient();
    WssClient(const WssClient&) = delete;
    WssClient& operator=(const WssClient&) = delete;

    // Opens wss://127.0.0.1:<port><target> with the extra handshake headers.
    ErrorCode Connect(std::uint16_t port, const std::string& target, const Headers& extra = {});
    // The server's handshake reply (also when it refused the upgrade).
    const Response& HandshakeResponse() const { return m_response; }

    ErrorCode Send(const std::string& text);
    struct Received {
        ErrorCode error;  // timed_out when nothing came in time
        std::string text;
    };
    Received Read(std::chrono::milliseconds timeout = std::chrono::seconds(10));
    ErrorCode Close(std::uint16_t code, const std::string& reason = {});
    // The close frame the server sent, after a Read ended with websocket::error::closed.
    boost::beast::websocket::close_reason CloseReason() const;

private:
    template <class Op>
    ErrorCode Await(Op op, std::chrono::milliseconds timeout);

    boost::asio::io_context m_io;
    boost::asio::ssl::context m_tls{boost::asio::ssl::context::tls_client};
    std::unique_ptr<boost::beast::websocket::stream<
        boost::beast::ssl_stream<boost::beast::tcp_stream>>>
        m_ws;
    Response m_response;
    boost::beast::flat_buffer m_buffer;
    std::thread m_thread;
    bool m_offerDeflate;
};

}  // namespace orvel::testing
