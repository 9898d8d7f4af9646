#include "sandbox/sandbox.h"
#include "sandbox/testing/sandbox_fixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>

namespace sandbox {
namespace {

using orvel::testing::HttpCall;
using orvel::testing::HttpReply;
using namespace std::chrono_literals;

class FaultsTest : public orvel::testing::SandboxTest {
protected:
    void SetUp() override {
        SandboxTest::SetUp();
        sandbox.AddRoute("GET", "data", [](const Request&) {
            return Response::Json(200, R"({"items":[1,2,3,4,5,6,7,8]})");
        });
        sandbox.AddRoute("GET", "other", [](const Request&) { return Response::Json(200, "{}"); });
    }

    HttpReply GetData(long timeoutMs = 10000) {
        return client->Send({"GET", Url(HostKind::Api, "v1/data"), {}, {}, timeoutMs});
    }

    // A request on its own client and thread, for switches that hold it.
    std::future<HttpReply> GetDataInBackground() {
        return std::async(std::launch::async, [this] {
            orvel::testing::HttpsClient own(sandbox.caFile());
            return own.Send({"GET", Url(HostKind::Api, "v1/data"), {}, {}, 30000});
        });
    }
};

TEST_F(FaultsTest, StatusAndMalformedReplaceTheAnswer) {
    sandbox.SetFault(HostKind::Api, "GET", "data", Fault::Status(503, R"({"code":"Busy"})"));
    auto busy = GetData();
    EXPECT_EQ(busy.status, 503);
    EXPECT_EQ(busy.body, R"({"code":"Busy"})");
    EXPECT_EQ(busy.Header("Content-Type"), "application/json");
    EXPECT_EQ(client->Get(Url(HostKind::Api, "v1/other")).status, 200);  // other routes untouched

    sandbox.SetFault(HostKind::Api, "GET", "data", Fault::Malformed());
    auto bad = GetData();
    EXPECT_EQ(bad.status, 200);
    EXPECT_EQ(bad.body, "{\"malformed\": ");

    EXPECT_TRUE(sandbox.ClearFault(HostKind::Api, "GET", "data"));
    EXPECT_EQ(GetData().body, R"({"items":[1,2,3,4,5,6,7,8]})");
    EXPECT_EQ(sandbox.Journal().Snapshot().back().status, 200);
}

TEST_F(FaultsTest, HostSwitchCoversEveryPathAndYieldsToARouteSwitch) {
    sandbox.SetFault(HostKind::Api, Fault::Status(500, "down"));
    sandbox.SetFault(HostKind::Api, "GET", "other", Fault::Status(418));
    EXPECT_EQ(GetData().status, 500);
    EXPECT_EQ(client->Get(Url(HostKind::Api, "v1/other")).status, 418);
    EXPECT_EQ(client->Get(Url(HostKind::ContentHost, "x")).status, 404);  // other hosts untouched

    sandbox.ClearFaults();
    EXPECT_EQ(GetData().status, 200);
    EXPECT_EQ(client->Get(Url(HostKind::Api, "v1/other")).status, 200);
}

TEST_F(FaultsTest, DelayHoldsTheAnswerAtLeastThatLong) {
    sandbox.SetFault(HostKind::Api, "GET", "data", Fault::Delay(150ms));
    auto started = std::chrono::steady_clock::now();
    auto reply = GetData();
    EXPECT_GE(std::chrono::steady_clock::now() - started, 150ms);
    EXPECT_EQ(reply.status, 200);
}

TEST_F(FaultsTest, DropsBeforeAndDuringTheReply) {
    sandbox.SetFault(HostKind::Api, "GET", "data", Fault::Drop());
    auto dropped = GetData();
    EXPECT_EQ(dropped.code, CURLE_GOT_NOTHING) << dropped.error;
    EXPECT_EQ(sandbox.Journal().Snapshot().back().status, 0);

    sandbox.SetFault(HostKind::Api, "GET", "data", Fault::DropMidReply());
    auto cut = GetData();
    EXPECT_EQ(cut.code, CURLE_PARTIAL_FILE) << cut.error;
    EXPECT_EQ(cut.status, 200);

    sandbox.ClearFaults();
    EXPECT_EQ(GetData().code, CURLE_OK);
}

TEST_F(FaultsTest, StallHoldsUntilClearedOrStopped) {
    sandbox.SetFault(HostKind::Api, Fault::Stall());
    auto timedOut = GetData(300);
    EXPECT_EQ(timedOut.code, CURLE_OPERATION_TIMEDOUT) << timedOut.error;

    // On a loaded machine the short request can give up before its request line arrives,
    // so count from what the journal holds now.
    const std::size_t before = sandbox.Journal().Size();
    auto held = GetDataInBackground();
    ASSERT_TRUE(sandbox.Journal().WaitForSize(before + 1, 10s));
    sandbox.ClearFault(HostKind::Api);
    auto released = held.get();
    EXPECT_EQ(released.code, CURLE_OK) << released.error;
    EXPECT_EQ(released.status, 200);

    sandbox.SetFault(HostKind::Api, "GET", "data", Fault::Stall());
    auto abandoned = GetDataInBackground();
    ASSERT_TRUE(sandbox.Journal().WaitForSize(before + 2, 10s));
    sandbox.Stop();
    EXPECT_EQ(abandoned.get().code, CURLE_GOT_NOTHING);
}

}  // namespace
}  // namespace sandbox
