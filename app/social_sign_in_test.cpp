#include "app/social_sign_in.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/testing/runtime_fixture.h"

namespace Quinterra {
namespace {

using SocialSignInStandInTest = orvel::testing::RuntimeTest;

// No device here has the provider's SDK: the renewal's social refresh must end, and end false,
// as the SDK's own callback would (on a later frame, never inside the call).
TEST_F(SocialSignInStandInTest, RefreshAnswersOnceOnALaterFrameAndFailsUnlessScripted) {
    App::SocialSignInStandIn sdk;
    std::vector<bool> answers;
    sdk.RefreshLogin("google", [&](bool ok) { answers.push_back(ok); });
    EXPECT_TRUE(answers.empty());
    runtime.RunFrames(3);
    EXPECT_EQ(answers, std::vector<bool>{false});
    ASSERT_EQ(sdk.CallCount("RefreshLogin"), 1u);
    EXPECT_EQ(sdk.LastCall("RefreshLogin")->args, std::vector<std::string>{"google"});

    sdk.Script("RefreshLogin", services::Reply::Ok());
    sdk.RefreshLogin("apple", [&](bool ok) { answers.push_back(ok); });
    runtime.RunFrames(3);
    EXPECT_EQ(answers, (std::vector<bool>{false, true}));
}

}  // namespace
}  // namespace Quinterra
