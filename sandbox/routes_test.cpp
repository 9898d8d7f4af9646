/*
 * Checks how route patterns match and how a routed request travels through a running sandbox. The
 * PathPattern tests call the matcher directly, while the RoutesTest cases send requests with the
 * fixture's client and look at both the reply and what the handler or route journal received. A
 * relative pattern such as "item" is served under base paths like "v1/" and "beta/"; one that
 * starts with a slash stands as written.
 */
#include "sandbox/path_table.h"
#include "sandbox/sandbox.h"
#include "sandbox/testing/sandbox_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

namespace sandbox {
namespace {

using ::testing::ElementsAre;
using ::testing::Pair;

TEST(PathPattern, MatchTable) {
    struct Case {
        const char* pattern;
        const char* path;
        bool matches;
    } cases[] = {
        {"/v1/player", "/v1/player", true},
        {"/v1/player", "/v1/player/", false},
        {"/v1/player", "/v1/players", false},
        {"/v1/player/{id}", "/v1/player/42", true},
        {"/v1/player/{id}", "/v1/player/", false},
        {"/v1/player/{id}", "/v1/player/42/x", false},
        {"/v1/player/{id}/videos", "/v1/player/a%20b/videos", true},
        {"/games/*", "/games/1/conf/beta/config.json", true},
        {"/games/*", "/games", true},
        {"/games/*", "/gamesX/1", false},
        {"/*", "/anything/at/all", true},
        {"/", "/", true},
        {"/", "/x", false},
        {"/v1/x", "v1/x", false},
        {"/v1/auth/x", "/v1//auth/x", true},
        {"/v1/auth/x", "//v1/auth//x", true},
        {"/v1/auth/", "/v1/auth//", true},
        {"/v1/auth", "/v1/auth//", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PathPattern(c.pattern).Match(c.path), c.matches)
            << c.pattern << " vs " << c.path;
}

TEST(PathPattern, CapturesRawSegmentsAndExpandsUnderBasePaths) {
    PathParams params;
    ASSERT_TRUE(PathPattern("/v1/{kind}/{id}").Match("/v1/videos/a%2Fb", &params));
    // Captured values stay percent-encoded, so "a%2Fb" remains one segment. The pairs come in name
    // order, not in the order of the pattern.
    EXPECT_THAT(params, ElementsAre(Pair("id", "a%2Fb"), Pair("kind", "videos")));

    // A relative pattern yields one pattern per base path, whether or not the base ends in a
    // slash. An absolute one ignores the bases, and with no bases a relative one is rooted at "/".
    auto expanded = ExpandPattern("player/{id}", {"/v1/", "/beta"});
    ASSERT_EQ(expanded.size(), 2u);
    EXPECT_TRUE(expanded[0].Match("/v1/player/1"));
    EXPECT_TRUE(expanded[1].Match("/beta/player/1"));
    EXPECT_EQ(ExpandPattern("/abs/{id}", {"/v1/"}).size(), 1u);
    EXPECT_TRUE(ExpandPattern("x", {})[0].Match("/x"));
}

class RoutesTest : public orvel::testing::SandboxTest {};

TEST_F(RoutesTest, HandlerSeesTheRequestAndItsReplyGoesOutAsBuilt) {
    // Written by the handler on a sandbox thread and read only after Send has returned with the
    // reply.
    Request seen;
    sandbox.AddRoute("POST", "player/{id}/score", [&](const Request& r) {
        seen = r;
        return Response{201,
                        {{"X-First", "1"}, {"content-type", "application/json"}, {"X-Last", "z"}},
                        R"({"ok":true})"};
    });
    auto reply = client->Send({"POST", Url(HostKind::Api, "beta/player/p%201/score?x=1"),
                               {{"Content-Type", "application/json"}}, R"({"score":25.1})"});
    ASSERT_EQ(reply.code, CURLE_OK) << reply.error;
    EXPECT_EQ(reply.status, 201);
    EXPECT_EQ(reply.body, R"({"ok":true})");
    Headers expected{{"X-First", "1"}, {"content-type", "application/json"}, {"X-Last", "z"}};
    // Compares order and spelling of the names as the handler gave them; only the first three are
    // taken because the server may append its own.
    Headers firstThree(reply.headers.begin(), reply.headers.begin() + 3);
    EXPECT_EQ(firstThree, expected);

    EXPECT_EQ(seen.method, "POST");
    EXPECT_EQ(seen.path, "/beta/player/p%201/score");
    EXPECT_EQ(seen.query, "x=1");
    EXPECT_EQ(seen.params.at("id"), "p%201");
    EXPECT_EQ(seen.body, R"({"score":25.1})");
    EXPECT_EQ(seen.Header("content-type"), "application/json");
}

TEST_F(RoutesTest, MethodsHeadFallbackOverridesAndErrors) {
    sandbox.AddRoute("GET", "item",
                     [](const Request&) { return Response::Json(200, "{\"v\":1}"); });
    sandbox.AddRoute("*", "any", [](const Request& r) { return Response::Text(200, r.method); });
    sandbox.AddRoute("GET", "boom", [](const Request&) -> Response {
        throw std::runtime_error("handler failed");
    });

    EXPECT_EQ(client->Get(Url(HostKind::Api, "v1/item")).body, "{\"v\":1}");
    auto head = client->Send({"HEAD", Url(HostKind::Api, "v1/item"), {}, {}});
    EXPECT_EQ(head.status, 200);
    // HEAD falls back on the GET route and reports the length of the body it leaves out: {"v":1}
    // is 7 bytes.
    EXPECT_EQ(head.Header("Content-Length"), "7");
    // A known path with an unrouted method gives 404, not 405.
    EXPECT_EQ(client->Send({"DELETE", Url(HostKind::Api, "v1/item"), {}, {}}).status, 404);
    EXPECT_EQ(client->Send({"PUT", Url(HostKind::Api, "v1/any"), {}, "x"}).body, "PUT");
    EXPECT_EQ(client->Get(Url(HostKind::Api, "other/item")).status, 404);  // not a base path

    // An exception thrown by a handler becomes a 500 with its message in the body; it does not end
    // the connection without an answer.
    auto failed = client->Get(Url(HostKind::Api, "v1/boom"));
    EXPECT_EQ(failed.status, 500);
    EXPECT_THAT(failed.body, ::testing::HasSubstr("handler failed"));

    // The latest route wins; removing it uncovers the earlier one.
    sandbox.AddRoute("GET", "/v1/*",
                     [](const Request&) { return Response::Text(200, "catch-all"); });
    EXPECT_EQ(client->Get(Url(HostKind::Api, "v1/item")).body, "catch-all");
    EXPECT_TRUE(sandbox.RemoveRoute(HostKind::Api, "GET", "/v1/*"));
    EXPECT_EQ(client->Get(Url(HostKind::Api, "v1/item")).body, "{\"v\":1}");
}

TEST_F(RoutesTest, APlainReplyRouteAnswersItsJsonAndKeepsWhatReachedIt) {
    // Reply routes expect signed requests unless told otherwise, so these two opt out to be
    // reachable with the plain client.
    auto videos = sandbox.Reply("GET", "player/videos", R"({"items":[]})", 200, Signing::Unsigned);
    auto gone = sandbox.Reply("POST", "player/{id}/ban", R"({"code":"gone"})", 410, Signing::Unsigned);

    auto reply = client->Get(Url(HostKind::Api, "v1/player/videos?x=1"));
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body, R"({"items":[]})");
    EXPECT_EQ(reply.Header("Content-Type"), "application/json");
    EXPECT_EQ(client->Send({"POST", Url(HostKind::Api, "beta/player/p1/ban"), {}, "{}"}).status, 410);
    EXPECT_EQ(client->Get(Url(HostKind::Api, "v1/player/other")).status, 404);

    ASSERT_EQ(videos->Size(), 1u);
    EXPECT_EQ(videos->Requests()[0].query, "x=1");
    ASSERT_EQ(gone->Size(), 1u);
    EXPECT_EQ(gone->Requests()[0].params.at("id"), "p1");
    EXPECT_EQ(gone->Requests()[0].body, "{}");

    // A signed reply route refuses an unsigned request before it is journalled.
    auto signedRoute = sandbox.Reply("GET", "player/wallet", "{}");
    EXPECT_EQ(client->Get(Url(HostKind::Api, "v1/player/wallet")).status, 403);
    EXPECT_EQ(signedRoute->Size(), 0u);
}

}  // namespace
}  // namespace sandbox
