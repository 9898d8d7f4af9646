#include "sandbox/geocoding.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "sandbox/sandbox.h"
#include "sandbox/testing/sandbox_fixture.h"

namespace orvel::testing {
namespace {

using sandbox::HostKind;
using ::testing::ElementsAre;

class GeocodingTest : public SandboxTest {
protected:
    void SetUp() override {
        SandboxTest::SetUp();
        if (HasFatalFailure()) return;
        sandbox.Geocoding().SetKey("0123456789abcd");
        sandbox.Geocoding().SeedPosition("40.4168", "-3.7038", {"Madrid", "Spain", "es"});
    }
    HttpReply Ask(const std::string& query) { return client->Get(Url(HostKind::ContentHost, "v1/reverse.php?" + query)); }
};

TEST_F(GeocodingTest, ASeededPositionAnswersItsAddressAndEveryQueryIsKeptRaw) {
    const HttpReply found = Ask("key=0123456789abcd&lat=40.4168&lon=-3.7038&format=json");
    ASSERT_EQ(found.status, 200) << found.body;
    const auto body = nlohmann::json::parse(found.body);
    EXPECT_EQ(body["address"]["city"], "Madrid");
    EXPECT_EQ(body["address"]["country_code"], "es");

    EXPECT_EQ(Ask("key=0123456789abcd&lat=40,4168&lon=-3,7038&format=json").status, 404);
    EXPECT_EQ(Ask("key=ffffffffffffff&lat=40.4168&lon=-3.7038&format=json").status, 401);
    EXPECT_EQ(Ask("key=0123456789abcd&lat=40.4168&lon=-3.7038").status, 400);
    EXPECT_THAT(sandbox.Geocoding().Queries(),
                ElementsAre("key=0123456789abcd&lat=40.4168&lon=-3.7038&format=json",
                            "key=0123456789abcd&lat=40,4168&lon=-3,7038&format=json",
                            "key=ffffffffffffff&lat=40.4168&lon=-3.7038&format=json",
                            "key=0123456789abcd&lat=40.4168&lon=-3.7038"));
    // Unsigned: the route needs no session, and the content host's files stay where they were.
    EXPECT_EQ(client->Get(Url(HostKind::ContentHost, "v1/other.json")).status, 404);
}

}  // namespace
}  // namespace orvel::testing
