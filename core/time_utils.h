#pragma once
// Current time as a UTC time stamp in whole milliseconds since 1970-01-01.
#include <cstdint>

#include "platform/base/date_time.h"

namespace Quinterra {

class TimeUtils {
public:
    // 1970-01-01 00:00:00 UTC.
    inline static const base::DateTime epochStart = base::DateTime::UnixEpoch();
    static constexpr std::int64_t epochStartTicks = base::DateTime::UnixEpochTicks;

    // Milliseconds from epochStart to now (the engine's clock), rounded half to even, as a whole
    // double.
    static double GetUtcTimeStamp();

    // The same for a given UTC instant in ticks since 0001-01-01.
    static double TimeStampFromTicks(std::int64_t utcTicks);
};

}  // namespace Quinterra
