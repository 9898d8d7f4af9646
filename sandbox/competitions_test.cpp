#include "sandbox/competitions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "sandbox/sandbox.h"
#include "sandbox/testing/sandbox_fixture.h"

namespace orvel::testing {
namespace {

using ::testing::HasSubstr;

constexpr const char* kPlayer = "player-0001";

class CompetitionsWorldTest : public SandboxTest {};

TEST_F(CompetitionsWorldTest, TheShippedWorldGivesTheSeededPlayerAWalletAndAnOpenBracket) {
    const std::string world = sandbox::DefaultWorld();
    std::string error;
    ASSERT_TRUE(sandbox.Social().LoadWorld(world, kPlayer, error)) << error;
    ASSERT_TRUE(sandbox.Wallets().LoadWorld(world, kPlayer, error)) << error;
    ASSERT_TRUE(sandbox.Competitions().LoadWorld(world, kPlayer, error)) << error;
    EXPECT_DOUBLE_EQ(sandbox.Wallets().Balance(kPlayer).fake, 1500);
    const nlohmann::ordered_json bracket = sandbox.Competitions().Bracket("bracket-open-1");
    ASSERT_FALSE(bracket.is_null());
    EXPECT_EQ(bracket["state"], "O");
    EXPECT_EQ(bracket["config"]["numFees"], 4);
    EXPECT_EQ(bracket["config"]["type"], "bracket");
    EXPECT_FALSE(sandbox.Competitions().Settled("tourn-daily-zb"));
}

TEST_F(CompetitionsWorldTest, AWorldThatDoesNotReadAddsNothing) {
    const std::string bracket = R"({"id":"b-1","configId":"c-1"})";
    const std::string config = R"({"id":"c-1","numFees":4})";
    struct Case {
        const char* name;
        std::string json;
        const char* reason;
    };
    for (const Case& c : {
             Case{"not an object", "[]", "not a JSON object"},
             Case{"tournaments not a list", R"({"tournaments":{}})", "is not a list"},
             Case{"a tournament without id", R"({"tournaments":[{"title":"x"}]})", "with a text \"id\""},
             Case{"a size that is no power of two",
                  R"({"bracketConfigs":[)" + config + R"(,{"id":"c-3","numFees":3}],"brackets":[)" + bracket + "]}",
                  "power of two"},
         }) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(sandbox.Competitions().LoadWorld(c.json, kPlayer, error));
        EXPECT_THAT(error, HasSubstr(c.reason));
        EXPECT_TRUE(sandbox.Competitions().Bracket("b-1").is_null());
    }
    std::string error;
    ASSERT_TRUE(sandbox.Competitions().LoadWorld(
        R"({"bracketConfigs":[)" + config + R"(],"brackets":[)" + bracket + "]}", kPlayer, error))
        << error;
    EXPECT_FALSE(sandbox.Competitions().Bracket("b-1").is_null());
}

}  // namespace
}  // namespace orvel::testing
