#pragma once
// The social SDK the app gives the data hub: a stand-in for the provider's SDK, which no device
// here has; unscripted, every refresh fails (on the next frame, as the SDK's callback would).
#include <string>

#include "data/social_sign_in.h"
#include "platform/services/stand_in.h"

namespace Quinterra::App {

class SocialSignInStandIn : public SocialSignIn, public services::StandIn {
public:
    SocialSignInStandIn() : StandIn("SocialSignIn") {}

    void RefreshLogin(const std::string& provider, Done done) override {
        Record("RefreshLogin", {provider});
        Answer("RefreshLogin", services::Reply::Outcome("failed"),
               [done = std::move(done)](const services::Reply& reply) { done(reply.outcome == "ok"); });
    }
};

}  // namespace Quinterra::App
