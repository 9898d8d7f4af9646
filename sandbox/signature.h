#pragma once
// The check of a signed request, from exactly what arrived: the credential's scope, the
// session behind its access key (token, expiry), the date against the sandbox's clock, every
// signed header present, the body's hash, and the signature over the rebuilt canonical request.
#include "sandbox/message.h"
#include "sandbox/sessions.h"

#include <cstdint>
#include <optional>
#include <string>

namespace sandbox {

struct SignatureScope {
    std::string region;   // "eu-west-1"
    std::string service;  // "execute-api", "s3"
};

struct SignatureVerdict {
    bool accepted = false;
    std::string code;     // why not, as the 403 body's "code"
    std::string message;
    std::optional<Session> session;  // the signer's, when accepted
};

SignatureVerdict CheckSignature(const Request& request, const SessionStore& sessions,
                                const SignatureScope& scope, std::int64_t nowUnixSeconds,
                                std::int64_t toleranceSeconds = 15 * 60);

// Unix seconds of an "X-Amz-Date" value ("yyyyMMddTHHmmssZ"); nullopt when it is not one.
std::optional<std::int64_t> ParseAmzDate(std::string_view value);

}  // namespace sandbox
