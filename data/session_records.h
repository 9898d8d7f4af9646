#pragma once
// The temporary signing credentials of a session and the sign-up record of a user.
#include <string>
#include <vector>

#include "platform/engine/record.h"

namespace Quinterra {

// Never logged: every field is a secret or names one.
struct Credentials {
    std::string AccessKeyId;
    std::string Expiration;
    std::string SecretKey;
    std::string SessionToken;
};

ORVEL_RECORD(Credentials, AccessKeyId, Expiration, SecretKey, SessionToken)

struct UserAttributes {
    std::string Name;
    std::string Value;
};

ORVEL_RECORD(UserAttributes, Name, Value)

// A user as the body of one sign-up request; the password lives only in that request.
struct ServerUserData {
    std::string ClientId;
    std::string Username;
    std::string Password;
    std::vector<Quinterra::UserAttributes> UserAttributes;
};

ORVEL_RECORD(ServerUserData, ClientId, Username, Password, UserAttributes)

}  // namespace Quinterra
