#pragma once
// Current time as a UTC time stamp in whole milliseconds since 1970-01-01.
#include <cstdint>

namespace Quinterra {

class TimeUtils {
public:
    // 1970-01-01 00:00:00 UTC in ticks (100 ns) since 0001-01-01.
    static constexpr std::int64_t epochStartTicks = 621355968000000000LL;

    // Milliseconds from epochStart to now (the engine's clock), rounded half to even, as a whole
    // double.
    static double GetUtcTimeStamp();

    // The same for a given UTC instant in ticks since 0001-01-01.
    static double TimeStampFromTicks(std::int64_t utcTicks);
};

}  // namespace Quinterra
