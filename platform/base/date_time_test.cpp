/*
 * Checks DateTime and TimeSpan against values worked out by hand: ticks, calendar parts,
 * arithmetic, zone changes, formatting and parsing. One instant, kKnownTicks, recurs throughout,
 * so an error in the basic conversions also shows in later tests. Tests that expect fixed local
 * hours use a fixture that sets the TZ variable. Zone, clock source and current culture belong to
 * the whole process, so a test that changes one puts it back, in TearDown or in its own body.
 */
#include "platform/base/date_time.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <stdexcept>

#include "platform/base/culture.h"

namespace base {

// Lives in base, beside DateTime, because GoogleTest finds PrintTo by argument-dependent lookup.
// The "o" format shows single ticks and the suffix of the kind, so values differing only there
// look different in a failure message.
void PrintTo(const DateTime& value, std::ostream* os) { *os << value.ToString("o"); }

namespace {

// A tick is 100 ns, counted from 0001-01-01: 1,440,938,160 Unix seconds times 10,000,000, plus
// 621,355,968,000,000,000 ticks up to 1970.
constexpr std::int64_t kKnownTicks = 635'765'349'600'000'000;  // 2015-08-30T12:36:00Z

// Runs a test in Central European time (UTC+1, summer UTC+2) and restores the zone after.
class CentralEuropeanTime : public ::testing::Test {
protected:
    void SetUp() override {
        const char* old = std::getenv("TZ");
        m_hadZone = old != nullptr;
        // Copied before setenv runs, since that call may invalidate the pointer from getenv.
        if (m_hadZone) m_oldZone = old;
        // POSIX counts the offset westward, so CET-1 is UTC+1. M3.5.0 is the last Sunday of March,
        // at the default 02:00; M10.5.0/3 is the last Sunday of October, at 03:00 summer time.
        setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
        tzset();
    }
    void TearDown() override {
        if (m_hadZone) {
            setenv("TZ", m_oldZone.c_str(), 1);
        } else {
            // An unset TZ and an empty one can mean different zones, so a variable that was
            // missing is removed again, not set to empty text.
            unsetenv("TZ");
        }
        tzset();
        // Runs even after a failed ASSERT, so a clock fixed by one test cannot reach the next.
        DateTime::SetClockSource(nullptr);
    }

private:
    bool m_hadZone = false;
    std::string m_oldZone;
};

TEST(DateTime, TicksAndComponentsOfKnownInstants) {
    const DateTime known(2015, 8, 30, 12, 36, 0, DateTimeKind::Utc);
    EXPECT_EQ(known.Ticks(), kKnownTicks);
    EXPECT_EQ(known.DayOfWeek(), DayOfWeek::Sunday);
    EXPECT_EQ(known.DayOfYear(), 242);
    EXPECT_EQ(DateTime(1, 1, 1).Ticks(), 0);
    EXPECT_EQ(DateTime(1, 1, 1).DayOfWeek(), DayOfWeek::Monday);
    EXPECT_EQ(DateTime(1970, 1, 1).Ticks(), DateTime::UnixEpochTicks);
    EXPECT_EQ(DateTime::FromUnixTimeSeconds(1'440'938'160).Ticks(), kKnownTicks);
    EXPECT_EQ(known.ToUnixTimeSeconds(), 1'440'938'160);
    EXPECT_EQ(DateTime(2016, 12, 31).DayOfYear(), 366);

    // The last tick before year 10000: each part must sit at its own maximum and not roll over.
    const DateTime max = DateTime::MaxValue();
    EXPECT_EQ(max.Year(), 9999);
    EXPECT_EQ(max.Month(), 12);
    EXPECT_EQ(max.Day(), 31);
    EXPECT_EQ(max.Hour(), 23);
    EXPECT_EQ(max.Millisecond(), 999);

    const DateTime t(2024, 2, 29, 23, 59, 58, 250);
    EXPECT_EQ(t.Year(), 2024);
    EXPECT_EQ(t.Month(), 2);
    EXPECT_EQ(t.Day(), 29);
    EXPECT_EQ(t.Hour(), 23);
    EXPECT_EQ(t.Minute(), 59);
    EXPECT_EQ(t.Second(), 58);
    EXPECT_EQ(t.Millisecond(), 250);
    EXPECT_EQ(t.Date(), DateTime(2024, 2, 29));
    EXPECT_EQ(t.TimeOfDay(), TimeSpan(0, 23, 59, 58, 250));
}

TEST(DateTime, EveryDayOfTheCalendarFollowsTheLastOne) {
    int year = 1;
    int month = 1;
    int day = 1;
    // The division drops the time of day held in MaxTicks and leaves the index of the last day,
    // which the loop includes.
    const std::int64_t lastDay = DateTime::MaxTicks / TimeSpan::TicksPerDay;
    // The class turns day numbers into dates while the expected date is counted up beside it with
    // DaysInMonth. The constructor is then checked in the other direction, over some 3.65 million
    // days.
    for (std::int64_t n = 0; n <= lastDay; ++n) {
        const DateTime d(n * TimeSpan::TicksPerDay);
        ASSERT_EQ(d.Year(), year) << n;
        ASSERT_EQ(d.Month(), month) << n;
        ASSERT_EQ(d.Day(), day) << n;
        ASSERT_EQ(DateTime(year, month, day).Ticks(), d.Ticks());
        if (++day > DateTime::DaysInMonth(year, month)) {
            day = 1;
            if (++month > 12) {
                month = 1;
                ++year;
            }
        }
    }
}

TEST(DateTime, RejectsDatesOutsideTheCalendar) {
    EXPECT_THROW(DateTime(2015, 2, 29), std::out_of_range);
    EXPECT_THROW(DateTime(2015, 13, 1), std::out_of_range);
    EXPECT_THROW(DateTime(0, 1, 1), std::out_of_range);
    EXPECT_THROW(DateTime(2015, 1, 1, 24, 0, 0), std::out_of_range);
    EXPECT_THROW(DateTime(-1), std::out_of_range);
    EXPECT_THROW(DateTime::MaxValue().AddTicks(1), std::out_of_range);
    EXPECT_THROW(DateTime::MinValue().AddDays(-1), std::out_of_range);
    EXPECT_THROW(DateTime::MaxValue().AddMonths(1), std::out_of_range);
    // NaN counts as an overflow, not as a date out of range. One type is a runtime_error and the
    // other a logic_error, so a handler for one misses the other.
    EXPECT_THROW(DateTime().AddSeconds(std::nan("")), std::overflow_error);
}

TEST(DateTime, Arithmetic) {
    const DateTime jan31(2015, 1, 31, 10, 0, 0);
    // The day is cut to the length of the target month: January 31 becomes February 28, or 29 in a
    // leap year. The time of day stays.
    EXPECT_EQ(jan31.AddMonths(1), DateTime(2015, 2, 28, 10, 0, 0));
    EXPECT_EQ(DateTime(2016, 1, 31).AddMonths(1), DateTime(2016, 2, 29));
    EXPECT_EQ(DateTime(2016, 2, 29).AddYears(1), DateTime(2017, 2, 28));
    EXPECT_EQ(jan31.AddMonths(-13), DateTime(2013, 12, 31, 10, 0, 0));
    EXPECT_EQ(jan31.AddDays(1.5), DateTime(2015, 2, 1, 22, 0, 0));
    EXPECT_EQ(jan31.AddSeconds(-0.5).Ticks(), jan31.Ticks() - 5'000'000);
    EXPECT_EQ(jan31.AddMilliseconds(0.00004).Ticks(), jan31.Ticks());  // under half a tick
    EXPECT_EQ(jan31.AddHours(-10).AddMinutes(30), DateTime(2015, 1, 31, 0, 30, 0));
    EXPECT_EQ(DateTime(2015, 3, 1) - DateTime(2015, 2, 1), TimeSpan(28, 0, 0, 0));
    EXPECT_EQ(jan31 + TimeSpan(0, 1, 0) - TimeSpan(0, 0, 30), DateTime(2015, 1, 31, 10, 0, 30));
    EXPECT_EQ(jan31.AddMonths(1).Kind(), DateTimeKind::Unspecified);
    // Arithmetic keeps the kind; losing it would change how the result compares and converts.
    EXPECT_EQ(DateTime(kKnownTicks, DateTimeKind::Utc).AddDays(1).Kind(), DateTimeKind::Utc);
}

TEST(DateTime, ClockSourceFeedsNowAndUtcNow) {
    // The source returns UTC ticks. This test runs in the machine's own zone, so it checks the way
    // back to UTC and expects no particular local hour.
    DateTime::SetClockSource([] { return kKnownTicks; });
    EXPECT_EQ(DateTime::UtcNow().Ticks(), kKnownTicks);
    EXPECT_EQ(DateTime::UtcNow().Kind(), DateTimeKind::Utc);
    EXPECT_EQ(DateTime::Now().Kind(), DateTimeKind::Local);
    EXPECT_EQ(DateTime::Now().ToUniversalTime().Ticks(), kKnownTicks);
    // nullptr brings the real clock back. This test has no fixture whose TearDown would do it for
    // later tests.
    DateTime::SetClockSource(nullptr);
    EXPECT_GE(DateTime::UtcNow().Year(), 2024);
}

TEST_F(CentralEuropeanTime, ConvertsBetweenUtcAndLocal) {
    const DateTime utc(kKnownTicks, DateTimeKind::Utc);
    const DateTime local = utc.ToLocalTime();
    EXPECT_EQ(local.Kind(), DateTimeKind::Local);
    EXPECT_EQ(local, DateTime(2015, 8, 30, 14, 36, 0, DateTimeKind::Local));
    EXPECT_EQ(local.Hour(), 14);
    EXPECT_EQ(local.UtcOffset(), TimeSpan(2, 0, 0));
    EXPECT_EQ(local.ToUniversalTime().Ticks(), kKnownTicks);
    // In January the offset is one hour, so it has to come from the date being converted.
    EXPECT_EQ(DateTime(2015, 1, 10, 12, 0, 0, DateTimeKind::Utc).ToLocalTime().Hour(), 13);

    // Unspecified is local for ToUniversalTime and UTC for ToLocalTime.
    EXPECT_EQ(DateTime(2015, 1, 10, 12, 0, 0).ToUniversalTime().Hour(), 11);
    EXPECT_EQ(DateTime(2015, 1, 10, 12, 0, 0).ToLocalTime().Hour(), 13);

    // 02:30 on the last Sunday of March does not exist; the winter offset applies. On the last
    // Sunday of October it happens twice; it is read as winter time.
    EXPECT_EQ(DateTime(2015, 3, 29, 2, 30, 0, DateTimeKind::Local).ToUniversalTime(),
              DateTime(2015, 3, 29, 1, 30, 0, DateTimeKind::Utc));
    EXPECT_EQ(DateTime(2015, 10, 25, 2, 30, 0, DateTimeKind::Local).ToUniversalTime(),
              DateTime(2015, 10, 25, 1, 30, 0, DateTimeKind::Utc));
    // Summer time ends at 01:00 UTC: 00:30 UTC is 02:30 at +2, and 01:30 UTC is 02:30 at +1. Both
    // show the same wall clock, so the way from local to UTC has to pick one.
    EXPECT_EQ(DateTime(2015, 10, 25, 0, 30, 0, DateTimeKind::Utc).ToLocalTime().Hour(), 2);
    EXPECT_EQ(DateTime(2015, 10, 25, 1, 30, 0, DateTimeKind::Utc).ToLocalTime().Hour(), 2);
}

TEST_F(CentralEuropeanTime, ComparesKnownKindsAsInstants) {
    const DateTime utc(2015, 8, 30, 12, 36, 0, DateTimeKind::Utc);
    const DateTime sameLocal(2015, 8, 30, 14, 36, 0, DateTimeKind::Local);
    const DateTime earlierLocal(2015, 8, 30, 14, 0, 0, DateTimeKind::Local);
    EXPECT_EQ(utc, sameLocal);
    // 14:00 local is 12:00 UTC, earlier than 12:36 although its own tick count is larger.
    EXPECT_LT(earlierLocal, utc);
    EXPECT_EQ(sameLocal - utc, TimeSpan(0));
    EXPECT_EQ(utc - earlierLocal, TimeSpan(0, 36, 0));
    // An unspecified time has no instant: its wall-clock ticks are compared.
    EXPECT_GT(DateTime(2015, 8, 30, 13, 0, 0), utc);
    // 13:00 lies above utc and below sameLocal although those two are equal, so a sorted sequence
    // should not mix unspecified times with known kinds.
    EXPECT_LT(DateTime(2015, 8, 30, 13, 0, 0), sameLocal);
}

TEST_F(CentralEuropeanTime, RoundTripFormat) {
    // The last of the seven fraction digits is one tick. The suffix tells the kind: Z for UTC, an
    // offset for local, nothing for unspecified.
    EXPECT_EQ(DateTime(kKnownTicks, DateTimeKind::Utc).ToString("o"), "2015-08-30T12:36:00.0000000Z");
    EXPECT_EQ(DateTime(kKnownTicks + 1'234'567, DateTimeKind::Utc).ToString("O"), "2015-08-30T12:36:00.1234567Z");
    EXPECT_EQ(DateTime(kKnownTicks, DateTimeKind::Utc).ToLocalTime().ToString("o"), "2015-08-30T14:36:00.0000000+02:00");
    EXPECT_EQ(DateTime(2015, 1, 10, 9, 5, 0, DateTimeKind::Local).ToString("o"), "2015-01-10T09:05:00.0000000+01:00");
    EXPECT_EQ(DateTime(2015, 1, 10, 9, 5, 0).ToString("o"), "2015-01-10T09:05:00.0000000");
    EXPECT_EQ(DateTime(2015, 1, 10, 9, 5, 0, DateTimeKind::Local).ToString("yyyy-MM-dd HH:mm K zzz zz z"),
              "2015-01-10 09:05 +01:00 +01:00 +01 +1");
    EXPECT_EQ(DateTime(2015, 1, 10, 9, 5, 0, DateTimeKind::Utc).ToString("HH:mmK zzz"), "09:05Z +00:00");
}

TEST(DateTime, CustomFormats) {
    const DateTime t(2015, 8, 30, 14, 5, 9, 120);
    // Just past midnight, hour 0 has to read 12 on the 12-hour clock, and the zero fraction makes
    // FFF drop its digits and the point before them.
    const DateTime morning(2015, 1, 3, 0, 7, 0);
    // One character alone is a standard format, and % makes it a custom one: "d" gives 08/30/2015,
    // "%d" gives 30. The Z of "u" and the GMT of "r" are added without shifting this unspecified
    // time.
    const struct {
        DateTime value;
        std::string_view format;
        std::string_view text;
    } cases[] = {
        {t, "MM_dd_yyyy", "08_30_2015"},
        {t, "yyyyddMMhhmmss", "20153008020509"},
        {t, "yyyyMMddTHHmmssZ", "20150830T140509Z"},
        {t, "yyyy-MM-dd HH:mm:ss.fff", "2015-08-30 14:05:09.120"},
        {t, "ss.FFF ss.ff ss.f", "09.12 09.12 09.1"},
        {morning, "ss.FFF|", "00|"},
        {t, "h:mm tt", "2:05 PM"},
        {morning, "h:mm t", "12:07 A"},
        {t, "d/M/yy", "30/8/15"},
        {morning, "y yy yyy yyyyy", "15 15 2015 02015"},
        {t, "dddd, MMMM d ddd MMM", "Sunday, August 30 Sun Aug"},
        {t, "'Day' d \"of\" M", "Day 30 of 8"},
        {t, "\\d\\a\\y d", "day 30"},
        {t, "%d", "30"},
        {t, "%H", "14"},
        {t, "HH:mm:ss", "14:05:09"},
        {t, "s", "2015-08-30T14:05:09"},
        {t, "u", "2015-08-30 14:05:09Z"},
        {t, "r", "Sun, 30 Aug 2015 14:05:09 GMT"},
        {t, "G", "08/30/2015 14:05:09"},
        {t, "d", "08/30/2015"},
        {t, "t", "14:05"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.value.ToString(c.format, Culture::Invariant()), c.text) << c.format;
}

TEST(DateTime, CultureGeneralText) {
    const DateTime t(2015, 8, 30, 14, 5, 9);
    EXPECT_EQ(t.ToString("G", Culture("en-US")), "8/30/2015 2:05:09 PM");
    EXPECT_EQ(t.ToString("G", Culture("es_ES")), "30/8/2015 14:05:09");
    EXPECT_EQ(t.ToString("G", Culture("de-DE")), "30.08.2015 14:05:09");
    EXPECT_EQ(t.ToString("D", Culture("es-ES")), "domingo, 30 de agosto de 2015");
    EXPECT_EQ(t.ToString("MMMM", Culture("es-ES")), "agosto");
    // The culture's separators replace '/' and ':'.
    EXPECT_EQ(t.ToString("dd/MM/yyyy", Culture("de-DE")), "30.08.2015");

    // The current culture is shared, so it is saved and put back. The last check expects the
    // invariant layout and thus relies on the program starting with a culture that writes it.
    const Culture previous = Culture::Current();
    Culture::SetCurrent("es_ES");
    EXPECT_EQ(t.ToString(), "30/8/2015 14:05:09");
    Culture::SetCurrent(previous);
    EXPECT_EQ(t.ToString(), "08/30/2015 14:05:09");
}

TEST_F(CentralEuropeanTime, ParsesIso8601) {
    // The offsets lead to the same minute: 11:06 at -01:30 and 17:36 at +05 are both 12:36 UTC.
    // Digits finer than a tick are rounded: .12345678 s is 1,234,567.8 ticks and becomes
    // 1,234,568.
    const struct {
        std::string_view text;
        std::int64_t utcTicks;
    } withOffset[] = {
        {"2015-08-30T12:36:00Z", kKnownTicks},
        {"2015-08-30T12:36:00.0000000Z", kKnownTicks},
        {"2015-08-30T14:36:00+02:00", kKnownTicks},
        {"2015-08-30T11:06:00-0130", kKnownTicks},
        {"2015-08-30T17:36+05", kKnownTicks},
        {"20150830T123600Z", kKnownTicks},
        {"2015-08-30 12:36:00.5z", kKnownTicks + 5'000'000},
        {" 2015-08-30T12:36:00.12345678Z ", kKnownTicks + 1'234'568},
    };
    for (const auto& c : withOffset) {
        const auto utc = DateTime::ParseIso8601Utc(c.text);
        ASSERT_TRUE(utc.has_value()) << c.text;
        EXPECT_EQ(utc->Ticks(), c.utcTicks) << c.text;
        EXPECT_EQ(utc->Kind(), DateTimeKind::Utc);
        const auto local = DateTime::ParseIso8601(c.text);
        ASSERT_TRUE(local.has_value()) << c.text;
        EXPECT_EQ(local->Kind(), DateTimeKind::Local);
        // Ticks are compared because == looks at the instant and would not test the wall clock
        // itself. All rows fall in summer, hence two hours.
        EXPECT_EQ(local->Ticks(), c.utcTicks + 2 * TimeSpan::TicksPerHour) << c.text;
    }

    const struct {
        std::string_view text;
        DateTime value;
    } withoutOffset[] = {
        {"2015-08-30", DateTime(2015, 8, 30)},
        {"20150830", DateTime(2015, 8, 30)},
        {"2015-08-30T12:36", DateTime(2015, 8, 30, 12, 36, 0)},
        {"2015-08-30T12:36:07,25", DateTime(2015, 8, 30, 12, 36, 7, 250)},
    };
    for (const auto& c : withoutOffset) {
        const auto parsed = DateTime::ParseIso8601(c.text);
        ASSERT_TRUE(parsed.has_value()) << c.text;
        EXPECT_EQ(parsed->Ticks(), c.value.Ticks()) << c.text;
        EXPECT_EQ(parsed->Kind(), DateTimeKind::Unspecified);
        EXPECT_EQ(DateTime::ParseIso8601Utc(c.text)->Ticks(), c.value.Ticks());
    }

    // Failure gives an empty optional, not an exception. The last text is well formed, but its
    // instant lies an hour before tick zero.
    for (std::string_view bad : {"", "2015", "15-08-30", "2015-13-01", "2015-02-29", "2015-08-30T24:00", "2015-08-30T12:60",
                                 "2015-08-30T12:36:00+", "2015-08-30T12:36:00+2", "2015-08-30T12:36:00+15:00",
                                 "2015-08-30X12:36", "2015-08-30T12:36:00Zjunk", "2015-08-30T12:36:00.",
                                 "0001-01-01T00:00:00+01:00"}) {
        EXPECT_FALSE(DateTime::ParseIso8601(bad).has_value()) << bad;
    }

    // What "o" writes reads back as the same instant.
    const DateTime local = DateTime(kKnownTicks + 42, DateTimeKind::Utc).ToLocalTime();
    EXPECT_EQ(DateTime::ParseIso8601(local.ToString("o"))->Ticks(), local.Ticks());
}

TEST_F(CentralEuropeanTime, ParsesExactFormats) {
    EXPECT_EQ(DateTime::ParseExact("08_30_2015", "MM_dd_yyyy"), DateTime(2015, 8, 30));
    EXPECT_EQ(DateTime::ParseExact("20150830T140509Z", "yyyyMMddTHHmmssZ"), DateTime(2015, 8, 30, 14, 5, 9));
    EXPECT_EQ(DateTime::ParseExact("2015-08-30 2:05 PM", "yyyy-MM-dd h:mm tt"), DateTime(2015, 8, 30, 14, 5, 0));
    EXPECT_EQ(DateTime::ParseExact("2015-08-30 12:05 am", "yyyy-MM-dd hh:mm tt"), DateTime(2015, 8, 30, 0, 5, 0));
    EXPECT_EQ(DateTime::ParseExact("30 agosto 2015", "d MMMM yyyy", Culture("es-ES")), DateTime(2015, 8, 30));
    EXPECT_EQ(DateTime::ParseExact("2015-08-30 14:05:09.12", "yyyy-MM-dd HH:mm:ss.FFF")->Millisecond(), 120);

    const auto withOffset = DateTime::ParseExact("2015-08-30 12:36 +00:00", "yyyy-MM-dd HH:mm zzz");
    ASSERT_TRUE(withOffset.has_value());
    EXPECT_EQ(withOffset->Kind(), DateTimeKind::Local);
    EXPECT_EQ(withOffset->ToUniversalTime().Ticks(), kKnownTicks);

    // A format without a date takes the day from the clock, so the clock is fixed here; TearDown
    // releases it.
    DateTime::SetClockSource([] { return kKnownTicks; });
    EXPECT_EQ(DateTime::ParseExact("09:30", "HH:mm"), DateTime(2015, 8, 30, 9, 30, 0));

    // MM needs both digits, text left over at the end is refused, and hour 13 does not go with tt.
    // The two runs of nines exceed 32 and 64 bits, so reading digits must not wrap around into a
    // valid year.
    for (auto [text, format] : {std::pair{"8_30_2015", "MM_dd_yyyy"}, {"08-30-2015", "MM_dd_yyyy"},
                                {"02_30_2015", "MM_dd_yyyy"}, {"08_30_2015 ", "MM_dd_yyyy"},
                                {"13:05 PM", "hh:mm tt"}, {"9999999999", "yyyyyyyyyy"},
                                {"99999999999999999999", "yyyyyyyyyyyyyyyyyyyy"}, {"10000", "yyyyy"}}) {
        EXPECT_FALSE(DateTime::ParseExact(text, format).has_value()) << text;
    }
    // A field wider than four digits takes a year with leading zeros.
    EXPECT_EQ(DateTime::ParseExact("0000002015-08-30", "yyyyyyyyyy-MM-dd"), DateTime(2015, 8, 30));
    // Month and day become 1 when the format has only a year, unlike "HH:mm" above.
    EXPECT_EQ(DateTime::ParseExact("02015", "yyyyy"), DateTime(2015, 1, 1));
}

TEST(TimeSpan, PartsAndTotals) {
    // Five arguments run from days to milliseconds, three from hours to seconds, and a single one
    // is ticks.
    const TimeSpan span(1, 2, 3, 4, 5);
    EXPECT_EQ(span.Days(), 1);
    EXPECT_EQ(span.Hours(), 2);
    EXPECT_EQ(span.Minutes(), 3);
    EXPECT_EQ(span.Seconds(), 4);
    EXPECT_EQ(span.Milliseconds(), 5);
    EXPECT_DOUBLE_EQ(span.TotalHours(), 26.0 + 3 / 60.0 + 4.005 / 3600.0);
    EXPECT_EQ(TimeSpan::FromSeconds(90.5).Ticks(), 905'000'000);
    EXPECT_EQ(TimeSpan::FromMinutes(-1.5), TimeSpan(0, 0, -90));
    EXPECT_EQ(TimeSpan::FromDays(0.5), TimeSpan(12, 0, 0));
    EXPECT_EQ(TimeSpan::FromMilliseconds(0.29).Ticks(), 2900);
    // Each part of a negative span carries the sign.
    const TimeSpan negative = -TimeSpan(0, 1, 30, 15, 0);
    EXPECT_EQ(negative.Hours(), -1);
    EXPECT_EQ(negative.Minutes(), -30);
    EXPECT_EQ(negative.Duration(), TimeSpan(1, 30, 15));
    // The minimum is -2^63 ticks, and +2^63 does not fit in 64 bits.
    EXPECT_THROW(TimeSpan::MinValue().Duration(), std::overflow_error);
    EXPECT_THROW(TimeSpan::MaxValue() + TimeSpan(1), std::overflow_error);
    EXPECT_THROW(TimeSpan::FromDays(1e300), std::overflow_error);
}

TEST(TimeSpan, Formats) {
    // "c", which an empty format also means, writes days and fraction only when they are not zero;
    // "G" writes both regardless. Custom formats add neither a missing day nor a sign: hh\:mm\:ss
    // drops the day, and the minus has to be a literal.
    const struct {
        TimeSpan value;
        std::string_view format;
        std::string_view text;
    } cases[] = {
        {TimeSpan(1, 2, 3, 4, 5), "", "1.02:03:04.0050000"},
        {TimeSpan(0, 2, 3, 4, 0), "c", "02:03:04"},
        {TimeSpan::FromSeconds(-1.5), "c", "-00:00:01.5000000"},
        {TimeSpan(1, 2, 3, 4, 5), "g", "1:2:03:04.005"},
        {TimeSpan(0, 2, 3, 4, 0), "G", "0:02:03:04.0000000"},
        {TimeSpan::MinValue(), "c", "-10675199.02:48:05.4775808"},
        {TimeSpan(1, 2, 3, 4, 5), "hh\\:mm\\:ss", "02:03:04"},
        {TimeSpan(0, 0, 7, 9, 0), "mm':'ss", "07:09"},
        {TimeSpan(3, 2, 3, 4, 50), "%d'd 'h'h 'm'm 's.ff", "3d 2h 3m 4.05"},
        {-TimeSpan(0, 0, 7, 9, 0), "\\-m\\:ss", "-7:09"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.value.ToString(c.format, Culture::Invariant()), c.text) << c.format;
    EXPECT_EQ(TimeSpan(1, 2, 3, 4, 5).ToString("g", Culture("es-ES")), "1:2:03:04,005");
}

}  // namespace
}  // namespace base
