#include "platform/net/sigv4.h"

#include <openssl/crypto.h>

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <mutex>

#include "platform/base/encoding.h"
#include "platform/base/strings.h"
#include "platform/crypto/hash.h"
#include "platform/net/url.h"

namespace net {
namespace {

constexpr std::string_view kAlgorithm = "AWS4-HMAC-SHA256";

using base::AsciiEqualsIgnoreCase;

// One allocation for the whole text.
std::string Concat(std::initializer_list<std::string_view> parts) {
    std::size_t size = 0;
    for (std::string_view part : parts) size += part.size();
    std::string out;
    out.reserve(size);
    for (std::string_view part : parts) out += part;
    return out;
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

std::string LowerName(std::string_view name) {
    name = Trim(name);
    return base::AsciiLower(name);
}

// Appends the value trimmed, with each inner run of white space (folded lines included) as one
// space.
void AppendCollapsed(std::string& out, std::string_view value) {
    value = Trim(value);
    bool space = false;
    for (char c : value) {
        if (IsSpace(c)) {
            space = true;
            continue;
        }
        if (space) out.push_back(' ');
        space = false;
        out.push_back(c);
    }
}

const std::string* FindHeader(const HeaderList& headers, std::string_view name) {
    for (const auto& [n, v] : headers) {
        if (AsciiEqualsIgnoreCase(Trim(n), name)) return &v;
    }
    return nullptr;
}

using UriParts = UrlParts;

std::string HostHeader(const UriParts& uri) {
    std::string host(uri.host);
    if (uri.port.empty()) return host;
    const bool secure =
        AsciiEqualsIgnoreCase(uri.scheme, "https") || AsciiEqualsIgnoreCase(uri.scheme, "wss");
    const bool plain = AsciiEqualsIgnoreCase(uri.scheme, "http") || AsciiEqualsIgnoreCase(uri.scheme, "ws");
    if ((secure && uri.port == "443") || (plain && uri.port == "80")) return host;
    host += ':';
    host += uri.port;
    return host;
}

// RFC 3986, 5.2.4, on a path that starts with '/'.
std::string RemoveDotSegments(std::string_view in) {
    std::string out;
    out.reserve(in.size());
    auto dropLastSegment = [&out] {
        const std::size_t slash = out.rfind('/');
        out.erase(slash == std::string::npos ? 0 : slash);
    };
    while (!in.empty()) {
        if (in.starts_with("../")) {
            in.remove_prefix(3);
        } else if (in.starts_with("./")) {
            in.remove_prefix(2);
        } else if (in.starts_with("/./")) {
            in.remove_prefix(2);
        } else if (in == "/.") {
            in = "/";
        } else if (in.starts_with("/../")) {
            in.remove_prefix(3);
            dropLastSegment();
        } else if (in == "/..") {
            in = "/";
            dropLastSegment();
        } else if (in == "." || in == "..") {
            in = {};
        } else {
            const std::size_t next = in.find('/', 1);
            out.append(in.substr(0, next));
            in = next == std::string_view::npos ? std::string_view() : in.substr(next);
        }
    }
    return out;
}

std::string CollapseSlashes(std::string_view path) {
    std::string out;
    out.reserve(path.size() + 1);
    if (path.empty() || path.front() != '/') out.push_back('/');
    for (char c : path) {
        if (c == '/' && !out.empty() && out.back() == '/') continue;
        out.push_back(c);
    }
    return out;
}

struct CanonicalHeaderBlock {
    std::string lines;
    std::string signedHeaders;
};

// `only` (";"-separated lower-case names) limits the headers used; null takes them all.
CanonicalHeaderBlock BuildHeaderBlock(const HeaderList& headers, const std::string_view* only) {
    std::vector<std::string_view> wanted;
    if (only) {
        std::string_view list = *only;
        while (!list.empty()) {
            const std::size_t semi = list.find(';');
            const std::string_view name = Trim(list.substr(0, semi));
            if (!name.empty()) wanted.push_back(name);
            list = semi == std::string_view::npos ? std::string_view() : list.substr(semi + 1);
        }
    }

    struct Entry {
        std::string name;
        const std::string* value;
        std::size_t order;  // keeps repeated names in send order
    };
    std::vector<Entry> entries;
    entries.reserve(headers.size());
    for (const auto& [name, value] : headers) {
        std::string lower = LowerName(name);
        if (lower.empty()) continue;
        if (only && std::find(wanted.begin(), wanted.end(), lower) == wanted.end()) continue;
        entries.push_back({std::move(lower), &value, entries.size()});
    }
    // A signed name that did not arrive still takes part, empty, so the signature cannot match.
    static const std::string kNothing;
    for (std::string_view name : wanted) {
        const bool present = std::any_of(entries.begin(), entries.end(),
                                         [&](const Entry& e) { return e.name == name; });
        if (!present) entries.push_back({std::string(name), &kNothing, entries.size()});
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        const int byName = a.name.compare(b.name);
        return byName != 0 ? byName < 0 : a.order < b.order;
    });

    CanonicalHeaderBlock block;
    block.lines.reserve(headers.size() * 48);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const bool sameAsPrevious = i > 0 && entries[i].name == entries[i - 1].name;
        if (sameAsPrevious) {
            block.lines.back() = ',';
        } else {
            if (!block.signedHeaders.empty()) block.signedHeaders.push_back(';');
            block.signedHeaders += entries[i].name;
            block.lines += entries[i].name;
            block.lines.push_back(':');
        }
        AppendCollapsed(block.lines, *entries[i].value);
        block.lines.push_back('\n');
    }
    return block;
}

std::string AssembleCanonicalRequest(std::string_view method, std::string_view path,
                                     std::string_view query, const CanonicalHeaderBlock& headers,
                                     std::string_view payloadHash) {
    return Concat({method, "\n", path, "\n", query, "\n", headers.lines, "\n",
                   headers.signedHeaders, "\n", payloadHash});
}

std::string AmzDate(const base::DateTime& time) {
    // An unspecified kind is taken as UTC already: tests and callers pass UTC times.
    const base::DateTime utc =
        time.Kind() == base::DateTimeKind::Local ? time.ToUniversalTime() : time;
    char text[20];
    std::snprintf(text, sizeof(text), "%04d%02d%02dT%02d%02d%02dZ", utc.Year(), utc.Month(),
                  utc.Day(), utc.Hour(), utc.Minute(), utc.Second());
    return text;
}

void SetHeader(HeaderList& headers, std::string_view name, std::string value) {
    for (auto& [n, v] : headers) {
        if (AsciiEqualsIgnoreCase(Trim(n), name)) {
            v = std::move(value);
            return;
        }
    }
    headers.emplace_back(std::string(name), std::move(value));
}

// Derived keys per (date, region, service, secret). A handful of entries covers a session:
// one date at a time, a few services.
class SigningKeyCache {
public:
    crypto::Sha256Digest Get(std::string_view secret, std::string_view date,
                             std::string_view region, std::string_view service) {
        {
            std::lock_guard lock(m_mutex);
            for (const Entry& e : m_entries) {
                if (e.date == date && e.region == region && e.service == service &&
                    e.secret == secret) {
                    return e.key;
                }
            }
        }
        std::string seed = "AWS4";
        seed += secret;
        crypto::Sha256Digest key = crypto::HmacSha256(seed, date);
        OPENSSL_cleanse(seed.data(), seed.size());
        key = crypto::HmacSha256(key, region);
        key = crypto::HmacSha256(key, service);
        key = crypto::HmacSha256(key, std::string_view("aws4_request"));

        std::lock_guard lock(m_mutex);
        if (m_entries.size() >= kCapacity) m_entries.erase(m_entries.begin());
        m_entries.push_back({std::string(date), std::string(region), std::string(service),
                             std::string(secret), key});
        return key;
    }

private:
    static constexpr std::size_t kCapacity = 16;
    struct Entry {
        std::string date;
        std::string region;
        std::string service;
        std::string secret;
        crypto::Sha256Digest key;
    };
    std::mutex m_mutex;
    std::vector<Entry> m_entries;
};

SigningKeyCache& KeyCache() {
    static SigningKeyCache cache;
    return cache;
}

}  // namespace

SigV4PathStyle PathStyleFor(std::string_view service) {
    return service == "s3" ? SigV4PathStyle::AsSent : SigV4PathStyle::Normalized;
}

std::string CanonicalPath(std::string_view rawPath, SigV4PathStyle pathStyle) {
    if (rawPath.empty()) return "/";
    switch (pathStyle) {
        case SigV4PathStyle::AsSent:
            return std::string(rawPath);
        case SigV4PathStyle::Encoded:
            return base::PercentEncodePath(rawPath);
        case SigV4PathStyle::Normalized:
            break;
    }
    std::string path = RemoveDotSegments(CollapseSlashes(rawPath));
    if (path.empty()) path = "/";
    return base::PercentEncodePath(path);
}

std::string DecodeQueryComponent(std::string_view raw) {
    std::string plusAsSpace(raw);
    std::replace(plusAsSpace.begin(), plusAsSpace.end(), '+', ' ');
    return base::PercentDecode(plusAsSpace);
}

std::string CanonicalQuery(std::string_view rawQuery) {
    std::vector<std::pair<std::string, std::string>> parameters;
    while (!rawQuery.empty()) {
        const std::size_t amp = rawQuery.find('&');
        const std::string_view piece = rawQuery.substr(0, amp);
        rawQuery = amp == std::string_view::npos ? std::string_view() : rawQuery.substr(amp + 1);
        if (piece.empty()) continue;
        const std::size_t eq = piece.find('=');
        const std::string_view name = piece.substr(0, eq);
        const std::string_view value =
            eq == std::string_view::npos ? std::string_view() : piece.substr(eq + 1);
        // Decoded once as the service reads it, then encoded: "a%20b", "a+b" and "a b" sign alike.
        parameters.emplace_back(base::PercentEncode(DecodeQueryComponent(name)),
                                base::PercentEncode(DecodeQueryComponent(value)));
    }
    std::sort(parameters.begin(), parameters.end());
    std::string out;
    for (const auto& [name, value] : parameters) {
        if (!out.empty()) out.push_back('&');
        out += name;
        out.push_back('=');
        out += value;
    }
    return out;
}

std::pair<std::string, std::string> CanonicalHeaders(const HeaderList& headers) {
    CanonicalHeaderBlock block = BuildHeaderBlock(headers, nullptr);
    return {std::move(block.lines), std::move(block.signedHeaders)};
}

std::string BuildCanonicalRequest(std::string_view method, std::string_view rawPath,
                                  std::string_view rawQuery, const HeaderList& headers,
                                  std::string_view signedHeaders, std::string_view payloadHash,
                                  SigV4PathStyle pathStyle) {
    return AssembleCanonicalRequest(method, CanonicalPath(rawPath, pathStyle),
                                    CanonicalQuery(rawQuery),
                                    BuildHeaderBlock(headers, &signedHeaders), payloadHash);
}

std::string CredentialScope(std::string_view date, std::string_view region,
                            std::string_view service) {
    return Concat({date, "/", region, "/", service, "/aws4_request"});
}

std::string BuildStringToSign(std::string_view amzDate, std::string_view scope,
                              std::string_view canonicalRequest) {
    return Concat(
        {kAlgorithm, "\n", amzDate, "\n", scope, "\n", crypto::Sha256Hex(canonicalRequest)});
}

std::string ComputeSignature(std::string_view secretKey, std::string_view date,
                             std::string_view region, std::string_view service,
                             std::string_view stringToSign) {
    const crypto::Sha256Digest key = KeyCache().Get(secretKey, date, region, service);
    return crypto::HmacSha256Hex(key, stringToSign);
}

SigV4Signature SignSigV4(const SigV4Request& request, HeaderList& headers,
                         const SigV4Credentials& credentials, const SigV4Options& options) {
    const UriParts uri = SplitUrl(request.uri);
    const std::string_view query = request.query.empty() ? uri.query : request.query;

    SigV4Signature result;
    result.amzDate = AmzDate(options.time ? *options.time : base::DateTime::UtcNow());
    const std::string_view date = std::string_view(result.amzDate).substr(0, 8);

    SetHeader(headers, "X-Amz-Date", result.amzDate);
    if (!FindHeader(headers, "host")) headers.emplace_back("Host", HostHeader(uri));
    if (options.addContentSha256 && !FindHeader(headers, "x-amz-content-sha256")) {
        headers.emplace_back("x-amz-content-sha256", std::string(request.payloadHash));
    }
    const bool hasToken =
        !credentials.sessionToken.empty() && !FindHeader(headers, "x-amz-security-token");
    if (hasToken && options.signSessionToken) {
        headers.emplace_back("X-Amz-Security-Token", credentials.sessionToken);
    }

    const CanonicalHeaderBlock block = BuildHeaderBlock(headers, nullptr);
    const SigV4PathStyle style =
        options.pathStyle ? *options.pathStyle : PathStyleFor(request.service);
    result.canonicalRequest =
        AssembleCanonicalRequest(request.method, CanonicalPath(uri.path, style),
                                 CanonicalQuery(query), block, request.payloadHash);
    const std::string scope = CredentialScope(date, request.region, request.service);
    result.stringToSign = BuildStringToSign(result.amzDate, scope, result.canonicalRequest);
    result.signature = ComputeSignature(credentials.secretKey, date, request.region,
                                        request.service, result.stringToSign);
    result.signedHeaders = block.signedHeaders;

    result.authorization =
        Concat({kAlgorithm, " Credential=", credentials.accessKeyId, "/", scope,
                ", SignedHeaders=", result.signedHeaders, ", Signature=", result.signature});

    if (hasToken && !options.signSessionToken) {
        headers.emplace_back("X-Amz-Security-Token", credentials.sessionToken);
    }
    return result;
}

std::optional<SigV4Authorization> ParseSigV4Authorization(std::string_view value) {
    value = Trim(value);
    if (!value.starts_with(kAlgorithm) || value.size() == kAlgorithm.size() ||
        !IsSpace(value[kAlgorithm.size()])) {
        return std::nullopt;
    }
    value.remove_prefix(kAlgorithm.size());

    SigV4Authorization out;
    std::string_view credential;
    bool haveSigned = false;
    bool haveSignature = false;
    while (!value.empty()) {
        const std::size_t comma = value.find(',');
        const std::string_view item = Trim(value.substr(0, comma));
        value = comma == std::string_view::npos ? std::string_view() : value.substr(comma + 1);
        const std::size_t eq = item.find('=');
        if (eq == std::string_view::npos) return std::nullopt;
        const std::string_view key = item.substr(0, eq);
        const std::string_view field = item.substr(eq + 1);
        if (key == "Credential") {
            credential = field;
        } else if (key == "SignedHeaders") {
            out.signedHeaders = std::string(field);
            haveSigned = true;
        } else if (key == "Signature") {
            out.signature = std::string(field);
            haveSignature = true;
        } else {
            return std::nullopt;
        }
    }
    // Credential=AKID/yyyyMMdd/region/service/aws4_request
    std::string_view parts[5];
    for (std::size_t i = 0; i < 5; ++i) {
        const std::size_t slash = credential.find('/');
        if ((slash == std::string_view::npos) != (i == 4)) return std::nullopt;
        parts[i] = credential.substr(0, slash);
        credential =
            slash == std::string_view::npos ? std::string_view() : credential.substr(slash + 1);
        if (parts[i].empty()) return std::nullopt;
    }
    if (parts[4] != "aws4_request" || parts[1].size() != 8 || !haveSigned || !haveSignature ||
        out.signedHeaders.empty() || out.signature.empty()) {
        return std::nullopt;
    }
    out.accessKeyId = std::string(parts[0]);
    out.date = std::string(parts[1]);
    out.region = std::string(parts[2]);
    out.service = std::string(parts[3]);
    return out;
}

SigV4Check VerifySigV4(std::string_view method, std::string_view rawTarget,
                       const HeaderList& headers, std::string_view payloadHash,
                       std::string_view secretKey) {
    SigV4Check check;
    const std::string* authorization = nullptr;
    for (const auto& [name, value] : headers) {
        if (!AsciiEqualsIgnoreCase(Trim(name), "authorization")) continue;
        if (authorization) {
            check.reason = "more than one Authorization header";
            return check;
        }
        authorization = &value;
    }
    if (!authorization) {
        check.reason = "missing Authorization header";
        return check;
    }
    std::optional<SigV4Authorization> parsed = ParseSigV4Authorization(*authorization);
    if (!parsed) {
        check.reason = "malformed Authorization header";
        return check;
    }
    check.authorization = std::move(*parsed);
    const SigV4Authorization& auth = check.authorization;

    const std::string* amzDate = FindHeader(headers, "x-amz-date");
    if (!amzDate) {
        check.reason = "missing X-Amz-Date header";
        return check;
    }
    check.amzDate = std::string(Trim(*amzDate));
    if (check.amzDate.size() != 16 || !check.amzDate.starts_with(auth.date)) {
        check.reason = "credential date does not match X-Amz-Date";
        return check;
    }
    // Without these two signed, a request could be replayed elsewhere or with a fresh date.
    const std::string list = ";" + LowerName(auth.signedHeaders) + ";";
    if (list.find(";host;") == std::string::npos ||
        list.find(";x-amz-date;") == std::string::npos) {
        check.reason = "host and x-amz-date must be signed";
        return check;
    }

    const std::size_t question = rawTarget.find('?');
    const std::string_view path = rawTarget.substr(0, question);
    const std::string_view query =
        question == std::string_view::npos ? std::string_view() : rawTarget.substr(question + 1);
    check.canonicalRequest = BuildCanonicalRequest(method, path, query, headers, auth.signedHeaders,
                                                   payloadHash, PathStyleFor(auth.service));
    check.stringToSign =
        BuildStringToSign(check.amzDate, CredentialScope(auth.date, auth.region, auth.service),
                          check.canonicalRequest);
    check.expectedSignature =
        ComputeSignature(secretKey, auth.date, auth.region, auth.service, check.stringToSign);
    check.valid = auth.signature.size() == check.expectedSignature.size() &&
                  CRYPTO_memcmp(auth.signature.data(), check.expectedSignature.data(),
                                check.expectedSignature.size()) == 0;
    if (!check.valid) check.reason = "signature does not match";
    return check;
}

}  // namespace net
