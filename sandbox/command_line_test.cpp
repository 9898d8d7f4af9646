#include "sandbox/command_line.h"
#include "sandbox/testing/https_client.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace sandbox {
namespace {

using namespace std::chrono_literals;

TEST(CommandLineTest, EachFaultFormSetsItsSwitch) {
    const struct {
        std::string text;
        HostKind host;
        std::string method, pattern;
        FaultKind kind;
        int status;
        std::string body;
        std::chrono::milliseconds delay;
    } cases[] = {
        {R"(GET:/v1/player/{id}=status:503:{"a":"b:c=d"})", HostKind::Api, "GET", "/v1/player/{id}",
         FaultKind::Status, 503, R"({"a":"b:c=d"})", 0ms},
        {"config=status:404", HostKind::Api, "*", "config", FaultKind::Status, 404, "", 0ms},
        {"api:post:wallet/*=malformed", HostKind::Api, "POST", "wallet/*", FaultKind::Malformed, 200,
         "{\"malformed\": ", 0ms},
        {"content-host:/games/*=malformed:[1,", HostKind::ContentHost, "*", "/games/*", FaultKind::Malformed, 200,
         "[1,", 0ms},
        {"object-store:PUT:/*=cut", HostKind::ObjectStore, "PUT", "/*", FaultKind::DropMidReply, 500, "", 0ms},
        {"realtime:/=drop", HostKind::Realtime, "*", "/", FaultKind::Drop, 500, "", 0ms},
        {"*=stall", HostKind::Api, "*", "*", FaultKind::Stall, 500, "", 0ms},
        {"DELETE:friends/{id}=delay:250", HostKind::Api, "DELETE", "friends/{id}", FaultKind::None, 500, "", 250ms},
        {"x=delay:3600000:status:500:down", HostKind::Api, "*", "x", FaultKind::Status, 500, "down", 3600000ms},
        {"x=delay:1:cut", HostKind::Api, "*", "x", FaultKind::DropMidReply, 500, "", 1ms},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        CommandLine line;
        std::string error;
        ASSERT_TRUE(ParseCommandLine({"--quiet", "--fault", c.text}, line, error)) << error;
        ASSERT_EQ(line.faults.size(), 1u);
        const FaultSwitch& got = line.faults[0];
        EXPECT_EQ(got.host, c.host);
        EXPECT_EQ(got.method, c.method);
        EXPECT_EQ(got.pattern, c.pattern);
        EXPECT_EQ(got.fault.kind, c.kind);
        EXPECT_EQ(got.fault.status, c.status);
        EXPECT_EQ(got.fault.body, c.body);
        EXPECT_EQ(got.fault.delay, c.delay);
        EXPECT_TRUE(line.quiet);
    }
}

TEST(CommandLineTest, ABadOptionIsOneLineNamingIt) {
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--fault"}, "--fault needs [HOST:][METHOD:]PATTERN=FAULT"},
        {{"--fault", "--quiet"}, "--fault needs [HOST:][METHOD:]PATTERN=FAULT"},
        {{"--fault", "config"}, "--fault: needs [HOST:][METHOD:]PATTERN=FAULT"},
        {{"--fault", "=drop"}, "--fault: no route pattern"},
        {{"--fault", "GET:=drop"}, "--fault: no route pattern"},
        {{"--fault", "a//b=drop"}, "--fault: the route pattern \"a//b\" has an empty segment"},
        {{"--fault", "a/=drop"}, "--fault: the route pattern \"a/\" has an empty segment"},
        {{"--fault", "a/*/b=drop"}, "--fault: the route pattern \"a/*/b\" has '*' other than as its last segment"},
        {{"--fault", "a*=drop"}, "--fault: the route pattern \"a*\" has '*' other than as its last segment"},
        {{"--fault", "p/{id=drop"}, "--fault: the route pattern \"p/{id\" has a '{name}' that is not a whole segment"},
        {{"--fault", "p/{}=drop"}, "--fault: the route pattern \"p/{}\" has a '{name}' that is not a whole segment"},
        {{"--fault", "p?q=1=drop"}, "--fault: the route pattern \"p?q\" holds a space, '?', '#' or ':'"},
        {{"--fault", "a b\n=drop"}, "--fault: the route pattern \"a b?\" holds a space, '?', '#' or ':'"},
        {{"--fault", "apl:x=drop"}, "--fault: unknown host or method \"apl\""},
        {{"--fault", "GET:api:x=drop"}, "--fault: unknown host or method \"api\""},
        {{"--fault", "api:GET:PUT:x=drop"}, "--fault: unknown host or method \"PUT\""},
        {{"--fault", "x=status"}, "--fault: the fault status needs a code from 200 to 599"},
        {{"--fault", "x=status:99"}, "--fault: the fault status needs a code from 200 to 599"},
        {{"--fault", "x=status:600"}, "--fault: the fault status needs a code from 200 to 599"},
        {{"--fault", "x=status:5o3:{}"}, "--fault: the fault status needs a code from 200 to 599"},
        {{"--fault", "x=delay"}, "--fault: the fault delay needs milliseconds from 1 to 3600000"},
        {{"--fault", "x=delay:0"}, "--fault: the fault delay needs milliseconds from 1 to 3600000"},
        {{"--fault", "x=delay:-5"}, "--fault: the fault delay needs milliseconds from 1 to 3600000"},
        {{"--fault", "x=delay:3600001"}, "--fault: the fault delay needs milliseconds from 1 to 3600000"},
        {{"--fault", "x=delay:99999999999999"}, "--fault: the fault delay needs milliseconds from 1 to 3600000"},
        {{"--fault", "x=delay:5:delay:5"}, "--fault: a delay takes one fault after it, not another delay"},
        {{"--fault", "x=delay:5:boom"}, "--fault: unknown fault \"boom\" (status, malformed, cut, drop, stall or delay)"},
        {{"--fault", "x=explode"}, "--fault: unknown fault \"explode\" (status, malformed, cut, drop, stall or delay)"},
        {{"--fault", "x="}, "--fault: unknown fault \"\""},
        {{"--fault", "x=drop:now"}, "--fault: the fault drop takes nothing after it"},
        {{"--api-port", "65536"}, "--api-port needs a port number"},
        {{"--threads", "0"}, "--threads needs a number from 1 to 64"},
        {{"--state-dir", "--quiet"}, "--state-dir needs a folder"},
        {{"--sesion=AK:s3cr3t:T:P"}, "unknown option --sesion"},
        {{"--seed"}, "--seed needs a text"},
        {{"--account", "a@b.c"}, "--account needs EMAIL:PASSWORD[:unconfirmed]"},
        {{"--account", "a@b.c::unconfirmed"}, "--account needs EMAIL:PASSWORD[:unconfirmed]"},
        {{"--account", "nobody:s3cr3t"}, "--account needs EMAIL:PASSWORD[:unconfirmed]"},
    };
    for (const auto& [arguments, message] : cases) {
        SCOPED_TRACE(arguments.back());
        CommandLine line;
        std::string error;
        EXPECT_FALSE(ParseCommandLine(arguments, line, error));
        EXPECT_EQ(error.rfind(message, 0), 0u) << error;
        EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 0) << error;
        EXPECT_EQ(error.find("s3cr3t"), std::string::npos) << error;
    }
}

TEST(CommandLineTest, HelpListsEveryFaultForm) {
    const std::string usage = CommandLineUsage();
    for (const char* form : {"--fault [HOST:][METHOD:]PATTERN=FAULT", "status:CODE[:BODY]", "malformed[:BODY]", "cut",
                             "drop", "stall", "delay:MS[:FAULT]", "object-store", "content-host"})
        EXPECT_NE(usage.find(form), std::string::npos) << form;
}

// The switches parsed from a command line answer real HTTPS requests; the last one given for a
// route wins, and other routes are answered as usual.
TEST(CommandLineTest, ASandboxStartedWithParsedFaultsAnswersWithThem) {
    CommandLine line;
    std::string error;
    ASSERT_TRUE(ParseCommandLine({"--fault", "GET:data=status:500", "--fault", R"(GET:data=status:503:{"code":"Busy"})",
                                  "--fault", "content-host:/games/*=cut"},
                                 line, error))
        << error;
    Sandbox sandbox(line.options);
    ASSERT_TRUE(ApplyCommandLine(line, sandbox, error)) << error;
    sandbox.AddRoute("GET", "data", [](const Request&) { return Response::Json(200, R"({"items":[1,2]})"); });
    sandbox.AddRoute("GET", "other", [](const Request&) { return Response::Json(200, "{}"); });
    sandbox.Content().Put("games/zb21/config.json", std::string(4096, 'x'), "application/json");
    ASSERT_TRUE(sandbox.Start());
    orvel::testing::HttpsClient client(sandbox.caFile());

    auto busy = client.Get(sandbox.BaseUrl(HostKind::Api) + "v1/data");
    EXPECT_EQ(busy.code, CURLE_OK) << busy.error;
    EXPECT_EQ(busy.status, 503);
    EXPECT_EQ(busy.body, R"({"code":"Busy"})");
    EXPECT_EQ(client.Get(sandbox.BaseUrl(HostKind::Api) + "beta/data").status, 503);
    EXPECT_EQ(client.Get(sandbox.BaseUrl(HostKind::Api) + "v1/other").status, 200);

    auto cut = client.Get(sandbox.BaseUrl(HostKind::ContentHost) + "games/zb21/config.json");
    EXPECT_EQ(cut.code, CURLE_PARTIAL_FILE) << cut.error;
    sandbox.Stop();
}

// The seed and the accounts given on the command line are the sandbox's accounts.
TEST(CommandLineTest, SeedAndAccountsAreHeld) {
    CommandLine line;
    std::string error;
    ASSERT_TRUE(ParseCommandLine({"--seed", "run-1", "--account", "Ann@example.com:pw:unconfirmed", "--account",
                                  "bo@example.com:p:w"},
                                 line, error))
        << error;
    EXPECT_EQ(line.options.seed, "run-1");
    ASSERT_EQ(line.accounts.size(), 2u);
    EXPECT_FALSE(line.accounts[0].confirmed);
    EXPECT_EQ(line.accounts[1].password, "p:w");
    EXPECT_TRUE(line.accounts[1].confirmed);

    Sandbox sandbox(line.options);
    ASSERT_TRUE(ApplyCommandLine(line, sandbox, error)) << error;
    EXPECT_EQ(sandbox.Accounts().Seeded().playerId, DeriveSeededAccount("run-1").playerId);
    EXPECT_TRUE(sandbox.Accounts().FindByEmail(DeriveSeededAccount("run-1").email));
    ASSERT_TRUE(sandbox.Accounts().FindByEmail("ann@example.com"));
    EXPECT_FALSE(sandbox.Accounts().FindByEmail("ann@example.com")->confirmed);

    CommandLine twice;
    ASSERT_TRUE(ParseCommandLine({"--account", "x@example.com:1", "--account", "X@example.com:2"}, twice, error));
    Sandbox other(twice.options);
    EXPECT_FALSE(ApplyCommandLine(twice, other, error));
    EXPECT_EQ(error, "the account X@example.com is given twice");
}

}  // namespace
}  // namespace sandbox
