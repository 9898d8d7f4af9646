#pragma once
// engine::WebRequest: one HTTP(S) exchange over libcurl, driven by the frame loop.
//
//   engine::WebRequest request(url, "POST");
//   request.SetUploadHandler(engine::UploadHandlerRaw(json));
//   request.SetDownloadHandler(engine::DownloadHandlerBuffer());
//   request.SetRequestHeader("content-type", "application/json");
//   request.SetTimeout(20);
//   co_await request.SendWebRequest();
//   if (request.result() == engine::WebRequest::Result::Success) Use(request.downloadHandler()->text());
//
// All transfers share one curl multi handle, pumped by a per-frame tick without blocking; its
// kept-alive connections are reused. While a transfer is outstanding, the wait between frames
// moves it on as its sockets wake (under a virtual clock, up to 1/60 s of real time a frame);
// completions are still delivered by the tick.
//
// What goes on the wire: the headers exactly as set, in that order and spelling (HTTP/1.1, so
// case survives). curl adds only what HTTP itself needs: "Host" and "Content-Length" when the
// caller set none. Its default "Accept", "Expect: 100-continue" and form "Content-Type" are
// suppressed; the upload handler's content type is sent only when the caller set no
// "Content-Type". Redirects are never followed (a 3xx reply is the result). TLS peers are
// always verified (net::SetCaFile adds a trust anchor).
//
// Main thread only. Destroying the request (or Dispose) aborts a transfer in progress.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/async_operation.h"
#include "platform/net/header_list.h"

namespace engine {

namespace detail {
struct WebRequestState;
}

// The request body: bytes sent as they are.
class UploadHandlerRaw {
public:
    UploadHandlerRaw() = default;
    explicit UploadHandlerRaw(std::vector<std::uint8_t> data) : m_data(std::move(data)) {}
    explicit UploadHandlerRaw(std::string_view data) : m_data(data.begin(), data.end()) {}

    std::span<const std::uint8_t> data() const { return m_data; }
    // Sent as "Content-Type" unless the request has that header already; "" sends none.
    const std::string& contentType() const { return m_contentType; }
    void SetContentType(std::string contentType) { m_contentType = std::move(contentType); }

private:
    std::vector<std::uint8_t> m_data;
    std::string m_contentType = "application/x-www-form-urlencoded";
};

// Keeps the reply body in memory.
class DownloadHandlerBuffer {
public:
    // The body's bytes as received (no decoding).
    const std::string& text() const { return m_body; }
    std::span<const std::uint8_t> data() const {
        return {reinterpret_cast<const std::uint8_t*>(m_body.data()), m_body.size()};
    }
    bool isDone() const { return m_done; }

private:
    friend struct detail::WebRequestState;
    std::string m_body;
    bool m_done = false;
};

class WebRequest {
public:
    enum class Result {
        InProgress,           // not sent yet, or under way
        Success,              // a reply with a status below 400
        ConnectionError,      // no reply: refused, reset, TLS failure, time-out, abort
        ProtocolError,        // a reply with status 400 or above
        DataProcessingError,  // the download handler refused the body: larger than maxReplyBytes()
    };
    // What went wrong, in short: the result with time-outs told apart.
    enum class ErrorKind {
        None,     // success, or not done yet
        Network,  // no usable reply: refused, reset, TLS failure, abort
        Http,     // a reply with status 400 or above
        Timeout,  // no reply within the time-out
    };

    static constexpr std::string_view kHttpVerbGET = "GET";
    static constexpr std::string_view kHttpVerbHEAD = "HEAD";
    static constexpr std::string_view kHttpVerbPOST = "POST";
    static constexpr std::string_view kHttpVerbPUT = "PUT";
    static constexpr std::string_view kHttpVerbDELETE = "DELETE";

    WebRequest();  // GET, no URL, no handlers
    WebRequest(std::string url, std::string method);
    ~WebRequest();
    WebRequest(WebRequest&& other) noexcept;
    WebRequest& operator=(WebRequest&& other) noexcept;
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    // GET with a download buffer.
    static WebRequest Get(std::string url);
    // HEAD, no handlers.
    static WebRequest Head(std::string url);
    // DELETE, no handlers.
    static WebRequest Delete(std::string url);
    // POST / PUT of `body` as given (no re-encoding), with a download buffer.
    static WebRequest Post(std::string url, std::string_view body,
                           std::string contentType = "application/x-www-form-urlencoded");
    static WebRequest Put(std::string url, std::string_view body);

    // Settings; they are fixed once the request is sent (later changes are logged and ignored).
    const std::string& url() const;
    void SetUrl(std::string url);
    const std::string& method() const;
    void SetMethod(std::string method);

    // Appends the header, or replaces the value of the one of that name (compared without case)
    // in its place. CR and LF are removed from the value; a name that is empty or holds ':',
    // white space or control characters is refused (logged).
    void SetRequestHeader(std::string name, std::string value);
    // The value set for `name`; "" when none.
    std::string GetRequestHeader(std::string_view name) const;
    const net::HeaderList& requestHeaders() const;

    void SetUploadHandler(std::optional<UploadHandlerRaw> handler);
    const UploadHandlerRaw* uploadHandler() const;
    // Without a download handler the reply body is discarded.
    void SetDownloadHandler(std::optional<DownloadHandlerBuffer> handler);
    const DownloadHandlerBuffer* downloadHandler() const;

    // Seconds of the engine clock until the request gives up (0: no limit). curl's own
    // time-out, a few seconds of real time longer, backs it up.
    int timeout() const;
    void SetTimeout(int seconds);

    // The most a download handler keeps of a reply body, for every request sent afterwards. A
    // body that passes it ends the transfer there, nothing of it kept: DataProcessingError,
    // "Reply body larger than the limit of N bytes". The app sets it from "net.max-reply-bytes".
    static constexpr std::size_t kDefaultMaxReplyBytes = 16 * 1024 * 1024;
    static std::size_t maxReplyBytes();
    static void SetMaxReplyBytes(std::size_t bytes);

    // Starts the transfer. Completes (on the main thread, from the frame loop) when the request
    // is done, failed with the error text unless the result is Success. Sending twice returns
    // the same operation.
    AsyncOperation SendWebRequest();
    // Ends a transfer in progress: ConnectionError, "Request aborted".
    void Abort();
    // Aborts and frees everything; the request then reads as a disposed, done request.
    void Dispose();

    bool isDone() const;
    Result result() const;
    // A ConnectionError that is a time-out (the engine-clock limit or curl's backstop).
    bool timedOut() const;
    ErrorKind errorKind() const;
    // The reply's status; 0 when none arrived.
    long responseCode() const;
    // "" on success; the status line ("HTTP/1.1 404 Not Found") on a protocol error; what went
    // wrong otherwise.
    const std::string& error() const;
    // Reply headers in the order and spelling received (the final reply's, after any 1xx).
    const net::HeaderList& GetResponseHeaders() const;
    // The first value of `name` compared without case; "" when absent.
    std::string GetResponseHeader(std::string_view name) const;

private:
    std::shared_ptr<detail::WebRequestState> m_state;
};

}  // namespace engine
