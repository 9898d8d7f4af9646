#pragma once
// The providers' refresh connectors as a session-renewal test scripts them: Register gives the
// hub one for each provider; each refresh is counted with its provider, runs `onRefresh` first,
// then answers at once or keeps the answer for the test to give (`pending`). A success hands
// over `result`.
#include <functional>
#include <string>

#include "data/data_manager.h"
#include "data/social_login_result.h"

namespace orvel::testing {

class ScriptedSocialSignIn {
public:
    using Done = std::function<void(bool)>;

    // The stand-in must outlive the hub.
    void Register(::Quinterra::DataManager& hub) {
        hub.AddFacebookRefreshConnector([this](auto done) { Refresh("Facebook", std::move(done)); });
        hub.AddGoogleRefreshConnector([this](auto done) { Refresh("Google", std::move(done)); });
        hub.AddAppleRefreshConnector([this](auto done) { Refresh("Apple", std::move(done)); });
    }

    int runs = 0;
    std::string lastProvider;
    bool answersAtOnce = true;
    std::function<void()> onRefresh;
    Done pending;
    ::Quinterra::SocialLoginResult result;

private:
    void Refresh(const std::string& provider, ::Quinterra::DataManager::SocialCompletion done) {
        ++runs;
        lastProvider = provider;
        if (onRefresh) onRefresh();
        Done answer = [this, done = std::move(done), provider](bool ok) {
            ::Quinterra::SocialLoginResult given = result;
            given._provider = provider;
            done(ok, ok ? given : ::Quinterra::SocialLoginResult{});
        };
        if (answersAtOnce) answer(true);
        else pending = std::move(answer);
    }
};

}  // namespace orvel::testing
