// The sandbox against clients written elsewhere: python's websockets client on the realtime
// port, botocore's signer on the signed API; and the project's signer beside botocore's.
#include <limits>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/base/date_time.h"
#include "platform/crypto/hash.h"
#include "platform/net/sigv4.h"
#include "sandbox/sandbox.h"
#include "tests/interop/testing/peer.h"

namespace orvel::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

// The sandbox knows this session and botocore signs with the same three values, so both sides work
// out signatures from equal keys.
const sandbox::Session kPlayer{"ASIAINTEROP1", "interop/secret+key", "interop-session-token", "player-7",
                               std::numeric_limits<std::int64_t>::max(), ""};

// The session and both routes are registered before Start, and each test gets its own sandbox.
// Both routes require a signature, so a handler's text in a reply also shows that the signature
// was accepted.
class SandboxInteropTest : public ::testing::Test {
protected:
    void SetUp() override {
        sandbox.Sessions().Add(kPlayer);
        // Sends back the decoded value of "q", which lets a test see how the server read a "+" or
        // an escape.
        sandbox.AddRoute("GET", "search", [](const sandbox::Request& r) {
            return sandbox::Response::Text(200, r.QueryParameter("q").value_or("(none)"));
        }, sandbox::Signing::Signed);
        // The player comes from the session and not from the path: a POST to player/7 answers
        // "player-7" followed by the body.
        sandbox.AddRoute("POST", "player/{id}", [](const sandbox::Request& r) {
            return sandbox::Response::Text(200, r.playerId + " " + r.body);
        }, sandbox::Signing::Signed);
        ASSERT_TRUE(sandbox.Start());
    }

    // The caller's arguments follow the script path, and the keys travel in the environment
    // instead of on the command line.
    Peer Botocore(std::vector<std::string> args) {
        std::vector<std::string> argv{Python(), PeerScript("botocore_peer.py")};
        argv.insert(argv.end(), args.begin(), args.end());
        return Peer(std::move(argv), {.environment = {{"KEY", kPlayer.accessKeyId},
                                                      {"SECRET", kPlayer.secretKey},
                                                      {"TOKEN", kPlayer.sessionToken}}});
    }

    sandbox::Sandbox sandbox;
};

// Each deflate offer gets an answer the python client accepts: server_max_window_bits=8 is
// answered without the extension (Beast would say 9), the others as offered.
TEST_F(SandboxInteropTest, RealtimeDeflateOffers) {
    // After the URL and the CA file, each argument is one offer, so a single run of the client
    // covers all six.
    Peer client({Python(), PeerScript("ws_client.py"), sandbox.BaseUrl(sandbox::HostKind::Realtime) + "sandbox",
                 sandbox.caFile(), "default", "none", "server_max_window_bits=8", "server_max_window_bits=10",
                 "server_no_context_takeover", "client_max_window_bits=9"});
    ASSERT_EQ(client.Wait(), 0) << client.Output();
    // The space after the offer ends the match at the full offer, and it is cut off with the
    // prefix, so the answer begins with "EXTENSIONS". A missing line becomes "(no line)", which
    // fails the matchers with a readable text.
    auto answer = [&](std::string offer) {
        return client.WaitForLine("OFFER " + offer + " ", 0).value_or("(no line)");
    };
    // Joined straight after "EXTENSIONS -", this requires both that no extension was agreed and
    // that the channel still carried a pong.
    const std::string pong = R"( PONG {"action":"pong","timeStamp":)";
    EXPECT_THAT(answer("default"), StartsWith("EXTENSIONS permessage-deflate")) << client.Output();
    EXPECT_THAT(answer("none"), StartsWith("EXTENSIONS -" + pong));
    EXPECT_THAT(answer("server_max_window_bits=8"), StartsWith("EXTENSIONS -" + pong));
    EXPECT_THAT(answer("server_max_window_bits=10"), HasSubstr("server_max_window_bits=10"));
    EXPECT_THAT(answer("server_no_context_takeover"), HasSubstr("server_no_context_takeover"));
    EXPECT_THAT(answer("client_max_window_bits=9"), HasSubstr("client_max_window_bits=9"));
    EXPECT_THAT(client.Output(), Not(HasSubstr("FAILED")));
}

// botocore signs a space as "%20" and sends it as "+": accepted, and read as a space; a body
// changed after signing is refused.
TEST_F(SandboxInteropTest, BotocoreSignedRequests) {
    const std::string api = sandbox.BaseUrl(sandbox::HostKind::Api);
    struct Case {
        const char* what;
        // In order: method, URL, the query as JSON, the body, and for one case the word "tamper".
        std::vector<std::string> args;
        const char* status;
        const char* body;  // a fragment
    };
    const Case cases[] = {
        {"plus in a query", {"GET", api + "v1/search", R"({"q":"a b+c","n":"1"})", ""}, "200", "a b+c"},
        {"body", {"POST", api + "v1/player/7", "{}", R"({"score":21})"}, "200", R"(player-7 {"score":21})"},
        {"body tampered", {"POST", api + "v1/player/7", "{}", R"({"score":21})", "tamper"}, "403",
         "SignatureDoesNotMatch"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> args{"send", sandbox.caFile()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        Peer peer = Botocore(args);
        ASSERT_EQ(peer.Wait(), 0) << peer.Output();
        // The left side is an optional, so a missing STATUS line is unequal to any expected status
        // and fails the check.
        EXPECT_EQ(peer.WaitForLine("STATUS ", 0), c.status) << peer.Output();
        EXPECT_THAT(peer.WaitForLine("BODY ", 0).value_or(""), HasSubstr(c.body));
    }
}

// The project's signer, given what botocore sent (its URL with "+", its date), signs alike.
TEST_F(SandboxInteropTest, SignerAgreesWithBotocore) {
    const std::string url = "https://api.example.com/prod/search";
    // The query mixes a space, a literal plus, a slash, a tilde and an empty value, which are the
    // places where two encoders can easily differ.
    Peer peer = Botocore({"sign", "GET", url, R"({"q":"a b+c","tag":"x/y~z","empty":""})", ""});
    ASSERT_EQ(peer.Wait(), 0) << peer.Output();
    const std::string sent = peer.WaitForLine("URL ", 0).value_or("");
    const std::string amzDate = peer.WaitForLine("HEADER X-Amz-Date: ", 0).value_or("");
    const std::string authorization = peer.WaitForLine("HEADER Authorization: ", 0).value_or("");
    // The space of "a b+c" has become "+" and the real plus "%2B". Without this form in the input,
    // the comparison below would not cover a "+" that stands for a space.
    ASSERT_THAT(sent, HasSubstr("q=a+b%2Bc")) << peer.Output();  // botocore's own form
    // The form is YYYYMMDDTHHMMSSZ, 16 characters, and the fixed positions cut out below depend on
    // it.
    ASSERT_EQ(amzDate.size(), 16u) << peer.Output();

    // Positions 0, 4 and 6 start the year, month and day. Position 8 is the "T" and is skipped, so
    // hours, minutes and seconds start at 9, 11 and 13.
    const std::string iso = amzDate.substr(0, 4) + "-" + amzDate.substr(4, 2) + "-" + amzDate.substr(6, 2) + "T" +
                            amzDate.substr(9, 2) + ":" + amzDate.substr(11, 2) + ":" + amzDate.substr(13, 2) + "Z";
    net::SigV4Options options;
    // The time is part of what is signed, so the signer must use botocore's second and not the
    // present one.
    options.time = base::DateTime::ParseIso8601Utc(iso);
    ASSERT_TRUE(options.time) << iso;
    net::HeaderList headers;
    const std::string query = sent.substr(sent.find('?') + 1);
    // The query goes in as botocore sent it, still encoded. Region and service are part of the
    // SigV4 scope, so they have to equal the ones the peer signs with, and the payload hash is
    // that of an empty body.
    const auto ours = net::SignSigV4({url, "GET", "execute-api", "eu-west-1", query, crypto::Sha256Hex("")}, headers,
                                     {kPlayer.accessKeyId, kPlayer.secretKey, kPlayer.sessionToken}, options);
    // The whole header is compared, so scope, list of signed headers and signature must all agree.
    // The canonical request is printed on failure because a difference usually shows there first.
    EXPECT_EQ(ours.authorization, authorization) << ours.canonicalRequest;
}

}  // namespace
}  // namespace orvel::testing
