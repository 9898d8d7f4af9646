#pragma once
// A Runtime on a virtual clock that starts at a known instant, and a log capture, per test.
#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/clock.h"
#include "platform/engine/debug.h"
#include "platform/engine/runtime.h"

namespace engine::testing {

// 2024-03-01T12:00:00Z in 100-ns ticks since 0001-01-01.
inline constexpr std::int64_t kStartTicks = 638448912000000000LL;

class RuntimeTest : public ::testing::Test {
protected:
    RuntimeTest() : runtime(std::make_unique<VirtualClock>(kStartTicks)) {}

    LogCapture log;
    Runtime runtime;
};

}  // namespace engine::testing
