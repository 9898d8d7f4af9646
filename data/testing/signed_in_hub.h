#pragma once
// SandboxHubTest with the hub started, initialised and signed in, its journal empty.
#include <functional>

#include "app/testing/hub_fixture.h"
#include "backend/realtime/testing/channel_wait.h"

namespace orvel::testing {

class SignedInHubTest : public SandboxHubTest {
protected:
    void SetUp() override {
        SandboxHubTest::SetUp();
        StartHub();
        ASSERT_TRUE(UntilInitialized());
        SignIn();
        sandbox.Journal().Clear();
    }
    // Runs frames until `done`; false after `realSeconds` of wall-clock time.
    bool Until(const std::function<bool()>& done, double realSeconds = 10) {
        return RunFramesUntil(runtime, done, realSeconds);
    }
};

}  // namespace orvel::testing
