#pragma once
// The temporary signing credentials of a session, the session record and the sign-up record of
// a user.
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/record.h"

namespace Quinterra {

// Why the last sign-in answered false: nothing was sent (OFFLINE); no usable reply (dropped,
// timed out, a 5xx, or a part of the initial data failing once the credentials were accepted);
// the credentials were refused; a newer sign-in took over. NONE after a success.
enum class LoginFailure { NONE, OFFLINE, NO_REPLY, REFUSED, REPLACED };

// Never logged: every field is a secret or names one.
struct Credentials {
    std::string AccessKeyId;
    std::string Expiration;
    std::string SecretKey;
    std::string SessionToken;
};

ORVEL_RECORD(Credentials, AccessKeyId, Expiration, SecretKey, SessionToken)

// The session the sign-in calls fill and every signed request reads. The transport and the data
// hub hold the same object. Never logged.
struct ServerSessionData {
    // Absent until a sign-in brings them: a session without them signs nothing.
    std::optional<Quinterra::Credentials> Credentials;
    std::string playerId;
    // The realtime channel's token.
    std::string Auth;
    // "Facebook", "Google" or "Apple" after a federated sign-in; empty otherwise.
    std::string identityProvider;
    // An expiry some quick-account replies carry; nothing reads it.
    std::string Expiration;
    std::string RefreshToken;
};

ORVEL_RECORD(ServerSessionData, Credentials, playerId, Auth, identityProvider, Expiration, RefreshToken)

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
