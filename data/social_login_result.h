#pragma once
// What a provider module ("Facebook", "Google", "Apple") hands back from its own sign-in or
// token refresh. Holds tokens: never logged.
#include <string>

#include "platform/engine/record.h"

namespace Quinterra {

struct SocialLoginResult {
    std::string _accessToken;
    std::string _profileId;
    std::string _email;
    std::string _provider;
    std::string _expirationTime;
    std::string authorizationCode;
    std::string refreshToken;
    std::string appleUserId;
};

ORVEL_RECORD(SocialLoginResult, _accessToken, _profileId, _email, _provider, _expirationTime, authorizationCode,
             refreshToken, appleUserId)

}  // namespace Quinterra
