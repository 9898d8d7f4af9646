#pragma once
// A social SDK a test scripts: it counts the refreshes and keeps their provider, runs `onRefresh`
// first, then answers at once or keeps the answer for the test to give.
#include <functional>
#include <string>

#include "data/social_sign_in.h"

namespace orvel::testing {

class ScriptedSocialSignIn : public ::Quinterra::SocialSignIn {
public:
    void RefreshLogin(const std::string& provider, Done done) override {
        ++runs;
        lastProvider = provider;
        if (onRefresh) onRefresh();
        if (answersAtOnce) done(true);
        else pending = std::move(done);
    }

    int runs = 0;
    std::string lastProvider;
    bool answersAtOnce = true;
    std::function<void()> onRefresh;
    Done pending;
};

}  // namespace orvel::testing
