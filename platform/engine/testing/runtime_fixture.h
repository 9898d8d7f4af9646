#pragma once
// The lowest rung of the project's test fixtures (orvel::testing: RuntimeTest, UiTest,
// ManagerTest, HubTest, SandboxHubTest, each adding to the one below): a Runtime on a virtual
// clock that starts at a known instant, and a log capture, per test. The process state
// (process_state.h) is put back before the Runtime is made and after it is gone, so a test
// that leaves a handler on a hub or a setting changed never reaches the next.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "platform/engine/clock.h"
#include "platform/engine/debug.h"
#include "platform/engine/process_state.h"
#include "platform/engine/runtime.h"

namespace orvel::testing {

// 2024-03-01T12:00:00Z in 100-ns ticks since 0001-01-01.
inline constexpr std::int64_t kStartTicks = 638448912000000000LL;

// Resets the process state when made and when it goes.
class ProcessStateReset {
public:
    ProcessStateReset() { engine::ResetProcessState(); }
    ~ProcessStateReset() { engine::ResetProcessState(); }
    ProcessStateReset(const ProcessStateReset&) = delete;
    ProcessStateReset& operator=(const ProcessStateReset&) = delete;
};

class RuntimeTest : public ::testing::Test {
protected:
    RuntimeTest() : runtime(std::make_unique<engine::VirtualClock>(kStartTicks)) {}

    // Coarse time stepping: `seconds` of virtual time in frames of `frameSeconds` (a 20 s
    // time-out in 20 frames of 1 s rather than 1,200 of 1/60 s). The frame length goes back
    // as it was.
    void RunFor(double seconds, double frameSeconds) {
        const double kept = runtime.frameSeconds();
        runtime.SetFrameSeconds(frameSeconds);
        runtime.RunFor(seconds);
        runtime.SetFrameSeconds(kept);
    }
    void RunFor(double seconds) { runtime.RunFor(seconds); }

private:
    // First: made before the Runtime, gone after it.
    ProcessStateReset m_processState;

protected:
    engine::LogCapture log;
    engine::Runtime runtime;
};

}  // namespace orvel::testing
