#pragma once
// Formatting helpers of the views: culture-aware amounts, the K/M/KM abbreviations, elapsed and
// remaining times from the caller's unit words, card brands and the language-code conversions.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/application.h"

namespace Quinterra {

class Converters {
public:
    // `amount` in a standard number format ("n0", "n2": half away from zero) in the culture
    // named `cultureInfo` ("es_ES" or "es-ES"; "" the invariant culture, an unknown name too).
    static std::string NumberLocalized(float amount, std::string_view decimalDigits, std::string_view cultureInfo);
    static std::string NumberLocalized(std::int32_t amount, std::string_view decimalDigits, std::string_view cultureInfo);
    static std::string NumberLocalized(double amount, std::string_view decimalDigits, std::string_view cultureInfo);
    static std::string NumberLocalized(std::int64_t amount, std::string_view decimalDigits, std::string_view cultureInfo);

    // "n2" for a float with a fractional part, else "n0"; integers always "n0".
    static std::string NumberLocalizedAutodecimals(float _amount, std::string_view _cultureInfo);
    static std::string NumberLocalizedAutodecimals(std::int32_t _amount, std::string_view _cultureInfo);
    static std::string NumberLocalizedAutodecimals(double _amount, std::string_view _cultureInfo);
    static std::string NumberLocalizedAutodecimals(std::int64_t _amount, std::string_view _cultureInfo);

    // The abbreviations format in the device's current culture (base::Culture::Current).
    // League figures: 1,300 is "1K", or "1.3K" with decimals (the first decimal floored); below
    // 1000, negatives included, "n0" / "n2".
    static std::string ConvertToKMB(std::int32_t num, bool withDecimals);
    // Fees and prizes: as the integer form; below 1000 "n2" with decimals, else floored "n0".
    static std::string ConvertToKMB(double num, bool withDecimals);
    // Transaction amounts, abbreviated by magnitude with the sign kept: "{0:0.00}" / "{0:0}".
    static std::string ConvertToKMBTransaction(double num, bool withDecimals);
    // Prize and cup amounts: one decimal when the amount is not a whole number of its unit
    // (1,500 "1.5K", 1,500,000 "1.5M", 1,000,000 "1M"); below 1000 floored "n0".
    static std::string ConvertToKMBForPrices(double num);

    // Time elapsed since `time` (ISO 8601; without an offset it is local time): "2 d 2 h",
    // "3 min 5 s", "40 s"; a time ahead gives "0 " + seconds. A date that does not read gives "".
    static std::string DateTimeToLocalizedText(std::string_view time, std::string_view day, std::string_view hour,
                                               std::string_view minutes, std::string_view seconds);
    // Time left until `time`: "25 h 5 min" (whole days counted in the hours), "5 min"; a time
    // passed or a date that does not read gives "".
    static std::string DateTimeUntilLocalized(std::string_view time, std::string_view hour, std::string_view minutes);
    // [days, hours, minutes, seconds] since `time`; empty when the date does not read.
    static std::vector<std::int32_t> DateTimeStripped(std::string_view time);

    // The device language as a culture code with "_" ("es_ES"); "en_GB" for English and for any
    // language without a code of its own.
    static std::string FromSystemLanguageToISO(engine::SystemLanguage l);
    // The part of a culture code before the first "_" ("es_ES" gives "es"); a code without "_"
    // comes back whole.
    static std::string FromISOToLanguageCode(std::string_view _iso);

    // "electron", "maestro", "visa", "mastercard", "amex" by the first pattern the whole number
    // matches, else "UNKNOWN".
    static std::string CheckCard(std::string_view cardNumber);

    static bool HasDecimalPart(float value);
};

}  // namespace Quinterra
