/*
 * Gives each test its own running sandbox, a client that trusts that sandbox's CA, and helpers to
 * build addresses and signed API calls. SetUp starts the sandbox first because the client needs
 * its CA file; if the start fails, the assertion ends SetUp and the client stays null.
 */
#pragma once
// A started sandbox and a verifying HTTPS client for each test.
#include "platform/base/date_time.h"
#include "platform/crypto/hash.h"
#include "platform/net/sigv4.h"
#include "sandbox/sandbox.h"
#include "sandbox/testing/https_client.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

namespace orvel::testing {
using namespace ::sandbox;

class SandboxTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(sandbox.Start());
        client = std::make_unique<HttpsClient>(sandbox.caFile());
    }

    // pathAndQuery without the leading '/'.
    std::string Url(HostKind host, std::string_view pathAndQuery) const {
        return sandbox.BaseUrl(host) + std::string(pathAndQuery);
    }

    // An API call signed with the session as the client signs it, dated `unixSeconds`.
    HttpReply Signed(const Session& session, std::int64_t unixSeconds, std::string method, std::string path,
                     std::string query = {}, std::string body = {}) {
        // Here path begins with '/', unlike the argument of Url, because Authority is followed by
        // it directly. The query stays out of the signed uri and is passed on its own, then joined
        // with '?' for sending.
        const std::string uri = "https://" + sandbox.Authority(HostKind::Api) + path;
        const std::string hash = crypto::Sha256Hex(body);
        net::SigV4Request request{uri, method, "execute-api", "eu-west-1", query, hash};
        net::HeaderList headers{{"Content-Type", "application/json"}, {"X-Amz-Security-Token", session.sessionToken}};
        net::SigV4Options options;
        options.time = base::DateTime::FromUnixTimeSeconds(unixSeconds);
        auto signature =
            net::SignSigV4(request, headers, {session.accessKeyId, session.secretKey, session.sessionToken}, options);
        // Added after signing, since its value is the result of signing the other headers.
        headers.emplace_back("Authorization", signature.authorization);
        return client->Send(
            {method, uri + (query.empty() ? "" : "?" + query), Headers(headers.begin(), headers.end()), body});
    }

    Sandbox sandbox;
    std::unique_ptr<HttpsClient> client;
};

}  // namespace orvel::testing
