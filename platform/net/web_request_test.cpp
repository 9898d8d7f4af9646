#include "platform/net/web_request.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <mutex>

#include "platform/engine/application.h"
#include "platform/engine/routine.h"
#include "platform/engine/runtime.h"
#include "platform/engine/testing/temp_dir.h"
#include "platform/engine/time.h"
#include "platform/net/tls.h"
#include "platform/net/testing/net_fixture.h"

namespace engine {
namespace {

using net::HeaderList;
using orvel::testing::HostKind;
using orvel::testing::IoOutstanding;
using orvel::testing::LoopbackPort;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using Result = WebRequest::Result;
using ErrorKind = WebRequest::ErrorKind;

class WebRequestTest : public orvel::testing::NetTest {
protected:
    // Sends and runs frames until the request is done.
    void Run(WebRequest& request, double seconds = 30) {
        auto op = request.SendWebRequest();
        ASSERT_TRUE(RunUntilDone(op, seconds)) << request.url();
        EXPECT_TRUE(request.isDone());
    }

    sandbox::JournalEntry OnlyEntry() {
        auto entries = sandbox.Journal().Snapshot();
        EXPECT_EQ(entries.size(), 1u);
        return entries.empty() ? sandbox::JournalEntry{} : entries.front();
    }
};

HeaderList ToList(const sandbox::Headers& headers) { return {headers.begin(), headers.end()}; }

// Eleven headers of mixed case arrive in the order and spelling given, with only "Host" added:
// no "Accept", no "Expect", no "Content-Type".
TEST_F(WebRequestTest, GetSendsExactlyTheHeadersGiven) {
    const HeaderList sent{{"X-Amz-Content-SHA256", "e3b0c442"}, {"content-type", "application/json"},
                          {"X-Zun-Version", "3.5.2"},            {"X-Zun-Game-Version", "1.0"},
                          {"X-Zun-Game-Id", "7"},                {"X-Zun-Instance-Id", "abc"},
                          {"X-Zun-Os", "Android"},               {"X-Amz-Security-Token", "token"},
                          {"player-Id", "p1"},                   {"x-zun-geo-country-code", "ES"},
                          {"X-Empty", ""}};
    auto request = WebRequest::Get(Url(HostKind::Api, "v1/player?a=b%26c&x"));
    for (const auto& [name, value] : sent) request.SetRequestHeader(name, value);
    Run(request);

    auto entry = OnlyEntry();
    EXPECT_EQ(entry.method, "GET");
    EXPECT_EQ(entry.target, "/v1/player?a=b%26c&x");
    HeaderList expected{{"Host", sandbox.Authority(HostKind::Api)}};
    expected.insert(expected.end(), sent.begin(), sent.end());
    EXPECT_THAT(ToList(entry.headers), ElementsAreArray(expected));
}

// A "Host" and "content-length" the caller set (the signer signs them) are the ones sent, in
// their place and spelling; curl adds no second one.
TEST_F(WebRequestTest, CallerHostAndContentLengthAreSentAsGiven) {
    const std::string body = R"({"amount":25.1})";
    WebRequest request(Url(HostKind::Api, "v1/bank"), "POST");
    request.SetUploadHandler(UploadHandlerRaw(body));
    const HeaderList sent{{"content-type", "application/json"},
                          {"content-length", std::to_string(body.size())},
                          {"X-Amz-Date", "20240301T120000Z"},
                          {"host", sandbox.Authority(HostKind::Api)},
                          {"Authorization", "AWS4-HMAC-SHA256 Credential=x"}};
    for (const auto& [name, value] : sent) request.SetRequestHeader(name, value);
    Run(request);

    auto entry = OnlyEntry();
    EXPECT_EQ(entry.method, "POST");
    EXPECT_EQ(entry.body, body);
    EXPECT_THAT(ToList(entry.headers), ElementsAreArray(sent));
}

// The body goes byte for byte (NUL and high bytes included) with every verb that carries one,
// and its Content-Length is curl's when the caller set none. The journal keeps its first 64 KB;
// the route sees it whole.
TEST_F(WebRequestTest, BodyArrivesIntactForEveryVerb) {
    std::vector<std::uint8_t> bytes(70000);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 % 256);
    const std::string asText(bytes.begin(), bytes.end());
    std::mutex mutex;
    std::string received;
    sandbox.AddRoute("*", "upload", [&](const sandbox::Request& r) {
        std::lock_guard lock(mutex);
        received = r.body;
        return sandbox::Response::Text(404, "not here");
    });
    for (const char* verb : {"POST", "PUT", "DELETE"}) {
        SCOPED_TRACE(verb);
        sandbox.Journal().Clear();
        WebRequest request(Url(HostKind::Api, "v1/upload"), verb);
        UploadHandlerRaw upload(bytes);
        upload.SetContentType("application/octet-stream");
        request.SetUploadHandler(std::move(upload));
        Run(request);

        auto entry = OnlyEntry();
        EXPECT_EQ(entry.method, verb);
        {
            std::lock_guard lock(mutex);
            EXPECT_TRUE(received == asText) << "body of " << received.size() << " bytes differs";
        }
        EXPECT_TRUE(entry.body == asText.substr(0, sandbox::kMaxJournalBody));
        EXPECT_EQ(entry.bodySize, asText.size());
        EXPECT_THAT(ToList(entry.headers),
                    ElementsAreArray(HeaderList{{"Host", sandbox.Authority(HostKind::Api)},
                                                {"Content-Type", "application/octet-stream"},
                                                {"Content-Length", std::to_string(bytes.size())}}));
    }
}

// The upload's content type is sent only when the caller set none; "" sends none at all.
TEST_F(WebRequestTest, UploadContentTypeYieldsToTheCallers) {
    struct Case {
        std::optional<std::string> callerType;
        std::optional<std::string> uploadType;  // nullopt: the handler's default
        std::vector<std::string> sentTypes;
    };
    const std::vector<Case> cases{
        {std::nullopt, std::nullopt, {"application/x-www-form-urlencoded"}},
        {std::nullopt, "text/plain", {"text/plain"}},
        {std::nullopt, "", {}},
        {"application/json", std::nullopt, {"application/json"}},
        {"application/json", "", {"application/json"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.callerType.value_or("(no header)") + " / " + c.uploadType.value_or("(default)"));
        sandbox.Journal().Clear();
        WebRequest request(Url(HostKind::Api, "v1/form"), "POST");
        UploadHandlerRaw upload(std::string_view("a=1&b=2"));
        if (c.uploadType) upload.SetContentType(*c.uploadType);
        request.SetUploadHandler(std::move(upload));
        if (c.callerType) request.SetRequestHeader("content-type", *c.callerType);
        Run(request);

        std::vector<std::string> types;
        for (const auto& [name, value] : OnlyEntry().headers) {
            if (net::HeaderNameEquals(name, "Content-Type")) types.push_back(value);
        }
        EXPECT_EQ(types, c.sentTypes);
    }
}

// A reply of 400 or above is a protocol error: its status line as the error, its body and
// headers (in the order received) kept.
TEST_F(WebRequestTest, HttpErrorGivesProtocolErrorWithBodyAndHeaders) {
    auto request = WebRequest::Get(Url(HostKind::Api, "v1/missing"));
    auto op = request.SendWebRequest();
    ASSERT_TRUE(RunUntilDone(op));
    EXPECT_EQ(request.result(), Result::ProtocolError);
    EXPECT_EQ(request.responseCode(), 404);
    EXPECT_EQ(request.error(), "HTTP/1.1 404 Not Found");
    EXPECT_EQ(request.errorKind(), ErrorKind::Http);
    EXPECT_FALSE(request.timedOut());
    EXPECT_TRUE(op.hasError());
    EXPECT_EQ(op.error(), request.error());
    ASSERT_NE(request.downloadHandler(), nullptr);
    EXPECT_THAT(request.downloadHandler()->text(), HasSubstr("NotFound"));
    EXPECT_EQ(request.GetResponseHeader("content-length"),
              std::to_string(request.downloadHandler()->text().size()));
    ASSERT_FALSE(request.GetResponseHeaders().empty());
}

// Errors without a reply: each a connection error with a message that says what happened.
TEST_F(WebRequestTest, ConnectionFailuresGiveTheirMessage) {
    LoopbackPort refusing(LoopbackPort::Refusing);
    struct Case {
        const char* what;
        std::string url;
        std::string caFile;
        const char* message;
    };
    const std::vector<Case> cases{
        {"refused", "https://127.0.0.1:" + std::to_string(refusing.port()) + "/", sandbox.caFile(),
         "Connection refused"},
        {"untrusted peer", Url(HostKind::Api, "v1/x"), "", "SSL certificate problem"},
        {"plain HTTP to a TLS port", "http://" + sandbox.Authority(HostKind::Api) + "/v1/x", sandbox.caFile(), ""},
        {"unknown scheme", "ftp://127.0.0.1/", sandbox.caFile(), "ftp"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        net::SetCaFile(c.caFile);
        auto request = WebRequest::Get(c.url);
        Run(request);
        EXPECT_EQ(request.result(), Result::ConnectionError);
        EXPECT_EQ(request.responseCode(), 0);
        EXPECT_FALSE(request.timedOut());
        EXPECT_EQ(request.errorKind(), ErrorKind::Network);
        EXPECT_FALSE(request.error().empty());
        EXPECT_THAT(request.error(), HasSubstr(c.message));
    }
    EXPECT_EQ(sandbox.Journal().Size(), 0u);
}

// The sandbox's CA is the anchor that makes its certificate trusted: without it the same
// request fails verification.
TEST_F(WebRequestTest, TheCaFileAddsATrustAnchor) {
    auto trusted = WebRequest::Get(Url(HostKind::Api, "v1/x"));
    Run(trusted);
    EXPECT_EQ(trusted.result(), Result::ProtocolError) << trusted.error();

    net::SetCaFile("");
    auto untrusted = WebRequest::Get(Url(HostKind::Api, "v1/x"));
    Run(untrusted);
    EXPECT_EQ(untrusted.result(), Result::ConnectionError);
    EXPECT_THAT(untrusted.error(), HasSubstr("certificate"));
}

TEST_F(WebRequestTest, CaFileThatCannotBeUsedIsToldInOneLine) {
    orvel::testing::TempDir tmp;
    std::ofstream(tmp / "empty.pem");
    struct Case {
        std::string path;
        const char* why;  // "" when usable
    };
    const Case cases[] = {
        {sandbox.caFile(), ""},
        {tmp / "missing.pem", "No such file or directory"},
        {tmp.path().string(), "not a file"},
        {tmp / "empty.pem", "it is empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string error;
        EXPECT_EQ(net::CheckCaFile(c.path, error), *c.why == '\0');
        if (*c.why) {
            EXPECT_EQ(error, "the CA file " + c.path + " (tls.ca-file) cannot be used: " + c.why);
        }
    }
}

Routine Fetch(std::string url, std::string* body, long* status) {
    auto request = WebRequest::Get(std::move(url));
    co_await request.SendWebRequest();
    *status = request.responseCode();
    *body = request.downloadHandler()->text();
}

// A routine awaits the operation; the frame loop goes on meanwhile.
TEST_F(WebRequestTest, AwaitedFromARoutine) {
    std::string body;
    long status = -1;
    auto routine = Runtime::StartCoroutine(Fetch(Url(HostKind::Api, "v1/nothing"), &body, &status));
    ASSERT_TRUE(runtime.RunUntil([&] { return routine.isDone(); }, 30));
    EXPECT_EQ(status, 404);
    EXPECT_THAT(body, HasSubstr("nothing at /v1/nothing"));
}

// A stalled route ends with the time-out after the set engine-clock seconds; the frame loop
// runs on meanwhile, each frame waiting no more than its share of real time, and only while
// the transfer is outstanding.
TEST_F(WebRequestTest, StalledRouteEndsWithTheTimeOut) {
    sandbox.SetFault(HostKind::Api, "GET", "slow", sandbox::Fault::Stall());
    auto request = WebRequest::Get(Url(HostKind::Api, "v1/slow"));
    request.SetTimeout(2);
    int frames = 0;
    Runtime::AddTick([&] { ++frames; });
    const double start = runtime.clock().Now();
    auto op = request.SendWebRequest();
    EXPECT_TRUE(IoOutstanding(runtime));
    ASSERT_TRUE(RunUntilDone(op, 10));
    EXPECT_FALSE(IoOutstanding(runtime));
    const double elapsed = runtime.clock().Now() - start;
    EXPECT_EQ(request.result(), Result::ConnectionError);
    EXPECT_EQ(request.errorKind(), ErrorKind::Timeout);
    EXPECT_TRUE(request.timedOut());
    EXPECT_EQ(request.error(), "Request timeout");
    EXPECT_EQ(request.responseCode(), 0);
    EXPECT_GE(elapsed, 2.0);
    EXPECT_LE(elapsed, 2.0 + 2 * runtime.frameSeconds());
    EXPECT_GE(frames, 119);
    EXPECT_EQ(sandbox.Journal().Size(), 1u);  // it did arrive; no reply came
}

// What each kind of reply or broken reply comes out as. Requests are sent once, redirects never
// followed; the one resend is curl's own: a kept-alive connection that closes before a single
// byte of the reply is taken for a stale one and the request goes once more on a fresh one
// (libcurl has no switch for that short of giving up connection reuse).
TEST_F(WebRequestTest, OutcomeOfEachReply) {
    sandbox.AddRoute("GET", "moved", [](const sandbox::Request&) {
        return sandbox::Response{302, {{"Location", "/v1/elsewhere"}}, ""};
    });
    sandbox.AddRoute("GET", "data", [](const sandbox::Request&) {
        return sandbox::Response::Json(200, R"({"items":[1,2,3,4,5,6,7,8,9,10,11,12]})");
    });
    struct Case {
        const char* what;
        std::optional<sandbox::Fault> fault;
        const char* path;
        Result result;
        long status;
        const char* error;  // a fragment
        const char* body;
        std::size_t sent = 1;
    };
    const std::vector<Case> cases{
        {"dropped before the reply, fresh connection", sandbox::Fault::Drop(), "v1/data", Result::ConnectionError,
         0, "Empty reply from server", ""},
        {"ok", std::nullopt, "v1/data", Result::Success, 200, "", R"({"items":[1,2,3,4,5,6,7,8,9,10,11,12]})"},
        {"redirect, not followed", std::nullopt, "v1/moved", Result::Success, 302, "", ""},
        {"status with a body", sandbox::Fault::Status(503, R"({"code":"Busy"})"), "v1/data", Result::ProtocolError,
         503, "HTTP/1.1 503 Service Unavailable", R"({"code":"Busy"})"},
        {"malformed body: not the transport's business", sandbox::Fault::Malformed(), "v1/data", Result::Success, 200,
         "", "{\"malformed\": "},
        {"dropped before the reply, kept-alive connection", sandbox::Fault::Drop(), "v1/data",
         Result::ConnectionError, 0, "Empty reply from server", "", 2},
        {"dropped mid-reply", sandbox::Fault::DropMidReply(), "v1/data", Result::ConnectionError, 200,
         "transfer closed", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sandbox.ClearFaults();
        if (c.fault) sandbox.SetFault(HostKind::Api, "GET", "data", *c.fault);
        sandbox.Journal().Clear();
        auto request = WebRequest::Get(Url(HostKind::Api, c.path));
        Run(request);
        EXPECT_EQ(request.result(), c.result);
        EXPECT_EQ(request.responseCode(), c.status);
        EXPECT_THAT(request.error(), HasSubstr(c.error));
        if (c.body) {
            EXPECT_EQ(request.downloadHandler()->text(), c.body);
        }
        EXPECT_EQ(sandbox.Journal().Size(), c.sent);
    }
}

// A body past the limit ends the transfer there and nothing of it is kept; the next request
// still goes out.
TEST_F(WebRequestTest, ReplyBodyPastTheLimitIsRefused) {
    const std::string big(WebRequest::kDefaultMaxReplyBytes + 1, 'x');
    const std::string thousand(1000, 'y');
    sandbox.AddRoute("GET", "big", [&](const sandbox::Request&) { return sandbox::Response::Text(200, big); });
    sandbox.AddRoute("GET", "thousand",
                     [&](const sandbox::Request&) { return sandbox::Response::Text(200, thousand); });
    struct Case {
        std::size_t limit;
        const char* path;
        Result result;
        const char* error;
        std::size_t bodySize;
    };
    const Case cases[] = {
        {WebRequest::kDefaultMaxReplyBytes, "v1/big", Result::DataProcessingError,
         "Reply body larger than the limit of 16777216 bytes", 0},
        {1000, "v1/thousand", Result::Success, "", 1000},
        {999, "v1/thousand", Result::DataProcessingError, "Reply body larger than the limit of 999 bytes", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " under " + std::to_string(c.limit));
        WebRequest::SetMaxReplyBytes(c.limit);
        auto request = WebRequest::Get(Url(HostKind::Api, c.path));
        Run(request);
        EXPECT_EQ(request.result(), c.result);
        EXPECT_THAT(request.error(), HasSubstr(c.error));
        EXPECT_EQ(request.downloadHandler()->text().size(), c.bodySize);
    }
    WebRequest::SetMaxReplyBytes(WebRequest::kDefaultMaxReplyBytes);
}

// HEAD gets the head GET would get, without a body; reply headers keep their order and case.
TEST_F(WebRequestTest, HeadAndReplyHeaders) {
    sandbox.AddRoute("GET", "item", [](const sandbox::Request&) {
        return sandbox::Response{200, {{"X-Second", "2"}, {"x-first", "1"}, {"Content-Type", "text/plain"}}, "twelve bytes"};
    });
    auto get = WebRequest::Get(Url(HostKind::Api, "v1/item"));
    Run(get);
    auto head = WebRequest::Head(Url(HostKind::Api, "v1/item"));
    head.SetDownloadHandler(DownloadHandlerBuffer());
    Run(head);

    for (const WebRequest* r : {&get, &head}) {
        EXPECT_EQ(r->result(), Result::Success) << r->error();
        EXPECT_EQ(r->responseCode(), 200);
        EXPECT_EQ(r->GetResponseHeader("content-length"), "12");
        std::vector<std::string> names;
        for (const auto& [name, value] : r->GetResponseHeaders()) names.push_back(name);
        EXPECT_THAT(names, ::testing::IsSupersetOf({"X-Second", "x-first"}));
        auto second = std::find(names.begin(), names.end(), "X-Second");
        EXPECT_LT(second, std::find(names.begin(), names.end(), "x-first"));
    }
    EXPECT_EQ(get.downloadHandler()->text(), "twelve bytes");
    EXPECT_EQ(head.downloadHandler()->text(), "");
    auto entries = sandbox.Journal().Snapshot();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1].method, "HEAD");
}

// Under the real clock the wait between frames moves a transfer on as its sockets wake: a
// fresh HTTPS GET (connect, TLS handshake, then request and reply: three round trips at least)
// ends within two frames, where a pump run once a frame spends a frame on each round trip.
TEST(WebRequestRealTime, AFreshHttpsGetTakesFewerFramesThanRoundTrips) {
    sandbox::Sandbox sandbox;
    ASSERT_TRUE(sandbox.Start());
    sandbox.AddRoute("GET", "data", [](const sandbox::Request&) { return sandbox::Response::Json(200, "{}"); });
    net::SetCaFile(sandbox.caFile());
    {
        Runtime runtime(std::make_unique<RealClock>());
        Application::SetTargetFrameRate(5);  // frames long enough for every round trip, sanitizers and all
        auto request = WebRequest::Get(sandbox.BaseUrl(HostKind::Api) + "v1/data");
        std::vector<int> completedIn;
        auto op = request.SendWebRequest();
        op.OnCompleted([&](const AsyncOperation&) {
            completedIn.push_back(Time::frameCount());
            EXPECT_EQ(Runtime::phase(), FramePhase::Ticks);  // delivered by the tick, not the wait
        });
        ASSERT_TRUE(runtime.RunUntil([&] { return op.isDone(); }, 10));
        EXPECT_EQ(request.result(), Result::Success);
        EXPECT_EQ(request.downloadHandler()->text(), "{}");
        ASSERT_EQ(completedIn.size(), 1u);
        EXPECT_LE(completedIn[0], 2);
        Application::ResetForTests();
    }
    net::SetCaFile("");
}

// Abort and destruction end a transfer in progress; completion callbacks hear of it once.
TEST_F(WebRequestTest, AbortAndDisposeEndATransferInProgress) {
    LoopbackPort silent(LoopbackPort::Silent);
    const std::string url = "https://127.0.0.1:" + std::to_string(silent.port()) + "/";

    auto request = WebRequest::Get(url);
    auto op = request.SendWebRequest();
    int completions = 0;
    op.OnCompleted([&](const AsyncOperation&) { ++completions; });
    runtime.RunFrames(3);
    EXPECT_FALSE(op.isDone());
    EXPECT_TRUE(IoOutstanding(runtime));
    request.Abort();
    EXPECT_TRUE(op.isDone());
    EXPECT_FALSE(IoOutstanding(runtime));
    EXPECT_EQ(request.result(), Result::ConnectionError);
    EXPECT_EQ(request.errorKind(), ErrorKind::Network);
    EXPECT_EQ(request.error(), "Request aborted");
    request.Abort();
    request.Dispose();
    request.Dispose();
    runtime.RunFrames(3);
    EXPECT_EQ(completions, 1);

    AsyncOperation dropped;
    {
        auto inFlight = WebRequest::Get(url);
        dropped = inFlight.SendWebRequest();
        runtime.RunFrames(2);
    }
    EXPECT_TRUE(dropped.isDone());
    runtime.RunFrames(3);
}

// Settings are fixed once sent; header values lose CR and LF; bad names are refused.
TEST_F(WebRequestTest, HeaderHygiene) {
    WebRequest request(Url(HostKind::Api, "v1/h"), "GET");
    request.SetRequestHeader("X-Value", "a\r\nInjected: yes");
    request.SetRequestHeader("Bad Name", "x");
    request.SetRequestHeader("Bad:Name", "x");
    request.SetRequestHeader("", "x");
    request.SetRequestHeader("x-value", "b");  // same name: replaced in place
    request.SetRequestHeader("X-Other", "c");
    EXPECT_EQ(request.GetRequestHeader("X-VALUE"), "b");
    Run(request);
    request.SetRequestHeader("X-Late", "d");
    request.SetUrl("https://elsewhere/");

    EXPECT_EQ(request.url(), Url(HostKind::Api, "v1/h"));
    EXPECT_THAT(ToList(OnlyEntry().headers),
                ElementsAreArray(HeaderList{{"Host", sandbox.Authority(HostKind::Api)},
                                            {"X-Value", "b"},
                                            {"X-Other", "c"}}));
    WebRequest stripped(Url(HostKind::Api, "v1/h"), "GET");
    stripped.SetRequestHeader("X-Value", "a\r\nInjected: yes");
    EXPECT_EQ(stripped.GetRequestHeader("X-Value"), "aInjected: yes");
}

}  // namespace
}  // namespace engine
