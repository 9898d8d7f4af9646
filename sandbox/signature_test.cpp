/*
 * Signs requests with the client's own SigV4 signer, sends them over HTTPS and checks how the
 * sandbox judges them. A SignedRequest describes what is to be signed, Sign() turns it into an
 * HttpCall, and a test may alter that call before it is sent, which separates faults in the
 * signing from changes made on the way. The sandbox clock is pinned to kNow, so the date and
 * expiry limits can be tested to the second. Two plain tests cover query decoding and date parsing
 * without a server.
 */
#include "sandbox/signature.h"

#include "platform/base/date_time.h"
#include "platform/crypto/hash.h"
#include "platform/net/sigv4.h"
#include "sandbox/sandbox.h"
#include "sandbox/testing/sandbox_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

namespace sandbox {
namespace {

using orvel::testing::HttpCall;
using ::testing::HasSubstr;

// expiresAt keeps its default, the largest int64, so this session does not expire.
const Session kPlayer{"ASIAPLAYER1", "secret/key+1", "session-token-1", "player-1"};
constexpr std::int64_t kNow = 1'700'000'000;  // the sandbox's clock in these tests

// The inputs to one signature; the defaults describe a GET that kPlayer signs at the sandbox's
// current time. Tests change single fields, such as the session, the date or the scope, to get a
// signature that is well formed but wrong in one respect.
struct SignedRequest {
    HostKind host = HostKind::Api;
    std::string method = "GET";
    std::string path = "/v1/player/p1";
    std::string query;
    Headers headers;
    std::string body;
    Session session = kPlayer;
    std::int64_t signedAt = kNow;
    std::string region = "eu-west-1";
    std::string service = "execute-api";
};

class SignatureTest : public orvel::testing::SandboxTest {
protected:
    void SetUp() override {
        SandboxTest::SetUp();
        sandbox.SetClock([] {
            // The clock counts 100 ns ticks from year 1, so Unix seconds are scaled to ticks and
            // added to the epoch's own offset. With the real clock, signatures dated kNow would
            // fall outside the date tolerance.
            return base::DateTime::UnixEpochTicks + kNow * base::TimeSpan::TicksPerSecond;
        });
        sandbox.Sessions().Add(kPlayer);
        // Echoes the player the sandbox put into the request, so a test can see whose session was
        // recognised.
        auto echo = [](const Request& r) { return Response::Text(200, r.playerId); };
        sandbox.AddRoute("GET", "player/{id}", echo, Signing::Signed);
        sandbox.AddRoute("POST", "player/{id}", echo, Signing::Signed);
        sandbox.AddRoute("GET", "open", echo);
        sandbox.AddRoute("GET", "search", [](const Request& r) {
            return Response::Text(200, r.QueryParameter("q").value_or("(none)"));
        }, Signing::Signed);
    }

    // The request as the client's transport would send it: its headers, then "X-Amz-Date",
    // "Host" and "Authorization" from the signer.
    HttpCall Sign(const SignedRequest& r) const {
        std::string origin = "https://" + sandbox.Authority(r.host);
        std::string uri = origin + r.path;
        std::string hash = crypto::Sha256Hex(r.body);
        // The path and query are given already escaped and are used unchanged in the URL below, so
        // the signer and the server start from the same text.
        net::SigV4Request request{uri, r.method, r.service, r.region, r.query, hash};
        net::HeaderList headers(r.headers.begin(), r.headers.end());
        net::SigV4Options options;
        options.time = base::DateTime::FromUnixTimeSeconds(r.signedAt);
        auto signature = net::SignSigV4(request, headers,
                                        {r.session.accessKeyId, r.session.secretKey,
                                         r.session.sessionToken},
                                        options);
        // Added after signing, since the signature cannot cover the header that carries it.
        headers.emplace_back("Authorization", signature.authorization);
        return HttpCall{r.method, uri + (r.query.empty() ? "" : "?" + r.query),
                        Headers(headers.begin(), headers.end()), r.body};
    }

    // A POST with an escaped "&" in the query, non-ASCII text in the body and a declared body
    // hash, so that changing any of these after signing should be noticed.
    static SignedRequest TypicalPost() {
        SignedRequest r;
        r.method = "POST";
        r.query = "noCache=638000000000000000&q=a%26b";
        r.body = R"({"score":25.1,"name":"a b&é"})";
        // Computed from r.body, so the body has to be set first.
        r.headers = {{"X-Amz-Content-SHA256", crypto::Sha256Hex(r.body)},
                     {"content-type", "application/json"},
                     {"X-Zun-Version", "3.5.2"},
                     {"X-Amz-Security-Token", kPlayer.sessionToken}};
        return r;
    }
};

TEST_F(SignatureTest, AcceptsWhatTheSignerSends) {
    auto reply = client->Send(Sign(TypicalPost()));
    ASSERT_EQ(reply.code, CURLE_OK) << reply.error;
    EXPECT_EQ(reply.status, 200) << reply.body;
    EXPECT_EQ(reply.body, "player-1");  // the handler learns who signed

    SignedRequest get;
    // Uses the second base path and an ID with an escaped space and plus.
    get.path = "/beta/player/id%20with%2Bplus";
    // Sent out of order: SigV4 sorts the parameters in the canonical request, so both sides must
    // arrive at "a=1&b=2".
    get.query = "b=2&a=1";
    get.headers = {{"X-Amz-Security-Token", kPlayer.sessionToken}};
    // 840 seconds old, against a tolerance of 900.
    get.signedAt = kNow - 14 * 60;  // within the window
    auto second = client->Send(Sign(get));
    EXPECT_EQ(second.status, 200) << second.body;

    EXPECT_EQ(client->Get(Url(HostKind::Api, "v1/open")).status, 200);  // unsigned route

    // A space signed as "%20" may go out as "+": the service reads "+" as a space, "%2B" as a
    // plus.
    SignedRequest search;
    search.path = "/v1/search";
    search.query = "q=a%20b%2Bc";
    search.headers = {{"X-Amz-Security-Token", kPlayer.sessionToken}};
    // The URL is changed only after signing: "q=a%20b%2Bc" is signed and "q=a+b%2Bc" is sent. The
    // seven characters replaced are "q=a%20b"; the "%2Bc" after them stays.
    HttpCall plus = Sign(search);
    plus.url.replace(plus.url.find("q=a%20b"), 7, "q=a+b");
    auto third = client->Send(plus);
    EXPECT_EQ(third.status, 200) << third.body;
    EXPECT_EQ(third.body, "a b+c");
}

TEST(QueryParameter, ReadsAsTheServiceDoes) {
    Request r;
    // With a repeated name the first value wins, a name without "=" reads as empty rather than
    // absent, and names are decoded as values are, so "x%20y" is found as "x y".
    r.query = "q=a+b%2Bc&flag&e=%C3%A9&q=second&x%20y=1";
    EXPECT_EQ(r.QueryParameter("q"), "a b+c");
    EXPECT_EQ(r.QueryParameter("flag"), "");
    EXPECT_EQ(r.QueryParameter("e"), "\xC3\xA9");
    EXPECT_EQ(r.QueryParameter("x y"), "1");
    EXPECT_EQ(r.QueryParameter("missing"), std::nullopt);
}

TEST_F(SignatureTest, RefusesWithACodeForEachFault) {
    auto replace = [](HttpCall& call, std::string_view name, std::string value) {
        for (auto& [n, v] : call.headers)
            if (EqualsNoCase(n, name)) v = value;
    };
    auto remove = [](HttpCall& call, std::string_view name) {
        std::erase_if(call.headers, [&](const Header& h) { return EqualsNoCase(h.first, name); });
    };
    // A null function leaves its stage alone. A fault put in "before" is covered by the signature,
    // while one put in "after" makes the request differ from what was signed.
    struct Case {
        const char* name;
        std::function<void(SignedRequest&)> before;  // changes what is signed
        std::function<void(HttpCall&)> after;        // changes what is sent after signing
        const char* code;
    };
    // The code expected follows from the order of the checks. Another session's token would also
    // break the signature, but the token is compared earlier, so the answer is InvalidToken. The
    // stale date is 901 seconds old, one past the tolerance. In the body cases, c.body[2] is the
    // "s" of "score".
    const std::vector<Case> cases{
        {"header value changed", nullptr,
         [&](HttpCall& c) { replace(c, "X-Zun-Version", "3.5.3"); }, "SignatureDoesNotMatch"},
        {"query changed", nullptr,
         [](HttpCall& c) { c.url.replace(c.url.find("q=a%26b"), 7, "q=a%26c"); },
         "SignatureDoesNotMatch"},
        {"body changed, hash header kept", nullptr, [](HttpCall& c) { c.body[2] = 'S'; },
         "XAmzContentSHA256Mismatch"},
        {"body changed with its hash, no hash header",
         [](SignedRequest& r) {
             // With no declared hash to compare against, the changed body shows up in the
             // signature instead of as a hash mismatch.
             std::erase_if(r.headers, [](auto& h) { return h.first == "X-Amz-Content-SHA256"; });
         },
         [](HttpCall& c) { c.body[2] = 'S'; }, "SignatureDoesNotMatch"},
        {"no Authorization", nullptr, [&](HttpCall& c) { remove(c, "Authorization"); },
         "MissingAuthenticationToken"},
        {"garbled Authorization", nullptr,
         [&](HttpCall& c) { replace(c, "Authorization", "AWS4-HMAC-SHA256 nonsense"); },
         "IncompleteSignature"},
        {"signed header missing", nullptr, [&](HttpCall& c) { remove(c, "X-Zun-Version"); },
         "IncompleteSignature"},
        {"unknown key",
         [](SignedRequest& r) { r.session.accessKeyId = "ASIAUNKNOWN"; }, nullptr,
         "UnrecognizedClient"},
        {"wrong secret", [](SignedRequest& r) { r.session.secretKey = "other"; }, nullptr,
         "SignatureDoesNotMatch"},
        {"token of another session", nullptr,
         [&](HttpCall& c) { replace(c, "X-Amz-Security-Token", "session-token-2"); },
         "InvalidToken"},
        {"stale date", [](SignedRequest& r) { r.signedAt = kNow - 15 * 60 - 1; }, nullptr,
         "RequestTimeTooSkewed"},
        {"date from the future", [](SignedRequest& r) { r.signedAt = kNow + 16 * 60; }, nullptr,
         "RequestTimeTooSkewed"},
        {"other region", [](SignedRequest& r) { r.region = "us-east-1"; }, nullptr,
         "InvalidCredentialScope"},
        {"s3 scope on the API", [](SignedRequest& r) { r.service = "s3"; }, nullptr,
         "InvalidCredentialScope"},
    };
    for (const auto& c : cases) {
        // Built anew for each case, so one case's change does not reach the next.
        SignedRequest request = TypicalPost();
        if (c.before) c.before(request);
        HttpCall call = Sign(request);
        if (c.after) c.after(call);
        auto reply = client->Send(call);
        EXPECT_EQ(reply.status, 403) << c.name;
        // The quotes are part of the text searched for, so the code has to be the whole value of
        // "code" and not a word in the message.
        EXPECT_THAT(reply.body, HasSubstr(std::string("\"code\":\"") + c.code + "\"")) << c.name;
    }
}

TEST_F(SignatureTest, ExpiredCredentialsAreRefused) {
    Session expired = kPlayer;
    expired.accessKeyId = "ASIAEXPIRED";
    // Exactly the current second, the first at which a session is refused. The key, secret and
    // token match the stored session, which leaves expiry as the reason for the 403.
    expired.expiresAt = kNow;
    sandbox.Sessions().Add(expired);
    SignedRequest r = TypicalPost();
    r.session = expired;
    auto reply = client->Send(Sign(r));
    EXPECT_EQ(reply.status, 403);
    EXPECT_THAT(reply.body, HasSubstr("ExpiredToken"));
}

TEST_F(SignatureTest, SignedObjectStoreWantsTheS3ScopeExceptForPublicReads) {
    // The object store takes unsigned requests by default, so the switch has to come before the
    // ones below.
    sandbox.SetObjectStoreSigned(true);
    SignedRequest put;
    put.host = HostKind::ObjectStore;
    put.method = "PUT";
    put.path = "/videos/p1/clip%201.mp4";
    put.body = "video bytes";
    put.service = "s3";
    put.headers = {{"X-Amz-Content-SHA256", crypto::Sha256Hex(put.body)},
                   {"content-type", "video/mp4"},
                   {"x-amz-acl", "public-read"},
                   {"X-Amz-Security-Token", kPlayer.sessionToken}};
    auto stored = client->Send(Sign(put));
    EXPECT_EQ(stored.status, 200) << stored.body;
    // The object's key is the decoded path without its leading slash. This asserts first because
    // the next line dereferences the result.
    ASSERT_TRUE(sandbox.Store().Get("videos/p1/clip 1.mp4"));
    EXPECT_EQ(sandbox.Store().Get("videos/p1/clip 1.mp4")->acl, "public-read");

    // The same upload, signed correctly but for the API's service name, so the scope alone causes
    // the refusal.
    put.service = "execute-api";
    EXPECT_EQ(client->Send(Sign(put)).status, 403);
    // The replay players read public objects unsigned; anything else needs the signature.
    EXPECT_EQ(client->Get(Url(HostKind::ObjectStore, "videos/p1/clip%201.mp4")).status, 200);
    EXPECT_EQ(client->Send({"HEAD", Url(HostKind::ObjectStore, "videos/p1/clip%201.mp4"), {}, {}}).status, 200);
    // Seeded directly, with no "public-read" asked for, so the unsigned GET is refused.
    sandbox.Store().Put("games/zb21/matches/m1/players/1/score.json", "{}", "application/json");
    EXPECT_EQ(client->Get(Url(HostKind::ObjectStore, "games/zb21/matches/m1/players/1/score.json")).status, 403);
    // Naming "public-read" in the request does not open a write: the exception covers GET and HEAD
    // of objects already stored that way.
    EXPECT_EQ(client->Send({"PUT", Url(HostKind::ObjectStore, "videos/p1/clip%201.mp4"), {{"x-amz-acl", "public-read"}}, "x"})
                  .status,
              403);
    // The refused "x" did not replace the first upload.
    EXPECT_EQ(sandbox.Store().Get("videos/p1/clip 1.mp4")->body, "video bytes");
}

TEST(AmzDate, ParsesOnlyTheBasicUtcForm) {
    EXPECT_EQ(ParseAmzDate("20150830T123600Z"), 1440938160);
    EXPECT_EQ(ParseAmzDate("19700101T000000Z"), 0);
    // In turn: empty, no final "Z", the form with dashes and colons, 30 February, hour 24, and a
    // letter O in place of the day's zero. The last has the right length and separators, so the
    // digit check is what rejects it.
    for (const char* bad : {"", "20150830T123600", "2015-08-30T12:36:00Z", "20150230T123600Z",
                            "20150830T243600Z", "2015083OT123600Z"})
        EXPECT_FALSE(ParseAmzDate(bad)) << bad;
}

}  // namespace
}  // namespace sandbox
