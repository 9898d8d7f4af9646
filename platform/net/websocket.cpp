/*
 * Runs client WebSocket connections over TLS with Boost.Beast and hands their results to the owner
 * inside the engine's frame loop. Connect starts a chain of asynchronous steps (resolve, TCP, TLS,
 * upgrade, then a read that renews itself), and the handlers look at the state before going on,
 * because a dropped connection is marked Closed at once. Handlers queue notifications instead of
 * calling the owner; the pump's tick polls the shared io_context, checks the time-outs and then
 * raises what is queued. Bytes between TLS and Beast pass through a watcher that remembers the
 * peer's close frame. No locks are taken, so a socket belongs to the frame thread.
 */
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
#include <boost/beast/http/rfc7230.hpp>
#include <boost/beast/websocket/detail/pmd_extension.hpp>
#include <boost/beast/websocket/detail/utf8_checker.hpp>

#include <algorithm>
#include <array>
#include <chrono>
#include <deque>
#include <optional>
#include <utility>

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
using TlsStream = beast::ssl_stream<beast::tcp_stream>;

// 1014 (Bad Gateway) is registered, but Beast 1.81 fails a close frame carrying it; Beast is
// shown 1000 in its place, and the echo it sends goes back out as 1014.
constexpr std::uint8_t kBadGatewayLow = 0xF6;  // 1014 = 0x03F6
constexpr std::uint8_t kStandInLow = 0xE8;     // 1000 = 0x03E8

// Follows the frames the peer sends, so that its close frame counts once it has arrived,
// whatever becomes of the transport after it (a reset, TCP closed without close_notify).
class CloseWatch {
public:
    // Bytes as they came from TLS, before the WebSocket layer reads them: the upgrade reply's
    // head, then frames.
    void Scan(std::uint8_t* p, std::size_t n) {
        // A read may end anywhere, even inside a header or between the two bytes of a close code,
        // so the position is kept in members from call to call. Once the part is Done, later bytes
        // are ignored.
        while (n > 0 && m_part != Part::Done) {
            if (m_part == Part::ReplyHead) {
                // The last four bytes form a sliding window, so the CR LF CR LF that ends the head
                // is found even when two reads split it.
                m_tail = (m_tail << 8) | *p++;
                --n;
                if (m_tail == 0x0d0a0d0a) m_part = Part::Header;  // a 101 has no body
                continue;
            }
            if (m_part == Part::Header) {
                m_header[m_have++] = *p++;
                --n;
                if (m_have == 2) {
                    // The second byte settles the header's length: 2 fixed bytes, 2 or 8 more for
                    // a long payload, 4 for a mask. With 0x82 0x7E the length field is 126 and the
                    // mask bit is clear, so m_need becomes 4. The longest case, 2 + 8 + 4 = 14, is
                    // the size of m_header.
                    const std::size_t len7 = m_header[1] & 0x7f;
                    m_need = 2 + (len7 == 126 ? 2 : len7 == 127 ? 8 : 0) + ((m_header[1] & 0x80) ? 4 : 0);
                }
                if (m_have == m_need) StartPayload();
                continue;
            }
            // One read can hold the end of this frame and the start of the next. With 10 bytes in
            // hand and m_left at 4, four are taken, the frame ends, and the other six are parsed
            // as a new header.
            const std::size_t take = static_cast<std::size_t>(std::min<std::uint64_t>(n, m_left));
            // The payload of other frames is counted but not stored, so a large message costs no
            // memory here.
            if (m_isClose) {
                for (std::size_t i = 0; i < take; ++i) {
                    const std::uint8_t original = p[i];
                    // The payload 03 F6 becomes 03 E8 in the caller's buffer, while m_payload
                    // keeps F6, so EndFrame still reads 1014. Under a mask the raw bytes are not
                    // the code, hence the Masked test.
                    if (m_payload.size() == 1 && static_cast<std::uint8_t>(m_payload[0]) == 0x03 &&
                        original == kBadGatewayLow && !Masked()) {
                        p[i] = kStandInLow;
                        m_echoPending = true;
                    }
                    m_payload.push_back(static_cast<char>(original));
                }
            }
            p += take;
            n -= take;
            m_left -= take;
            if (m_left == 0) EndFrame();
        }
    }

    // A well-formed close frame has arrived.
    bool received() const { return m_received; }
    // Its code: 1005 when it carried none.
    std::uint16_t code() const { return m_code; }
    const std::string& reason() const { return m_reason; }

    // Our echo of a 1014, shown as 1000 to Beast, goes out as 1014: `frame` is the start of a
    // write; true with `copy` to send in its place.
    bool RestoreEcho(asio::const_buffer frame, std::vector<std::uint8_t>& copy) {
        // The shortest close frame with a code that a client sends is 2 header bytes, 4 mask bytes
        // and 2 code bytes, which gives the minimum of 8.
        if (!m_echoPending || frame.size() < 8) return false;
        const auto* b = static_cast<const std::uint8_t*>(frame.data());
        const std::size_t len = b[1] & 0x7f;
        if (b[0] != 0x88 || (b[1] & 0x80) == 0 || len < 2 || len > 125) return false;
        // The mask lies in b[2] to b[5] and the payload starts at b[6], each byte XORed with its
        // mask byte. With a mask that begins 10 20, code 1000 travels as 13 C8; the copy carries
        // 13 D6, which the peer unmasks to 03 F6.
        if ((b[6] ^ b[2]) != 0x03 || (b[7] ^ b[3]) != kStandInLow) return false;
        m_echoPending = false;
        copy.assign(b, b + frame.size());
        copy[7] = static_cast<std::uint8_t>(kBadGatewayLow ^ b[3]);
        return true;
    }

private:
    enum class Part { ReplyHead, Header, Payload, Done };

    bool Masked() const { return (m_header[1] & 0x80) != 0; }

    // Reads the payload length in network byte order (7E 01 00 gives 256) and resets the header
    // counters for the next frame. An empty frame is ended here at once: Scan would come back to
    // it only with further bytes, and an empty close frame may be the last thing the peer sends.
    void StartPayload() {
        const std::size_t len7 = m_header[1] & 0x7f;
        std::uint64_t len = len7;
        if (len7 >= 126) {
            len = 0;
            for (std::size_t i = 2; i < (len7 == 126 ? 4u : 10u); ++i) len = (len << 8) | m_header[i];
        }
        m_isClose = (m_header[0] & 0x0f) == 0x8;
        m_left = len;
        m_have = 0;
        m_need = 2;
        m_payload.clear();
        m_part = Part::Payload;
        // Beast fails an oversized control frame; nothing more of it is needed here.
        if (m_isClose && len > 125) m_part = Part::Done;
        else if (len == 0) EndFrame();
    }

    // A data, ping or pong frame leads back to the next header, while a close frame ends the watch
    // even when it is malformed. In that case m_received stays false and Broken reports the
    // transport error instead. m_code and m_reason may already be set by then, so they mean
    // something only once received() is true.
    void EndFrame() {
        if (!m_isClose) {
            m_part = Part::Header;
            return;
        }
        m_part = Part::Done;
        // What Beast accepts, and 1014.
        if (m_header[0] != 0x88 || Masked() || m_payload.size() == 1) return;
        if (m_payload.empty()) {
            m_code = 1005;
        } else {
            // The code is big-endian: 03 E9 gives 1001. Anything after these two bytes is the
            // reason.
            m_code = static_cast<std::uint16_t>((static_cast<std::uint8_t>(m_payload[0]) << 8) |
                                                static_cast<std::uint8_t>(m_payload[1]));
            if (m_code != 1014 && !websocket::detail::is_valid_close_code(m_code)) return;
            m_reason = m_payload.substr(2);
            if (!websocket::detail::check_utf8(m_reason.data(), m_reason.size())) return;
        }
        m_received = true;
    }

    // The watch starts in the upgrade reply and has no way back to it, so one object serves one
    // connection.
    Part m_part = Part::ReplyHead;
    std::uint32_t m_tail = 0;
    std::array<std::uint8_t, 14> m_header{};
    std::size_t m_have = 0;
    std::size_t m_need = 2;
    std::uint64_t m_left = 0;
    bool m_isClose = false;
    // Holds at most 125 bytes, because StartPayload gives up on a longer close frame.
    std::string m_payload;
    bool m_received = false;
    bool m_echoPending = false;
    std::uint16_t m_code = 0;
    std::string m_reason;
};

// The TLS stream with a CloseWatch on what it reads.
template <class Next>
class WatchedStream {
public:
    using executor_type = typename Next::executor_type;

    // Takes whatever the next layer's constructor takes; the io_context and TLS context given to
    // m_ws.emplace arrive here.
    template <class... Args>
    explicit WatchedStream(Args&&... args) : m_next(std::forward<Args>(args)...) {}

    executor_type get_executor() noexcept { return m_next.get_executor(); }
    Next& next_layer() noexcept { return m_next; }
    const Next& next_layer() const noexcept { return m_next; }
    CloseWatch& watch() noexcept { return m_watch; }

    template <class Buffers, class Token>
    auto async_read_some(const Buffers& buffers, Token&& token) {
        return asio::async_compose<Token, void(boost::system::error_code, std::size_t)>(
            ReadOp<Buffers>{m_next, m_watch, buffers}, token, m_next);
    }

    // Looks at the first buffer alone, where a close frame begins. The corrected copy is kept in
    // the member m_echo because the caller's bytes are const and the data must stay valid until
    // the write completes.
    template <class Buffers, class Token>
    auto async_write_some(const Buffers& buffers, Token&& token) {
        if (asio::buffer_sequence_begin(buffers) != asio::buffer_sequence_end(buffers) &&
            m_watch.RestoreEcho(*asio::buffer_sequence_begin(buffers), m_echo))
            return m_next.async_write_some(asio::buffer(m_echo), std::forward<Token>(token));
        return m_next.async_write_some(buffers, std::forward<Token>(token));
    }

private:
    // Runs twice: the first call starts the read, the second receives its result. The n bytes are
    // scanned across the buffers in order, so 10 bytes over buffers of 6 and 8 are scanned as 6
    // and then 4. This happens even when ec is set, so a close frame that arrives along with an
    // error still counts.
    template <class Buffers>
    struct ReadOp {
        Next& next;
        CloseWatch& watch;
        Buffers buffers;
        bool started = false;

        template <class Self>
        void operator()(Self& self, boost::system::error_code ec = {}, std::size_t n = 0) {
            if (!started) {
                started = true;
                Buffers target = buffers;  // `self`, holding `buffers`, moves into the call
                next.async_read_some(target, std::move(self));
                return;
            }
            std::size_t left = n;
            for (auto it = asio::buffer_sequence_begin(buffers); left > 0 && it != asio::buffer_sequence_end(buffers);
                 ++it) {
                asio::mutable_buffer b = *it;
                const std::size_t part = std::min(left, b.size());
                watch.Scan(static_cast<std::uint8_t*>(b.data()), part);
                left -= part;
            }
            self.complete(ec, n);
        }
    };

    Next m_next;
    CloseWatch m_watch;
    std::vector<std::uint8_t> m_echo;
};

// Beast finds this overload and the next by argument-dependent lookup when it ends a connection.
// They pass the work on to the TLS stream, whose own shutdown would not be reached through the
// wrapper type otherwise.
template <class Next, class Handler>
void async_teardown(beast::role_type role, WatchedStream<Next>& stream, Handler&& handler) {
    using beast::websocket::async_teardown;
    async_teardown(role, stream.next_layer(), std::forward<Handler>(handler));
}

template <class Next>
void teardown(beast::role_type role, WatchedStream<Next>& stream, boost::system::error_code& ec) {
    using beast::websocket::teardown;
    teardown(role, stream.next_layer(), ec);
}

using Stream = websocket::stream<WatchedStream<TlsStream>>;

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
    // The unique_ptr frees the handle on each early return. CURLU_NON_SUPPORT_SCHEME lets the
    // parser take "wss" even where libcurl was built without it; the scheme test below does the
    // restricting.
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> u(curl_url(), &curl_url_cleanup);
    if (!u || curl_url_set(u.get(), CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) {
        error = "not a URL: " + url;
        return std::nullopt;
    }
    // Copies the part and frees curl's string. A missing part comes back as nullopt, which lets
    // the lines below supply defaults such as port 443.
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
    // The resolver and the certificate check need the bare address, while the Host header keeps
    // the brackets of an IPv6 literal.
    if (e.host.size() > 2 && e.host.front() == '[' && e.host.back() == ']') e.host = e.host.substr(1, e.host.size() - 2);
    if (e.host.empty()) {
        error = "no host in " + url;
        return std::nullopt;
    }
    e.port = part(CURLUPART_PORT).value_or("443");
    if (e.port != "443") e.hostHeader += ":" + e.port;
    // User info and fragment are not read from the URL, so neither reaches the server.
    e.target = part(CURLUPART_PATH).value_or("/");
    if (auto query = part(CURLUPART_QUERY)) e.target += "?" + *query;
    return e;
}

// Connect uses this to leave out the TLS server name for a bare address, since that extension
// carries DNS names.
bool IsIpLiteral(const std::string& host) {
    boost::system::error_code ec;
    asio::ip::make_address(host, ec);
    return !ec;
}

// All kinds share one queue, so the owner sees them in the order they happened. Which fields are
// filled depends on the kind: bytes for Binary, error for Error, code and text for Closed.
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

// Pending handlers hold a shared_ptr to this object, so the stream, its buffers and the TLS
// context outlive the owning WebSocket until the last handler has run. The pump keeps just a
// weak_ptr.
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
    // Goes down two layers: from the WebSocket stream to the WatchedStream, then to TLS.
    TlsStream& Tls() { return m_ws->next_layer().next_layer(); }
    void Fail(WebSocketError error);
    // A transport error after the channel opened: the peer's close frame, when one came, ends
    // the channel with its code; otherwise the error does.
    void Broken(std::string_view step, const boost::system::error_code& ec);
    void FinishWithPeerClose();
    // Also settles `deflate`.
    std::string CheckAgreement();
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
    // Set once and not reset, so an object raises at most one Closed.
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

    // On false the socket is not listed, and its time-outs and notifications would not be handled,
    // so the caller must not go on to connect it.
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
        // Adding a socket during the loop could reallocate m_sockets under the iterators. A socket
        // opened by a handler is therefore not in this copy, and its first notifications come on a
        // later tick. The lock keeps each socket alive while f runs.
        auto sockets = m_sockets;  // handlers may open or drop sockets
        for (auto& weak : sockets) {
            if (auto s = weak.lock()) f(*s);
        }
        std::erase_if(m_sockets, [](const auto& weak) { return weak.expired(); });
    }

    void Poll() {
        // An io_context that ran out of work is stopped, and poll would then return without
        // running anything until it is restarted.
        if (m_ioc.stopped()) m_ioc.restart();
        m_ioc.poll();
    }

    void Tick() {
        Poll();  // also lets the handlers of dropped sockets finish and free them
        const double now = EngineNow();
        // Comes after the poll, so a handshake that has just completed is not timed out, and
        // before the delivery, so a time-out is raised in the same tick.
        ForEach([&](WebSocketImpl& s) { s.CheckTimeout(now); });
        ForEach([](WebSocketImpl& s) { s.Deliver(); });
    }

    // Sockets count one by one: a socket with something queued no longer holds the frame, but
    // another that is still waiting with an empty queue does.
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
            // Worked out anew each round because every handler uses up part of the budget.
            // run_one_for returns 0 when the time is over or no work is left, and both end the
            // wait.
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

// Must run before m_ws is built, since an SSL object takes its verify mode and lowest protocol
// version from the context at creation.
bool WebSocketImpl::ConfigureTls(std::string& error) {
    boost::system::error_code ec;
    SSL_CTX_set_min_proto_version(m_tls.native_handle(), TLS1_2_VERSION);
    m_tls.set_verify_mode(ssl::verify_peer, ec);
    if (!ec) m_tls.set_default_verify_paths(ec);
    if (ec) {
        error = Describe("TLS set-up", ec);
        return false;
    }
    // These certificates are added to the system's default ones and do not replace them. A file
    // that is named but cannot be read fails the connection.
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
    // Has to precede the checks below: Fail does nothing in the state Closed, so a bad URL would
    // otherwise go unreported.
    state = WebSocketState::Connecting;
    m_startedAt = EngineNow();
    std::string error;
    auto endpoint = ParseUrl(url, error);
    if (!endpoint || !ConfigureTls(error)) {
        Fail(MakeError(error, HandshakeState::Error));
        return;
    }
    // Bad names are refused before any network traffic. Values are not refused; OnTlsHandshake
    // strips their line breaks.
    for (const auto& [name, value] : headers) {
        if (!IsValidHeaderName(name)) {
            Fail(MakeError("refused the handshake header name \"" + name + "\"", HandshakeState::Error));
            return;
        }
    }
    m_endpoint = std::move(*endpoint);
    m_ws.emplace(m_ioc, m_tls);
    auto* ssl = Tls().native_handle();
    if (!IsIpLiteral(m_endpoint.host)) SSL_set_tlsext_host_name(ssl, m_endpoint.host.c_str());
    // Peer verification alone checks the certificate chain; this callback also ties the
    // certificate to the host that was asked for.
    Tls().set_verify_callback(ssl::host_name_verification(m_endpoint.host));

    // The lookup has no deadline of its own, so a slow one is ended by CheckTimeout.
    m_resolver.async_resolve(m_endpoint.host, m_endpoint.port,
                             [self = shared_from_this()](const boost::system::error_code& ec,
                                                         const tcp::resolver::results_type& results) {
                                 self->OnResolved(ec, results);
                             });
}

void WebSocketImpl::OnResolved(const boost::system::error_code& ec, const tcp::resolver::results_type& results) {
    // Cancelling cannot call back a handler that is already queued with a success, so this test
    // keeps a dropped connection from going on to the next step.
    if (state != WebSocketState::Connecting) return;
    if (ec) return Fail(MakeError(Describe("resolve " + m_endpoint.host, ec), HandshakeState::Error));
    auto& tcpStream = beast::get_lowest_layer(*m_ws);
    // One deadline covers both the TCP connect and the TLS handshake: with the default of 20
    // seconds it falls 25 seconds after the name was resolved.
    tcpStream.expires_after(std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(handshakeTimeout + kBackstopSeconds)));
    tcpStream.async_connect(results, [self = shared_from_this()](const boost::system::error_code& ec,
                                                                  const tcp::endpoint&) { self->OnConnected(ec); });
}

void WebSocketImpl::OnConnected(const boost::system::error_code& ec) {
    if (state != WebSocketState::Connecting) return;
    if (ec) return Fail(MakeError(Describe("connect", ec), TransportFailure(ec)));
    Tls().async_handshake(ssl::stream_base::client,
                                       [self = shared_from_this()](const boost::system::error_code& ec) {
                                           self->OnTlsHandshake(ec);
                                       });
}

void WebSocketImpl::OnTlsHandshake(const boost::system::error_code& ec) {
    if (state != WebSocketState::Connecting) return;
    if (ec) return Fail(MakeError(Describe("TLS handshake", ec), TransportFailure(ec)));
    // From now on a time-out counts as TimedOut and no longer as ConnectionTimedOut.
    m_transportUp = true;
    // From here Beast's own time-outs apply; the TCP stream's deadline would cut them short.
    beast::get_lowest_layer(*m_ws).expires_never();

    websocket::stream_base::timeout limits{};
    // In Beast this limit also bounds the closing handshake, so a peer that does not answer our
    // close frame cannot hold the socket in Closing for ever.
    limits.handshake_timeout = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(handshakeTimeout + kBackstopSeconds));
    // An open channel may stay silent for any length of time without being ended.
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
    // Messages shorter than 5 bytes go out uncompressed.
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
    // Status and headers are stored before ec is tested, so the owner can read them after a
    // refused upgrade too. Repeated fields stay separate entries, which CheckAgreement needs to
    // notice a second subprotocol.
    handshakeStatus = static_cast<int>(m_response.result_int());
    responseHeaders.clear();
    for (const auto& field : m_response)
        responseHeaders.emplace_back(std::string(field.name_string()), std::string(field.value()));
    if (ec) {
        WebSocketError error = MakeError(Describe("WebSocket handshake", ec), HandshakeState::Error);
        // Tested first, so a time-out is reported as TimedOut whatever the status says. A 403
        // reply, by contrast, gives Finished with its status, reason phrase and body.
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
    if (std::string refusal = CheckAgreement(); !refusal.empty()) {
        WebSocketError error = MakeError(std::move(refusal), HandshakeState::Error);
        error.statusCode = handshakeStatus;
        error.statusMessage = std::string(m_response.reason());
        return Fail(std::move(error));
    }
    state = WebSocketState::Open;
    // Queued before the first read starts, so Open comes ahead of any message.
    Push(Notification(Notification::Kind::Open));
    Read();
}

void WebSocketImpl::Read() {
    m_ws->async_read(m_readBuffer, [self = shared_from_this()](const boost::system::error_code& ec, std::size_t) {
        self->OnRead(ec);
    });
}

// Reading goes on in the state Closing, so messages the peer sent before its close frame are still
// queued.
void WebSocketImpl::OnRead(const boost::system::error_code& ec) {
    if (state == WebSocketState::Closed) return;
    if (ec) return Broken("WebSocket read", ec);
    Notification n(m_ws->got_text() ? Notification::Kind::Text : Notification::Kind::Binary);
    auto data = m_readBuffer.data();
    const auto* bytes = static_cast<const char*>(data.data());
    if (n.kind == Notification::Kind::Text)
        n.text.assign(bytes, data.size());
    else
        n.bytes.assign(bytes, bytes + data.size());
    // Empties the buffer, as the next read appends to it and would otherwise deliver this message
    // again in front of the new one.
    m_readBuffer.consume(m_readBuffer.size());
    Push(std::move(n));
    Read();
}

// True means the text was queued, not that it was sent. Once Close has been called, nothing more
// is accepted.
bool WebSocketImpl::SendText(std::string text) {
    if (state != WebSocketState::Open) return false;
    m_outbox.push_back(std::move(text));
    if (!m_writing) WriteNext();
    return true;
}

// One write (or the close) at a time, as Beast requires.
void WebSocketImpl::WriteNext() {
    if (state == WebSocketState::Closed) return;
    // The close waits for an empty queue, so texts accepted before Close go out ahead of the close
    // frame. With neither texts nor a close waiting, the chain rests until SendText or Close
    // starts it again.
    if (m_outbox.empty()) {
        if (m_pendingClose) {
            auto reason = std::move(*m_pendingClose);
            m_pendingClose.reset();
            m_writing = true;
            m_ws->async_close(reason, [self = shared_from_this()](const boost::system::error_code& ec) {
                self->m_writing = false;
                // The pending read may see the end of the closing handshake first and finish the
                // socket; this handler then has nothing left to do.
                if (self->state == WebSocketState::Closed) return;
                if (ec) return self->Broken("WebSocket close", ec);
                self->FinishWithPeerClose();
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
                          if (ec) return self->Broken("WebSocket write", ec);
                          self->WriteNext();
                      });
}

void WebSocketImpl::Close(std::uint16_t code, std::string reason) {
    switch (state) {
        case WebSocketState::Connecting:
            // An aborted opening raises Error and then Closed, and no close frame is sent.
            Fail(MakeError("the opening was aborted", HandshakeState::Aborted));
            return;
        case WebSocketState::Open:
            state = WebSocketState::Closing;
            awaitingReply = false;
            // A close frame carries at most 123 bytes of reason.
            if (reason.size() > 123) reason.resize(123);
            m_pendingClose = websocket::close_reason(static_cast<websocket::close_code>(code), reason);
            // While a write is under way its handler calls WriteNext, which then finds the pending
            // close.
            if (!m_writing) WriteNext();
            return;
        case WebSocketState::Closing:
        case WebSocketState::Closed:
            return;
    }
}

// The time runs from Connect over all steps up to the upgrade reply. With the default of 20, a
// difference of exactly 20 already counts as timed out.
void WebSocketImpl::CheckTimeout(double now) {
    if (state != WebSocketState::Connecting || now - m_startedAt < handshakeTimeout) return;
    Fail(MakeError("the WebSocket handshake timed out",
                   m_transportUp ? HandshakeState::TimedOut : HandshakeState::ConnectionTimedOut));
}

// The agreement a 101 states must be one the client offered (RFC 6455 section 4.1): a
// subprotocol it asked for, no extension but permessage-deflate, and that one well-formed.
std::string WebSocketImpl::CheckAgreement() {
    std::vector<std::string> asked;
    for (const auto& [name, value] : headers) {
        if (!beast::iequals(name, "Sec-WebSocket-Protocol")) continue;
        for (auto token : http::token_list{value}) asked.emplace_back(token);
    }
    std::vector<std::string_view> chosen;
    std::string extensions;
    // Several extension fields are joined into one list, so an extension repeated across fields is
    // counted the same way as one repeated within a field.
    for (const auto& [name, value] : responseHeaders) {
        if (beast::iequals(name, "Sec-WebSocket-Protocol")) chosen.push_back(value);
        if (beast::iequals(name, "Sec-WebSocket-Extensions") && !value.empty())
            extensions += (extensions.empty() ? "" : ", ") + value;
    }
    if (chosen.size() > 1) return "the server named more than one subprotocol";
    // The comparison is case-sensitive: after asking for "chat, v2.chat", the answer "v2.chat"
    // passes and "V2.chat" is refused.
    if (!chosen.empty() && std::find(asked.begin(), asked.end(), chosen[0]) == asked.end())
        return "the server chose the subprotocol \"" + std::string(chosen[0]) + "\", which was not asked for";

    int deflates = 0;
    bool any = false;
    for (const auto& extension : http::ext_list{extensions}) {
        any = true;
        if (!beast::iequals(extension.first, "permessage-deflate"))
            return "the server named the extension \"" + std::string(extension.first) + "\", which was not offered";
        ++deflates;
    }
    // ext_list yields nothing for text it cannot parse, so a field with content but no entry is
    // taken as malformed.
    if (!extensions.empty() && !any) return "the server's Sec-WebSocket-Extensions is malformed";
    if (deflates > 1) return "the server named permessage-deflate more than once";
    if (deflates == 1) {
        websocket::detail::pmd_offer agreed;
        websocket::detail::pmd_read(agreed, m_response);
        if (!agreed.accept) return "the server's permessage-deflate parameters are not valid";
    }
    deflate = deflates == 1;
    return {};
}

void WebSocketImpl::Broken(std::string_view step, const boost::system::error_code& ec) {
    if (ec == websocket::error::closed) return FinishWithPeerClose();
    // The peer had already said goodbye and the transport failed afterwards, so its code and
    // reason are reported and no Error is raised. DropConnection sets the state to Closed, but
    // Finish does not test the state and still queues the Closed notification.
    if (m_ws->next_layer().watch().received()) {
        DropConnection();
        return FinishWithPeerClose();
    }
    // The handshake state is None because the channel had been open and the opening itself did not
    // fail.
    Fail(MakeError(Describe(step, ec), HandshakeState::None));
}

void WebSocketImpl::FinishWithPeerClose() {
    const CloseWatch& watch = m_ws->next_layer().watch();
    // The watch comes first because Beast would report 1000 for a peer that sent 1014.
    if (watch.received()) return Finish(watch.code(), watch.reason());
    // Beast completed the handshake on a frame the watch did not take (never expected).
    const auto& reason = m_ws->reason();
    Finish(reason.code == websocket::close_code::none ? 1005 : static_cast<std::uint16_t>(reason.code),
           ToString(reason.reason));
}

// Does nothing once the socket is Closed, so a second failure is not reported. The error is queued
// before Finish queues Closed, and the owner receives them in that order.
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
    // No close frame is sent; the TCP socket is simply closed. Cancelled handlers run in a later
    // poll, not inside this call.
    state = WebSocketState::Closed;
    m_resolver.cancel();
    if (m_ws) {
        beast::get_lowest_layer(*m_ws).close();
    }
}

// Called from the owner's destructor. It goes through DropConnection and not Finish, so no Closed
// is queued for an owner that no longer exists.
void WebSocketImpl::Abandon() {
    owner = nullptr;
    m_inbox.clear();
    if (state != WebSocketState::Closed) DropConnection();
}

void WebSocketImpl::Deliver() {
    // A handler may destroy the WebSocket; Abandon then clears owner and the loop ends. Each
    // notification leaves the queue before its handler runs, so a failing handler does not get it
    // twice.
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

// Pending handlers may keep the implementation alive for a while, so its raw pointer back to this
// object has to be cleared here.
WebSocket::~WebSocket() { m_impl->Abandon(); }

// Read when the upgrade request is prepared, after TLS stands; a later change has no effect.
void WebSocket::SetNoCache(bool noCache) { m_impl->noCache = noCache; }
void WebSocket::SetHandshakeTimeout(double seconds) {
    // Zero, negative values and NaN are ignored and leave the previous limit in force.
    if (seconds > 0) m_impl->handshakeTimeout = seconds;
}
double WebSocket::handshakeTimeout() const { return m_impl->handshakeTimeout; }

void WebSocket::Connect() {
    ORVEL_ASSERT_MAIN_THREAD("WebSocket::Connect");
    // An object connects once. Even after a failure or a close, a new connection needs a new
    // WebSocket.
    if (m_impl->started()) {
        engine::Debug::LogError("WebSocket: Connect called twice on " + m_impl->url);
        return;
    }
    // Comes before the connect so that the frame loop already drives the socket. When it fails,
    // started() is still false and Connect may be called again later.
    if (!detail::WebSocketPump::Instance().Add(m_impl)) {
        engine::Debug::LogError("WebSocket needs a running engine Runtime");
        return;
    }
    m_impl->Connect();
}

bool WebSocket::SendText(std::string text) { return m_impl->SendText(std::move(text)); }
void WebSocket::Close(std::uint16_t code, std::string reason) { m_impl->Close(code, std::move(reason)); }

void WebSocket::SetAwaitingReply(bool awaiting) {
    // Takes effect only while the channel is open. As long as it is set, the frame loop may spend
    // its budget waiting for this socket; Close and the end of the connection clear it.
    m_impl->awaitingReply = awaiting && m_impl->state == WebSocketState::Open;
}
bool WebSocket::awaitingReply() const { return m_impl->awaitingReply; }

// Can be ahead of the events: it turns Open or Closed as soon as that happens, while the matching
// handler runs at the next delivery.
WebSocketState WebSocket::state() const { return m_impl->state; }
const std::string& WebSocket::url() const { return m_impl->url; }
int WebSocket::handshakeStatus() const { return m_impl->handshakeStatus; }
const HeaderList& WebSocket::handshakeResponseHeaders() const { return m_impl->responseHeaders; }
// Settled by the check of the upgrade reply, and false until then.
bool WebSocket::permessageDeflate() const { return m_impl->deflate; }

}  // namespace net
