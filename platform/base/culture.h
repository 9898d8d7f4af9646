#pragma once
// Cultures: the conventions for numbers, dates and text of one language and region, read from
// ICU once per name and shared. The empty name is the invariant culture (English conventions,
// no currency). The current culture is the device's setting; tests may change it.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace base {

// Patterns use the custom date and time specifiers (yyyy, MM, dd, HH, hh, mm, ss, tt ...).
struct DateTimeFormatInfo {
    std::string shortDatePattern;
    std::string longDatePattern;
    std::string shortTimePattern;
    std::string longTimePattern;
    std::string monthDayPattern;
    std::string yearMonthPattern;
    std::string dateSeparator;
    std::string timeSeparator;
    std::string amDesignator;
    std::string pmDesignator;
    std::string eraName;
    std::array<std::string, 7> dayNames;  // Sunday first
    std::array<std::string, 7> abbreviatedDayNames;
    std::array<std::string, 12> monthNames;  // January first, stand-alone form
    std::array<std::string, 12> abbreviatedMonthNames;
    std::array<std::string, 12> monthGenitiveNames;  // the form used next to a day number
    std::array<std::string, 12> abbreviatedMonthGenitiveNames;

    std::string FullDateTimePattern() const { return longDatePattern + " " + longTimePattern; }
    std::string GeneralPattern() const { return shortDatePattern + " " + longTimePattern; }
};

struct NumberFormatInfo {
    std::string decimalSeparator = ".";
    std::string groupSeparator = ",";
    std::vector<int> groupSizes = {3};  // innermost first; the last size repeats
    std::string negativeSign = "-";
    std::string percentSymbol = "%";
    std::string perMilleSymbol = "\xE2\x80\xB0";
    std::string nanSymbol = "NaN";
    std::string positiveInfinitySymbol = "Infinity";
    std::string negativeInfinitySymbol = "-Infinity";
    int numberDecimalDigits = 2;
    // Text around the digits of "C" and "P" (the currency symbol already in place).
    std::string currencyPositivePrefix = "\xC2\xA4";
    std::string currencyPositiveSuffix;
    std::string currencyNegativePrefix = "(\xC2\xA4";
    std::string currencyNegativeSuffix = ")";
    int currencyDecimalDigits = 2;
    std::string percentPositivePrefix;
    std::string percentPositiveSuffix = " %";
    std::string percentNegativePrefix = "-";
    std::string percentNegativeSuffix = " %";
};

class Culture {
public:
    // The invariant culture.
    Culture();
    // "es-ES", "es_ES" and "es" are accepted; "" is the invariant culture. A name ICU cannot
    // read gives the invariant culture.
    explicit Culture(std::string_view name);

    static const Culture& Invariant();
    static Culture Current();
    static void SetCurrent(const Culture& culture);
    static void SetCurrent(std::string_view name) { SetCurrent(Culture(name)); }

    // The name in its hyphenated form ("es-ES"); empty for the invariant culture.
    const std::string& Name() const;
    // ICU's locale id ("es_ES"; empty, ICU's root locale, for the invariant culture).
    const std::string& IcuLocaleId() const;
    bool IsInvariant() const;
    // The language part, lower case ("es"); "iv" for the invariant culture.
    const std::string& TwoLetterLanguageName() const;

    const NumberFormatInfo& NumberFormat() const;
    const DateTimeFormatInfo& DateTimeFormat() const;

    bool operator==(const Culture& other) const { return m_data == other.m_data; }

    struct Data;

private:
    explicit Culture(std::shared_ptr<const Data> data) : m_data(std::move(data)) {}
    std::shared_ptr<const Data> m_data;
};

}  // namespace base
