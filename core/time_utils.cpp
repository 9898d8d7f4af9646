#include "core/time_utils.h"


namespace Quinterra {

double TimeUtils::TimeStampFromTicks(std::int64_t utcTicks) {
    // Integer arithmetic keeps an exact half millisecond exact, so it goes to the even one.
    constexpr std::int64_t ticksPerMillisecond = 10000;
    const std::int64_t elapsed = utcTicks - epochStartTicks;
    std::int64_t ms = elapsed / ticksPerMillisecond;
    std::int64_t rest = elapsed % ticksPerMillisecond;
    if (rest < 0) {  // floor, so the rest is always 0..9999
        rest += ticksPerMillisecond;
        --ms;
    }
    if (rest > ticksPerMillisecond / 2 || (rest == ticksPerMillisecond / 2 && (ms & 1) != 0)) ++ms;
    return static_cast<double>(ms);
}

double TimeUtils::GetUtcTimeStamp() { return TimeStampFromTicks(base::DateTime::UtcNow().Ticks()); }

}  // namespace Quinterra
