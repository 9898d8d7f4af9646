#pragma once
// A virtual-clock Runtime and a started sandbox whose CA the clients trust, per test.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/engine/async_operation.h"
#include "platform/engine/testing/runtime_fixture.h"
#include "platform/net/tls.h"
#include "sandbox/sandbox.h"

namespace net::testing {

using sandbox::HostKind;

class NetTest : public engine::testing::RuntimeTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(sandbox.Start());
        SetCaFile(sandbox.caFile());
    }
    void TearDown() override { SetCaFile(""); }

    // pathAndQuery without the leading '/'.
    std::string Url(HostKind host, std::string_view pathAndQuery) const {
        return sandbox.BaseUrl(host) + std::string(pathAndQuery);
    }

    // Frames until the operation is done; false after `seconds` of engine time.
    bool RunUntilDone(const engine::AsyncOperation& op, double seconds = 30) {
        return runtime.RunUntil([&] { return op.isDone(); }, seconds);
    }

    sandbox::Sandbox sandbox;
};

// A loopback port held for the test that never answers: Refusing (bound, not listening, so a
// connect is refused) or Silent (listening but never accepting: connections stand in the
// backlog and no byte ever comes back).
class LoopbackPort {
public:
    enum Mode { Refusing, Silent };
    explicit LoopbackPort(Mode mode);
    ~LoopbackPort();
    LoopbackPort(const LoopbackPort&) = delete;
    LoopbackPort& operator=(const LoopbackPort&) = delete;
    std::uint16_t port() const { return m_port; }

private:
    int m_fd = -1;
    std::uint16_t m_port = 0;
};

}  // namespace net::testing
