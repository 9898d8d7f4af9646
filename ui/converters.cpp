/*
 * Turns numbers, ISO 8601 dates, system languages and card numbers into the short values the
 * interface shows. Numbers end in base::FormatNumber: the NumberLocalized family uses the culture
 * the caller names, the ConvertToKMB family the current one, with a unit picked by UnitOf. Date
 * methods read their input through ReadDate, which logs a warning on failure, and then give an
 * empty result. The one state kept between calls is the culture cache and the compiled card
 * patterns.
 */
#include "ui/converters.h"

#include <cmath>
#include <map>
#include <optional>
// libstdc++ 12's regex compiler trips a false -Wmaybe-uninitialized at -O1.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <regex>
#pragma GCC diagnostic pop

#include "core/language_codes.h"
#include "core/log.h"
#include "platform/base/culture.h"
#include "platform/base/date_time.h"
#include "platform/base/number_format.h"

namespace Quinterra {
namespace {

// Looking a name up through ICU costs more than the formatting itself, so each name is read once.
const base::Culture& CultureNamed(std::string_view name) {
    // An empty name means the invariant culture and is neither cached nor logged.
    if (name.empty()) return base::Culture::Invariant();
    static std::map<std::string, base::Culture, std::less<>> cultures;
    if (auto found = cultures.find(name); found != cultures.end()) return found->second;
    std::string hyphenated(name);
    // Names such as "en_US" are accepted by turning them into "en-US" before the lookup.
    for (char& c : hyphenated)
        if (c == '_') c = '-';
    base::Culture culture(hyphenated);
    if (culture.IsInvariant()) Log::Show("Converters: unknown culture \"" + hyphenated + "\", the invariant one is used", Log::LogType::WARNING);
    // Stored under the name as given, so both spellings get an entry of their own. An unknown name
    // is cached too, so its warning appears once. References into a std::map survive later
    // insertions, which makes returning one valid.
    return cultures.emplace(std::string(name), std::move(culture)).first->second;
}

struct Unit {
    double divisor;
    const char* suffix;
};
constexpr Unit kBillions{1e9, "KM"};
constexpr Unit kMillions{1e6, "M"};
constexpr Unit kThousands{1e3, "K"};

// Tests the largest unit first and includes the limit: 1,000 gives K, 999.99 gives none. Negative
// numbers and NaN fail each comparison and get no unit, so a caller that wants them abbreviated
// must pass the magnitude.
const Unit* UnitOf(double num) {
    if (num >= kBillions.divisor) return &kBillions;
    if (num >= kMillions.divisor) return &kMillions;
    if (num >= kThousands.divisor) return &kThousands;
    return nullptr;
}

// floor(num / step) for a power-of-ten step, corrected so that 1,300 / 100 is 13 whatever the
// division rounded to.
double FloorDiv(double num, double step) {
    double q = std::floor(num / step);
    // Multiplying back corrects an error of one step. Had 1,300 / 100 come out just under 13, q
    // would be 12, and 13 * 100 <= 1,300 lifts it to 13.
    if ((q + 1) * step <= num) q += 1;
    else if (q * step > num) q -= 1;
    return q;
}

// The abbreviated quotient, floored to whole units or to their first decimal.
std::string FlooredUnits(double num, const Unit& unit, bool withDecimals, const base::Culture& culture) {
    if (withDecimals) {
        // Counts whole tenths of the unit before formatting, so the formatter cannot round up. For
        // 1,990,000 the step is 100,000, the count 19 and the text 1.9 with M, not 2.0.
        const float tenths = static_cast<float>(FloorDiv(num, unit.divisor / 10));
        return base::FormatNumber(tenths / 10.0f, "0.0", culture) + unit.suffix;
    }
    return base::FormatNumber(static_cast<float>(FloorDiv(num, unit.divisor)), "0", culture) + unit.suffix;
}

// Below 1000: "n2" as it is, or floored to a whole number in "n0".
std::string Unabbreviated(double num, bool withDecimals, const base::Culture& culture) {
    if (withDecimals) return base::FormatNumber(num, "n2", culture);
    // Floors toward minus infinity, so -2.5 becomes -3. Large negative numbers from ConvertToKMB
    // also end up here, as UnitOf finds no unit for them.
    return base::FormatNumber(std::floor(num), "n0", culture);
}

std::optional<base::DateTime> ReadDate(std::string_view time) {
    std::optional<base::DateTime> date = base::DateTime::ParseIso8601(time);
    if (!date) Log::Show("Converters: a date that is not ISO 8601 was given", Log::LogType::WARNING);
    return date;
}

struct SpanParts {
    std::int64_t days, hours, minutes, seconds;
};

// Splits a span into parts that add up to it. For 93,784 seconds: 1 day, 26 % 24 = 2 hours, 1,563
// % 60 = 3 minutes and 4 seconds. Truncation and % keep the sign, so a negative span gives parts
// that are negative or zero.
SpanParts PartsOf(base::TimeSpan span) {
    const double total = span.TotalSeconds();
    const auto whole = static_cast<std::int64_t>(std::trunc(total));
    return {whole / 86400, static_cast<std::int64_t>(std::trunc(total / 60 / 60)) % 24,
            static_cast<std::int64_t>(std::trunc(total / 60)) % 60, whole % 60};
}

// The unit word is used as passed, for one as for many; choosing a plural is up to the caller.
std::string Amount(std::int64_t value, std::string_view unit) {
    std::string text = std::to_string(value);
    text += ' ';
    text += unit;
    return text;
}

template <class T>
std::string Localized(T amount, std::string_view format, std::string_view culture) {
    return base::FormatNumber(amount, format, CultureNamed(culture));
}

}  // namespace

std::string Converters::NumberLocalized(float amount, std::string_view decimalDigits, std::string_view cultureInfo) {
    return Localized(amount, decimalDigits, cultureInfo);
}
std::string Converters::NumberLocalized(std::int32_t amount, std::string_view decimalDigits, std::string_view cultureInfo) {
    return Localized(amount, decimalDigits, cultureInfo);
}
std::string Converters::NumberLocalized(double amount, std::string_view decimalDigits, std::string_view cultureInfo) {
    return Localized(amount, decimalDigits, cultureInfo);
}
std::string Converters::NumberLocalized(std::int64_t amount, std::string_view decimalDigits, std::string_view cultureInfo) {
    return Localized(amount, decimalDigits, cultureInfo);
}

std::string Converters::NumberLocalizedAutodecimals(float _amount, std::string_view _cultureInfo) {
    // Two decimals appear as soon as there is a fraction, so 3.5 is formatted with "n2" and 3 with
    // "n0". A negative remainder is not zero either, so -3.5 also gets decimals.
    return NumberLocalized(_amount, std::fmod(_amount, 1.0f) != 0 ? "n2" : "n0", _cultureInfo);
}
std::string Converters::NumberLocalizedAutodecimals(std::int32_t _amount, std::string_view _cultureInfo) {
    return NumberLocalized(_amount, "n0", _cultureInfo);
}
std::string Converters::NumberLocalizedAutodecimals(double _amount, std::string_view _cultureInfo) {
    return NumberLocalized(_amount, std::fmod(_amount, 1.0) != 0 ? "n2" : "n0", _cultureInfo);
}
std::string Converters::NumberLocalizedAutodecimals(std::int64_t _amount, std::string_view _cultureInfo) {
    return NumberLocalized(_amount, "n0", _cultureInfo);
}

std::string Converters::ConvertToKMB(std::int32_t num, bool withDecimals) {
    const base::Culture culture = base::Culture::Current();
    const Unit* unit = UnitOf(num);
    // Zero, negative values and those below 1,000 are written in full.
    if (!unit) return base::FormatNumber(num, withDecimals ? "n2" : "n0", culture);
    // In integers: the quotient is exact.
    const auto divisor = static_cast<std::int32_t>(unit->divisor);
    // Integer division drops the rest: 1,299 / 100 is 12, shown as 1.2 with K. The largest
    // divisor, 1e9, still fits in 32 bits.
    if (withDecimals) return base::FormatNumber(static_cast<float>(num / (divisor / 10)) / 10.0f, "0.0", culture) + unit->suffix;
    return base::FormatNumber(num / divisor, "0", culture) + unit->suffix;
}

std::string Converters::ConvertToKMB(double num, bool withDecimals) {
    const base::Culture culture = base::Culture::Current();
    const Unit* unit = UnitOf(num);
    return unit ? FlooredUnits(num, *unit, withDecimals, culture) : Unabbreviated(num, withDecimals, culture);
}

std::string Converters::ConvertToKMBTransaction(double num, bool withDecimals) {
    const base::Culture culture = base::Culture::Current();
    // The magnitude picks the unit, so debits are abbreviated as well. Narrowing to float matches
    // the quotient below: 999,999,999 becomes 1e9 as a float and is shown as 1.00 with KM instead
    // of 1000.00 with M.
    const Unit* unit = UnitOf(std::fabs(static_cast<float>(num)));
    if (!unit) return Unabbreviated(num, withDecimals, culture);
    return base::FormatNumber(static_cast<float>(num / unit->divisor), withDecimals ? "0.00" : "0", culture) + unit->suffix;
}

std::string Converters::ConvertToKMBForPrices(double num) {
    const base::Culture culture = base::Culture::Current();
    const Unit* unit = UnitOf(num);
    if (!unit) return base::FormatNumber(std::floor(num), "n0", culture);
    // A decimal appears when the price is not a whole number of units: 1,500 gives 1.5 with K,
    // 2,000 gives 2 with K.
    const char* format = std::fmod(num, unit->divisor) != 0 ? "0.0" : "0";
    return base::FormatNumber(static_cast<float>(num / unit->divisor), format, culture) + unit->suffix;
}

std::string Converters::DateTimeToLocalizedText(std::string_view time, std::string_view day, std::string_view hour,
                                                std::string_view minutes, std::string_view seconds) {
    const std::optional<base::DateTime> date = ReadDate(time);
    if (!date) return {};
    const base::TimeSpan span = base::DateTime::UtcNow() - date->ToUniversalTime();
    // A date still ahead counts as zero seconds ago.
    if (span.Ticks() < 0) return Amount(0, seconds);
    const SpanParts parts = PartsOf(span);
    if (parts.days >= 1) {
        std::string text = Amount(parts.days, day);
        // A single hour is left out next to days: 25 hours read as 1 day, 26 hours as 1 day and 2
        // hours.
        if (parts.hours >= 2) text += " " + Amount(parts.hours, hour);
        return text;
    }
    // Below a day the two largest parts are shown, and under a minute the seconds alone. 90
    // seconds give 1 minute and 30 seconds; exactly one hour gives 1 hour and 0 minutes.
    if (parts.hours == 0 && parts.minutes == 0) return Amount(parts.seconds, seconds);
    if (parts.hours == 0) return Amount(parts.minutes, minutes) + " " + Amount(parts.seconds, seconds);
    return Amount(parts.hours, hour) + " " + Amount(parts.minutes, minutes);
}

std::string Converters::DateTimeUntilLocalized(std::string_view time, std::string_view hour, std::string_view minutes) {
    const std::optional<base::DateTime> date = ReadDate(time);
    if (!date) return {};
    const base::TimeSpan span = *date - base::DateTime::Now();
    // A date that has passed gives the same empty text as an unreadable one, so callers cannot
    // tell them apart.
    if (span.Ticks() < 0) return {};
    const double total = span.TotalSeconds();
    // Hours are not wrapped into days, so 50 hours stay 50. With less than a minute left the
    // result is 0 minutes.
    const auto hours = static_cast<std::int64_t>(std::trunc(total / 60 / 60));
    const auto mins = static_cast<std::int64_t>(std::trunc(total / 60)) % 60;
    if (hours == 0) return Amount(mins, minutes);
    return Amount(hours, hour) + " " + Amount(mins, minutes);
}

// The order is days, hours, minutes, seconds. An unreadable date gives an empty vector, so check
// its size before indexing.
std::vector<std::int32_t> Converters::DateTimeStripped(std::string_view time) {
    const std::optional<base::DateTime> date = ReadDate(time);
    if (!date) return {};
    const SpanParts parts = PartsOf(base::DateTime::Now() - *date);
    return {static_cast<std::int32_t>(parts.days), static_cast<std::int32_t>(parts.hours),
            static_cast<std::int32_t>(parts.minutes), static_cast<std::int32_t>(parts.seconds)};
}

std::string Converters::FromSystemLanguageToISO(engine::SystemLanguage l) { return SystemLanguageToISO(l); }

std::string Converters::FromISOToLanguageCode(std::string_view _iso) { return ISOToLanguageCode(_iso); }

std::string Converters::CheckCard(std::string_view cardNumber) {
    struct Brand {
        std::regex pattern;
        const char* name;
    };
    // Static, so the patterns are compiled on the first call and reused. The first match wins: 16
    // digits starting with 4026 fit both the first and the third pattern, so the order of rows
    // matters.
    static const Brand brands[] = {
        {std::regex(R"(^(4026|417500|4405|4508|4844|4913|4917)\d+$)"), "electron"},
        {std::regex(R"(^(5018|5020|5038|5612|5893|6304|6759|6761|6762|6763|0604|6390)\d+$)"), "maestro"},
        {std::regex(R"(^4[0-9]{12}(?:[0-9]{3})$)"), "visa"},
        {std::regex(R"(^5[1-5][0-9]{14}$)"), "mastercard"},
        {std::regex(R"(^3[47][0-9]{13}$)"), "amex"},
    };
    for (const Brand& brand : brands)
        if (std::regex_match(cardNumber.begin(), cardNumber.end(), brand.pattern)) return brand.name;
    return "UNKNOWN";
}

// Works for negative values, as trunc goes toward zero: -1.5 leaves -0.5. Infinity and NaN give
// NaN in the subtraction, which differs from 0 and returns true.
bool Converters::HasDecimalPart(float value) { return value - std::trunc(value) != 0; }

}  // namespace Quinterra
