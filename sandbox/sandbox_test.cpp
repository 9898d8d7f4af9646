/*
 * Drives a sandbox over loopback TLS with a curl client and raw Asio sockets, and compares the
 * replies with what the request journal kept. The HttpsTest cases get a running sandbox, a client
 * and Url() from their fixture, while the lifecycle cases build Sandbox objects of their own
 * because they start, stop or destroy them. The journal is read after the reply has arrived, so
 * those tests rely on the entry being there by then. Start has to succeed before a port number or
 * the CA file is used.
 */
#include "sandbox/sandbox.h"

#include "sandbox/testing/sandbox_fixture.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/write.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>


#include <filesystem>
#include <mutex>

namespace sandbox {
namespace {

using orvel::testing::HttpCall;
using orvel::testing::HttpsClient;
using ::testing::ElementsAreArray;
namespace asio = boost::asio;
using tcp = asio::ip::tcp;

class HttpsTest : public orvel::testing::SandboxTest {};

TEST_F(HttpsTest, ServesFourLoopbackPortsAndWritesTheCaFile) {
    std::set<std::uint16_t> ports;
    // The set drops duplicates, so a size of 4 below means that no two hosts share a port.
    for (HostKind host : {HostKind::Api, HostKind::ObjectStore, HostKind::ContentHost,
                          HostKind::Realtime})
        ports.insert(sandbox.Port(host));
    EXPECT_EQ(ports.size(), 4u);
    EXPECT_FALSE(ports.contains(0));
    EXPECT_EQ(sandbox.BaseUrl(HostKind::Api),
              "https://127.0.0.1:" + std::to_string(sandbox.Port(HostKind::Api)) + "/");
    EXPECT_EQ(sandbox.BaseUrl(HostKind::Realtime).substr(0, 6), "wss://");
    EXPECT_TRUE(std::filesystem::is_regular_file(sandbox.caFile()));
}

// Eleven headers of mixed case arrive in the order sent, with nothing but "Host" added.
TEST_F(HttpsTest, JournalKeepsHeadersInOrderAndCase) {
    Headers sent{{"X-Amz-Content-SHA256", "e3b0"}, {"content-length", "0"},
                 {"content-type", "application/json"}, {"X-Zun-Version", "3.5.2"},
                 {"X-Zun-Game-Version", "1.0"}, {"X-Zun-Game-Id", "7"},
                 {"X-Zun-Instance-Id", "abc"}, {"X-Zun-Os", "Android"},
                 {"X-Amz-Security-Token", "token"}, {"player-Id", "p1"},
                 {"x-zun-geo-country-code", "ES"}};
    // The query holds an escaped "&" (%26) and a name without a value. The journal must show both
    // as sent: decoding "a=b%26c&x" would turn one parameter into two.
    auto reply = client->Send({"GET", Url(HostKind::Api, "v1/player?a=b%26c&x"), sent, {}});
    ASSERT_EQ(reply.code, CURLE_OK) << reply.error;

    auto entries = sandbox.Journal().Snapshot();
    ASSERT_EQ(entries.size(), 1u);
    const auto& e = entries[0];
    EXPECT_EQ(e.host, HostKind::Api);
    EXPECT_EQ(e.method, "GET");
    EXPECT_EQ(e.target, "/v1/player?a=b%26c&x");
    EXPECT_EQ(e.path, "/v1/player");
    EXPECT_EQ(e.query, "a=b%26c&x");
    // "Host" is expected first, ahead of the sent headers. ElementsAreArray compares position by
    // position and case-sensitively, so a reordered or lowercased name fails.
    Headers expected{{"Host", sandbox.Authority(HostKind::Api)}};
    expected.insert(expected.end(), sent.begin(), sent.end());
    EXPECT_THAT(e.headers, ElementsAreArray(expected));
    EXPECT_EQ(e.status, reply.status);
}

// Binary bytes, NULs included, with and without a client waiting for "100 Continue".
// The journal keeps the first 64 KB of it; the route sees it whole.
TEST_F(HttpsTest, PostBodyArrivesByteForByte) {
    std::string body(100 * 1024, '\0');
    // 31 is odd, so i * 31 % 256 runs through all 256 byte values in every 256 bytes, starting
    // with NUL at i = 0. A body cut at a NUL or altered as text would not compare equal.
    for (std::size_t i = 0; i < body.size(); ++i) body[i] = static_cast<char>(i * 31 % 256);
    std::mutex mutex;
    std::string received;
    sandbox.AddRoute("POST", "upload", [&](const Request& request) {
        // The handler runs on a sandbox thread while the test thread reads and clears the same
        // string, so both sides take the mutex.
        std::lock_guard lock(mutex);
        received = request.body;
        return Response::Text(404, "not here");
    });
    for (bool expectContinue : {false, true}) {
        Headers headers{{"Content-Type", "application/octet-stream"}};
        if (expectContinue) headers.emplace_back("Expect", "100-continue");
        auto reply = client->Send({"POST", Url(HostKind::Api, "v1/upload"), headers, body});
        ASSERT_EQ(reply.code, CURLE_OK) << reply.error;
        EXPECT_EQ(reply.status, 404);
        {
            std::lock_guard lock(mutex);
            // Comparing inside EXPECT_TRUE keeps a failure from printing 100 KB of binary data.
            EXPECT_TRUE(received == body);
            // Without this the second pass could succeed on the bytes left by the first.
            received.clear();
        }
        auto entries = sandbox.Journal().Snapshot();
        ASSERT_FALSE(entries.empty());
        EXPECT_EQ(entries.back().method, "POST");
        // Of the 102400 bytes sent, the entry holds the leading kMaxJournalBody, while bodySize
        // still reports the full length.
        EXPECT_TRUE(entries.back().body == body.substr(0, kMaxJournalBody));
        EXPECT_EQ(entries.back().bodySize, body.size());
        EXPECT_EQ(FindHeader(entries.back().headers, "Content-Length"),
                  std::to_string(body.size()));
    }
}

// HEAD answers the head of what GET would, with no body; a second request reuses the
// connection.
TEST_F(HttpsTest, HeadAndKeepAlive) {
    auto get = client->Get(Url(HostKind::Api, "v1/missing"));
    ASSERT_EQ(get.code, CURLE_OK) << get.error;
    EXPECT_EQ(get.status, 404);
    // The first request has to open a connection; this is the baseline for the 0 expected after
    // the HEAD.
    EXPECT_EQ(get.newConnections, 1);

    auto head = client->Send({"HEAD", Url(HostKind::Api, "v1/missing"), {}, {}});
    ASSERT_EQ(head.code, CURLE_OK) << head.error;
    EXPECT_EQ(head.status, 404);
    // The length announced is that of the body GET returned, although no body follows. If one did
    // follow, it would be left on the kept-alive connection and be taken for the start of the next
    // reply.
    EXPECT_EQ(head.Header("Content-Length"), std::to_string(get.body.size()));
    EXPECT_EQ(head.body, "");
    EXPECT_EQ(head.newConnections, 0);

    sandbox.Journal().Clear();
    EXPECT_EQ(sandbox.Journal().Size(), 0u);
}

TEST_F(HttpsTest, JournalKeepsTheLatestEntriesUpToItsCapacity) {
    // Five requests against a capacity of 3: n0 and n1 are dropped, and n2 to n4 remain, oldest
    // first.
    sandbox.Journal().SetCapacity(3);
    for (int i = 0; i < 5; ++i) {
        auto reply = client->Get(Url(HostKind::Api, "v1/n" + std::to_string(i)));
        ASSERT_EQ(reply.code, CURLE_OK) << reply.error;
    }
    std::vector<std::string> paths;
    for (const auto& entry : sandbox.Journal().Snapshot()) paths.push_back(entry.path);
    EXPECT_THAT(paths, ElementsAreArray({"/v1/n2", "/v1/n3", "/v1/n4"}));
    EXPECT_EQ(sandbox.Journal().Size(), 3u);

    // The capacity given in the options is in force from construction; this sandbox is never
    // started.
    Sandbox small(SandboxOptions{.journalEntries = 1});
    EXPECT_EQ(small.Journal().Capacity(), 1u);
}

TEST_F(HttpsTest, TlsFailsWithoutTheCa) {
    HttpsClient untrusting("");
    auto reply = untrusting.Get(Url(HostKind::Api, "v1/x"));
    EXPECT_EQ(reply.code, CURLE_PEER_FAILED_VERIFICATION) << reply.error;
    // The client gives up during the handshake, before it sends a request, so there is nothing to
    // journal.
    EXPECT_EQ(sandbox.Journal().Size(), 0u);
}


// Plain-text garbage, a TLS client sending garbage HTTP, and a client that resets at once:
// the sandbox answers what it can and keeps serving.
TEST_F(HttpsTest, SurvivesGarbageAndResets) {
    asio::io_context io;
    tcp::endpoint api(asio::ip::address_v4::loopback(), sandbox.Port(HostKind::Api));
    {
        tcp::socket raw(io);
        raw.connect(api);
        // Plain text sent to a TLS port cannot complete a handshake. The read below must end in an
        // error: had it delivered bytes, ec would stay clear and the expectation would fail.
        asio::write(raw, asio::buffer(std::string("GET / HTTP/1.1\r\n\r\n\x16\x03 junk")));
        std::string sink(64, '\0');
        boost::system::error_code ec;
        raw.read_some(asio::buffer(sink), ec);
        EXPECT_TRUE(ec) << "expected the connection to be closed";
    }
    {
        asio::ssl::context tls(asio::ssl::context::tls_client);
        tls.load_verify_file(sandbox.caFile());
        tls.set_verify_mode(asio::ssl::verify_peer);
        asio::ssl::stream<tcp::socket> stream(io, tls);
        stream.next_layer().connect(api);
        stream.handshake(asio::ssl::stream_base::client);
        asio::write(stream, asio::buffer(std::string("NOT HTTP AT ALL\x01\x02\r\n\r\n")));
        std::string reply;
        boost::system::error_code ec;
        // Reading into a dynamic buffer goes on until an error, here the server closing the
        // connection, so ec is expected to be set and is not checked. By then the reply holds
        // everything that was sent.
        asio::read(stream, asio::dynamic_buffer(reply), ec);
        EXPECT_TRUE(reply.starts_with("HTTP/1.1 400")) << reply;
    }
    {
        tcp::socket reset(io);
        reset.connect(api);
        // Lingering for zero seconds makes close() reset the connection instead of ending it in
        // the orderly way, so the server meets an abrupt error in the middle of the handshake.
        reset.set_option(asio::socket_base::linger(true, 0));
        asio::write(reset, asio::buffer(std::string("\x16\x03\x01\x02\x00")));
        reset.close();
    }
    // An ordinary request after the three broken clients. The 404 is the normal answer for a path
    // without a route, and shows that the server still accepts and parses.
    auto reply = client->Get(Url(HostKind::Api, "v1/still-there"));
    EXPECT_EQ(reply.code, CURLE_OK) << reply.error;
    EXPECT_EQ(reply.status, 404);
}

TEST(SandboxLifecycle, StopsAndRestartsWithTheSameCa) {
    Sandbox sandbox;
    ASSERT_TRUE(sandbox.Start());
    std::string folder = sandbox.stateFolder();
    std::string ca = sandbox.caFile();
    sandbox.Stop();
    EXPECT_FALSE(sandbox.IsRunning());
    ASSERT_TRUE(sandbox.Start());
    EXPECT_EQ(sandbox.caFile(), ca);
    // The client trusts the CA file as it stands after the restart, so CURLE_OK means that the new
    // listener's certificate chains to it. The HTTP status does not matter here.
    HttpsClient client(sandbox.caFile());
    EXPECT_EQ(client.Get(sandbox.BaseUrl(HostKind::ContentHost) + "x").code, CURLE_OK);
}

// The path is copied out before the inner scope ends, because stateFolder() returns a reference
// and the sandbox it comes from is destroyed there.
TEST(SandboxLifecycle, TemporaryStateFolderIsRemoved) {
    std::string folder;
    {
        Sandbox sandbox;
        ASSERT_TRUE(sandbox.Start());
        folder = sandbox.stateFolder();
        EXPECT_TRUE(std::filesystem::exists(folder));
    }
    EXPECT_FALSE(std::filesystem::exists(folder));
}

// The first sandbox stays alive throughout and so keeps its API port taken. The second asks for
// that port and leaves the others at 0, which makes the API port the one that cannot be opened.
TEST(SandboxLifecycle, PortInUseFailsToStart) {
    Sandbox first;
    ASSERT_TRUE(first.Start());
    SandboxOptions options;
    options.apiPort = first.Port(HostKind::Api);
    Sandbox second(options);
    EXPECT_FALSE(second.Start());
    EXPECT_FALSE(second.IsRunning());
}

}  // namespace
}  // namespace sandbox
