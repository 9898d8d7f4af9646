/*
 * Judges a signed request by running checks from cheap to costly and returning at the first that
 * fails, so the order decides which code the client sees. The header is parsed and its scope
 * compared, then the access key leads to the session, whose expiry and token are checked, followed
 * by the date, the signed headers and the body hash. The signature itself comes last, recomputed
 * with the session's secret.
 */
#include "sandbox/signature.h"

#include "platform/crypto/hash.h"
#include "platform/net/sigv4.h"

#include <chrono>
#include <cstdlib>

namespace sandbox {
namespace {

SignatureVerdict Refuse(std::string code, std::string message) {
    return SignatureVerdict{false, std::move(code), std::move(message), std::nullopt};
}

// True for an empty view too; ParseAmzDate checks the total length first.
bool Digits(std::string_view s) {
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// Expects digits only. The callers pass at most four, so the int cannot overflow.
int Number(std::string_view s) {
    int n = 0;
    for (char c : s) n = n * 10 + (c - '0');
    return n;
}

}  // namespace

std::optional<std::int64_t> ParseAmzDate(std::string_view v) {
    if (v.size() != 16 || v[8] != 'T' || v[15] != 'Z' || !Digits(v.substr(0, 8)) ||
        !Digits(v.substr(9, 6)))
        return std::nullopt;
    using namespace std::chrono;
    year_month_day date{year(Number(v.substr(0, 4))), month(unsigned(Number(v.substr(4, 2)))),
                        day(unsigned(Number(v.substr(6, 2))))};
    int h = Number(v.substr(9, 2)), m = Number(v.substr(11, 2)), s = Number(v.substr(13, 2));
    // ok() rejects dates that do not exist, such as 30 February. A second of 60 is let through, as
    // in a leap second.
    if (!date.ok() || h > 23 || m > 59 || s > 60) return std::nullopt;
    // Whole days become seconds first: 20150830T123600Z is 16677 days, 1440892800 s, plus 45360 s
    // for 12:36, giving 1440938160.
    return sys_days(date).time_since_epoch() / seconds(1) + h * 3600 + m * 60 + s;
}

SignatureVerdict CheckSignature(const Request& request, const SessionStore& sessions,
                                const SignatureScope& scope, std::int64_t now,
                                std::int64_t tolerance) {
    auto authorization = request.Header("Authorization");
    if (!authorization) return Refuse("MissingAuthenticationToken", "Missing Authentication Token");
    auto auth = net::ParseSigV4Authorization(*authorization);
    if (!auth) return Refuse("IncompleteSignature", "the Authorization header is malformed");
    if (auth->region != scope.region || auth->service != scope.service)
        return Refuse("InvalidCredentialScope",
                      "the credential scope must be .../" + scope.region + "/" + scope.service +
                          "/aws4_request");

    auto session = sessions.Find(auth->accessKeyId);
    if (!session)
        return Refuse("UnrecognizedClient",
                      "the security token included in the request is invalid");
    // The expiry second itself already counts as expired.
    if (now >= session->expiresAt)
        return Refuse("ExpiredToken", "the security token included in the request is expired");
    // A missing header is compared as an empty token.
    if (request.Header("X-Amz-Security-Token").value_or("") != session->sessionToken)
        return Refuse("InvalidToken", "the security token does not belong to the access key");

    auto amzDate = request.Header("X-Amz-Date");
    auto signedAt = amzDate ? ParseAmzDate(*amzDate) : std::nullopt;
    if (!signedAt) return Refuse("IncompleteSignature", "X-Amz-Date is missing or malformed");
    if (std::llabs(now - *signedAt) > tolerance)
        return Refuse("RequestTimeTooSkewed",
                      "the X-Amz-Date is more than 15 minutes from the server's time");

    // Walks a list such as "host;x-amz-date" name by name; after the last one find() gives npos
    // and the view is emptied, which ends the loop.
    std::string_view names = auth->signedHeaders;
    while (!names.empty()) {
        auto semi = names.find(';');
        auto name = names.substr(0, semi);
        if (!request.Header(name))
            return Refuse("IncompleteSignature",
                          "signed header " + std::string(name) + " is missing");
        names = semi == std::string_view::npos ? std::string_view() : names.substr(semi + 1);
    }

    std::string bodyHash = crypto::Sha256Hex(request.body);
    // The hash of the received body goes into the signature check even when no hash was declared,
    // so a changed body still fails there.
    std::string payloadHash = bodyHash;
    if (auto declared = request.Header("X-Amz-Content-SHA256")) {
        if (scope.service == "s3" && *declared == "UNSIGNED-PAYLOAD")
            payloadHash = "UNSIGNED-PAYLOAD";
        else if (*declared != bodyHash)
            return Refuse("XAmzContentSHA256Mismatch",
                          "X-Amz-Content-SHA256 does not match the body received");
    }

    auto check = net::VerifySigV4(request.method, request.target, request.headers, payloadHash,
                                  session->secretKey);
    if (!check.valid) return Refuse("SignatureDoesNotMatch", check.reason);
    return SignatureVerdict{true, {}, {}, std::move(session)};
}

}  // namespace sandbox
