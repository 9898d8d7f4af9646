#pragma once
// The temporary signing credentials of a session and the sign-up record of a user.
#include <string>
#include <vector>

namespace Quinterra {

// Never logged: every field is a secret or names one.
struct Credentials {
    std::string AccessKeyId;
    std::string Expiration;
    std::string SecretKey;
    std::string SessionToken;
};

struct UserAttributes {
    std::string Name;
    std::string Value;
};

// A user as the body of one sign-up request; the password lives only in that request.
struct ServerUserData {
    std::string ClientId;
    std::string Username;
    std::string Password;
    std::vector<Quinterra::UserAttributes> UserAttributes;
};

}  // namespace Quinterra
