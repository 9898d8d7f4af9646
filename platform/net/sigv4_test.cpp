/*
 * Checks the request signer against a folder of recorded examples and against small tables of
 * hand-written cases. For a recorded example, the request text is parsed, signed at a fixed time,
 * compared step by step with the stored results and, where the path rule allows, passed back
 * through the verifier. The other tests take one stage at a time: path, query, headers, added
 * headers, clock, key cache and authorization parsing. The fixture at the end signs a request once
 * and then damages one part of it at a time, expecting a particular refusal. Fixed times matter
 * wherever two signatures are compared, since the signing time is part of what is signed.
 */
#include "platform/net/sigv4.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/crypto/hash.h"
#include "platform/engine/record.h"

namespace sigv4test {

struct SuiteCredentials {
    std::string access_key_id;
    std::string secret_access_key;
    std::string token;
};
ORVEL_RECORD(SuiteCredentials, access_key_id, secret_access_key, token)

struct SuiteContext {
    // Nested record, so the credentials sit in an object of their own inside the context.
    SuiteCredentials credentials;
    // Selects Normalized or Encoded for signing, and also decides whether the folder takes part in
    // the verifying round trip.
    bool normalize = true;
    std::string region;
    std::string service;
    // Drives two things together: whether the real body or the empty string is hashed, and whether
    // the content hash header is added.
    bool sign_body = false;
    std::string timestamp;
    // Opposite sense to SigV4Options::signSessionToken, so it is negated when the options are
    // filled.
    bool omit_session_token = false;
};
ORVEL_RECORD(SuiteContext, credentials, normalize, region, service, sign_body, timestamp,
             omit_session_token)

}  // namespace sigv4test

namespace {

namespace fs = std::filesystem;
using net::HeaderList;
using net::SigV4PathStyle;

// Stands for "no body" throughout the tests. It is computed during static initialisation, so it
// may be used inside test bodies but not by initialisers in other source files.
const std::string kEmptyHash = crypto::Sha256Hex("");

// Opens in binary mode because the results are compared byte for byte and line-end translation
// would alter them. A file that can't be opened yields an empty string, so the failure shows up in
// the caller's parse or comparison and not here.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A request as the suite writes it: "METHOD target HTTP/1.1", headers (a line starting with
// white space continues the previous value), a blank line, the body. The target may hold spaces.
struct RawRequest {
    std::string method;
    // Path and query together, still exactly as written.
    std::string target;
    HeaderList headers;
    std::string body;
};

RawRequest ParseRawRequest(const std::string& text) {
    RawRequest request;
    std::size_t pos = 0;
    // Hands out one line per call and returns false once the text is used up. A last line without
    // a newline sets pos to size + 1, which ends the next call: for "a\nb" pos goes 0, 2, 4. A
    // text that ends in a newline gives one more, empty, line.
    auto nextLine = [&](std::string& line) {
        if (pos > text.size()) return false;
        std::size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        line = text.substr(pos, end - pos);
        // Accepts CRLF as well as LF, and lets a line holding just "\r" count as the blank line
        // before the body.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        pos = end + 1;
        return true;
    };
    std::string line;
    nextLine(line);
    // The target lies between the first and the last space, so spaces inside it survive. For "GET
    // /a b HTTP/1.1" first is 3 and last is 8, which gives four characters from index 4: "/a b".
    const std::size_t first = line.find(' ');
    const std::size_t last = line.rfind(' ');
    request.method = line.substr(0, first);
    request.target = line.substr(first + 1, last - first - 1);
    // Reading the blank line also moves pos past it, so pos is left at the first byte of the body.
    while (nextLine(line) && !line.empty()) {
        if ((line[0] == ' ' || line[0] == '\t') && !request.headers.empty()) {
            // Keeps the line break and the indentation inside the value; collapsing them is left
            // to the canonical form.
            request.headers.back().second += "\n" + line;
            continue;
        }
        // Splits at the first colon, so a value with colons of its own stays whole: "Host:a:1"
        // gives "Host" and "a:1". The value isn't trimmed here.
        const std::size_t colon = line.find(':');
        request.headers.emplace_back(line.substr(0, colon), line.substr(colon + 1));
    }
    // pos can be size + 1 when no body follows, and substr would throw for that.
    if (pos < text.size()) request.body = text.substr(pos);
    return request;
}

// Matches the name with exact case and returns the first hit. An absent header gives an empty
// string, so comparing two lists also passes when neither has the header.
std::string HeaderValue(const HeaderList& headers, std::string_view name) {
    for (const auto& [n, v] : headers) {
        if (n == name) return v;
    }
    return {};
}

TEST(SigV4Suite, EveryFolderMatchesByteForByte) {
    const fs::path root = fs::path(ORVEL_SOURCE_DIR) / "platform/net/testdata/sigv4-suite";
    std::vector<fs::path> folders;
    for (const auto& entry : fs::directory_iterator(root)) {
        if (entry.is_directory()) folders.push_back(entry.path());
    }
    // Directory order is unspecified; sorting makes runs and their failure output repeatable.
    std::sort(folders.begin(), folders.end());
    // Without this an empty folder would let the test pass with nothing checked.
    ASSERT_FALSE(folders.empty()) << root;

    for (const fs::path& folder : folders) {
        SCOPED_TRACE(folder.filename().string());
        std::string error;
        const auto context =
            engine::ParseRecord<sigv4test::SuiteContext>(ReadFile(folder / "context.json"), error);
        // ASSERT leaves the whole test, so an unreadable context also stops the folders after it,
        // while a failed EXPECT further down lets the loop go on.
        ASSERT_TRUE(context) << error;
        RawRequest raw = ParseRawRequest(ReadFile(folder / "request.txt"));

        // With no "?" this is npos, and substr(0, npos) takes the whole target as the path.
        const std::size_t question = raw.target.find('?');
        const std::string path = raw.target.substr(0, question);
        const std::string query =
            question == std::string::npos ? "" : raw.target.substr(question + 1);
        // The query is left out of the URI because it is passed to the signer separately.
        const std::string uri = "https://" + HeaderValue(raw.headers, "Host") + path;
        const std::string payloadHash =
            context->sign_body ? crypto::Sha256Hex(raw.body) : kEmptyHash;

        net::SigV4Credentials credentials{context->credentials.access_key_id,
                                          context->credentials.secret_access_key,
                                          context->credentials.token};
        net::SigV4Options options;
        options.time = base::DateTime::ParseIso8601Utc(context->timestamp);
        // An empty time would make the signer use the current time, and the comparisons below
        // would fail for a misleading reason.
        ASSERT_TRUE(options.time);
        // Set explicitly because the path rule varies by folder, whereas the default would follow
        // from the service name.
        options.pathStyle =
            context->normalize ? SigV4PathStyle::Normalized : SigV4PathStyle::Encoded;
        options.signSessionToken = !context->omit_session_token;
        options.addContentSha256 = context->sign_body;

        // The signer adds to the list it is given, so it works on a copy and the parsed request
        // stays as read.
        HeaderList headers = raw.headers;
        const net::SigV4Signature signed_ =
            net::SignSigV4({uri, raw.method, context->service, context->region, query, payloadHash},
                           headers, credentials, options);

        // The three comparisons go from the earliest stage to the last, so the first one to fail
        // shows where the difference began. Whole files are compared, so a trailing newline in one
        // would count as a difference.
        EXPECT_EQ(signed_.canonicalRequest, ReadFile(folder / "header-canonical-request.txt"));
        EXPECT_EQ(signed_.stringToSign, ReadFile(folder / "header-string-to-sign.txt"));
        EXPECT_EQ(signed_.signature, ReadFile(folder / "header-signature.txt"));

        // The signed request: the same Authorization, and the headers the signer added.
        const RawRequest expected = ParseRawRequest(ReadFile(folder / "header-signed-request.txt"));
        EXPECT_EQ(signed_.authorization, HeaderValue(expected.headers, "Authorization"));
        EXPECT_EQ(HeaderValue(headers, "X-Amz-Date"), HeaderValue(expected.headers, "X-Amz-Date"));
        // Covers a token that was signed and one added afterwards; without a token both sides are
        // empty.
        EXPECT_EQ(HeaderValue(headers, "X-Amz-Security-Token"),
                  HeaderValue(expected.headers, "X-Amz-Security-Token"));

        // The receiving side rebuilds the same signature from the signed request alone.
        if (context->normalize) {
            // VerifySigV4 takes its path rule from the service and has no override, so a folder
            // signed with Encoded could be rebuilt with a different path. That is why just the
            // normalised folders are verified.
            const std::string bodyHash =
                context->sign_body ? crypto::Sha256Hex(expected.body) : kEmptyHash;
            const net::SigV4Check check =
                net::VerifySigV4(expected.method, expected.target, expected.headers, bodyHash,
                                 credentials.secretKey);
            EXPECT_TRUE(check.valid) << check.reason;
            // A token added after signing is among the received headers but not in the signed
            // list, so it must not appear here.
            EXPECT_EQ(check.canonicalRequest, signed_.canonicalRequest);
        }
    }
}

TEST(SigV4, EscapedPathsPerService) {
    struct Case {
        const char* sent;
        const char* executeApi;
        const char* s3;
    };
    // For execute-api a "%" already in the path is encoded again, so "%20" becomes "%2520", while
    // a raw space becomes "%20". Dot segments go first: "/prod//a/./b/../c" loses the empty
    // segment and ".", then ".." removes "b", leaving "/prod/a/c". A trailing ".." or "." leaves a
    // closing slash, and "/.." stops at the root. For s3 the one path that changes is the empty
    // one, which becomes "/".
    const Case cases[] = {
        {"", "/", "/"},
        {"/prod/players/abc%20def", "/prod/players/abc%2520def", "/prod/players/abc%20def"},
        {"/prod/players/a b", "/prod/players/a%20b", "/prod/players/a b"},
        {"/prod/ids/a+b", "/prod/ids/a%2Bb", "/prod/ids/a+b"},
        {"/prod/ids/100%25", "/prod/ids/100%2525", "/prod/ids/100%25"},
        {"/prod/ids/%E2%82%AC", "/prod/ids/%25E2%2582%25AC", "/prod/ids/%E2%82%AC"},
        {"/prod/ids/\xE2\x82\xAC", "/prod/ids/%E2%82%AC", "/prod/ids/\xE2\x82\xAC"},
        {"/prod/ids/a:b@c", "/prod/ids/a%3Ab%40c", "/prod/ids/a:b@c"},
        {"/prod//a/./b/../c", "/prod/a/c", "/prod//a/./b/../c"},
        {"/prod/a/b/..", "/prod/a/", "/prod/a/b/.."},
        {"/prod/a/./", "/prod/a/", "/prod/a/./"},
        {"/..", "/", "/.."},
        {"/bucket/avatars/p%2B1.png", "/bucket/avatars/p%252B1.png", "/bucket/avatars/p%2B1.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sent);
        EXPECT_EQ(net::CanonicalPath(c.sent, net::PathStyleFor("execute-api")), c.executeApi);
        EXPECT_EQ(net::CanonicalPath(c.sent, net::PathStyleFor("s3")), c.s3);
    }

    // Through the signer: the path comes from the URI as sent.
    for (const auto& [service, expected] : {std::pair{"execute-api", "/prod/players/abc%2520def"},
                                            std::pair{"s3", "/prod/players/abc%20def"}}) {
        HeaderList headers;
        // No time is given, which is harmless because just the path line is examined.
        const auto result = net::SignSigV4({"https://api.example.com/prod/players/abc%20def", "GET",
                                            service, "eu-west-1", "", kEmptyHash},
                                           headers, {"AKID", "secret", ""});
        // "GET" and its newline fill indexes 0 to 3, so the path starts at 4 and runs to the next
        // newline. The offset holds for three-letter methods.
        EXPECT_EQ(result.canonicalRequest.substr(4, result.canonicalRequest.find('\n', 4) - 4),
                  expected);
    }
}

TEST(SigV4, QueryCanonicalisation) {
    // Names and values are decoded, then encoded again, so different spellings meet in one form:
    // "q=a+b+%2B" decodes to "a b +" and becomes "q=a%20b%20%2B". Pairs are ordered by name and
    // then by value, upper case before lower case, as "a=2&a=1&A=3" shows. The first "=" splits a
    // pair, a bare name gains "=", and empty pieces between "&" vanish.
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"q=a%26b", "q=a%26b"},
        {"q=a b", "q=a%20b"},
        {"q=a%20b", "q=a%20b"},
        {"x=\xE2\x82\xAC", "x=%E2%82%AC"},
        {"x=%e2%82%ac", "x=%E2%82%AC"},
        {"k=%7e", "k=~"},
        // A service reads "+" as a space; only "%2B" is a plus.
        {"email=a+b@c.d", "email=a%20b%40c.d"},
        {"email=a%2Bb@c.d", "email=a%2Bb%40c.d"},
        {"q=a+b+%2B", "q=a%20b%20%2B"},
        {"b=2&a=1", "a=1&b=2"},
        {"a=2&a=1&A=3", "A=3&a=1&a=2"},
        {"flag", "flag="},
        {"a=1&&b=", "a=1&b="},
        {"id=p/1:2", "id=p%2F1%3A2"},
        // Already canonical, taken as it is, and the near misses that are not.
        {"a=1&b=2&b=3", "a=1&b=2&b=3"},
        {"=x&a=", "=x&a="},
        {"a=2&a=1", "a=1&a=2"},
        {"a=1&", "a=1"},
        {"a=1&b", "a=1&b="},
        {"a=b=c", "a=b%3Dc"},
        {"a=1&A=2", "A=2&a=1"},
    };
    for (const auto& [raw, expected] : cases) {
        SCOPED_TRACE(raw);
        EXPECT_EQ(net::CanonicalQuery(raw), expected);
    }

    // Pre-escaped and raw values give the same signature.
    auto sign = [](std::string_view query) {
        HeaderList headers;
        // The time is fixed because two calls in different seconds would otherwise differ whatever
        // the query.
        return net::SignSigV4(
                   {"https://api.example.com/prod/search", "GET", "execute-api", "eu-west-1", query,
                    kEmptyHash},
                   headers, {"AKID", "secret", ""},
                   {.time = base::DateTime(2026, 1, 2, 3, 4, 5, base::DateTimeKind::Utc)})
            .signature;
    };
    // Both sides reduce to "name=Ana%20Lu&tag=%C3%B1".
    EXPECT_EQ(sign("name=Ana Lu&tag=\xC3\xB1"), sign("tag=%C3%B1&name=Ana%20Lu"));
    // "%26" is an ampersand inside the value, while a raw "&" starts a second parameter named "b";
    // merging the two would let different requests share a signature.
    EXPECT_NE(sign("q=a%26b"), sign("q=a&b"));
}

TEST(SigV4, HeadersFoldTrimAndSort) {
    const HeaderList headers = {
        {"My-Header1", "  a   b  "},
        {"X-B", "\t1\t\t2 "},
        {"my-header1", "c"},
        {"Content-Type", "application/json"},
    };
    const auto [lines, signedHeaders] = net::CanonicalHeaders(headers);
    // "  a   b  " trims and collapses to "a b", then joins "c" from the same name in another case,
    // in list order. Tabs count as white space too, so "\t1\t\t2 " becomes "1 2".
    EXPECT_EQ(lines, "content-type:application/json\nmy-header1:a b,c\nx-b:1 2\n");
    EXPECT_EQ(signedHeaders, "content-type;my-header1;x-b");

    // From raw parts, only the signed names count; a signed name that is absent is empty.
    const std::string canonical = net::BuildCanonicalRequest(
        "GET", "/p", "", headers, "my-header1;x-missing", kEmptyHash, SigV4PathStyle::Normalized);
    // The empty line after "/p" is the empty query, and the one after "x-missing:" closes the
    // header block. Content-Type and X-B are in the list but not named as signed, so they are left
    // out.
    EXPECT_EQ(canonical,
              "GET\n/p\n\nmy-header1:a b,c\nx-missing:\n\nmy-header1;x-missing\n" + kEmptyHash);
}

TEST(SigV4, AddsDateAndHostToTheList) {
    const base::DateTime time(2026, 3, 4, 5, 6, 7, base::DateTimeKind::Utc);
    // A port is dropped when it is the default of its own scheme, 443 for https and 80 for http.
    // User information before "@" is dropped as well, and an IPv6 address keeps its brackets.
    const std::pair<const char*, const char*> hosts[] = {
        {"https://api.example.com/prod", "api.example.com"},
        {"https://api.example.com:443/prod", "api.example.com"},
        {"https://api.example.com:8443/prod?x=1", "api.example.com:8443"},
        {"http://127.0.0.1:80/", "127.0.0.1"},
        {"http://127.0.0.1:5000", "127.0.0.1:5000"},
        {"https://user@[::1]:9443/a", "[::1]:9443"},
    };
    for (const auto& [uri, host] : hosts) {
        SCOPED_TRACE(uri);
        HeaderList headers = {{"Content-Type", "application/json"}};
        const auto result = net::SignSigV4({uri, "GET", "execute-api", "eu-west-1", "", kEmptyHash},
                                           headers, {"AKID", "secret", ""}, {.time = time});
        const HeaderList expected = {{"Content-Type", "application/json"},
                                     {"X-Amz-Date", "20260304T050607Z"},
                                     {"Host", host}};
        // The list keeps send order, with the date added before the host, whereas the signed names
        // below are sorted.
        EXPECT_EQ(headers, expected);
        EXPECT_EQ(result.signedHeaders, "content-type;host;x-amz-date");
        EXPECT_EQ(result.amzDate, "20260304T050607Z");
        EXPECT_EQ(result.authorization,
                  "AWS4-HMAC-SHA256 Credential=AKID/20260304/eu-west-1/execute-api/aws4_request, "
                  "SignedHeaders=content-type;host;x-amz-date, Signature=" +
                      result.signature);
    }

    // A Host already there is kept; a stale X-Amz-Date is replaced, not repeated.
    HeaderList headers = {{"host", "given.example.com"}, {"X-Amz-Date", "20000101T000000Z"}};
    // The existing host is recognised despite its lower-case name and wins over the one in the
    // URI. The date is overwritten in place, so its position in the list doesn't move.
    net::SignSigV4({"https://api.example.com/", "GET", "execute-api", "eu-west-1", "", kEmptyHash},
                   headers, {"AKID", "secret", ""}, {.time = time});
    EXPECT_EQ(headers,
              (HeaderList{{"host", "given.example.com"}, {"X-Amz-Date", "20260304T050607Z"}}));

    // Session token signed or added after signing; the S3 content hash header.
    HeaderList withToken;
    auto signedToken = net::SignSigV4(
        {"https://b.example.com/k", "PUT", "s3", "eu-west-1", "", kEmptyHash}, withToken,
        {"AKID", "secret", "TOKEN"}, {.time = time, .addContentSha256 = true});
    EXPECT_EQ(signedToken.signedHeaders,
              "host;x-amz-content-sha256;x-amz-date;x-amz-security-token");
    HeaderList tokenAfter;
    auto unsignedToken = net::SignSigV4(
        {"https://b.example.com/k", "PUT", "s3", "eu-west-1", "", kEmptyHash}, tokenAfter,
        {"AKID", "secret", "TOKEN"}, {.time = time, .signSessionToken = false});
    EXPECT_EQ(unsignedToken.signedHeaders, "host;x-amz-date");
    // Being last in the list shows that the token was added after the other headers, in line with
    // its absence from the signed names.
    EXPECT_EQ(tokenAfter.back(),
              (std::pair<std::string, std::string>{"X-Amz-Security-Token", "TOKEN"}));
}

// Without a time the signer reads the clock the engine installs (virtual time in tests).
TEST(SigV4, DefaultTimeIsTheInstalledClock) {
    // The source supplies ticks, not a DateTime, and is installed through a static call, so it
    // outlives this test unless it is removed.
    base::DateTime::SetClockSource(
        [] { return base::DateTime(2030, 5, 6, 7, 8, 9, base::DateTimeKind::Utc).Ticks(); });
    HeaderList headers;
    const auto result = net::SignSigV4(
        {"https://api.example.com/", "GET", "execute-api", "eu-west-1", "", kEmptyHash}, headers,
        {"AKID", "secret", ""});
    base::DateTime::SetClockSource(nullptr);
    EXPECT_EQ(result.amzDate, "20300506T070809Z");
}

// The derived key is cached per date, region, service and secret: none may leak into another.
// A string to sign of the published suite and its signature.
struct KnownSignature {
    // Four lines: algorithm, time, credential scope and the hash of the canonical request. The
    // scope must name the same date, region and service that the tests pass to ComputeSignature.
    const std::string sts =
        "AWS4-HMAC-SHA256\n20150830T123600Z\n20150830/us-east-1/service/aws4_request\n"
        "bb579772317eb040ac9ed261061d46c1f17a8133879d6129b6e1c25292927e63";
    const std::string secret = "wJalrXUtnFEMI/K7MDENG+bPxRfiCYEXAMPLEKEY";
    const std::string expected = "5fa00fa31553b73ebf1942676e86291e8372ff2a2260956d9b8aae1d763fbf31";
};

TEST(SigV4, SigningKeysDoNotMix) {
    // The bindings follow the order in which the members are declared, so reordering the struct
    // would silently swap these strings.
    const auto [sts, secret, expected] = KnownSignature();
    EXPECT_EQ(net::ComputeSignature(secret, "20150830", "us-east-1", "service", sts), expected);
    // Each call changes a single input after the first call has filled the cache. If that input
    // were missing from the cache key, the earlier key would be reused and the result would equal
    // the expected one.
    const std::string others[] = {
        net::ComputeSignature(secret + "x", "20150830", "us-east-1", "service", sts),
        net::ComputeSignature(secret, "20150831", "us-east-1", "service", sts),
        net::ComputeSignature(secret, "20150830", "us-east-2", "service", sts),
        net::ComputeSignature(secret, "20150830", "us-east-1", "s3", sts),
    };
    for (const std::string& other : others) EXPECT_NE(other, expected);
    // Repeats the first call to show that the later keys haven't overwritten its entry with a
    // wrong one.
    EXPECT_EQ(net::ComputeSignature(secret, "20150830", "us-east-1", "service", sts), expected);
}

// Keys are kept per process and working space per thread: the known signature holds after the
// kept keys have all been replaced, and on threads signing other requests at the same time.
TEST(SigV4, SignaturesHoldAcrossKeyTurnoverAndThreads) {
    const auto [sts, secret, expected] = KnownSignature();
    auto sign = [&] { return net::ComputeSignature(secret, "20150830", "us-east-1", "service", sts); };
    ASSERT_EQ(sign(), expected);
    // Forty distinct secrets need forty distinct keys. The count has to stay above the number of
    // keys kept, or the first key would not be pushed out and the next check would prove less.
    for (int i = 0; i < 40; ++i) net::ComputeSignature("other-" + std::to_string(i), "20150830", "us-east-1", "service", sts);
    EXPECT_EQ(sign(), expected);

    // The time is fixed, so equal paths and queries must give equal results on whichever thread
    // they run.
    auto signRequest = [](const std::string& path, const std::string& query) {
        HeaderList headers = {{"Content-Type", "application/json"}, {"X-Device-Id", "dev  42 "}};
        return net::SignSigV4({"https://api.example.com" + path, "GET", "execute-api", "eu-west-1", query,
                               "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
                              headers, {"AKID", "secret"},
                              {.time = base::DateTime(2026, 1, 4, 12, 0, 0, base::DateTimeKind::Utc)})
            .authorization;
    };
    // The two requests differ greatly in length, so bytes left over from the long one in reused
    // working space would change the result of the short one. Both reference values are made
    // before the threads start.
    const std::string longOne = signRequest("/prod/a/" + std::string(300, 'x'), "b=2&a=1&c=" + std::string(200, 'y'));
    const std::string shortOne = signRequest("/p", "");
    std::vector<std::thread> threads;
    std::atomic<int> mismatches = 0;
    for (int t = 0; t < 4; ++t) {
        // t is captured by value because the loop changes it while the thread runs; the rest is by
        // reference and stays alive until the joins below.
        threads.emplace_back([&, t] {
            for (int i = 0; i < 200; ++i) {
                // Alternates long and short within a thread, and neighbouring threads start with
                // opposite kinds.
                const bool useLong = (i + t) % 2 == 0;
                if ((useLong ? signRequest("/prod/a/" + std::string(300, 'x'), "b=2&a=1&c=" + std::string(200, 'y'))
                             : signRequest("/p", "")) != (useLong ? longOne : shortOne) ||
                    sign() != expected) {
                    // Counts at most one per round, and the total is checked on the main thread
                    // after the joins.
                    ++mismatches;
                }
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(mismatches.load(), 0);
    // If the two results were equal, mixing them up between threads would go unnoticed above.
    EXPECT_NE(longOne, shortOne);
}

class SigV4Verify : public ::testing::Test {
protected:
    static constexpr const char* kSecret = "sandbox-secret";
    // The body change in the tamper table overwrites index 10, the "5" of 25.1, so the length
    // stays the same.
    const std::string m_body = R"({"score":25.1,"matchId":"m-1"})";

    // A typical API call: eleven headers in the app's order and case.
    HeaderList Headers() const {
        // The tamper table changes index 4, X-Device-Id, by position, so the order matters. The
        // signer appends its headers after these and leaves the indexes alone.
        return {{"Content-Type", "application/json"},
                {"Accept", "application/json"},
                {"X-Api-Key", "k-123"},
                {"X-Client-Version", "1.4.0"},
                {"X-Device-Id", "dev 42"},
                {"X-Platform", "android"},
                {"X-Locale", "es-ES"},
                {"X-Request-Id", "r-9"},
                {"X-Session", "s-1"},
                {"Cache-Control", "no-cache"},
                {"User-Agent", "Orvel/0.1"}};
    }

    // Signs a POST of m_body at the current time. The query stays inside the URI, which the signer
    // reads because the separate query is empty.
    HeaderList SignedRequest(std::string_view target) const {
        HeaderList headers = Headers();
        const std::string uri = "https://127.0.0.1:8443" + std::string(target);
        const auto result =
            net::SignSigV4({uri, "POST", "execute-api", "eu-west-1", "", crypto::Sha256Hex(m_body)},
                           headers, {"AKIDSANDBOX", kSecret, ""});
        // Added after signing, since it holds the signature, and kept last because the tampers
        // reach it through back() and pop_back().
        headers.emplace_back("Authorization", result.authorization);
        return headers;
    }
};

TEST_F(SigV4Verify, AcceptsWhatWasSignedAndNothingChanged) {
    const std::string target = "/prod/matches/m%201/score?mode=ranked&seat=2";
    const HeaderList headers = SignedRequest(target);
    const net::SigV4Check check =
        net::VerifySigV4("POST", target, headers, crypto::Sha256Hex(m_body), kSecret);
    EXPECT_TRUE(check.valid) << check.reason;
    EXPECT_EQ(check.authorization.accessKeyId, "AKIDSANDBOX");
    EXPECT_EQ(check.authorization.service, "execute-api");
    // The first eight characters of "yyyyMMddTHHmmssZ" are the day, which must equal the day in
    // the credential scope.
    EXPECT_EQ(check.amzDate.substr(0, 8), check.authorization.date);

    struct Tamper {
        const char* name;
        // Receives the headers, target, body and secret in that order, all by reference to copies
        // made for the case.
        std::function<void(HeaderList&, std::string&, std::string&, std::string&)> change;
        const char* reason;
    };
    const Tamper tampers[] = {
        {"header value", [](HeaderList& h, auto&, auto&, auto&) { h[4].second = "dev 43"; },
         "does not match"},
        {"query", [](auto&, std::string& t, auto&, auto&) { t += "&extra=1"; }, "does not match"},
        {"path", [](auto&, std::string& t, auto&, auto&) { t.replace(0, 5, "/test"); },
         "does not match"},
        {"body", [](auto&, auto&, std::string& b, auto&) { b[10] = '9'; }, "does not match"},
        {"secret", [](auto&, auto&, auto&, std::string& s) { s = "other"; }, "does not match"},
        {"method", [](HeaderList&, auto&, auto&, auto&) {}, "does not match"},
        {"no Authorization", [](HeaderList& h, auto&, auto&, auto&) { h.pop_back(); },
         "missing Authorization"},
        {"garbled Authorization",
         [](HeaderList& h, auto&, auto&, auto&) { h.back().second = "AWS4-HMAC-SHA256 x"; },
         "malformed"},
        {"date moved",
         [](HeaderList& h, auto&, auto&, auto&) {
             // Moves just the header, so its day no longer equals the scope's. The expected reason
             // is the date mismatch and not the signature mismatch that would also follow.
             for (auto& [n, v] : h)
                 if (n == "X-Amz-Date") v = "19990101T000000Z";
         },
         "credential date"},
        {"date unsigned",
         [](HeaderList& h, auto&, auto&, auto&) {
             std::string& auth = h.back().second;
             // Cuts the 11 characters of ";x-amz-date" out of the signed list, which remains well
             // formed, so the refusal must come from the rule that the date is signed.
             auth.replace(auth.find(";x-amz-date"), 11, "");
         },
         "must be signed"},
    };
    for (const Tamper& t : tampers) {
        SCOPED_TRACE(t.name);
        // Fresh copies keep one change from carrying over into the next case.
        HeaderList h = headers;
        std::string changedTarget = target;
        std::string body = m_body;
        std::string secret = kSecret;
        t.change(h, changedTarget, body, secret);
        // The method isn't passed to change, so this case is picked out by its name; renaming it
        // in the table would leave the request unaltered.
        const std::string method = std::string_view(t.name) == "method" ? "PUT" : "POST";
        const net::SigV4Check bad =
            net::VerifySigV4(method, changedTarget, h, crypto::Sha256Hex(body), secret);
        EXPECT_FALSE(bad.valid);
        // Looks for a fragment, so the rest of the message can be reworded freely.
        EXPECT_NE(bad.reason.find(t.reason), std::string::npos) << bad.reason;
    }
}

TEST(SigV4, ParsesAuthorizationValues) {
    const auto parsed = net::ParseSigV4Authorization(
        "AWS4-HMAC-SHA256 Credential=AKIDEXAMPLE/20150830/us-east-1/service/aws4_request, "
        "SignedHeaders=host;x-amz-date, Signature=5fa0");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->accessKeyId, "AKIDEXAMPLE");
    EXPECT_EQ(parsed->date, "20150830");
    EXPECT_EQ(parsed->region, "us-east-1");
    EXPECT_EQ(parsed->service, "service");
    EXPECT_EQ(parsed->signedHeaders, "host;x-amz-date");
    // Four digits are accepted, so parsing does not insist on a full-length signature.
    EXPECT_EQ(parsed->signature, "5fa0");

    // After the empty, bare and foreign-scheme values come a missing Signature, a scope without
    // its "aws4_request" ending, a date of four digits, a scope with one part too many and an
    // unknown extra field. Parsing is strict: leftovers are refused, not ignored.
    const char* bad[] = {
        "",
        "AWS4-HMAC-SHA256",
        "Basic dXNlcjpwYXNz",
        "AWS4-HMAC-SHA256 Credential=AKID/20150830/us-east-1/service/aws4_request, "
        "SignedHeaders=host",
        "AWS4-HMAC-SHA256 Credential=AKID/20150830/us-east-1/service, SignedHeaders=host, "
        "Signature=a",
        "AWS4-HMAC-SHA256 Credential=AKID/2015/us-east-1/service/aws4_request, SignedHeaders=host, "
        "Signature=a",
        "AWS4-HMAC-SHA256 Credential=AKID/20150830/us-east-1/service/aws4_request/x, "
        "SignedHeaders=host, Signature=a",
        "AWS4-HMAC-SHA256 Credential=AKID/20150830/us-east-1/service/aws4_request, "
        "SignedHeaders=host, Signature=a, Extra=1",
    };
    for (const char* value : bad) {
        SCOPED_TRACE(value);
        EXPECT_FALSE(net::ParseSigV4Authorization(value));
    }
}

}  // namespace
