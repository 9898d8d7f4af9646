/*
 * Derives UTC ticks from a start instant plus elapsed seconds, measured or advanced by hand.
 */
#include "platform/engine/clock.h"

#include <cmath>

namespace engine {

std::int64_t Clock::UtcTicksNow() const {
    // Rounds to the nearest tick: 1.5 seconds adds 15,000,000.
    return StartUtcTicks() + static_cast<std::int64_t>(std::llround(Now() * kTicksPerSecond));
}

std::int64_t Clock::SystemUtcTicks() {
    auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    auto ticks = std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10000000>>>(sinceEpoch);
    return kUnixEpochTicks + ticks.count();
}

RealClock::RealClock() : RealClock(SystemUtcTicks()) {}
RealClock::RealClock(std::int64_t startUtcTicks)
    : Clock(startUtcTicks), m_start(std::chrono::steady_clock::now()) {}

double RealClock::Now() const {
    // The steady clock ignores changes to the system time, so Now does not run backwards.
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
}

VirtualClock::VirtualClock() : VirtualClock(SystemUtcTicks()) {}
VirtualClock::VirtualClock(std::int64_t startUtcTicks) : Clock(startUtcTicks) {}

void VirtualClock::Advance(double seconds) {
    // Zero and negative steps are ignored. Load and store are separate, so only one thread should
    // advance.
    if (seconds > 0) m_seconds.store(m_seconds.load() + seconds);
}

}  // namespace engine
