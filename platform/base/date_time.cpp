/*
 * Turns calendar dates, clock times and durations into counts of ticks and back, and writes and
 * reads them as text. Stored values are plain tick counts, from 0001-01-01 for a date; a date also
 * has a kind saying whether it is UTC, local or unspecified. Fields come from pure day arithmetic,
 * local offsets from the C library, and names, patterns and separators from a Culture. Formatting
 * and ParseExact expand a one-letter standard format into a custom pattern and then walk it run by
 * run. The state shared between threads is the replaceable clock, which is guarded by a mutex.
 */
#include "platform/base/date_time.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <memory>
#include <mutex>
#include <stdexcept>

#include "platform/base/culture.h"
#include "platform/base/strings.h"

namespace base {

namespace {

// Day and second number of 1970-01-01 counted from 0001-01-01. They link the day counts here,
// which start at year 1, to the Unix seconds the C library works with.
constexpr std::int64_t kDaysTo1970 = 719'162;
constexpr std::int64_t kSecondsTo1970 = kDaysTo1970 * 86'400;
constexpr std::int64_t kMaxSeconds = DateTime::MaxTicks / TimeSpan::TicksPerSecond;

// Days since 0001-01-01 of a proleptic Gregorian date.
constexpr std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
    // The year is taken to start in March, so a leap day is the last day of its year and shifts no
    // later month. January and February therefore count towards the year before.
    y -= m <= 2;
    // The calendar repeats every 400 years, or 146,097 days. The adjustment for negative y makes
    // the division round down, so yoe stays within 0..399.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    // Day of the March-based year, from 0. The 153/5 slope reproduces the 31 and 30 day months:
    // for April 1 it gives (153 * 1 + 2) / 5 = 31, the length of March.
    const std::int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719,468 is the distance from 0000-03-01 to 1970-01-01. For 1970-01-01 itself era is 4, yoe
    // 369 and doe 135,080, so 584,388 + 135,080 - 719,468 is 0 and the result is kDaysTo1970.
    return era * 146'097 + doe - 719'468 + kDaysTo1970;
}

struct Civil {
    int year;
    int month;
    int day;
};

// Inverse of DaysFromCivil: finds the 400-year era, the year within it, then the March-based month
// and the day. Both functions must keep the same March-based convention and constants.
constexpr Civil CivilFromDays(std::int64_t days) {
    const std::int64_t z = days - kDaysTo1970 + 719'468;
    const std::int64_t era = (z >= 0 ? z : z - 146'096) / 146'097;
    const std::int64_t doe = z - era * 146'097;
    // Takes out the leap days before dividing by 365, so the last day of a leap year does not
    // spill into the next year. For the last day of an era, 146,096 - 100 + 4 - 1 = 145,999, which
    // divides to year 399 and not 400.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36'524 - doe / 146'096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    // Month index 0 is March, so 0..9 become March to December and 10 and 11 become January and
    // February. Those two belong to the next calendar year, which is why the return adds one when
    // m <= 2.
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return {static_cast<int>(yoe + era * 400 + (m <= 2)), m, d};
}

// These tie the origin of the day count to kDaysTo1970 at compile time, so a changed constant
// fails the build rather than shifting dates.
static_assert(DaysFromCivil(1, 1, 1) == 0);
static_assert(DaysFromCivil(1970, 1, 1) == kDaysTo1970);

// Range check behind the constructor that takes ticks. Date arithmetic that ends in that
// constructor relies on it to reject a result before year 1 or past the last tick.
std::int64_t CheckedTicks(std::int64_t ticks) {
    if (ticks < 0 || ticks > DateTime::MaxTicks) throw std::out_of_range("DateTime outside its range");
    return ticks;
}

std::int64_t DateToTicks(int year, int month, int day) {
    // The month is tested ahead of DaysInMonth, and the short-circuit keeps that call to months
    // 1..12. The day limit depends on the year: February 29 passes for 2024 and fails for 2023.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DateTime::DaysInMonth(year, month)) {
        throw std::out_of_range("DateTime component outside the calendar");
    }
    return DaysFromCivil(year, month, day) * TimeSpan::TicksPerDay;
}

// Ticks since midnight. The result is less than one day, so adding it to a valid date cannot move
// to another date. Second 60 is rejected, so leap seconds have no representation.
std::int64_t TimeToTicks(int hour, int minute, int second, int millisecond) {
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
        millisecond > 999) {
        throw std::out_of_range("DateTime component outside the clock");
    }
    return hour * TimeSpan::TicksPerHour + minute * TimeSpan::TicksPerMinute + second * TimeSpan::TicksPerSecond +
           millisecond * TimeSpan::TicksPerMillisecond;
}

// A count of units as ticks, rounded to the nearest tick.
std::int64_t UnitsToTicks(double value, std::int64_t ticksPerUnit) {
    // NaN needs its own test because the comparison below is false for it and would let it through
    // to the cast.
    if (std::isnan(value)) throw std::overflow_error("duration is not a number");
    // The whole units are multiplied as integers and just the fraction goes through floating
    // point, which keeps long durations exact. With 10,000 ticks to the millisecond, 1.5 ms
    // becomes 10,000 + 5,000 ticks.
    const double whole = std::trunc(value);
    // Must come before the cast, since converting a double that does not fit an integer is
    // undefined. Infinity is rejected here as well.
    if (std::fabs(whole) > static_cast<double>(INT64_MAX / ticksPerUnit)) throw std::overflow_error("duration too long");
    return static_cast<std::int64_t>(whole) * ticksPerUnit + std::llround((value - whole) * static_cast<double>(ticksPerUnit));
}

// ---- local time -------------------------------------------------------------------------

struct ZoneOffset {
    std::int64_t seconds = 0;
    bool dst = false;
};

// Offset in force at an instant, in seconds east of UTC with summer time included. If the C
// library cannot convert the time, the default offset of zero is used, which amounts to UTC.
ZoneOffset OffsetAtUtc(std::int64_t unixSeconds) {
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    if (localtime_r(&t, &local) == nullptr) return {};
    return {local.tm_gmtoff, local.tm_isdst > 0};
}

// The offset that applies to a local wall-clock time. An hour that happens twice is taken as
// standard time; one skipped by a change to summer time takes the offset from before it.
std::int64_t OffsetAtLocal(std::int64_t localUnixSeconds) {
    // Looks up the offsets a day either side of the wall-clock time, so a change near that time
    // shows up as two different candidates. On ordinary days both are equal and the first is
    // returned.
    const ZoneOffset before = OffsetAtUtc(localUnixSeconds - 86'400);
    const ZoneOffset after = OffsetAtUtc(localUnixSeconds + 86'400);
    // A candidate fits if the instant it leads to really has that offset. When clocks go from +1 h
    // to +2 h at 02:00, 02:30 minus 1 h is already in summer time and minus 2 h is still before
    // it, so neither fits and the earlier offset, +1 h, is used.
    const bool beforeFits = OffsetAtUtc(localUnixSeconds - before.seconds).seconds == before.seconds;
    const bool afterFits = OffsetAtUtc(localUnixSeconds - after.seconds).seconds == after.seconds;
    // Both fit when the hour happens twice. Going from +2 h to +1 h, 02:30 is either 00:30 or
    // 01:30 UTC; the summer flag on the earlier offset selects +1 h, hence 01:30 UTC.
    if (beforeFits && afterFits) return before.dst && !after.dst ? after.seconds : before.seconds;
    if (afterFits) return after.seconds;
    return before.seconds;
}

// Divides before moving the origin: stored ticks are not negative, so the division rounds down for
// dates before 1970 too.
std::int64_t UnixSeconds(std::int64_t ticks) { return ticks / TimeSpan::TicksPerSecond - kSecondsTo1970; }

// Pulls a shifted value back to the nearest end of the range. Zone conversions near year 1 or year
// 9999 thus give the limit instead of throwing, unlike arithmetic, which goes through
// CheckedTicks.
std::int64_t ClampTicks(std::int64_t ticks) {
    return ticks < 0 ? 0 : (ticks > DateTime::MaxTicks ? DateTime::MaxTicks : ticks);
}

// ---- clock --------------------------------------------------------------------------------

using ClockSource = std::function<std::int64_t()>;

// Function-local statics here and in Clock() are created on first use, so the clock also works
// when called while other static objects are being initialised.
std::mutex& ClockMutex() {
    static std::mutex mutex;
    return mutex;
}

// The installed clock, or null for the system clock. Read or replace the pointer only while
// holding ClockMutex().
std::shared_ptr<const ClockSource>& Clock() {
    static std::shared_ptr<const ClockSource> clock;
    return clock;
}

std::int64_t SystemUtcTicks() {
    using namespace std::chrono;
    // The cast is to units of 100 ns, the length of one tick, so the count can be added to the
    // epoch directly.
    const auto since = duration_cast<duration<std::int64_t, std::ratio<1, 10'000'000>>>(
        system_clock::now().time_since_epoch());
    return since.count() + DateTime::UnixEpochTicks;
}

// ---- formatting helpers -----------------------------------------------------------------

void AppendPadded(std::string& out, std::int64_t value, int width) {
    std::string digits = std::to_string(value < 0 ? -value : value);
    if (value < 0) out += '-';
    if (static_cast<int>(digits.size()) < width) out.append(static_cast<std::size_t>(width) - digits.size(), '0');
    out += digits;
}

// Length of the run of equal characters starting at at, which must be inside the format. For
// yyyy-MM at index 0 it is 4; that length selects the form of a specifier.
int RepeatCount(std::string_view format, std::size_t at) {
    std::size_t end = at + 1;
    while (end < format.size() && format[end] == format[at]) ++end;
    return static_cast<int>(end - at);
}

// Reads a quoted literal starting at the quote; '\' escapes inside it. Returns the index past
// the closing quote.
std::size_t ReadQuoted(std::string_view format, std::size_t at, std::string& out) {
    const char quote = format[at];
    std::size_t i = at + 1;
    while (i < format.size() && format[i] != quote) {
        // Steps over the backslash so the character after it is copied even if it is the quote
        // itself. A backslash at the very end of the format is copied as it is.
        if (format[i] == '\\' && i + 1 < format.size()) ++i;
        out += format[i++];
    }
    // A literal without a closing quote runs to the end of the format, and the index returned is
    // then the size, which ends the caller's loop.
    return i < format.size() ? i + 1 : i;
}

// count follows the z, zz, zzz specifiers: for +5 h 30 min they give +5, +05 and +05:30. The
// shorter forms leave out the minutes. Callers wanting the full form regardless of the pattern
// pass 3.
void AppendOffset(std::string& out, std::int64_t offsetSeconds, int count) {
    out += offsetSeconds < 0 ? '-' : '+';
    // Hours and minutes are taken from the magnitude, so -12,600 seconds gives -03:30 with one
    // sign in front.
    const std::int64_t magnitude = offsetSeconds < 0 ? -offsetSeconds : offsetSeconds;
    const std::int64_t hours = magnitude / 3600;
    const std::int64_t minutes = magnitude / 60 % 60;
    AppendPadded(out, hours, count == 1 ? 1 : 2);
    if (count >= 3) {
        out += ':';
        AppendPadded(out, minutes, 2);
    }
}

// The first code point of a text.
std::string FirstCharacter(const std::string& s) {
    if (s.empty()) return s;
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so the cut never falls inside one.
    // This matters for designators that are not ASCII.
    std::size_t n = 1;
    while (n < s.size() && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) ++n;
    return s.substr(0, n);
}

// A day number (d or dd) next to the month calls for the month's genitive name.
bool HasDayNumber(std::string_view format) {
    for (std::size_t i = 0; i < format.size();) {
        const char c = format[i];
        // Letters inside quotes are text. Without this step the d of the literal in MMMM 'de' yyyy
        // would pass for a day number and select the wrong month form.
        if (c == '\'' || c == '"') {
            std::string ignored;
            i = ReadQuoted(format, i, ignored);
            continue;
        }
        if (c == '\\') {
            i += 2;
            continue;
        }
        const int count = RepeatCount(format, i);
        // Runs of three or more are weekday names, which do not call for the genitive, so the scan
        // goes on past them.
        if (c == 'd' && count <= 2) return true;
        i += static_cast<std::size_t>(count);
    }
    return false;
}

// Walks the pattern one run at a time and appends to out. Most cases leave the advance to the end
// of the loop, where count is added; those that set i themselves use continue. Cases that treat a
// repeated character singly set count to 1.
void FormatCustom(std::string& out, const DateTime& value, std::string_view format, const DateTimeFormatInfo& info) {
    // Decided once for the whole pattern, because the day number may stand before or after the
    // month.
    const bool genitive = HasDayNumber(format);
    for (std::size_t i = 0; i < format.size();) {
        const char c = format[i];
        int count = RepeatCount(format, i);
        switch (c) {
            case 'd':
                if (count <= 2) {
                    AppendPadded(out, value.Day(), count);
                } else {
                    // The weekday serves as an index, which relies on the name tables starting
                    // with Sunday.
                    const auto dow = static_cast<std::size_t>(value.DayOfWeek());
                    out += count == 3 ? info.abbreviatedDayNames[dow] : info.dayNames[dow];
                }
                break;
            case 'M': {
                const auto m = static_cast<std::size_t>(value.Month() - 1);
                if (count <= 2) {
                    AppendPadded(out, value.Month(), count);
                } else if (count == 3) {
                    out += genitive ? info.abbreviatedMonthGenitiveNames[m] : info.abbreviatedMonthNames[m];
                } else {
                    out += genitive ? info.monthGenitiveNames[m] : info.monthNames[m];
                }
                break;
            }
            case 'y':
                if (count <= 2) {
                    // Two-digit forms keep the last two digits: 2005 is 5 with y and 05 with yy.
                    // From three letters on, the count is a minimum width for the full year.
                    AppendPadded(out, value.Year() % 100, count);
                } else {
                    AppendPadded(out, value.Year(), count);
                }
                break;
            case 'h': {
                // Hours 0 and 12 both show as 12 on the twelve-hour clock, and 13 shows as 1.
                const int h = value.Hour() % 12;
                AppendPadded(out, h == 0 ? 12 : h, count > 2 ? 2 : count);
                break;
            }
            case 'H':
                AppendPadded(out, value.Hour(), count > 2 ? 2 : count);
                break;
            case 'm':
                AppendPadded(out, value.Minute(), count > 2 ? 2 : count);
                break;
            case 's':
                AppendPadded(out, value.Second(), count > 2 ? 2 : count);
                break;
            case 'f':
            case 'F': {
                const int digits = count > 7 ? 7 : count;
                std::int64_t fraction = value.Ticks() % TimeSpan::TicksPerSecond;
                // Cuts the seven tick digits down to the number asked for, without rounding:
                // 1234567 with fff becomes 123. Rounding could reach 1000 and would need a carry
                // into the seconds already written.
                for (int k = digits; k < 7; ++k) fraction /= 10;
                int shown = digits;
                // F drops trailing zeros and narrows the width with them, so leading zeros
                // survive: 0500000 with FFF becomes 050, then 05 at width 2.
                if (c == 'F') {
                    while (shown > 0 && fraction % 10 == 0) {
                        fraction /= 10;
                        --shown;
                    }
                }
                if (shown > 0) {
                    AppendPadded(out, fraction, shown);
                } else if (!out.empty() && out.back() == '.') {
                    out.pop_back();
                }
                break;
            }
            case 't': {
                const std::string& designator = value.Hour() < 12 ? info.amDesignator : info.pmDesignator;
                out += count == 1 ? FirstCharacter(designator) : designator;
                break;
            }
            case 'g':
                out += info.eraName;
                break;
            case 'z':
                // UtcOffset is zero for a UTC value; an unspecified one is treated as local and
                // gets the device's offset.
                AppendOffset(out, value.UtcOffset().Ticks() / TimeSpan::TicksPerSecond, count);
                break;
            case 'K':
                // An unspecified kind writes nothing here, which keeps the text free of a zone the
                // value does not state.
                count = 1;
                if (value.Kind() == DateTimeKind::Utc) {
                    out += 'Z';
                } else if (value.Kind() == DateTimeKind::Local) {
                    AppendOffset(out, value.UtcOffset().Ticks() / TimeSpan::TicksPerSecond, 3);
                }
                break;
            case ':':
                count = 1;
                out += info.timeSeparator;
                break;
            case '/':
                count = 1;
                out += info.dateSeparator;
                break;
            case '\'':
            case '"':
                i = ReadQuoted(format, i, out);
                continue;
            case '%':
                // "%d" is the single specifier d rather than the standard format.
                if (i + 1 < format.size() && format[i + 1] != '%') {
                    // Hands over one character alone, so the specifier after the percent sign has
                    // a count of one.
                    FormatCustom(out, value, format.substr(i + 1, 1), info);
                    i += 2;
                } else {
                    ++i;
                }
                continue;
            case '\\':
                // The escaped character is written literally. After a trailing backslash i ends
                // past the size, which the loop test tolerates.
                if (i + 1 < format.size()) out += format[i + 1];
                i += 2;
                continue;
            default:
                out += c;
                count = 1;
                break;
        }
        i += static_cast<std::size_t>(count);
    }
}

std::string RoundTripText(const DateTime& value) {
    std::string out;
    // 27 characters for the date and time with seven fraction digits, plus 6 for an offset such as
    // +02:00.
    out.reserve(33);
    AppendPadded(out, value.Year(), 4);
    out += '-';
    AppendPadded(out, value.Month(), 2);
    out += '-';
    AppendPadded(out, value.Day(), 2);
    out += 'T';
    AppendPadded(out, value.Hour(), 2);
    out += ':';
    AppendPadded(out, value.Minute(), 2);
    out += ':';
    AppendPadded(out, value.Second(), 2);
    out += '.';
    AppendPadded(out, value.Ticks() % TimeSpan::TicksPerSecond, 7);
    if (value.Kind() == DateTimeKind::Utc) {
        out += 'Z';
    } else if (value.Kind() == DateTimeKind::Local) {
        AppendOffset(out, value.UtcOffset().Ticks() / TimeSpan::TicksPerSecond, 3);
    }
    return out;
}

// The custom pattern a standard format letter stands for; empty when the letter is not one.
std::string StandardPattern(char letter, const DateTimeFormatInfo& info) {
    switch (letter) {
        case 'd': return info.shortDatePattern;
        case 'D': return info.longDatePattern;
        case 'f': return info.longDatePattern + " " + info.shortTimePattern;
        case 'F': return info.FullDateTimePattern();
        case 'g': return info.shortDatePattern + " " + info.shortTimePattern;
        case 'G': return info.GeneralPattern();
        case 'm':
        case 'M': return info.monthDayPattern;
        case 't': return info.shortTimePattern;
        case 'T': return info.longTimePattern;
        case 'y':
        case 'Y': return info.yearMonthPattern;
        case 'U': return info.FullDateTimePattern();
        default: return {};
    }
}

// Standard formats that do not depend on the culture.
std::string_view InvariantStandardPattern(char letter) {
    switch (letter) {
        case 'r':
        // Colons and hyphens are quoted because a bare colon would be replaced by the culture's
        // time separator. The views point at string literals and stay valid.
        case 'R': return "ddd, dd MMM yyyy HH':'mm':'ss 'GMT'";
        case 's': return "yyyy'-'MM'-'dd'T'HH':'mm':'ss";
        case 'u': return "yyyy'-'MM'-'dd HH':'mm':'ss'Z'";
        default: return {};
    }
}

// ---- parsing helpers ----------------------------------------------------------------------

class Reader {
public:
    explicit Reader(std::string_view text) : m_text(text) {}
    bool AtEnd() const { return m_at >= m_text.size(); }
    char Peek() const { return AtEnd() ? '\0' : m_text[m_at]; }
    bool Accept(char c) {
        // Peek returns a zero character at the end, so AtEnd is tested as well to keep Accept from
        // moving past the end when asked for that character.
        if (Peek() != c || AtEnd()) return false;
        ++m_at;
        return true;
    }
    bool IsDigit() const { return !AtEnd() && m_text[m_at] >= '0' && m_text[m_at] <= '9'; }
    // Exactly count digits reading at most max: a wide field takes leading zeros only.
    bool Digits(int count, int& value, int max = 9999) {
        value = 0;
        for (int k = 0; k < count; ++k) {
            if (!IsDigit()) return false;
            value = value * 10 + (m_text[m_at++] - '0');
            // Testing after every digit also keeps value from overflowing in a long field. Five
            // digits accept 02024 as 2024 but reject 12345 at its last digit.
            if (value > max) return false;
        }
        return true;
    }
    // Between min and max digits, as many as there are.
    bool DigitsUpTo(int min, int max, int& value, int* read = nullptr) {
        value = 0;
        int n = 0;
        while (n < max && IsDigit()) {
            value = value * 10 + (m_text[m_at++] - '0');
            ++n;
        }
        if (read) *read = n;
        return n >= min;
    }
    bool AcceptText(std::string_view s, bool ignoreCase) {
        // m_at never passes the size, so the unsigned subtraction cannot wrap. On a mismatch the
        // position is unchanged, and an empty s matches without moving.
        if (m_text.size() - m_at < s.size()) return false;
        for (std::size_t k = 0; k < s.size(); ++k) {
            char a = m_text[m_at + k];
            char b = s[k];
            if (ignoreCase) {
                a = AsciiToLower(a);
                b = AsciiToLower(b);
            }
            if (a != b) return false;
        }
        m_at += s.size();
        return true;
    }
    std::string_view Rest() const { return m_text.substr(m_at); }

private:
    std::string_view m_text;
    std::size_t m_at = 0;
};

// Fraction digits after the separator, as ticks (rounded at the seventh digit).
bool ReadFraction(Reader& r, std::int64_t& ticks) {
    if (!r.IsDigit()) return false;
    std::int64_t value = 0;
    int digits = 0;
    bool roundUp = false;
    while (r.IsDigit()) {
        const int d = r.Peek() - '0';
        r.Accept(r.Peek());
        // Seven digits make whole ticks, the eighth decides the rounding and further digits are
        // consumed without effect.
        if (digits < 7) {
            value = value * 10 + d;
        } else if (digits == 7) {
            roundUp = d >= 5;
        }
        ++digits;
    }
    // Scales a short fraction up to ticks: .5 reads as 5 and becomes 5,000,000.
    for (int k = digits; k < 7; ++k) value *= 10;
    // Rounding may give a full second: .99999995 yields 10,000,000 ticks. The caller adds this to
    // a tick count, so it carries into the seconds by itself.
    ticks = value + (roundUp ? 1 : 0);
    return true;
}

// "Z", "+hh:mm", "+hhmm" or "+hh"; seconds east of UTC.
bool ReadOffset(Reader& r, std::int64_t& seconds) {
    if (r.Accept('Z') || r.Accept('z')) {
        seconds = 0;
        return true;
    }
    int sign = 0;
    if (r.Accept('+')) {
        sign = 1;
    } else if (r.Accept('-')) {
        sign = -1;
    } else {
        return false;
    }
    int hours = 0;
    int minutes = 0;
    if (!r.Digits(2, hours)) return false;
    if (r.Accept(':')) {
        if (!r.Digits(2, minutes)) return false;
    } else if (r.IsDigit() && !r.Digits(2, minutes)) {
        return false;
    }
    if (hours > 14 || minutes > 59) return false;
    seconds = sign * (hours * 3600 + minutes * 60);
    return true;
}

// Result of reading the text before any zone is applied. offsetSeconds stays 0 when the text names
// no offset.
struct ParsedIso {
    std::int64_t ticks = 0;  // as written
    bool hasOffset = false;
    std::int64_t offsetSeconds = 0;
};

std::string_view TrimSpaces(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r' || s.front() == '\n')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) s.remove_suffix(1);
    return s;
}

// Accepts 2024-05-17, 2024-05 (taken as the first of the month) and 20240517, optionally followed
// by a time and an offset. Bad input gives an empty result rather than an exception.
std::optional<ParsedIso> ParseIsoParts(std::string_view text) {
    Reader r(TrimSpaces(text));
    int year = 0;
    int month = 1;
    int day = 1;
    if (!r.Digits(4, year)) return std::nullopt;
    bool extended = r.Accept('-');
    if (extended) {
        if (!r.Digits(2, month)) return std::nullopt;
        if (r.Accept('-') && !r.Digits(2, day)) return std::nullopt;
    } else if (!r.Digits(2, month) || !r.Digits(2, day)) {
        return std::nullopt;
    }
    // Digits checks just the form, so the calendar limits are tested here. The month comes before
    // DaysInMonth, which throws for a month outside 1..12.
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > DateTime::DaysInMonth(year, month)) return std::nullopt;
    ParsedIso parsed;
    parsed.ticks = DaysFromCivil(year, month, day) * TimeSpan::TicksPerDay;
    if (r.AtEnd()) return parsed;
    if (!(r.Accept('T') || r.Accept('t') || r.Accept(' '))) return std::nullopt;
    int hour = 0;
    int minute = 0;
    int second = 0;
    std::int64_t fraction = 0;
    if (!r.Digits(2, hour)) return std::nullopt;
    // The style of the time is chosen by what follows the hour, independently of the date's style.
    // Minutes are required; seconds are optional and need a second colon if the first was there.
    const bool colons = r.Accept(':');
    if (!r.Digits(2, minute)) return std::nullopt;
    if (colons ? r.Accept(':') : r.IsDigit()) {
        if (!r.Digits(2, second)) return std::nullopt;
        if ((r.Accept('.') || r.Accept(',')) && !ReadFraction(r, fraction)) return std::nullopt;
    }
    if (hour > 23 || minute > 59 || second > 59) return std::nullopt;
    parsed.ticks += hour * TimeSpan::TicksPerHour + minute * TimeSpan::TicksPerMinute +
                    second * TimeSpan::TicksPerSecond + fraction;
    if (!r.AtEnd()) {
        // Whatever follows the time must be one complete offset, so trailing text makes the parse
        // fail.
        if (!ReadOffset(r, parsed.offsetSeconds) || !r.AtEnd()) return std::nullopt;
        parsed.hasOffset = true;
    }
    // A fraction rounded up at the end of 9999-12-31 can pass the last tick; that is reported as a
    // failed parse.
    if (parsed.ticks > DateTime::MaxTicks) return std::nullopt;
    return parsed;
}

// An offset east of UTC is subtracted: 10:00+02:00 is 08:00 UTC. Near either end of the range the
// shift can leave it, and the result is then empty.
std::optional<std::int64_t> UtcTicksOf(const ParsedIso& parsed) {
    const std::int64_t utc = parsed.ticks - parsed.offsetSeconds * TimeSpan::TicksPerSecond;
    if (utc < 0 || utc > DateTime::MaxTicks) return std::nullopt;
    return utc;
}

// Matches one of the names (longest first, ignoring ASCII case); returns its index or -1.
template <std::size_t N>
int ReadName(Reader& r, const std::array<std::string, N>& names) {
    int best = -1;
    std::size_t bestLength = 0;
    for (std::size_t k = 0; k < N; ++k) {
        const std::string& name = names[k];
        // Looks only for names longer than the best so far, so a name that is the beginning of
        // another does not win over it, and equal lengths keep the first index. Empty entries are
        // skipped because AcceptText would match them.
        if (name.empty() || name.size() <= bestLength) continue;
        // The trial runs on a copy, so r moves once at the end, past the chosen name, and stays
        // where it was if none matches.
        Reader probe = r;
        if (probe.AcceptText(name, true)) {
            best = static_cast<int>(k);
            bestLength = name.size();
        }
    }
    if (best >= 0) r.AcceptText(names[static_cast<std::size_t>(best)], true);
    return best;
}

}  // namespace

// ---- TimeSpan -----------------------------------------------------------------------------

TimeSpan TimeSpan::FromDays(double days) { return TimeSpan(UnitsToTicks(days, TicksPerDay)); }
TimeSpan TimeSpan::FromHours(double hours) { return TimeSpan(UnitsToTicks(hours, TicksPerHour)); }
TimeSpan TimeSpan::FromMinutes(double minutes) { return TimeSpan(UnitsToTicks(minutes, TicksPerMinute)); }
TimeSpan TimeSpan::FromSeconds(double seconds) { return TimeSpan(UnitsToTicks(seconds, TicksPerSecond)); }
TimeSpan TimeSpan::FromMilliseconds(double milliseconds) {
    return TimeSpan(UnitsToTicks(milliseconds, TicksPerMillisecond));
}

TimeSpan TimeSpan::Duration() const {
    // The smallest 64-bit value has no positive counterpart, so negating it would overflow. Negate
    // has the same limit.
    if (m_ticks == INT64_MIN) throw std::overflow_error("TimeSpan too long");
    return TimeSpan(m_ticks < 0 ? -m_ticks : m_ticks);
}

TimeSpan TimeSpan::Negate() const {
    if (m_ticks == INT64_MIN) throw std::overflow_error("TimeSpan too long");
    return TimeSpan(-m_ticks);
}

// Signed overflow is undefined in C++, so the builtin detects it and the result is used only when
// it fits.
TimeSpan TimeSpan::Add(TimeSpan other) const {
    std::int64_t sum = 0;
    if (__builtin_add_overflow(m_ticks, other.m_ticks, &sum)) throw std::overflow_error("TimeSpan too long");
    return TimeSpan(sum);
}

TimeSpan TimeSpan::Subtract(TimeSpan other) const {
    std::int64_t difference = 0;
    if (__builtin_sub_overflow(m_ticks, other.m_ticks, &difference)) throw std::overflow_error("TimeSpan too long");
    return TimeSpan(difference);
}

std::string TimeSpan::ToString(std::string_view format) const { return ToString(format, Culture::Current()); }

std::string TimeSpan::ToString(std::string_view format, const Culture& culture) const {
    const bool negative = m_ticks < 0;
    // Negates in unsigned arithmetic, so the smallest tick count, which Duration rejects, can
    // still be written.
    const std::uint64_t magnitude =
        negative ? static_cast<std::uint64_t>(0) - static_cast<std::uint64_t>(m_ticks) : static_cast<std::uint64_t>(m_ticks);
    const auto days = static_cast<std::int64_t>(magnitude / TicksPerDay);
    const auto hours = static_cast<std::int64_t>(magnitude / TicksPerHour % 24);
    const auto minutes = static_cast<std::int64_t>(magnitude / TicksPerMinute % 60);
    const auto seconds = static_cast<std::int64_t>(magnitude / TicksPerSecond % 60);
    const auto fraction = static_cast<std::int64_t>(magnitude % TicksPerSecond);
    std::string out;
    if (format.empty() || format == "c" || format == "t" || format == "T" || format == "g" || format == "G") {
        // An empty format, t and T behave as c. For 1 day, 2 h, 3 min and 4.5 s in the invariant
        // culture, c gives 1.02:03:04.5000000, g gives 1:2:03:04.5 and G gives 1:02:03:04.5000000.
        const char kind = format.empty() ? 'c' : format[0];
        if (negative) out += '-';
        // G writes the days and all seven fraction digits even when they are zero; the other kinds
        // leave out a zero part.
        if (kind == 'G' || days != 0) {
            AppendPadded(out, days, 1);
            out += kind == 'c' || kind == 't' || kind == 'T' ? '.' : ':';
        }
        AppendPadded(out, hours, kind == 'g' ? 1 : 2);
        out += ':';
        AppendPadded(out, minutes, 2);
        out += ':';
        AppendPadded(out, seconds, 2);
        if (kind == 'G' || fraction != 0) {
            out += kind == 'g' || kind == 'G' ? culture.NumberFormat().decimalSeparator : ".";
            std::int64_t shown = fraction;
            int digits = 7;
            if (kind == 'g') {
                // The loop ends because g gets here only with a non-zero fraction. Reducing digits
                // along with shown preserves leading zeros, as in .05.
                while (shown % 10 == 0) {
                    shown /= 10;
                    --digits;
                }
            }
            AppendPadded(out, shown, digits);
        }
        return out;
    }
    // Custom: magnitudes only; a sign is written as a literal by the format.
    for (std::size_t i = 0; i < format.size();) {
        const char c = format[i];
        const int count = RepeatCount(format, i);
        switch (c) {
            case 'd':
                // The cap limits the zero padding, not the value: a larger day count is written
                // whole.
                AppendPadded(out, days, count > 8 ? 8 : count);
                break;
            case 'h':
                AppendPadded(out, hours, count > 2 ? 2 : count);
                break;
            case 'm':
                AppendPadded(out, minutes, count > 2 ? 2 : count);
                break;
            case 's':
                AppendPadded(out, seconds, count > 2 ? 2 : count);
                break;
            case 'f':
            case 'F': {
                const int digits = count > 7 ? 7 : count;
                std::int64_t shown = fraction;
                for (int k = digits; k < 7; ++k) shown /= 10;
                int width = digits;
                if (c == 'F') {
                    while (width > 0 && shown % 10 == 0) {
                        shown /= 10;
                        --width;
                    }
                }
                // A fraction of zeros writes nothing under F. A point before it stays, unlike in
                // DateTime's format.
                if (width > 0) AppendPadded(out, shown, width);
                break;
            }
            case '\'':
            case '"':
                i = ReadQuoted(format, i, out);
                continue;
            case '\\':
                if (i + 1 < format.size()) out += format[i + 1];
                i += 2;
                continue;
            case '%':
                // The percent sign is just passed over, and the character after it is read in the
                // next round like the rest.
                ++i;
                continue;
            default:
                out.append(static_cast<std::size_t>(count), c);
                break;
        }
        i += static_cast<std::size_t>(count);
    }
    return out;
}

// ---- DateTime -----------------------------------------------------------------------------

DateTime::DateTime(std::int64_t ticks, DateTimeKind kind) : m_ticks(CheckedTicks(ticks)), m_kind(kind) {}

DateTime::DateTime(int year, int month, int day, DateTimeKind kind)
    : m_ticks(DateToTicks(year, month, day)), m_kind(kind) {}

// The time part is less than a day and the date part is already checked, so the sum needs no range
// check of its own.
DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind)
    : m_ticks(DateToTicks(year, month, day) + TimeToTicks(hour, minute, second, 0)), m_kind(kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
                   DateTimeKind kind)
    : m_ticks(DateToTicks(year, month, day) + TimeToTicks(hour, minute, second, millisecond)), m_kind(kind) {}

void DateTime::SetClockSource(std::function<std::int64_t()> utcTicksNow) {
    // An empty function becomes a null pointer, which brings back the system clock. The new source
    // is allocated before the lock is taken, keeping the locked part short.
    auto source = utcTicksNow ? std::make_shared<const ClockSource>(std::move(utcTicksNow)) : nullptr;
    std::lock_guard lock(ClockMutex());
    Clock() = std::move(source);
}

DateTime DateTime::UtcNow() {
    std::shared_ptr<const ClockSource> source;
    {
        std::lock_guard lock(ClockMutex());
        // Copies the pointer under the lock and calls the source after releasing it. A source may
        // therefore use the clock functions without deadlock, and it stays alive if another thread
        // replaces it meanwhile. Several threads may run it at once, so it must cope with that.
        source = Clock();
    }
    return DateTime(ClampTicks(source ? (*source)() : SystemUtcTicks()), DateTimeKind::Utc);
}

// Goes through UtcNow, so a replaced clock also governs Now, Today and the date ParseExact fills
// in.
DateTime DateTime::Now() { return UtcNow().ToLocalTime(); }

DateTime DateTime::Today() { return Now().Date(); }

// Century years are leap years only when divisible by 400: 2000 is one and 1900 is not.
bool DateTime::IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DateTime::DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) throw std::out_of_range("month outside 1..12");
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

DateTime DateTime::FromUnixTimeSeconds(std::int64_t seconds) {
    // Checked before multiplying, so the conversion to ticks cannot overflow.
    if (seconds < -kSecondsTo1970 || seconds > kMaxSeconds - kSecondsTo1970) {
        throw std::out_of_range("Unix time outside the DateTime range");
    }
    return DateTime(UnixEpochTicks + seconds * TimeSpan::TicksPerSecond, DateTimeKind::Utc);
}

DateTime DateTime::FromUnixTimeMilliseconds(std::int64_t milliseconds) {
    // The extra 999 admits the milliseconds inside the last whole second of the range.
    if (milliseconds < -kSecondsTo1970 * 1000 || milliseconds > (kMaxSeconds - kSecondsTo1970) * 1000 + 999) {
        throw std::out_of_range("Unix time outside the DateTime range");
    }
    return DateTime(UnixEpochTicks + milliseconds * TimeSpan::TicksPerMillisecond, DateTimeKind::Utc);
}

// Text with an offset becomes that instant in local time. Text without one keeps its clock reading
// and an unspecified kind, since no zone is known.
std::optional<DateTime> DateTime::ParseIso8601(std::string_view text) {
    const std::optional<ParsedIso> parsed = ParseIsoParts(text);
    if (!parsed) return std::nullopt;
    if (!parsed->hasOffset) return DateTime(parsed->ticks, DateTimeKind::Unspecified);
    const std::optional<std::int64_t> utc = UtcTicksOf(*parsed);
    if (!utc) return std::nullopt;
    return DateTime(*utc, DateTimeKind::Utc).ToLocalTime();
}

// Text without an offset is taken as UTC, because its offset is 0 by default.
std::optional<DateTime> DateTime::ParseIso8601Utc(std::string_view text) {
    const std::optional<ParsedIso> parsed = ParseIsoParts(text);
    if (!parsed) return std::nullopt;
    const std::optional<std::int64_t> utc = UtcTicksOf(*parsed);
    if (!utc) return std::nullopt;
    return DateTime(*utc, DateTimeKind::Utc);
}

std::optional<DateTime> DateTime::ParseExact(std::string_view text, std::string_view format) {
    return ParseExact(text, format, Culture::Invariant());
}

// Walks the format like FormatCustom but consumes text instead of writing it, collects the fields,
// then applies the clock and date rules at the end. A mismatch gives an empty result.
std::optional<DateTime> DateTime::ParseExact(std::string_view text, std::string_view format, const Culture& culture) {
    const DateTimeFormatInfo& info = culture.DateTimeFormat();
    std::string expanded;
    if (format.size() == 1) {
        // The round-trip letter uses the ISO reader, which also accepts shorter forms than
        // RoundTripText writes.
        if (format[0] == 'o' || format[0] == 'O') return ParseIso8601(text);
        expanded = InvariantStandardPattern(format[0]);
        if (expanded.empty()) expanded = StandardPattern(format[0], info);
        if (expanded.empty()) return std::nullopt;
        // format now views expanded, which has to stay alive and unchanged for the rest of the
        // function.
        format = expanded;
    }
    Reader r(text);
    // -1 marks a date field the format did not supply, so it can be told from a zero in the text,
    // which fails the range check below.
    int year = -1;
    int month = -1;
    int day = -1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    std::int64_t fraction = 0;
    int pm = -1;
    bool twelveHour = false;
    bool hasOffset = false;
    std::int64_t offsetSeconds = 0;
    for (std::size_t i = 0; i < format.size();) {
        const char c = format[i];
        int count = RepeatCount(format, i);
        bool ok = true;
        switch (c) {
            case 'd':
                if (count <= 2) {
                    ok = count == 1 ? r.DigitsUpTo(1, 2, day) : r.Digits(2, day);
                } else {
                    // A weekday name must be one of the culture's names, but it is not compared
                    // with the resulting date.
                    ok = ReadName(r, count == 3 ? info.abbreviatedDayNames : info.dayNames) >= 0;
                }
                break;
            case 'M':
                if (count <= 2) {
                    ok = count == 1 ? r.DigitsUpTo(1, 2, month) : r.Digits(2, month);
                } else {
                    // Tries the form used beside a day number first, then the stand-alone form, so
                    // either is accepted wherever the month stands.
                    int m = ReadName(r, count == 3 ? info.abbreviatedMonthGenitiveNames : info.monthGenitiveNames);
                    if (m < 0) m = ReadName(r, count == 3 ? info.abbreviatedMonthNames : info.monthNames);
                    ok = m >= 0;
                    month = m + 1;
                }
                break;
            case 'y':
                if (count <= 2) {
                    ok = count == 1 ? r.DigitsUpTo(1, 2, year) : r.Digits(2, year);
                    // Two-digit years fall in 1950..2049: 49 gives 2049 and 50 gives 1950.
                    if (ok) year += year <= 49 ? 2000 : 1900;
                } else {
                    ok = r.Digits(count < 4 ? 4 : count, year);
                }
                break;
            case 'h':
            case 'H':
                twelveHour = c == 'h';
                ok = count == 1 ? r.DigitsUpTo(1, 2, hour) : r.Digits(2, hour);
                break;
            case 'm':
                ok = count == 1 ? r.DigitsUpTo(1, 2, minute) : r.Digits(2, minute);
                break;
            case 's':
                ok = count == 1 ? r.DigitsUpTo(1, 2, second) : r.Digits(2, second);
                break;
            case 'f':
            case 'F': {
                const int digits = count > 7 ? 7 : count;
                int value = 0;
                int read = 0;
                // f demands its full number of digits, while F takes from none up to that number.
                ok = r.DigitsUpTo(c == 'f' ? digits : 0, digits, value, &read);
                fraction = value;
                // Scales by the digits actually read: 12 becomes 1,200,000 ticks.
                for (int k = read; k < 7; ++k) fraction *= 10;
                break;
            }
            case 't':
                if (r.AcceptText(count == 1 ? FirstCharacter(info.amDesignator) : info.amDesignator, true)) {
                    pm = 0;
                } else if (r.AcceptText(count == 1 ? FirstCharacter(info.pmDesignator) : info.pmDesignator, true)) {
                    pm = 1;
                } else {
                    ok = false;
                }
                break;
            case 'z':
            case 'K':
                if (c == 'K') count = 1;
                // K may match nothing, as it writes nothing for an unspecified kind. The parse
                // then continues without an offset.
                if (c == 'K' && (r.AtEnd() || (r.Peek() != 'Z' && r.Peek() != '+' && r.Peek() != '-'))) break;
                ok = ReadOffset(r, offsetSeconds);
                hasOffset = ok;
                break;
            case 'g':
                ok = r.AcceptText(info.eraName, true);
                break;
            case ':':
                count = 1;
                ok = r.AcceptText(info.timeSeparator, false);
                break;
            case '/':
                count = 1;
                ok = r.AcceptText(info.dateSeparator, false);
                break;
            case '\'':
            case '"': {
                std::string literal;
                i = ReadQuoted(format, i, literal);
                if (!r.AcceptText(literal, false)) return std::nullopt;
                continue;
            }
            case '\\':
                if (i + 1 < format.size() && !r.Accept(format[i + 1])) return std::nullopt;
                i += 2;
                continue;
            case '%':
                ++i;
                continue;
            default:
                count = 1;
                ok = r.Accept(c);
                break;
        }
        if (!ok) return std::nullopt;
        i += static_cast<std::size_t>(count);
    }
    // Text left over after the format is used up is a mismatch.
    if (!r.AtEnd()) return std::nullopt;
    if (twelveHour || pm >= 0) {
        // Hours outside 1..12 are refused for h. With H beside a designator they pass, so a
        // 24-hour reading such as 15 is kept.
        if (hour < 1 || hour > 12) {
            if (twelveHour) return std::nullopt;
        }
        // 1 PM becomes 13 and 12 PM stays 12; 12 AM becomes 0.
        if (pm == 1 && hour < 12) hour += 12;
        if (pm == 0 && hour == 12) hour = 0;
    }
    // A format with no date part gets today's local date. If just some parts are missing, the year
    // is the current one and the month or day is 1.
    if (year < 0 && month < 0 && day < 0) {
        const DateTime today = Today();
        year = today.Year();
        month = today.Month();
        day = today.Day();
    }
    if (year < 0) year = Today().Year();
    if (month < 0) month = 1;
    if (day < 0) day = 1;
    // Order matters again: the month is known to be valid before DaysInMonth is called, so bad
    // text gives an empty result and no exception.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour > 23 ||
        minute > 59 || second > 59) {
        return std::nullopt;
    }
    const std::int64_t ticks = DaysFromCivil(year, month, day) * TimeSpan::TicksPerDay + hour * TimeSpan::TicksPerHour +
                               minute * TimeSpan::TicksPerMinute + second * TimeSpan::TicksPerSecond + fraction;
    if (!hasOffset) return DateTime(ticks, DateTimeKind::Unspecified);
    const std::int64_t utc = ticks - offsetSeconds * TimeSpan::TicksPerSecond;
    if (utc < 0 || utc > MaxTicks) return std::nullopt;
    return DateTime(utc, DateTimeKind::Utc).ToLocalTime();
}

// Year, Month and Day each repeat the whole conversion from ticks, as the fields are not stored.
int DateTime::Year() const { return CivilFromDays(m_ticks / TimeSpan::TicksPerDay).year; }
int DateTime::Month() const { return CivilFromDays(m_ticks / TimeSpan::TicksPerDay).month; }
int DateTime::Day() const { return CivilFromDays(m_ticks / TimeSpan::TicksPerDay).day; }

base::DayOfWeek DateTime::DayOfWeek() const {
    // 0001-01-01 was a Monday.
    return static_cast<base::DayOfWeek>((m_ticks / TimeSpan::TicksPerDay + 1) % 7);
}

int DateTime::DayOfYear() const {
    const std::int64_t days = m_ticks / TimeSpan::TicksPerDay;
    // January 1 counts as 1, so February 1 is 32.
    return static_cast<int>(days - DaysFromCivil(CivilFromDays(days).year, 1, 1) + 1);
}

DateTime DateTime::Date() const { return DateTime(m_ticks - m_ticks % TimeSpan::TicksPerDay, m_kind); }

DateTime DateTime::Add(TimeSpan value) const { return AddTicks(value.Ticks()); }

// Moves the stored clock reading and keeps the kind. A local value is not adjusted when the step
// crosses a change of offset. Overflow and a result outside the calendar both throw out_of_range.
DateTime DateTime::AddTicks(std::int64_t ticks) const {
    std::int64_t sum = 0;
    if (__builtin_add_overflow(m_ticks, ticks, &sum)) throw std::out_of_range("DateTime outside its range");
    return DateTime(sum, m_kind);
}

// These overloads can throw two types: overflow_error from UnitsToTicks for NaN or an excessive
// amount, and out_of_range when the date leaves the calendar.
DateTime DateTime::AddMilliseconds(double value) const { return AddTicks(UnitsToTicks(value, TimeSpan::TicksPerMillisecond)); }
DateTime DateTime::AddSeconds(double value) const { return AddTicks(UnitsToTicks(value, TimeSpan::TicksPerSecond)); }
DateTime DateTime::AddMinutes(double value) const { return AddTicks(UnitsToTicks(value, TimeSpan::TicksPerMinute)); }
DateTime DateTime::AddHours(double value) const { return AddTicks(UnitsToTicks(value, TimeSpan::TicksPerHour)); }
DateTime DateTime::AddDays(double value) const { return AddTicks(UnitsToTicks(value, TimeSpan::TicksPerDay)); }

DateTime DateTime::AddMonths(int months) const {
    // Bounds the argument first so the int sum below cannot overflow. The whole calendar spans
    // fewer than 120,000 months.
    if (months < -120'000 || months > 120'000) throw std::out_of_range("DateTime outside its range");
    const Civil civil = CivilFromDays(m_ticks / TimeSpan::TicksPerDay);
    // Months counted from year 0. From 2024-01-31, one month on gives 24,289, hence year 2024 and
    // month 2.
    const int total = civil.year * 12 + (civil.month - 1) + months;
    const int year = total / 12;
    const int month = total % 12 + 1;
    // Must precede DaysInMonth: a negative total leaves a month that may be below 1, but its year
    // is then below 1 too and is rejected here.
    if (year < 1 || year > 9999) throw std::out_of_range("DateTime outside its range");
    // Keeps the day within the shorter month, so January 31 plus one month is February 29 in 2024.
    // The time of day is added back unchanged.
    const int day = std::min(civil.day, DaysInMonth(year, month));
    return DateTime(DateToTicks(year, month, day) + m_ticks % TimeSpan::TicksPerDay, m_kind);
}

DateTime DateTime::AddYears(int years) const {
    // Matches the limit in AddMonths, since 10,000 years are 120,000 months. February 29 moves to
    // February 28 when the target is not a leap year.
    if (years < -10'000 || years > 10'000) throw std::out_of_range("DateTime outside its range");
    return AddMonths(years * 12);
}

TimeSpan DateTime::Subtract(const DateTime& other) const {
    // UTC and local values are brought to UTC before subtracting. An unspecified kind, or two
    // equal kinds, compare clock readings directly, so two local values on either side of a change
    // of offset differ by wall-clock time.
    if (m_kind != other.m_kind && m_kind != DateTimeKind::Unspecified && other.m_kind != DateTimeKind::Unspecified) {
        return TimeSpan(ToUniversalTime().m_ticks - other.ToUniversalTime().m_ticks);
    }
    return TimeSpan(m_ticks - other.m_ticks);
}

TimeSpan DateTime::UtcOffset() const {
    if (m_kind == DateTimeKind::Utc) return TimeSpan(0);
    // Local and unspecified values are both read as wall-clock time on this device.
    return TimeSpan(OffsetAtLocal(UnixSeconds(m_ticks)) * TimeSpan::TicksPerSecond);
}

DateTime DateTime::ToUniversalTime() const {
    if (m_kind == DateTimeKind::Utc) return *this;
    return DateTime(ClampTicks(m_ticks - UtcOffset().Ticks()), DateTimeKind::Utc);
}

// An unspecified value is taken as UTC here, whereas ToUniversalTime takes it as local. Calling
// one after the other on such a value does not cancel out.
DateTime DateTime::ToLocalTime() const {
    if (m_kind == DateTimeKind::Local) return *this;
    // The ticks are an instant at this point, so the offset is looked up directly, without the
    // ambiguity OffsetAtLocal has to settle.
    const std::int64_t offset = OffsetAtUtc(UnixSeconds(m_ticks)).seconds * TimeSpan::TicksPerSecond;
    return DateTime(ClampTicks(m_ticks + offset), DateTimeKind::Local);
}

std::int64_t DateTime::ToUnixTimeSeconds() const {
    const std::int64_t ticks = ToUniversalTime().m_ticks - UnixEpochTicks;
    // Rounds down before 1970 as well, where plain division would round towards zero: one tick
    // before the epoch is second -1, not 0.
    return ticks >= 0 ? ticks / TimeSpan::TicksPerSecond : -((-ticks + TimeSpan::TicksPerSecond - 1) / TimeSpan::TicksPerSecond);
}

std::int64_t DateTime::ToUnixTimeMilliseconds() const {
    const std::int64_t ticks = ToUniversalTime().m_ticks - UnixEpochTicks;
    constexpr std::int64_t unit = TimeSpan::TicksPerMillisecond;
    // Same rounding down as for seconds, so one tick before the epoch is millisecond -1.
    return ticks >= 0 ? ticks / unit : -((-ticks + unit - 1) / unit);
}

std::string DateTime::ToString(std::string_view format) const { return ToString(format, Culture::Current()); }

std::string DateTime::ToString(std::string_view format, const Culture& culture) const {
    const DateTimeFormatInfo& info = culture.DateTimeFormat();
    if (format.empty()) format = "G";
    std::string out;
    if (format.size() == 1) {
        const char letter = format[0];
        if (letter == 'o' || letter == 'O') return RoundTripText(*this);
        if (std::string_view invariant = InvariantStandardPattern(letter); !invariant.empty()) {
            // Uses the invariant names whatever culture was passed, so these formats read the same
            // on every device.
            FormatCustom(out, *this, invariant, Culture::Invariant().DateTimeFormat());
            return out;
        }
        if (const std::string pattern = StandardPattern(letter, info); !pattern.empty()) {
            // Only U converts the value first; the other letters write the clock reading as
            // stored.
            FormatCustom(out, letter == 'U' ? ToUniversalTime() : *this, pattern, info);
            return out;
        }
    }
    // Reached by longer formats and by single letters with no standard pattern, so H alone writes
    // the hour, though ParseExact refuses it.
    FormatCustom(out, *this, format, info);
    return out;
}

std::strong_ordering DateTime::operator<=>(const DateTime& other) const {
    // Follows the same rule as Subtract, so the order of two values agrees with the sign of their
    // difference.
    if (m_kind != other.m_kind && m_kind != DateTimeKind::Unspecified && other.m_kind != DateTimeKind::Unspecified) {
        return ToUniversalTime().m_ticks <=> other.ToUniversalTime().m_ticks;
    }
    return m_ticks <=> other.m_ticks;
}

}  // namespace base
