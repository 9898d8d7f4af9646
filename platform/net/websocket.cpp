#include "platform/net/websocket.h"

#include <curl/curl.h>
#include <openssl/ssl.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include <algorithm>
#include <chrono>
#include <deque>
#include <optional>

#include "platform/engine/debug.h"
#include "platform/engine/guard.h"
#include "platform/engine/runtime.h"
#include "platform/net/frame_hook.h"
#include "platform/net/tls.h"

namespace net {
namespace detail {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;
using Stream = websocket::stream<beast::ssl_stream<beast::tcp_stream>>;

// Beast's own real-time limits sit this far past the engine-clock handshake time-out.
constexpr double kBackstopSeconds = 5;

struct Endpoint {
    std::string host;        // without IPv6 brackets
    std::string port;
    std::string hostHeader;  // host[:port], the port only when not 443
    std::string target;      // path and query as given
};

// "wss://host[:port]/path?query"; nullopt with the reason otherwise.
std::optional<Endpoint> ParseUrl(const std::string& url, std::string& error) {
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> u(curl_url(), &curl_url_cleanup);
    if (!u || curl_url_set(u.get(), CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) {
        error = "not a URL: " + url;
        return std::nullopt;
    }
    auto part = [&](CURLUPart which) -> std::optional<std::string> {
        char* text = nullptr;
        if (curl_url_get(u.get(), which, &text, 0) != CURLUE_OK || !text) return std::nullopt;
        std::string value(text);
        curl_free(text);
        return value;
    };
    auto scheme = part(CURLUPART_SCHEME);
    if (!scheme || *scheme != "wss") {
        error = "only \"wss\" URLs are opened: " + url;
        return std::nullopt;
    }
    Endpoint e;
    e.hostHeader = part(CURLUPART_HOST).value_or("");
    e.host = e.hostHeader;
    if (e.host.size() > 2 && e.host.front() == '[' && e.host.back() == ']') e.host = e.host.substr(1, e.host.size() - 2);
    if (e.host.empty()) {
        error = "no host in " + url;
        return std::nullopt;
    }
    e.port = part(CURLUPART_PORT).value_or("443");
    if (e.port != "443") e.hostHeader += ":" + e.port;
    e.target = part(CURLUPART_PATH).value_or("/");
    if (auto query = part(CURLUPART_QUERY)) e.target += "?" + *query;
    return e;
}

bool IsIpLiteral(const std::string& host) {
    boost::system::error_code ec;
    asio::ip::make_address(host, ec);
    return !ec;
}

struct Notification {
    enum class Kind { Open, Text, Binary, Error, Closed };
    explicit Notification(Kind k) : kind(k) {}
    Kind kind;
    std::string text;  // a text message, or the close reason
    std::vector<std::uint8_t> bytes;
    WebSocketError error;
    std::uint16_t code = 0;
};

WebSocketError MakeError(std::string message, HandshakeState handshake) {
    WebSocketError error;
    error.message = std::move(message);
    error.handshake = handshake;
    return error;
}

// Before TCP and TLS stand, the real-time backstop of the stream's deadline is a time-out too.
HandshakeState TransportFailure(const boost::system::error_code& ec) {
    return ec == beast::error::timeout ? HandshakeState::ConnectionTimedOut : HandshakeState::Error;
}

std::string ToString(const websocket::reason_string& s) { return std::string(s.data(), s.size()); }

}  // namespace

class WebSocketImpl : public std::enable_shared_from_this<WebSocketImpl> {
public:
    WebSocketImpl(asio::io_context& ioc, WebSocket* owner, std::string url, HeaderList headers)
        : owner(owner), url(std::move(url)), headers(std::move(headers)), m_ioc(ioc), m_resolver(ioc) {}

    WebSocket* owner;
    std::string url;
    HeaderList headers;
    bool noCache = false;
    double handshakeTimeout = 20;
    bool awaitingReply = false;
    WebSocketState state = WebSocketState::Closed;
    int handshakeStatus = 0;
    HeaderList responseHeaders;
    bool deflate = false;

    bool started() const { return m_started; }
    void Connect();
    bool SendText(std::string text);
    void Close(std::uint16_t code, std::string reason);
    // The owner is going: drop the connection, raise nothing more.
    void Abandon();

    // Work a frame should wait for.
    bool HasOutstanding() const {
        return state == WebSocketState::Connecting || state == WebSocketState::Closing ||
               (state == WebSocketState::Open && awaitingReply);
    }
    bool HasNotifications() const { return !m_inbox.empty(); }
    void CheckTimeout(double now);
    void Deliver();

private:
    void Fail(WebSocketError error);
    void Finish(std::uint16_t code, std::string reason);
    void DropConnection();
    bool ConfigureTls(std::string& error);
    void OnResolved(const boost::system::error_code& ec, const tcp::resolver::results_type& results);
    void OnConnected(const boost::system::error_code& ec);
    void OnTlsHandshake(const boost::system::error_code& ec);
    void OnHandshake(const boost::system::error_code& ec);
    void Read();
    void OnRead(const boost::system::error_code& ec);
    void WriteNext();
    void Push(Notification n) { m_inbox.push_back(std::move(n)); }
    static std::string Describe(std::string_view step, const boost::system::error_code& ec);

    asio::io_context& m_ioc;
    ssl::context m_tls{ssl::context::tls_client};  // before the stream, which refers to it
    tcp::resolver m_resolver;
    std::optional<Stream> m_ws;
    Endpoint m_endpoint;
    double m_startedAt = 0;
    bool m_started = false;
    bool m_transportUp = false;  // TCP and TLS stand
    bool m_closeRaised = false;
    websocket::response_type m_response;
    beast::flat_buffer m_readBuffer;
    std::deque<std::string> m_outbox;
    bool m_writing = false;
    std::optional<websocket::close_reason> m_pendingClose;
    std::deque<Notification> m_inbox;
};

namespace {

// The shared io_context and its place in the frame loop.
class WebSocketPump {
public:
    static WebSocketPump& Instance() {
        static WebSocketPump pump;
        return pump;
    }

    asio::io_context& ioc() { return m_ioc; }

    bool Add(const std::shared_ptr<WebSocketImpl>& socket) {
        if (!m_hook.Ensure()) return false;
        m_sockets.push_back(socket);
        return true;
    }

private:
    WebSocketPump()
        : m_hook([this] { Tick(); }, [this] { return HasOutstanding(); },
                 [this](std::chrono::microseconds budget) { Wait(budget); }) {}

    template <class F>
    void ForEach(F&& f) {
        auto sockets = m_sockets;  // handlers may open or drop sockets
        for (auto& weak : sockets) {
            if (auto s = weak.lock()) f(*s);
        }
        std::erase_if(m_sockets, [](const auto& weak) { return weak.expired(); });
    }

    void Poll() {
        if (m_ioc.stopped()) m_ioc.restart();
        m_ioc.poll();
    }

    void Tick() {
        Poll();  // also lets the handlers of dropped sockets finish and free them
        const double now = EngineNow();
        ForEach([&](WebSocketImpl& s) { s.CheckTimeout(now); });
        ForEach([](WebSocketImpl& s) { s.Deliver(); });
    }

    bool HasOutstanding() {
        return std::any_of(m_sockets.begin(), m_sockets.end(), [](const auto& weak) {
            auto s = weak.lock();
            return s && s->HasOutstanding() && !s->HasNotifications();
        });
    }

    bool Settled() { return !HasOutstanding(); }

    // Runs the socket work that is ready until something is there to deliver, or the budget is
    // spent. The notifications themselves wait for the tick.
    void Wait(std::chrono::microseconds budget) {
        const auto deadline = std::chrono::steady_clock::now() + budget;
        while (!Settled()) {
            auto left = deadline - std::chrono::steady_clock::now();
            if (left <= decltype(left)::zero()) return;
            if (m_ioc.stopped()) m_ioc.restart();
            if (m_ioc.run_one_for(left) == 0) return;
        }
    }

    asio::io_context m_ioc;
    std::vector<std::weak_ptr<WebSocketImpl>> m_sockets;
    net::detail::FrameHook m_hook;
};

}  // namespace

std::string WebSocketImpl::Describe(std::string_view step, const boost::system::error_code& ec) {
    return std::string(step) + ": " + ec.message();
}

bool WebSocketImpl::ConfigureTls(std::string& error) {
    boost::system::error_code ec;
    SSL_CTX_set_min_proto_version(m_tls.native_handle(), TLS1_2_VERSION);
    m_tls.set_verify_mode(ssl::verify_peer, ec);
    if (!ec) m_tls.set_default_verify_paths(ec);
    if (ec) {
        error = Describe("TLS set-up", ec);
        return false;
    }
    if (std::string ca = CaFile(); !ca.empty()) {
        m_tls.load_verify_file(ca, ec);
        if (ec) {
            error = "cannot read the CA file " + ca + ": " + ec.message();
            return false;
        }
    }
    return true;
}

void WebSocketImpl::Connect() {
    m_started = true;
    state = WebSocketState::Connecting;
    m_startedAt = EngineNow();
    std::string error;
    auto endpoint = ParseUrl(url, error);
    if (!endpoint || !ConfigureTls(error)) {
        Fail(MakeError(error, HandshakeState::Error));
        return;
    }
    for (const auto& [name, value] : headers) {
        if (!IsValidHeaderName(name)) {
            Fail(MakeError("refused the handshake header name \"" + name + "\"", HandshakeState::Error));
            return;
        }
    }
    m_endpoint = std::move(*endpoint);
    m_ws.emplace(m_ioc, m_tls);
    auto* ssl = m_ws->next_layer().native_handle();
    if (!IsIpLiteral(m_endpoint.host)) SSL_set_tlsext_host_name(ssl, m_endpoint.host.c_str());
    m_ws->next_layer().set_verify_callback(ssl::host_name_verification(m_endpoint.host));

    m_resolver.async_resolve(m_endpoint.host, m_endpoint.port,
                             [self = shared_from_this()](const boost::system::error_code& ec,
                                                         const tcp::resolver::results_type& results) {
                                 self->OnResolved(ec, results);
                             });
}

void WebSocketImpl::OnResolved(const boost::system::error_code& ec, const tcp::resolver::results_type& results) {
    if (state != WebSocketState::Connecting) return;
    if (ec) return Fail(MakeError(Describe("resolve " + m_endpoint.host, ec), HandshakeState::Error));
    auto& tcpStream = beast::get_lowest_layer(*m_ws);
    tcpStream.expires_after(std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(handshakeTimeout + kBackstopSeconds)));
    tcpStream.async_connect(results, [self = shared_from_this()](const boost::system::error_code& ec,
                                                                  const tcp::endpoint&) { self->OnConnected(ec); });
}

void WebSocketImpl::OnConnected(const boost::system::error_code& ec) {
    if (state != WebSocketState::Connecting) return;
    if (ec) return Fail(MakeError(Describe("connect", ec), TransportFailure(ec)));
    m_ws->next_layer().async_handshake(ssl::stream_base::client,
                                       [self = shared_from_this()](const boost::system::error_code& ec) {
                                           self->OnTlsHandshake(ec);
                                       });
}

void WebSocketImpl::OnTlsHandshake(const boost::system::error_code& ec) {
    if (state != WebSocketState::Connecting) return;
    if (ec) return Fail(MakeError(Describe("TLS handshake", ec), TransportFailure(ec)));
    m_transportUp = true;
    // From here Beast's own time-outs apply; the TCP stream's deadline would cut them short.
    beast::get_lowest_layer(*m_ws).expires_never();

    websocket::stream_base::timeout limits{};
    limits.handshake_timeout = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(handshakeTimeout + kBackstopSeconds));
    limits.idle_timeout = websocket::stream_base::none();
    limits.keep_alive_pings = false;
    m_ws->set_option(limits);

    websocket::permessage_deflate deflate;
    deflate.client_enable = true;
    deflate.server_max_window_bits = 15;
    deflate.client_max_window_bits = 15;
    deflate.server_no_context_takeover = false;
    deflate.client_no_context_takeover = false;
    deflate.compLevel = 6;
    deflate.msg_size_threshold = 5;
    m_ws->set_option(deflate);

    HeaderList extra;
    for (const auto& [name, value] : headers) extra.emplace_back(name, WithoutLineBreaks(value));
    if (noCache) {
        extra.emplace_back("Cache-Control", "no-cache");
        extra.emplace_back("Pragma", "no-cache");
    }
    m_ws->set_option(websocket::stream_base::decorator([extra = std::move(extra)](websocket::request_type& req) {
        for (const auto& [name, value] : extra) req.set(name, value);
    }));
    m_ws->async_handshake(m_response, m_endpoint.hostHeader, m_endpoint.target,
                          [self = shared_from_this()](const boost::system::error_code& ec) {
                              self->OnHandshake(ec);
                          });
}

void WebSocketImpl::OnHandshake(const boost::system::error_code& ec) {
    if (state != WebSocketState::Connecting) return;
    handshakeStatus = static_cast<int>(m_response.result_int());
    responseHeaders.clear();
    for (const auto& field : m_response)
        responseHeaders.emplace_back(std::string(field.name_string()), std::string(field.value()));
    if (ec) {
        WebSocketError error = MakeError(Describe("WebSocket handshake", ec), HandshakeState::Error);
        if (ec == beast::error::timeout) {
            error.handshake = HandshakeState::TimedOut;
        } else if (handshakeStatus != 0 && handshakeStatus != 101) {
            error.handshake = HandshakeState::Finished;
            error.statusCode = handshakeStatus;
            error.statusMessage = std::string(m_response.reason());
            error.body = m_response.body();
        }
        return Fail(std::move(error));
    }
    auto extensions = FindHeader(responseHeaders, "Sec-WebSocket-Extensions");
    deflate = extensions && extensions->find("permessage-deflate") != std::string_view::npos;
    state = WebSocketState::Open;
    Push(Notification(Notification::Kind::Open));
    Read();
}

void WebSocketImpl::Read() {
    m_ws->async_read(m_readBuffer, [self = shared_from_this()](const boost::system::error_code& ec, std::size_t) {
        self->OnRead(ec);
    });
}

void WebSocketImpl::OnRead(const boost::system::error_code& ec) {
    if (state == WebSocketState::Closed) return;
    if (ec == websocket::error::closed) {
        // The closing handshake is complete (the peer's or ours): the peer's code and reason.
        const auto& reason = m_ws->reason();
        return Finish(static_cast<std::uint16_t>(reason.code), ToString(reason.reason));
    }
    if (ec) return Fail(MakeError(Describe("WebSocket read", ec), HandshakeState::None));
    Notification n(m_ws->got_text() ? Notification::Kind::Text : Notification::Kind::Binary);
    auto data = m_readBuffer.data();
    const auto* bytes = static_cast<const char*>(data.data());
    if (n.kind == Notification::Kind::Text)
        n.text.assign(bytes, data.size());
    else
        n.bytes.assign(bytes, bytes + data.size());
    m_readBuffer.consume(m_readBuffer.size());
    Push(std::move(n));
    Read();
}

bool WebSocketImpl::SendText(std::string text) {
    if (state != WebSocketState::Open) return false;
    m_outbox.push_back(std::move(text));
    if (!m_writing) WriteNext();
    return true;
}

// One write (or the close) at a time, as Beast requires.
void WebSocketImpl::WriteNext() {
    if (state == WebSocketState::Closed) return;
    if (m_outbox.empty()) {
        if (m_pendingClose) {
            auto reason = std::move(*m_pendingClose);
            m_pendingClose.reset();
            m_writing = true;
            m_ws->async_close(reason, [self = shared_from_this()](const boost::system::error_code& ec) {
                self->m_writing = false;
                if (self->state == WebSocketState::Closed) return;
                if (ec) return self->Fail(MakeError(Describe("WebSocket close", ec), HandshakeState::None));
                const auto& echoed = self->m_ws->reason();
                self->Finish(static_cast<std::uint16_t>(echoed.code), ToString(echoed.reason));
            });
        }
        return;
    }
    m_writing = true;
    m_ws->text(true);
    m_ws->async_write(asio::buffer(m_outbox.front()),
                      [self = shared_from_this()](const boost::system::error_code& ec, std::size_t) {
                          self->m_writing = false;
                          self->m_outbox.pop_front();
                          if (self->state == WebSocketState::Closed) return;
                          if (ec) return self->Fail(MakeError(Describe("WebSocket write", ec), HandshakeState::None));
                          self->WriteNext();
                      });
}

void WebSocketImpl::Close(std::uint16_t code, std::string reason) {
    switch (state) {
        case WebSocketState::Connecting:
            Fail(MakeError("the opening was aborted", HandshakeState::Aborted));
            return;
        case WebSocketState::Open:
            state = WebSocketState::Closing;
            awaitingReply = false;
            // A close frame carries at most 123 bytes of reason.
            if (reason.size() > 123) reason.resize(123);
            m_pendingClose = websocket::close_reason(static_cast<websocket::close_code>(code), reason);
            if (!m_writing) WriteNext();
            return;
        case WebSocketState::Closing:
        case WebSocketState::Closed:
            return;
    }
}

void WebSocketImpl::CheckTimeout(double now) {
    if (state != WebSocketState::Connecting || now - m_startedAt < handshakeTimeout) return;
    Fail(MakeError("the WebSocket handshake timed out",
                   m_transportUp ? HandshakeState::TimedOut : HandshakeState::ConnectionTimedOut));
}

void WebSocketImpl::Fail(WebSocketError error) {
    if (state == WebSocketState::Closed) return;
    Notification n(Notification::Kind::Error);
    n.error = std::move(error);
    Push(std::move(n));
    DropConnection();
    Finish(WebSocket::kAbnormalClosure, {});
}

void WebSocketImpl::Finish(std::uint16_t code, std::string reason) {
    state = WebSocketState::Closed;
    awaitingReply = false;
    m_outbox.clear();
    m_pendingClose.reset();
    if (m_closeRaised) return;
    m_closeRaised = true;
    Notification n(Notification::Kind::Closed);
    n.code = code;
    n.text = std::move(reason);
    Push(std::move(n));
}

// Cancels whatever is under way; the handlers see the state Closed and stop.
void WebSocketImpl::DropConnection() {
    state = WebSocketState::Closed;
    m_resolver.cancel();
    if (m_ws) {
        beast::get_lowest_layer(*m_ws).close();
    }
}

void WebSocketImpl::Abandon() {
    owner = nullptr;
    m_inbox.clear();
    if (state != WebSocketState::Closed) DropConnection();
}

void WebSocketImpl::Deliver() {
    while (!m_inbox.empty() && owner) {
        Notification n = std::move(m_inbox.front());
        m_inbox.pop_front();
        WebSocket& o = *owner;
        // One failing handler must not keep the others (or later notifications) from running.
        engine::detail::Guarded("a WebSocket handler", [&] {
            switch (n.kind) {
                case Notification::Kind::Open: o.OnOpen.Invoke(); break;
                case Notification::Kind::Text: o.OnMessage.Invoke(n.text); break;
                case Notification::Kind::Binary: o.OnBinary.Invoke(n.bytes); break;
                case Notification::Kind::Error: o.OnError.Invoke(n.error); break;
                case Notification::Kind::Closed: o.OnClose.Invoke(n.code, n.text); break;
            }
        });
    }
}

}  // namespace detail

// ---- WebSocket -------------------------------------------------------------------------------

WebSocket::WebSocket(std::string url, HeaderList headers)
    : m_impl(std::make_shared<detail::WebSocketImpl>(detail::WebSocketPump::Instance().ioc(), this, std::move(url),
                                                     std::move(headers))) {}

WebSocket::~WebSocket() { m_impl->Abandon(); }

void WebSocket::SetNoCache(bool noCache) { m_impl->noCache = noCache; }
void WebSocket::SetHandshakeTimeout(double seconds) {
    if (seconds > 0) m_impl->handshakeTimeout = seconds;
}
double WebSocket::handshakeTimeout() const { return m_impl->handshakeTimeout; }

void WebSocket::Connect() {
    ORVEL_ASSERT_MAIN_THREAD("WebSocket::Connect");
    if (m_impl->started()) {
        engine::Debug::LogError("WebSocket: Connect called twice on " + m_impl->url);
        return;
    }
    if (!detail::WebSocketPump::Instance().Add(m_impl)) {
        engine::Debug::LogError("WebSocket needs a running engine Runtime");
        return;
    }
    m_impl->Connect();
}

bool WebSocket::SendText(std::string text) { return m_impl->SendText(std::move(text)); }
void WebSocket::Close(std::uint16_t code, std::string reason) { m_impl->Close(code, std::move(reason)); }

void WebSocket::SetAwaitingReply(bool awaiting) {
    m_impl->awaitingReply = awaiting && m_impl->state == WebSocketState::Open;
}
bool WebSocket::awaitingReply() const { return m_impl->awaitingReply; }

WebSocketState WebSocket::state() const { return m_impl->state; }
const std::string& WebSocket::url() const { return m_impl->url; }
int WebSocket::handshakeStatus() const { return m_impl->handshakeStatus; }
const HeaderList& WebSocket::handshakeResponseHeaders() const { return m_impl->responseHeaders; }
bool WebSocket::permessageDeflate() const { return m_impl->deflate; }

}  // namespace net
