#pragma once
// One provider module's connectors, for tests: no provider SDK exists here, so a stand-in
// registers the provider's sign-in, refresh and sign-out connectors on a hub. Sign-in and refresh
// answer from the script on the main thread (services::StandIn): "ok" hands over `result` (its
// provider set to this one's), "twice" answers "ok" two times, anything else fails; unscripted,
// both fail. Every call is recorded: "SignIn", "Refresh", "LogOut".
//
//   SocialConnectorsStandIn google("Google");
//   google.result._accessToken = "google-access";
//   google.Register(hub);
//   google.Script("SignIn", services::Reply::Ok());
#include <string>

#include "data/data_manager.h"
#include "data/social_login_result.h"
#include "platform/services/stand_in.h"

namespace orvel::testing {

class SocialConnectorsStandIn : public services::StandIn {
public:
    // Which of the three connectors Register gives the hub.
    struct Parts {
        bool signIn = true;
        bool refresh = true;
        bool logOut = true;
    };

    explicit SocialConnectorsStandIn(std::string provider) : StandIn(provider + "Connectors"), m_provider(provider) {
        result._provider = m_provider;
    }

    const std::string& provider() const { return m_provider; }

    // Registers the chosen connectors in this provider's slots; the stand-in must outlive the hub.
    void Register(::Quinterra::DataManager& hub) { Register(hub, Parts{}); }
    void Register(::Quinterra::DataManager& hub, Parts parts) {
        using Hub = ::Quinterra::DataManager;
        auto signIn = [this](Hub::SocialCompletion done) { SignIn(std::move(done)); };
        auto refresh = [this](Hub::SocialCompletion done) { Refresh(std::move(done)); };
        auto logOut = [this] { LogOut(); };
        if (m_provider == "Facebook") {
            if (parts.signIn) hub.AddFacebookLoginConnector(signIn);
            if (parts.refresh) hub.AddFacebookRefreshConnector(refresh);
            if (parts.logOut) hub.AddFacebookLogOutConnector(logOut);
        } else if (m_provider == "Google") {
            if (parts.signIn) hub.AddGoogleLoginConnector(signIn);
            if (parts.refresh) hub.AddGoogleRefreshConnector(refresh);
            if (parts.logOut) hub.AddGoogleLogOutConnector(logOut);
        } else if (m_provider == "Apple") {
            if (parts.signIn) hub.AddAppleLoginConnector(signIn);
            if (parts.refresh) hub.AddAppleRefreshConnector(refresh);
            if (parts.logOut) hub.AddAppleLogOutConnector(logOut);
        }
    }

    void SignIn(::Quinterra::DataManager::SocialCompletion done) {
        Record("SignIn");
        Answer("SignIn", services::Reply::Outcome("failed"), Deliver(std::move(done)));
    }
    void Refresh(::Quinterra::DataManager::SocialCompletion done) {
        Record("Refresh");
        Answer("Refresh", services::Reply::Outcome("failed"), Deliver(std::move(done)));
    }
    void LogOut() { Record("LogOut"); }

    // What a successful sign-in or refresh hands over.
    ::Quinterra::SocialLoginResult result;

private:
    services::StandIn::Deliver Deliver(::Quinterra::DataManager::SocialCompletion done) {
        return [this, done = std::move(done)](const services::Reply& reply) {
            const bool ok = reply.outcome == "ok" || reply.outcome == "twice";
            done(ok, ok ? result : ::Quinterra::SocialLoginResult{});
            if (reply.outcome == "twice") done(ok, result);
        };
    }

    std::string m_provider;
};

}  // namespace orvel::testing
