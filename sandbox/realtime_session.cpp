// One accepted WebSocket connection of the realtime channel: a reader that records every frame
// (with its arrival time) and answers {"action":"ping"} with {"action":"pong","timeStamp":T}, T
// the sandbox clock's milliseconds since 1970 (beyond 32 bits), and a writer that sends what the
// tests push (text or binary), one frame at a time.
#include "sandbox/transport.h"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/http/rfc7230.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <nlohmann/json.hpp>

#include <deque>

namespace sandbox::detail {
namespace {

namespace websocket = beast::websocket;
constexpr std::size_t kMessageLimit = 16 * 1024 * 1024;
constexpr std::size_t kCloseReasonLimit = 123;  // what fits a close frame

struct Outgoing {
    std::string text;
    bool close = false;
    std::uint16_t code = 0;
    bool binary = false;
};

class Session : public RealtimeLink, public std::enable_shared_from_this<Session> {
public:
    Session(Core& core, Stream stream)
        : m_core(core), m_ws(std::move(stream)), m_wake(m_ws.get_executor()) {}

    asio::awaitable<void> Run(RequestMessage message, Request request, std::uint64_t sequence);

    void Send(std::string data, bool binary) override {
        asio::post(m_ws.get_executor(),
                   [self = shared_from_this(), data = std::move(data), binary] {
                       self->Queue({std::move(data), false, 0, binary});
                   });
    }

    void Close(std::uint16_t code, std::string reason) override {
        asio::post(m_ws.get_executor(), [self = shared_from_this(), code, r = std::move(reason)] {
            self->Queue({r, true, code});
        });
    }

    void Drop() override {
        asio::post(m_ws.get_executor(), [self = shared_from_this()] {
            beast::error_code ignored;
            beast::get_lowest_layer(self->m_ws).socket().shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
            beast::get_lowest_layer(self->m_ws).socket().close(ignored);
        });
    }

private:
    void Queue(Outgoing out) {
        if (m_finished) return;
        m_outbox.push_back(std::move(out));
        m_wake.cancel();
    }

    void Configure(const RequestMessage& message);
    asio::awaitable<void> Writer(std::shared_ptr<Session> self);
    // Waits until the sandbox's clock (the engine's, in process) reaches `due`, then queues the pong.
    asio::awaitable<void> DelayedPong(std::shared_ptr<Session> self, std::int64_t due);
    void Pong();
    static bool IsPing(const std::string& text);

    Core& m_core;
    websocket::stream<Stream> m_ws;
    asio::steady_timer m_wake;
    std::deque<Outgoing> m_outbox;
    bool m_finished = false;
    bool m_deflate = false;
    int m_id = 0;
    int m_pongs = 0;
};

// Beast reads the first permessage-deflate offer and answers server_max_window_bits=8 with 9,
// which the client may not accept (RFC 7692 section 7.1.2.1): such an offer is refused.
bool AsksForEightBitWindow(const RequestMessage& message) {
    for (const auto& extension : http::ext_list{message[http::field::sec_websocket_extensions]}) {
        if (!beast::iequals(extension.first, "permessage-deflate")) continue;
        for (const auto& param : extension.second) {
            if (beast::iequals(param.first, "server_max_window_bits") && param.second == "8") return true;
        }
        return false;
    }
    return false;
}

void Session::Configure(const RequestMessage& message) {
    websocket::permessage_deflate pmd;
    pmd.server_enable = !AsksForEightBitWindow(message);
    pmd.server_max_window_bits = 15;
    pmd.client_max_window_bits = 15;
    pmd.compLevel = 6;
    m_ws.set_option(pmd);

    websocket::stream_base::timeout timeouts{};
    timeouts.handshake_timeout = std::chrono::seconds(30);
    timeouts.idle_timeout = websocket::stream_base::none();
    timeouts.keep_alive_pings = false;
    m_ws.set_option(timeouts);
    beast::get_lowest_layer(m_ws).expires_never();
    m_ws.read_message_max(kMessageLimit);

    // Runs after the extension offer is settled, so the reply shows what was negotiated.
    m_ws.set_option(websocket::stream_base::decorator([deflate = &m_deflate](
                                                          websocket::response_type& res) {
        *deflate = res[http::field::sec_websocket_extensions].find("permessage-deflate") !=
                   beast::string_view::npos;
    }));
}

bool Session::IsPing(const std::string& text) {
    auto doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_object()) return false;
    auto action = doc.find("action");
    return action != doc.end() && action->is_string() &&
           action->get_ref<const std::string&>() == "ping";
}

asio::awaitable<void> Session::Run(RequestMessage message, Request request,
                                   std::uint64_t sequence) {
    Configure(message);
    auto [acceptError] = co_await m_ws.async_accept(message, kTuple);
    if (acceptError) co_return;
    m_core.journal.SetStatus(sequence, 101);

    RealtimeConnection info;
    info.target = request.target;
    info.path = request.path;
    info.query = request.query;
    info.headers = request.headers;
    info.deflate = m_deflate;
    info.playerId = m_core.RealtimePlayer(request);
    info.openedAt = m_core.NowUnixMilliseconds();
    m_id = m_core.realtime.OnOpened(std::move(info), weak_from_this());

    RealtimeFault fault = m_core.realtime.FaultFor(m_id);
    if (fault.kind == RealtimeFaultKind::CloseAfterOpen)
        Queue({fault.closeReason, true, fault.closeCode});
    asio::co_spawn(m_ws.get_executor(), Writer(shared_from_this()), asio::detached);

    while (true) {
        beast::flat_buffer buffer;
        auto [readError, bytes] = co_await m_ws.async_read(buffer, kTuple);
        if (readError) break;
        std::string data = beast::buffers_to_string(buffer.data());
        bool binary = m_ws.got_binary();
        bool ping = !binary && IsPing(data);
        m_core.realtime.OnFrame(m_id, std::move(data), binary, m_core.NowUnixMilliseconds());
        if (!ping) continue;
        const RealtimeFault now = m_core.realtime.FaultFor(m_id);
        if (now.kind == RealtimeFaultKind::Silent) continue;
        if (now.kind == RealtimeFaultKind::SilentAfter && m_pongs >= now.pongs) continue;
        ++m_pongs;
        if (now.kind == RealtimeFaultKind::DelayPongs && now.delayMs > 0) {
            asio::co_spawn(m_ws.get_executor(),
                           DelayedPong(shared_from_this(), m_core.NowUnixMilliseconds() + now.delayMs),
                           asio::detached);
        } else {
            Pong();
        }
    }
    const auto& reason = m_ws.reason();
    m_core.realtime.OnClosed(m_id, reason.code,
                             std::string(reason.reason.data(), reason.reason.size()));
    m_finished = true;
    m_wake.cancel();
}

void Session::Pong() {
    Queue({R"({"action":"pong","timeStamp":)" + std::to_string(m_core.NowUnixMilliseconds()) + "}"});
}

asio::awaitable<void> Session::DelayedPong(std::shared_ptr<Session> self, std::int64_t due) {
    // The clock may be virtual, moved by the test's frames: looked at every few milliseconds.
    asio::steady_timer timer(m_ws.get_executor());
    while (!m_finished && !m_core.stopping && m_core.NowUnixMilliseconds() < due) {
        timer.expires_after(std::chrono::milliseconds(2));
        co_await timer.async_wait(kTuple);
    }
    if (!m_finished) Pong();
}

asio::awaitable<void> Session::Writer(std::shared_ptr<Session> self) {
    while (true) {
        if (m_outbox.empty()) {
            if (m_finished) co_return;
            m_wake.expires_at(asio::steady_timer::time_point::max());
            co_await m_wake.async_wait(kTuple);
            continue;
        }
        Outgoing out = std::move(m_outbox.front());
        m_outbox.pop_front();
        if (out.close) {
            if (out.text.size() > kCloseReasonLimit) out.text.resize(kCloseReasonLimit);
            websocket::close_reason reason(static_cast<websocket::close_code>(out.code), out.text);
            co_await m_ws.async_close(reason, kTuple);
            co_return;
        }
        m_ws.binary(out.binary);
        auto [writeError, bytes] = co_await m_ws.async_write(asio::buffer(out.text), kTuple);
        if (writeError) co_return;
    }
}

}  // namespace

asio::awaitable<void> ServeRealtime(Core& core, Stream stream, RequestMessage message,
                                    Request request, std::uint64_t sequence) {
    auto session = std::make_shared<Session>(core, std::move(stream));
    co_await session->Run(std::move(message), std::move(request), sequence);
}

}  // namespace sandbox::detail
