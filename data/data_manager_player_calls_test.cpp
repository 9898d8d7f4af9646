/*
 * Runs the hub's player commands on a hub built without a manager and checks what each callback
 * receives. The answers arrive inside the calls, so the test needs neither frames nor a server.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "app/testing/hub_fixture.h"
#include "backend/server_player_calls.h"
#include "data/data_manager.h"

namespace orvel::testing {
using namespace ::Quinterra;

namespace {

using ::testing::ElementsAre;

TEST_F(HubTest, ThePlayerCommandsAnswerTheirFailureBeforeInit) {
    DataManager hub(nullptr);
    // A balance other than 0 tells the cached amount apart from the fallback used when no balance
    // is held.
    PlayerBalance held;
    held.fake = 42;
    hub.SetPlayerBalance(held, hub.GetPlayerData(), false);

    std::vector<bool> written;
    std::vector<std::string> profile;
    int social = 0;
    std::vector<std::tuple<bool, float, float>> prizes;
    hub.UpdatePlayerData(false, [&](bool ok) { written.push_back(ok); });
    hub.UpdatePlayerProfileData([&](const std::string& r) { profile.push_back(r); });
    // Adds 1 for an empty answer and 10 for a filled one, so a total of 1 means exactly one call,
    // without data.
    hub.UpdateUserSocialMedia({}, [&](const std::optional<PackedUserData>& p) { social += p ? 10 : 1; });
    hub.UpdatePrize("hourly", [&](bool ok, float a, float b) { prizes.emplace_back(ok, a, b); });
    // These two have no callback; they only have to return without a server manager.
    hub.UpdateBalance(true);
    hub.GetAnyUserData("someone");

    EXPECT_THAT(written, ElementsAre(false));
    EXPECT_THAT(profile, ElementsAre("ERROR"));
    EXPECT_EQ(social, 1);
    EXPECT_THAT(prizes, ElementsAre(std::tuple{false, 42.0f, 42.0f}));
}

}  // namespace
}  // namespace orvel::testing
