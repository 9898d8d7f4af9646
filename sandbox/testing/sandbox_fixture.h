#pragma once
// A started sandbox and a verifying HTTPS client for each test.
#include "sandbox/sandbox.h"
#include "sandbox/testing/https_client.h"

#include <gtest/gtest.h>

#include <memory>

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

    Sandbox sandbox;
    std::unique_ptr<HttpsClient> client;
};

}  // namespace orvel::testing
