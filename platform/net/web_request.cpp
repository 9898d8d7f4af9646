/*
 * Runs HTTP requests on libcurl's multi interface, paced by the engine's frames. Sending freezes a
 * request's settings and hands its shared state to the single pump, which sets up an easy handle
 * and starts it. Curl's callbacks fill the state whenever the pump performs, but a finished
 * transfer is reported from the tick; only a failed start or an abort reports at once. To end a
 * request, its handle leaves the multi handle, End records the outcome and frees the curl
 * resources, and Notify then runs the callbacks, in that order.
 */
#include "platform/net/web_request.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <system_error>

#include "platform/engine/debug.h"
#include "platform/engine/main_thread_dispatcher.h"
#include "platform/engine/process_state.h"
#include "platform/engine/runtime.h"
#include "platform/net/frame_hook.h"
#include "platform/net/tls.h"

namespace engine {
namespace detail {

// One request's settings, transfer and outcome, shared by the WebRequest and, while it runs, the
// pump's active list. Curl holds raw pointers to this object and its error buffer, so it must stay
// at one address until the easy handle is freed; moving a WebRequest moves just the shared_ptr.
struct WebRequestState {
    std::string url;
    std::string method = "GET";
    net::HeaderList headers;
    std::optional<UploadHandlerRaw> upload;
    std::optional<DownloadHandlerBuffer> download;
    int timeout = 0;
    std::size_t maxReplyBytes = 0;  // fixed when sent
    bool tooLarge = false;

    bool sent = false;
    AsyncOperation operation;
    double startedAt = 0;  // engine clock
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    WebRequest::Result result = WebRequest::Result::InProgress;
    bool timedOut = false;
    long responseCode = 0;
    std::string error;
    std::string statusLine;
    net::HeaderList responseHeaders;

    ~WebRequestState() { ReleaseCurl(); }

    // result reads InProgress even before sending, so sent must be checked as well.
    bool inProgress() const { return sent && result == WebRequest::Result::InProgress; }
    // False once the kept body would pass the limit: curl then ends the transfer.
    bool AppendBody(const char* data, std::size_t size) {
        // Without a download handler the body is accepted and dropped, and the limit does not
        // apply.
        if (!download) return true;
        // The room left is computed without wrapping below zero. With a limit of 10 and 8 bytes
        // kept, a chunk of 2 fits and a chunk of 3 is refused.
        if (size > maxReplyBytes - std::min(maxReplyBytes, download->m_body.size())) {
            tooLarge = true;
            // Swapping with an empty string gives the memory back at once, which clear() need not
            // do.
            std::string().swap(download->m_body);
            return false;
        }
        download->m_body.append(data, size);
        return true;
    }
    // Records the outcome and lets go of the transfer's curl resources (the connection stays
    // in the multi handle's cache).
    void End(WebRequest::Result outcome, std::string message) {
        // Has to be read before ReleaseCurl frees the handle. When the start failed there is no
        // handle any more and the code stays 0.
        if (easy) curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &responseCode);
        result = outcome;
        error = std::move(message);
        if (download) download->m_done = true;
        ReleaseCurl();
    }
    void ReleaseCurl() {
        // The easy handle goes before the header list, because curl uses the list without copying
        // it. Both pointers are nulled so that the destructor can call this again after End.
        if (easy) curl_easy_cleanup(easy);
        easy = nullptr;
        curl_slist_free_all(headerList);
        headerList = nullptr;
    }
    // Kept apart from End so that the pump can bring its own lists up to date before foreign
    // callbacks run.
    void Notify() const {
        if (result == WebRequest::Result::Success)
            operation.Complete();
        else
            operation.Fail(error);
    }
};

}  // namespace detail

namespace {

using detail::WebRequestState;
using Result = WebRequest::Result;

// curl's own time-out sits this much real time past the engine-clock limit.
constexpr long kBackstopSeconds = 5;
const std::string kTimeoutText = "Request timeout";
const std::string kAbortText = "Request aborted";

using net::detail::EngineNow;

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

// Returning less than was offered makes curl stop with a write error; Finish looks at tooLarge
// first and reports the limit instead.
std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    return static_cast<WebRequestState*>(user)->AppendBody(data, size * count) ? size * count : 0;
}

std::atomic<std::size_t> g_maxReplyBytes{WebRequest::kDefaultMaxReplyBytes};
const bool kMaxReplyReset =
    engine::OnProcessReset([] { g_maxReplyBytes.store(WebRequest::kDefaultMaxReplyBytes); });

// Curl passes one header line per call, with its line ending and no terminating null. A line that
// fits no case is skipped but still reported as consumed, since a smaller count would end the
// transfer.
std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto& s = *static_cast<WebRequestState*>(user);
    std::string_view line(data, size * count);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    if (line.starts_with("HTTP/")) {
        // A new reply begins (the final one after any 1xx).
        s.statusLine = std::string(Trim(line));
        s.responseHeaders.clear();
    } else if (line.empty()) {
        // end of the head
    } else if (line.front() == ' ' || line.front() == '\t') {
        // A folded line extends the value before it: "a" followed by "  b" becomes "a b". With no
        // header before it, the line is dropped.
        if (!s.responseHeaders.empty()) {  // an obsolete folded continuation
            auto& value = s.responseHeaders.back().second;
            value += ' ';
            value += Trim(line);
        }
    } else if (auto colon = line.find(':'); colon != std::string_view::npos) {
        s.responseHeaders.emplace_back(std::string(line.substr(0, colon)), std::string(Trim(line.substr(colon + 1))));
    }
    return size * count;
}

bool AppendHeader(curl_slist*& list, const std::string& line) {
    // On failure curl_slist_append returns null and leaves the old list as it was, so the pointer
    // is replaced only on success and the lines so far can still be freed.
    curl_slist* grown = curl_slist_append(list, line.c_str());
    if (!grown) return false;
    list = grown;
    return true;
}

// The header lines in the caller's order, then the suppressions of curl's own defaults.
bool BuildHeaderList(WebRequestState& s, bool sendsBody) {
    // curl would move a caller's "Host" to the front and respell it. A leading "Host:" removes
    // curl's own, so the caller's goes out as a plain header, in its place and spelling.
    if (net::FindHeader(s.headers, "Host") && !AppendHeader(s.headerList, "Host:")) return false;
    bool hasType = false, hasAccept = false, hasExpect = false;
    for (const auto& [name, value] : s.headers) {
        hasType = hasType || net::HeaderNameEquals(name, "Content-Type");
        hasAccept = hasAccept || net::HeaderNameEquals(name, "Accept");
        hasExpect = hasExpect || net::HeaderNameEquals(name, "Expect");
        // "Name;" is curl's spelling of a header with an empty value ("Name:" would remove it).
        if (!AppendHeader(s.headerList, value.empty() ? name + ";" : name + ": " + value)) return false;
    }
    // With a body and no type from the caller or the upload handler, the bare "Content-Type:"
    // keeps curl from adding its default form type.
    if (sendsBody && !hasType) {
        const std::string type = s.upload ? s.upload->contentType() : std::string();
        if (!AppendHeader(s.headerList, type.empty() ? "Content-Type:" : "Content-Type: " + type)) return false;
    }
    if (!hasAccept && !AppendHeader(s.headerList, "Accept:")) return false;
    // Without this, curl may send "Expect: 100-continue" ahead of a larger body and wait for the
    // interim reply.
    if (!hasExpect && !AppendHeader(s.headerList, "Expect:")) return false;
    return true;
}

CURLcode Configure(WebRequestState& s) {
    CURL* c = s.easy;
    CURLcode rc = CURLE_OK;
    // The first failure sticks: later options are skipped, and rc still names the original cause.
    auto set = [&](CURLoption option, auto value) {
        if (rc == CURLE_OK) rc = curl_easy_setopt(c, option, value);
    };
    set(CURLOPT_URL, s.url.c_str());
    set(CURLOPT_ERRORBUFFER, s.errorBuffer);
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_PROTOCOLS_STR, "http,https");
    // HTTP/1.1 keeps header names as written (HTTP/2 would lower-case them).
    set(CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    set(CURLOPT_FOLLOWLOCATION, 0L);
    set(CURLOPT_SSL_VERIFYPEER, 1L);
    set(CURLOPT_SSL_VERIFYHOST, 2L);
    // CAINFO alone would replace the system's bundle; the system's hashed folder keeps it.
    if (std::string ca = net::CaFile(); !ca.empty()) {
        set(CURLOPT_CAINFO, ca.c_str());
        set(CURLOPT_CAPATH, net::SystemCaDirectory().c_str());
    }
    set(CURLOPT_WRITEFUNCTION, &OnBody);
    set(CURLOPT_WRITEDATA, static_cast<void*>(&s));
    set(CURLOPT_HEADERFUNCTION, &OnHeader);
    set(CURLOPT_HEADERDATA, static_cast<void*>(&s));
    // A timeout of 10 gives curl 15000 ms, while Tick ends the request once 10 engine seconds have
    // passed. With 0, neither limit is set.
    if (s.timeout > 0) set(CURLOPT_TIMEOUT_MS, (static_cast<long>(s.timeout) + kBackstopSeconds) * 1000L);

    const std::string& m = s.method;
    const bool head = m == WebRequest::kHttpVerbHEAD;
    // POST and PUT send a body even without an upload handler, as a length of 0; other methods,
    // except HEAD, do so only with a handler. Curl does not copy the bytes given as POSTFIELDS, so
    // they must stay in place until the transfer ends, which is one reason a sent request cannot
    // be changed.
    const bool sendsBody = !head && (s.upload || m == WebRequest::kHttpVerbPOST || m == WebRequest::kHttpVerbPUT);
    if (head) {
        set(CURLOPT_NOBODY, 1L);
    } else if (sendsBody) {
        // The body from memory with its size known: "Content-Length", never chunked.
        auto data = s.upload ? s.upload->data() : std::span<const std::uint8_t>();
        set(CURLOPT_POSTFIELDS, data.empty() ? "" : reinterpret_cast<const char*>(data.data()));
        set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(data.size()));
        // POSTFIELDS makes the request a POST, so for PUT and others the verb alone is replaced
        // and the body handling stays.
        if (m != WebRequest::kHttpVerbPOST) set(CURLOPT_CUSTOMREQUEST, m.c_str());
    } else if (m == WebRequest::kHttpVerbGET) {
        set(CURLOPT_HTTPGET, 1L);
    } else {
        set(CURLOPT_CUSTOMREQUEST, m.c_str());
    }
    if (rc != CURLE_OK) return rc;
    // A list cut short by a failure stays in s.headerList, where the caller's ReleaseCurl frees
    // it.
    if (!BuildHeaderList(s, sendsBody)) return CURLE_OUT_OF_MEMORY;
    set(CURLOPT_HTTPHEADER, s.headerList);
    return rc;
}

// curl's own account, with the system's reason when it left that out ("Connection refused").
std::string FailureText(WebRequestState& s, CURLcode code) {
    // Curl does not fill the buffer for every error, so its general text for the code stands in
    // when the buffer is empty. The easy handle is still needed below, so this has to run before
    // End.
    std::string text = s.errorBuffer[0] ? s.errorBuffer : curl_easy_strerror(code);
    long osErrno = 0;
    if (s.easy && curl_easy_getinfo(s.easy, CURLINFO_OS_ERRNO, &osErrno) == CURLE_OK && osErrno != 0) {
        std::string reason = std::generic_category().message(static_cast<int>(osErrno));
        // Added only when curl's text lacks it, so the reason does not appear twice.
        if (text.find(reason) == std::string::npos) text += " (" + reason + ")";
    }
    return text;
}

// The one multi handle. Its tick moves every transfer on without blocking and delivers those
// that ended; its io waiter spends the wait between frames moving them on as sockets wake.
class CurlPump {
public:
    static CurlPump& Instance() {
        static CurlPump pump;
        return pump;
    }

    // False with the reason when the transfer cannot start.
    bool Start(const std::shared_ptr<WebRequestState>& state, std::string& error) {
        if (!m_multi) {
            error = "the HTTP client could not be set up";
            return false;
        }
        if (!m_hook.Ensure()) {
            error = "WebRequest needs a running engine Runtime";
            return false;
        }
        state->easy = curl_easy_init();
        if (!state->easy) {
            error = "cannot create a transfer";
            return false;
        }
        CURLcode rc = Configure(*state);
        if (rc == CURLE_OK && curl_multi_add_handle(m_multi, state->easy) != CURLM_OK) rc = CURLE_FAILED_INIT;
        // At this point the handle is in neither the multi handle nor m_active, so releasing the
        // curl resources is all the clean-up needed.
        if (rc != CURLE_OK) {
            error = state->errorBuffer[0] ? state->errorBuffer : curl_easy_strerror(rc);
            state->ReleaseCurl();
            return false;
        }
        state->startedAt = EngineNow();
        // The list's own reference keeps the state alive for curl's callbacks as long as the
        // transfer is in it.
        m_active.push_back(state);
        curl_multi_perform(m_multi, &m_running);  // starts connecting now; completions wait for the tick
        return true;
    }

    // Must come before End, since a handle has to leave the multi handle before it is freed. The
    // erase can drop a reference to the state, so callers keep their own shared_ptr across the
    // call.
    void Remove(WebRequestState& state) {
        if (state.easy) curl_multi_remove_handle(m_multi, state.easy);
        std::erase_if(m_active, [&](const auto& s) { return s.get() == &state; });
    }

private:
    CurlPump()
        : m_hook([this] { Tick(); }, [this] { return HasOutstanding(); },
                 [this](std::chrono::microseconds budget) { Wait(budget); }) {
        static std::once_flag once;
        std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
        m_multi = curl_multi_init();
        if (!m_multi) Debug::LogError("WebRequest: cannot create the curl multi handle");
    }

    ~CurlPump() {
        // Easy handles are taken out and freed first, and the multi handle is cleaned up last,
        // which is the order libcurl asks for.
        for (auto& s : m_active) {
            curl_multi_remove_handle(m_multi, s->easy);
            s->ReleaseCurl();
        }
        m_active.clear();
        if (m_multi) curl_multi_cleanup(m_multi);
    }

    void Tick() {
        if (m_active.empty()) return;
        curl_multi_perform(m_multi, &m_running);

        struct Ended {
            std::shared_ptr<WebRequestState> state;
            CURLcode code;
        };
        // Ended transfers are gathered first and removed later: Remove edits m_active, which is
        // still being searched here, and taking a handle out of the multi handle invalidates the
        // message read from it.
        std::vector<Ended> ended;
        int queued = 0;
        while (CURLMsg* msg = curl_multi_info_read(m_multi, &queued)) {
            if (msg->msg != CURLMSG_DONE) continue;
            auto it = std::find_if(m_active.begin(), m_active.end(),
                                   [&](const auto& s) { return s->easy == msg->easy_handle; });
            if (it != m_active.end()) ended.push_back({*it, msg->data.result});
        }
        const double now = EngineNow();
        for (const auto& s : m_active) {
            // A request started at 100 with a timeout of 30 ends on the first tick at or after
            // 130.
            if (s->timeout <= 0 || now - s->startedAt < s->timeout) continue;
            // A transfer that finished in this same tick keeps its real outcome and is not listed,
            // and so finished, twice.
            bool done = std::any_of(ended.begin(), ended.end(), [&](const Ended& e) { return e.state == s; });
            if (!done) ended.push_back({s, CURLE_OPERATION_TIMEDOUT});
        }
        // All outcomes are recorded before the first callback runs, so a callback that looks at
        // another request ended in this tick sees it done.
        for (auto& e : ended) {
            Remove(*e.state);
            Finish(*e.state, e.code);
        }
        // Completion callbacks may send or destroy requests: the pump is consistent by now.
        for (auto& e : ended) e.state->Notify();
    }

    static void Finish(WebRequestState& s, CURLcode code) {
        // Checked first because a refused body reaches this point as a curl write error, or as a
        // time-out if the limit passed in the same tick.
        if (s.tooLarge) {
            s.End(Result::DataProcessingError,
                  "Reply body larger than the limit of " + std::to_string(s.maxReplyBytes) + " bytes");
        } else if (code == CURLE_OPERATION_TIMEDOUT) {
            // Both the engine-clock limit and curl's own time-out arrive with this code, so they
            // read the same to the caller.
            s.timedOut = true;
            s.End(Result::ConnectionError, kTimeoutText);
        } else if (code != CURLE_OK) {
            s.End(Result::ConnectionError, FailureText(s, code));
        } else {
            long status = 0;
            curl_easy_getinfo(s.easy, CURLINFO_RESPONSE_CODE, &status);
            // Curl treats an HTTP error status as a completed transfer, so it is sorted out here:
            // a 404 fails with its status line as the text. Redirects are not followed, so a 302
            // counts as success and its headers can be read.
            if (status >= 400)
                s.End(Result::ProtocolError, s.statusLine.empty() ? "HTTP " + std::to_string(status) : s.statusLine);
            else
                s.End(Result::Success, {});
        }
    }

    // A transfer still on the wire; one that ended in a wait is only waiting for the tick.
    bool HasOutstanding() const { return !m_active.empty() && m_running > 0; }

    // Moves the transfers on as far as the sockets allow; the ended ones are read at the tick.
    void Wait(std::chrono::microseconds budget) {
        // Whole milliseconds only: 2500 microseconds wait up to 2 ms, and 900 give 0, which skips
        // the poll and just performs.
        const auto ms = static_cast<int>(budget.count() / 1000);
        if (ms > 0) curl_multi_poll(m_multi, nullptr, 0, ms, nullptr);
        curl_multi_perform(m_multi, &m_running);
    }

    CURLM* m_multi = nullptr;
    int m_running = 0;  // transfers curl still runs, as of its last perform
    std::vector<std::shared_ptr<WebRequestState>> m_active;
    // Declared last, so it is built after the members its callbacks use and destroyed before them.
    net::detail::FrameHook m_hook;
};

// What a disposed (or moved-from) request reads as.
const WebRequestState& Disposed() {
    // Static because the getters return references into it. It was never sent, so it reads as an
    // empty GET with the result InProgress, although isDone is true for a disposed request.
    static const WebRequestState state;
    return state;
}

}  // namespace

// ---- WebRequest ----------------------------------------------------------------------------

WebRequest::WebRequest() : m_state(std::make_shared<WebRequestState>()) {}

WebRequest::WebRequest(std::string url, std::string method) : WebRequest() {
    m_state->url = std::move(url);
    m_state->method = std::move(method);
}

WebRequest::~WebRequest() { Dispose(); }

WebRequest::WebRequest(WebRequest&& other) noexcept = default;

WebRequest& WebRequest::operator=(WebRequest&& other) noexcept {
    if (this != &other) {
        // A request still running here is aborted, and its callbacks run, before the other's state
        // moves in. The other request is left reading as disposed.
        Dispose();
        m_state = std::move(other.m_state);
    }
    return *this;
}

WebRequest WebRequest::Get(std::string url) {
    WebRequest r(std::move(url), std::string(kHttpVerbGET));
    r.SetDownloadHandler(DownloadHandlerBuffer());
    return r;
}

// Neither this nor Delete attaches a download handler, so a reply body is discarded unless the
// caller sets one before sending.
WebRequest WebRequest::Head(std::string url) { return WebRequest(std::move(url), std::string(kHttpVerbHEAD)); }

WebRequest WebRequest::Delete(std::string url) { return WebRequest(std::move(url), std::string(kHttpVerbDELETE)); }

WebRequest WebRequest::Post(std::string url, std::string_view body, std::string contentType) {
    WebRequest r(std::move(url), std::string(kHttpVerbPOST));
    UploadHandlerRaw upload(body);
    upload.SetContentType(std::move(contentType));
    r.SetUploadHandler(std::move(upload));
    r.SetDownloadHandler(DownloadHandlerBuffer());
    return r;
}

WebRequest WebRequest::Put(std::string url, std::string_view body) {
    WebRequest r(std::move(url), std::string(kHttpVerbPUT));
    r.SetUploadHandler(UploadHandlerRaw(body));
    r.SetDownloadHandler(DownloadHandlerBuffer());
    return r;
}

namespace {
// Settings are frozen once sent; false (and a log line) then.
bool Changeable(const std::shared_ptr<WebRequestState>& s, const char* what) {
    if (!s) return false;
    if (!s->sent) return true;
    Debug::LogError(std::string("WebRequest: cannot change the ") + what + " of a request already sent");
    return false;
}
}  // namespace

const std::string& WebRequest::url() const { return (m_state ? *m_state : Disposed()).url; }
void WebRequest::SetUrl(std::string url) {
    if (Changeable(m_state, "URL")) m_state->url = std::move(url);
}

const std::string& WebRequest::method() const { return (m_state ? *m_state : Disposed()).method; }
void WebRequest::SetMethod(std::string method) {
    if (Changeable(m_state, "method")) m_state->method = std::move(method);
}

void WebRequest::SetRequestHeader(std::string name, std::string value) {
    if (!Changeable(m_state, "headers")) return;
    if (!net::IsValidHeaderName(name)) {
        Debug::LogError("WebRequest: refused the header name \"" + name + "\"");
        return;
    }
    // A line break inside the value would otherwise begin a header line of its own.
    value = net::WithoutLineBreaks(std::move(value));
    for (auto& [n, v] : m_state->headers) {
        if (net::HeaderNameEquals(n, name)) {
            // A repeated name keeps its first place and spelling and takes the new value, so the
            // list does not grow.
            v = std::move(value);
            return;
        }
    }
    m_state->headers.emplace_back(std::move(name), std::move(value));
}

std::string WebRequest::GetRequestHeader(std::string_view name) const {
    auto v = net::FindHeader(requestHeaders(), name);
    // An absent header and one with an empty value both read as an empty string.
    return v ? std::string(*v) : std::string();
}

const net::HeaderList& WebRequest::requestHeaders() const { return (m_state ? *m_state : Disposed()).headers; }

void WebRequest::SetUploadHandler(std::optional<UploadHandlerRaw> handler) {
    if (Changeable(m_state, "upload handler")) m_state->upload = std::move(handler);
}
const UploadHandlerRaw* WebRequest::uploadHandler() const {
    return m_state && m_state->upload ? &*m_state->upload : nullptr;
}

void WebRequest::SetDownloadHandler(std::optional<DownloadHandlerBuffer> handler) {
    if (Changeable(m_state, "download handler")) m_state->download = std::move(handler);
}
const DownloadHandlerBuffer* WebRequest::downloadHandler() const {
    return m_state && m_state->download ? &*m_state->download : nullptr;
}

int WebRequest::timeout() const { return (m_state ? *m_state : Disposed()).timeout; }
void WebRequest::SetTimeout(int seconds) {
    // Negative values become 0, which means no limit.
    if (Changeable(m_state, "time-out")) m_state->timeout = std::max(0, seconds);
}

std::size_t WebRequest::maxReplyBytes() { return g_maxReplyBytes.load(); }
void WebRequest::SetMaxReplyBytes(std::size_t bytes) { g_maxReplyBytes.store(bytes); }

AsyncOperation WebRequest::SendWebRequest() {
    ORVEL_ASSERT_MAIN_THREAD("WebRequest::SendWebRequest");
    if (!m_state) {
        Debug::LogError("WebRequest: cannot send a disposed request");
        auto op = AsyncOperation::Create();
        op.Fail("disposed");
        return op;
    }
    auto& s = *m_state;
    // A second send starts nothing and returns the first operation, so both callers wait for the
    // same outcome.
    if (s.sent) {
        Debug::LogError("WebRequest: the request was sent already");
        return s.operation;
    }
    s.sent = true;
    // Copied at sending, so a later SetMaxReplyBytes affects only requests sent after it.
    s.maxReplyBytes = g_maxReplyBytes.load();
    s.operation = AsyncOperation::Create();
    std::string error;
    // A start that fails is reported through the operation, which has already failed when it is
    // returned; callers need no second error path.
    if (!CurlPump::Instance().Start(m_state, error)) {
        s.End(Result::ConnectionError, std::move(error));
        s.Notify();
    }
    return s.operation;
}

void WebRequest::Abort() {
    // End changes the result, so a callback that calls Abort again returns here.
    if (!m_state || !m_state->inProgress()) return;
    auto keep = m_state;  // completion callbacks may drop this request
    CurlPump::Instance().Remove(*keep);
    keep->End(Result::ConnectionError, kAbortText);
    keep->Notify();
}

void WebRequest::Dispose() {
    // Aborting first makes a pending operation fail instead of staying open. Its callbacks run
    // before this request lets go of the state.
    Abort();
    m_state.reset();
}

bool WebRequest::isDone() const {
    // A disposed request counts as done so that a loop waiting on it ends; one not yet sent does
    // not.
    return !m_state || (m_state->sent && m_state->result != Result::InProgress);
}
WebRequest::Result WebRequest::result() const { return (m_state ? *m_state : Disposed()).result; }
bool WebRequest::timedOut() const { return (m_state ? *m_state : Disposed()).timedOut; }
WebRequest::ErrorKind WebRequest::errorKind() const {
    switch (result()) {
        case Result::InProgress:
        case Result::Success: return ErrorKind::None;
        case Result::ProtocolError: return ErrorKind::Http;
        case Result::ConnectionError: return timedOut() ? ErrorKind::Timeout : ErrorKind::Network;
        // An oversized reply counts as a network failure here; result() still tells the two apart.
        case Result::DataProcessingError: return ErrorKind::Network;
    }
    return ErrorKind::Network;
}
long WebRequest::responseCode() const { return (m_state ? *m_state : Disposed()).responseCode; }
const std::string& WebRequest::error() const { return (m_state ? *m_state : Disposed()).error; }
const net::HeaderList& WebRequest::GetResponseHeaders() const {
    return (m_state ? *m_state : Disposed()).responseHeaders;
}
std::string WebRequest::GetResponseHeader(std::string_view name) const {
    auto v = net::FindHeader(GetResponseHeaders(), name);
    return v ? std::string(*v) : std::string();
}

}  // namespace engine
