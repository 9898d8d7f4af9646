#pragma once
// The social provider's SDK as the data hub reaches it: the fresh sign-in the session renewal
// runs before the platform's federated refresh. app/ gives the real one (DataManager::
// SetSocialSignIn); tests give data/testing/scripted_social_sign_in.h.
#include <functional>
#include <string>

namespace Quinterra {

class SocialSignIn {
public:
    using Done = std::function<void(bool)>;

    virtual ~SocialSignIn() = default;
    // Answers `done` once: true when the provider signed the player in again.
    virtual void RefreshLogin(const std::string& provider, Done done) = 0;
};

}  // namespace Quinterra
