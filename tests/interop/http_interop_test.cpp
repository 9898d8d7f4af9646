// The HTTP client against `openssl s_server -HTTP`, which sends each file of its folder as the
// whole reply: framings curl must read as the client promises.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "platform/engine/testing/runtime_fixture.h"
#include "platform/engine/testing/temp_dir.h"
#include "platform/net/tls.h"
#include "platform/net/web_request.h"
#include "tests/interop/testing/peer.h"

namespace orvel::testing {
namespace {

// The replies are written to disk first, then the server is started in that folder, and each file
// name becomes a URL path on its port. All five requests go to the one server process in turn.
TEST(HttpInterop, RepliesFromOpensslServer) {
    orvel::testing::TempDir dir;
    auto tls = WriteTlsFiles(dir.path());
    ASSERT_TRUE(tls);
    struct Case {
        const char* file;
        const char* reply;
        long status;
        engine::WebRequest::Result result;
        const char* body;
        const char* header;  // name=value, when one is checked
    };
    using R = engine::WebRequest::Result;
    // The chunked reply carries 5 bytes "hello" and 7 bytes ", world", which join to "hello,
    // world" with the sizes gone. The until-close reply has no length, so its body ends with the
    // connection. A 302 counts as a success and is not followed, while a 404 is a ProtocolError
    // whose body can still be read.
    const Case cases[] = {
        {"redirect", "HTTP/1.1 302 Found\r\nLocation: /elsewhere\r\nContent-Length: 5\r\n\r\nmoved", 302, R::Success,
         "moved", "Location=/elsewhere"},
        {"empty", "HTTP/1.1 204 No Content\r\nX-Kind: none\r\n\r\n", 204, R::Success, "", "X-Kind=none"},
        {"chunked", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n7\r\n, world\r\n0\r\n\r\n", 200,
         R::Success, "hello, world", nullptr},
        {"until-close", "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\nread until the end", 200, R::Success,
         "read until the end", nullptr},
        {"missing", "HTTP/1.1 404 Not Found\r\nContent-Length: 4\r\n\r\ngone", 404, R::ProtocolError, "gone", nullptr},
    };
    // Binary mode keeps each "\r\n" as written, and the temporary stream closes at the end of its
    // statement, so the file is complete before the server can read it.
    for (const auto& c : cases) std::ofstream(dir.path() / c.file, std::ios::binary) << c.reply;

    Peer server({"openssl", "s_server", "-accept", "127.0.0.1:0", "-cert", tls->cert, "-key", tls->key, "-HTTP"},
                {.workingDirectory = dir.path()});
    // Port 0 lets the system pick a free port, and what follows the prefix on this line is that
    // port.
    auto accept = server.WaitForLine("ACCEPT 127.0.0.1:");
    ASSERT_TRUE(accept) << server.Output();
    const std::string origin = "https://127.0.0.1:" + *accept + "/";

    engine::LogCapture log;
    engine::Runtime runtime(std::make_unique<engine::VirtualClock>(orvel::testing::kStartTicks));
    net::SetCaFile(tls->ca);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        auto request = engine::WebRequest::Get(origin + c.file);
        request.SetTimeout(10);
        auto op = request.SendWebRequest();
        ASSERT_TRUE(runtime.RunUntil([&] { return op.isDone(); }, 20));
        EXPECT_EQ(request.result(), c.result) << request.error();
        EXPECT_EQ(request.responseCode(), c.status);
        ASSERT_NE(request.downloadHandler(), nullptr);
        EXPECT_EQ(request.downloadHandler()->text(), c.body);
        if (c.header) {
            // The first "=" splits the pair: "Location=/elsewhere" gives the name "Location" and
            // the value "/elsewhere".
            const std::string_view header = c.header;
            const auto eq = header.find('=');
            EXPECT_EQ(request.GetResponseHeader(header.substr(0, eq)), header.substr(eq + 1));
        }
    }
    net::SetCaFile("");
}

}  // namespace
}  // namespace orvel::testing
