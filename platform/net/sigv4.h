#pragma once
// AWS Signature Version 4 for the Authorization header.
//
// Signing: the caller gives the request (absolute URI, method, service, region, raw query, the
// body's SHA-256 in lower-case hex) and its header list in send order. The signer adds
// "X-Amz-Date" (and "Host" unless the list has one, with ":port" when not the scheme's default)
// to that list, signs every header in it and returns the "Authorization" value.
//
// Verifying (the sandbox): BuildCanonicalRequest rebuilds the canonical form from exactly what
// arrived; VerifySigV4 does the whole check of one received request.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/date_time.h"

namespace net {

// (name, value) in send order; a name may repeat.
using HeaderList = std::vector<std::pair<std::string, std::string>>;

// How the URI path enters the canonical request.
enum class SigV4PathStyle {
    // Dot segments removed, repeated slashes collapsed, then each segment of the path as sent
    // percent-encoded once more: every service but S3.
    Normalized,
    // Each segment encoded once more, the path otherwise as sent.
    Encoded,
    // The path exactly as sent: S3.
    AsSent,
};

// "s3" signs the path as sent; every other service normalises and encodes it.
SigV4PathStyle PathStyleFor(std::string_view service);

struct SigV4Credentials {
    std::string accessKeyId;
    std::string secretKey;
    // Temporary credentials: sent as "X-Amz-Security-Token".
    std::string sessionToken{};
};

struct SigV4Request {
    std::string_view uri;  // "https://host[:port]/path"; a query here is used when query is empty
    std::string_view method;   // "GET", "POST" ...
    std::string_view service;  // "execute-api", "s3" ...
    std::string_view region;
    std::string_view query;        // raw, without '?': "a=1&b=x%20y"
    std::string_view payloadHash;  // lower-case hex SHA-256 of the body
};

struct SigV4Options {
    // The signing time; empty means now (base::DateTime::UtcNow, the engine's clock).
    std::optional<base::DateTime> time{};
    // Overrides the path rule the service implies.
    std::optional<SigV4PathStyle> pathStyle{};
    // false adds "X-Amz-Security-Token" after signing, outside the signed headers.
    bool signSessionToken = true;
    // Adds "x-amz-content-sha256" with the payload hash (S3 requires it).
    bool addContentSha256 = false;
};

struct SigV4Signature {
    std::string authorization;  // the "Authorization" header value
    std::string amzDate;        // "yyyyMMddTHHmmssZ", as put in "X-Amz-Date"
    std::string signedHeaders;  // "host;x-amz-date"
    std::string signature;      // lower-case hex
    std::string canonicalRequest;
    std::string stringToSign;
};

// Thread-safe. Adds the headers named above to `headers`.
SigV4Signature SignSigV4(const SigV4Request& request, HeaderList& headers,
                         const SigV4Credentials& credentials, const SigV4Options& options = {});

// ---- the pieces, for verifying a received request

// The canonical request from the raw parts of a request: the path and query as they appear on
// the request line, the headers as received (repeated names fold into one comma-joined value in
// order; values trimmed, inner runs of white space collapsed). Only the headers named in
// signedHeaders ("host;x-amz-date", lower case, as in the Authorization value) take part.
std::string BuildCanonicalRequest(std::string_view method, std::string_view rawPath,
                                  std::string_view rawQuery, const HeaderList& headers,
                                  std::string_view signedHeaders, std::string_view payloadHash,
                                  SigV4PathStyle pathStyle);

// Parts of the canonical request, exposed for tests and tools.
std::string CanonicalPath(std::string_view rawPath, SigV4PathStyle pathStyle);
std::string CanonicalQuery(std::string_view rawQuery);
// A query name or value as a service reads it: "+" is a space ("%2B" a plus), then
// percent-decoded.
std::string DecodeQueryComponent(std::string_view raw);
// "a-b:value\n" lines, sorted by name, and the matching "a-b;c" list of every header given.
std::pair<std::string, std::string> CanonicalHeaders(const HeaderList& headers);

// "yyyyMMdd/region/service/aws4_request"
std::string CredentialScope(std::string_view date, std::string_view region,
                            std::string_view service);
std::string BuildStringToSign(std::string_view amzDate, std::string_view scope,
                              std::string_view canonicalRequest);
// Lower-case hex HMAC of the string to sign with the signing key derived from the secret for
// (date, region, service); derived keys are cached.
std::string ComputeSignature(std::string_view secretKey, std::string_view date,
                             std::string_view region, std::string_view service,
                             std::string_view stringToSign);

// The fields of an "AWS4-HMAC-SHA256 Credential=..., SignedHeaders=..., Signature=..." value.
struct SigV4Authorization {
    std::string accessKeyId;
    std::string date;  // yyyyMMdd
    std::string region;
    std::string service;
    std::string signedHeaders;
    std::string signature;
};
std::optional<SigV4Authorization> ParseSigV4Authorization(std::string_view value);

struct SigV4Check {
    bool valid = false;
    std::string reason;  // why not, when !valid
    SigV4Authorization authorization;
    std::string amzDate;  // the request's "X-Amz-Date" (the caller judges staleness)
    std::string canonicalRequest;
    std::string stringToSign;
    std::string expectedSignature;
};

// Checks the "Authorization" of a received request: the raw request target ("/path?query"),
// headers as received and the SHA-256 hex of the body as received. The secret is looked up by
// the caller from the access key id (see ParseSigV4Authorization); the path rule follows the
// service of the credential scope. Checks the scope's date against "X-Amz-Date" but not the
// time itself.
SigV4Check VerifySigV4(std::string_view method, std::string_view rawTarget,
                       const HeaderList& headers, std::string_view payloadHash,
                       std::string_view secretKey);

}  // namespace net
