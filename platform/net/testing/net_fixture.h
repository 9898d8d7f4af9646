#pragma once
// A virtual-clock Runtime and a started sandbox whose CA the clients trust, per test.
#include <gtest/gtest.h>

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/engine/async_operation.h"
#include "platform/engine/runtime.h"
#include "platform/engine/testing/runtime_fixture.h"
#include "platform/net/tls.h"
#include "sandbox/sandbox.h"

namespace orvel::testing {
using namespace ::net;

using sandbox::HostKind;

class NetTest : public orvel::testing::RuntimeTest {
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

// A loopback relay in front of a TLS port: forwards every connection both ways on its own
// thread and notes the length of each TLS record on the way (its body, without the 5-byte
// header), so a test can see how large each WebSocket frame went on the wire.
class RecordRelay {
public:
    explicit RecordRelay(std::uint16_t targetPort);
    ~RecordRelay();
    RecordRelay(const RecordRelay&) = delete;
    RecordRelay& operator=(const RecordRelay&) = delete;
    std::uint16_t port() const { return m_port; }

    // Records so far, in order: client to server, and server to client.
    std::vector<std::size_t> FromClient() const;
    std::vector<std::size_t> FromServer() const;

private:
    void Serve();

    std::uint16_t m_targetPort;
    int m_listener = -1;
    int m_wake[2] = {-1, -1};
    std::uint16_t m_port = 0;
    mutable std::mutex m_mutex;
    std::vector<std::size_t> m_fromClient;
    std::vector<std::size_t> m_fromServer;
    std::thread m_thread;
};

// Whether any network pump has work a virtual frame would wait for.
bool IoOutstanding(engine::Runtime& runtime);

}  // namespace orvel::testing
