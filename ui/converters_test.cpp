/*
 * Pins the exact texts and values the converters give, mostly through tables of input and expected
 * result run in one loop. The number tests name their culture in the call. The abbreviations read
 * the device culture instead, so ConvertToKMBTest sets it before and after its tests. The time
 * tests need a fixed clock and a known process time zone, which ConvertersTimeTest puts in place
 * and takes back.
 */
#include "ui/converters.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>

#include "platform/engine/application.h"
#include "platform/engine/debug.h"
#include "platform/engine/testing/runtime_fixture.h"

namespace Quinterra {
namespace {

TEST(ConvertersTest, SystemLanguageToISO) {
    using L = engine::SystemLanguage;
    // The Chinese variants share zh_CN. Unknown, Hindi and the bare number 1000 have no code of
    // their own and must fall back to en_GB, not to an empty text.
    const struct {
        L language;
        const char* iso;
    } cases[] = {
        {L::Spanish, "es_ES"},           {L::English, "en_GB"},       {L::Unknown, "en_GB"},
        {L::Hindi, "en_GB"},             {L::Norwegian, "nn_NO"},     {L::SerboCroatian, "sh_CS"},
        {L::Chinese, "zh_CN"},           {L::ChineseSimplified, "zh_CN"}, {L::ChineseTraditional, "zh_CN"},
        {L::Portuguese, "pt_PT"},        {L::Greek, "el_GR"},         {L::Vietnamese, "vi_VN"},
        {L::Afrikaans, "af_ZA"},         {L::Catalan, "ca_ES"},       {L::Basque, "eu_ES"},
        {static_cast<L>(1000), "en_GB"},
    };
    for (const auto& c : cases) EXPECT_EQ(Converters::FromSystemLanguageToISO(c.language), c.iso) << c.iso;
}

TEST(ConvertersTest, ISOToLanguageCode) {
    EXPECT_EQ(Converters::FromISOToLanguageCode("es_ES"), "es");
    EXPECT_EQ(Converters::FromISOToLanguageCode("en_GB"), "en");
    EXPECT_EQ(Converters::FromISOToLanguageCode("fr"), "fr");
    EXPECT_EQ(Converters::FromISOToLanguageCode("zh_Hant_TW"), "zh");
    // Nothing stands before the underscore, so the result is empty and not the whole code.
    EXPECT_EQ(Converters::FromISOToLanguageCode("_x"), "");
    EXPECT_EQ(Converters::FromISOToLanguageCode(""), "");
}

}  // namespace
}  // namespace Quinterra

namespace orvel::testing {
namespace {

using Quinterra::Converters;

TEST(ConvertersTest, NumberTextsByCulture) {
    EXPECT_EQ(Converters::NumberLocalizedAutodecimals(1234.5f, ""), "1,234.50");
    EXPECT_EQ(Converters::NumberLocalizedAutodecimals(1234.0f, ""), "1,234");
    // The sum is 0.30000000000000004, which has a fractional part and so takes two decimals.
    EXPECT_EQ(Converters::NumberLocalizedAutodecimals(0.1 + 0.2, ""), "0.30");
    EXPECT_EQ(Converters::NumberLocalizedAutodecimals(std::int32_t{-1234}, ""), "-1,234");
    EXPECT_EQ(Converters::NumberLocalizedAutodecimals(std::int64_t{5'000'000'000}, "es_ES"), "5.000.000.000");
    EXPECT_EQ(Converters::NumberLocalized(1234.5f, "n2", "es_ES"), "1.234,50");
    EXPECT_EQ(Converters::NumberLocalized(1234.5f, "n2", "es-ES"), "1.234,50");
    EXPECT_EQ(Converters::NumberLocalized(1234.5, "n2", "en_GB"), "1,234.50");
    // Half away from zero, from the value's shortest digits.
    EXPECT_EQ(Converters::NumberLocalized(2.5f, "n0", ""), "3");
    EXPECT_EQ(Converters::NumberLocalized(-2.5, "n0", ""), "-3");
    // The double nearest to 1.005 lies just below it, so rounding the binary value would give
    // 1.00; rounding the digits 1.005 gives 1.01.
    EXPECT_EQ(Converters::NumberLocalized(1.005, "n2", ""), "1.01");
    EXPECT_EQ(Converters::NumberLocalized(std::int32_t{1234567}, "n0", ""), "1,234,567");
}

TEST(ConvertersTest, UnknownCultureIsInvariantAndLogged) {
    engine::LogCapture log;
    EXPECT_EQ(Converters::NumberLocalized(1234.5f, "n2", "no culture!"), "1,234.50");
    EXPECT_TRUE(log.Contains("unknown culture"));
}

// The abbreviations read the device's culture; "," groups and "." is the decimal point here.
class ConvertToKMBTest : public ::testing::Test {
protected:
    ConvertToKMBTest() { engine::Application::SetDeviceCulture(""); }
    ~ConvertToKMBTest() override { engine::Application::SetDeviceCulture(""); }
};

// One amount with its texts for `withDecimals` false and true. A double holds every 32-bit integer
// exactly, so the integer test can cast `num` back without loss.
struct KMBCase {
    double num;
    const char* without;
    const char* with;
};

TEST_F(ConvertToKMBTest, IntegerFiguresFloorTheirFirstDecimal) {
    // 2,750,000 is 2.75 million and shows as 2.7M, not 2.8M. -5000 stays in full because only
    // amounts from 1000 up are shortened.
    const KMBCase cases[] = {
        {999, "999", "999.00"},          {1000, "1K", "1.0K"},           {1300, "1K", "1.3K"},
        {1500, "1K", "1.5K"},            {2'750'000, "2M", "2.7M"},      {1'000'000'000, "1KM", "1.0KM"},
        {2'147'483'647, "2KM", "2.1KM"}, {-5000, "-5,000", "-5,000.00"}, {0, "0", "0.00"},
    };
    for (const auto& c : cases) {
        const auto num = static_cast<std::int32_t>(c.num);
        EXPECT_EQ(Converters::ConvertToKMB(num, false), c.without) << c.num;
        EXPECT_EQ(Converters::ConvertToKMB(num, true), c.with) << c.num;
    }
}

TEST_F(ConvertToKMBTest, DoubleAmountsFloorFreeOfFloatError) {
    // 4.1 has no exact binary form, yet 4100 must not slip to 4.0K when its decimal is floored.
    // Flooring also keeps 999,999.99 at 999.9K, and takes -0.5 down to -1 without decimals.
    const KMBCase cases[] = {
        {1999.99, "1K", "1.9K"},       {999.99, "999", "999.99"},        {12'345'678, "12M", "12.3M"},
        {1000, "1K", "1.0K"},          {1300, "1K", "1.3K"},             {4100, "4K", "4.1K"},
        {999'999.99, "999K", "999.9K"}, {1'999'999.99, "1M", "1.9M"},    {-5000, "-5,000", "-5,000.00"},
        {-0.5, "-1", "-0.50"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Converters::ConvertToKMB(c.num, false), c.without) << c.num;
        EXPECT_EQ(Converters::ConvertToKMB(c.num, true), c.with) << c.num;
    }
}

TEST_F(ConvertToKMBTest, TransactionsAbbreviateByMagnitude) {
    // These figures are rounded, not floored, and negatives are shortened too: -2500 is -2.5
    // thousand, which gives -3K, half away from zero.
    const KMBCase cases[] = {
        {1'234'567, "1M", "1.23M"}, {-2500, "-3K", "-2.50K"},        {999.4, "999", "999.40"},
        {-0.5, "-1", "-0.50"},      {-1'500'000, "-2M", "-1.50M"},   {2'500'000'000, "3KM", "2.50KM"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Converters::ConvertToKMBTransaction(c.num, false), c.without) << c.num;
        EXPECT_EQ(Converters::ConvertToKMBTransaction(c.num, true), c.with) << c.num;
    }
}

TEST_F(ConvertToKMBTest, PricesShowADecimalOnlyForPartUnits) {
    // The decimal is rounded, so 1150 gives 1.2K where flooring would give 1.1K. 1,000,500 is not
    // a whole number of millions and keeps its decimal although it rounds to 1.0; 1,000,000 drops
    // it.
    const struct {
        double num;
        const char* text;
    } cases[] = {
        {500.75, "500"},   {999, "999"},        {1000, "1K"},        {1150, "1.2K"},          {1500, "1.5K"},
        {2250, "2.3K"},    {1'000'000, "1M"},   {1'500'000, "1.5M"}, {1'234'500, "1.2M"},     {1'000'500, "1.0M"},
        {2e9, "2KM"},      {-1500, "-1,500"},
    };
    for (const auto& c : cases) EXPECT_EQ(Converters::ConvertToKMBForPrices(c.num), c.text) << c.num;
}

TEST_F(ConvertToKMBTest, DeviceCultureGivesTheSeparators) {
    engine::Application::SetDeviceCulture("es_ES");
    EXPECT_EQ(Converters::ConvertToKMBForPrices(1500), "1,5K");
    EXPECT_EQ(Converters::ConvertToKMB(1300.0, true), "1,3K");
    EXPECT_EQ(Converters::ConvertToKMB(std::int32_t{-5000}, true), "-5.000,00");
    EXPECT_EQ(Converters::ConvertToKMBTransaction(-2500, true), "-2,50K");
}

// The virtual clock stands at 2024-03-01T12:00:00Z; local time is Central European (UTC+1 then).
class ConvertersTimeTest : public RuntimeTest {
protected:
    ConvertersTimeTest() {
        // Copied at once, because setenv may invalidate the text that getenv points to.
        if (const char* zone = std::getenv("TZ")) m_zone = zone;
        // POSIX counts the offset westwards, so CET-1 is one hour ahead of UTC. Summer time starts
        // on the last Sunday of March, after the clock's 1 March, so +1 applies to the dates
        // without an offset.
        setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
        tzset();
    }
    ~ConvertersTimeTest() override {
        // A TZ that was not set is removed again, since an empty value is not the same as none.
        if (m_zone) setenv("TZ", m_zone->c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }

    static std::string Elapsed(const char* time) { return Converters::DateTimeToLocalizedText(time, "d", "h", "min", "s"); }
    static std::string Left(const char* time) { return Converters::DateTimeUntilLocalized(time, "h", "min"); }

private:
    std::optional<std::string> m_zone;
};

TEST_F(ConvertersTimeTest, ElapsedTime) {
    // At most two units are shown and the rest is cut, so the last row, 39.5 s ago, gives 39 s.
    // Local 12:59:20 and 06:59:20-05:00 are both 11:59:20 UTC, 40 s before the clock.
    const struct {
        const char* time;
        const char* text;
    } cases[] = {
        {"2024-02-28T10:00:00Z", "2 d 2 h"},       // 50 h
        {"2024-02-29T10:50:00Z", "1 d"},           // 25 h 10 min: one hour is not shown
        {"2024-02-29T10:00:00Z", "1 d 2 h"},
        {"2024-03-01T09:00:00Z", "3 h 0 min"},
        {"2024-03-01T09:30:00Z", "2 h 30 min"},
        {"2024-03-01T11:56:55Z", "3 min 5 s"},
        {"2024-03-01T11:57:00Z", "3 min 0 s"},
        {"2024-03-01T11:59:20Z", "40 s"},
        {"2024-03-01T12:00:00Z", "0 s"},
        {"2024-03-01T12:00:10Z", "0 s"},           // ahead
        {"2024-03-01T12:59:20", "40 s"},           // no offset: local time
        {"2024-03-01T12:59:20+01:00", "40 s"},
        {"2024-03-01T06:59:20-05:00", "40 s"},
        {"2024-03-01 11:59:20.500Z", "39 s"},
    };
    for (const auto& c : cases) EXPECT_EQ(Elapsed(c.time), c.text) << c.time;
}

TEST_F(ConvertersTimeTest, RemainingTimeCountsWholeDaysInTheHours) {
    // Seconds are cut: 5 min 30 s gives "5 min", and 30 s gives "0 min", which is distinct from
    // the empty text of a time passed.
    const struct {
        const char* time;
        const char* text;
    } cases[] = {
        {"2024-03-02T13:05:00Z", "25 h 5 min"},
        {"2024-03-03T12:00:00Z", "48 h 0 min"},
        {"2024-03-01T14:00:00Z", "2 h 0 min"},
        {"2024-03-01T12:05:30Z", "5 min"},
        {"2024-03-01T12:00:30Z", "0 min"},
        {"2024-03-01T14:05:00", "1 h 5 min"},      // local 14:05 is 13:05 UTC
        {"2024-03-01T11:59:00Z", ""},              // passed
    };
    for (const auto& c : cases) EXPECT_EQ(Left(c.time), c.text) << c.time;
}

TEST_F(ConvertersTimeTest, StrippedSpan) {
    // Two days from 28 February lead to 1 March, as 2024 is a leap year; from 09:56:56 to noon are
    // 2 h 3 min 4 s.
    EXPECT_EQ(Converters::DateTimeStripped("2024-02-28T09:56:56Z"), (std::vector<std::int32_t>{2, 2, 3, 4}));
    // A time ahead keeps its sign here, while DateTimeToLocalizedText shows it as zero.
    EXPECT_EQ(Converters::DateTimeStripped("2024-03-01T12:00:10Z"), (std::vector<std::int32_t>{0, 0, 0, -10}));
}

TEST_F(ConvertersTimeTest, UnreadableDatesGiveNothing) {
    // An impossible month and text after a complete date are refused outright, not read in part.
    for (const char* bad : {"garbage", "", "01/03/2024 12:00", "2024-13-01T00:00:00Z", "2024-03-01T12:00:00Zjunk"}) {
        EXPECT_EQ(Elapsed(bad), "") << bad;
        EXPECT_EQ(Left(bad), "") << bad;
        EXPECT_TRUE(Converters::DateTimeStripped(bad).empty()) << bad;
    }
    EXPECT_TRUE(log.Contains("not ISO 8601"));
}

TEST(ConvertersTest, CardBrands) {
    // The order of the patterns matters: 4026000000000000 has 16 digits and starts with 4, so it
    // would pass as visa if electron were not tried first. Spaces are not stripped, so a number
    // grouped in fours matches nothing.
    const struct {
        const char* number;
        const char* brand;
    } cases[] = {
        {"4026000000000000", "electron"},  // before visa
        {"4175001234", "electron"},
        {"4111111111111111", "visa"},
        {"411111111111111", "UNKNOWN"},    // visa takes exactly 16 digits
        {"41111111111111111", "UNKNOWN"},
        {"5018000000000009", "maestro"},
        {"0604123", "maestro"},
        {"5500000000000004", "mastercard"},
        {"5600000000000004", "UNKNOWN"},
        {"378282246310005", "amex"},
        {"348282246310005", "amex"},
        {"4111 1111 1111 1111", "UNKNOWN"},
        {"4026", "UNKNOWN"},
        {"", "UNKNOWN"},
    };
    for (const auto& c : cases) EXPECT_EQ(Converters::CheckCard(c.number), c.brand) << c.number;
}

TEST(ConvertersTest, DecimalPart) {
    EXPECT_TRUE(Converters::HasDecimalPart(1.5f));
    // A negative fraction counts as well, though cutting it off leaves zero.
    EXPECT_TRUE(Converters::HasDecimalPart(-0.25f));
    EXPECT_FALSE(Converters::HasDecimalPart(2.0f));
    EXPECT_FALSE(Converters::HasDecimalPart(-3.0f));
    EXPECT_FALSE(Converters::HasDecimalPart(0.0f));
}

}  // namespace
}  // namespace orvel::testing
