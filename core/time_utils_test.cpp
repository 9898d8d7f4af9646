/*
 * Checks the conversion from clock ticks to a millisecond timestamp on fixed inputs, then the same
 * rounding through an injected clock, then the plain properties of a current reading. The clock
 * source is shared by the whole process, so the second test must clear it before the third reads
 * the time.
 */
#include "core/time_utils.h"

#include <cmath>

#include <gtest/gtest.h>

#include "platform/base/date_time.h"

namespace Quinterra {
namespace {

// With 10000 ticks to a millisecond, 5000 is exactly half of one, where the rounding rule decides.
constexpr std::int64_t kTicksPerMs = 10000;

TEST(TimeUtilsTest, RoundsToWholeMillisecondsHalfToEven) {
    const std::int64_t epoch = TimeUtils::epochStartTicks;
    const struct {
        std::int64_t ticks;
        double expected;
    } cases[] = {
        {epoch, 0},
        {epoch + 1000 * kTicksPerMs + 4999, 1000},
        {epoch + 1000 * kTicksPerMs + 5001, 1001},
        {epoch + 1000 * kTicksPerMs + 5000, 1000},  // half past an even one: stays
        {epoch + 1001 * kTicksPerMs + 5000, 1002},  // half past an odd one: up to even
        {epoch - 5000, 0},                          // -0.5 ms goes to 0
        {epoch - 15000, -2},                        // -1.5 ms goes to -2
        {epoch - 25000, -2},                        // -2.5 ms goes to -2
        {epoch + 1700000000123LL * kTicksPerMs + 5000, 1700000000124.0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TimeUtils::TimeStampFromTicks(c.ticks), c.expected) << c.ticks - epoch;
    }
}

TEST(TimeUtilsTest, ReadsTheClockHalfAMillisecondPastAWholeOne) {
    const std::int64_t whole = TimeUtils::epochStartTicks + 1717243200000LL * kTicksPerMs;  // an even one
    for (std::int64_t offset : {std::int64_t{0}, kTicksPerMs}) {
        const std::int64_t ticks = whole + offset + kTicksPerMs / 2;
        base::DateTime::SetClockSource([ticks] { return ticks; });
        // Offset 0 puts the half past an even count, which stays; one millisecond more makes it
        // odd, so it rises to 2.
        EXPECT_EQ(TimeUtils::GetUtcTimeStamp(), 1717243200000.0 + (offset ? 2 : 0));
    }
    base::DateTime::SetClockSource(nullptr);
}

TEST(TimeUtilsTest, NowIsAWholeNumberOfMillisecondsAfter2020) {
    const double stamp = TimeUtils::GetUtcTimeStamp();
    EXPECT_EQ(stamp, std::floor(stamp));
    EXPECT_GT(stamp, 1577836800000.0);
}

}  // namespace
}  // namespace Quinterra
