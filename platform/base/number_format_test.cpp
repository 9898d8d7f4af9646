#include "platform/base/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace base {
namespace {

using enum MidpointRounding;

TEST(Culture, NamesAndData) {
    EXPECT_EQ(Culture("es_ES"), Culture("es-ES"));
    EXPECT_EQ(Culture("es_ES").Name(), "es-ES");
    EXPECT_EQ(Culture("es_ES").IcuLocaleId(), "es_ES");
    EXPECT_EQ(Culture("es_ES").TwoLetterLanguageName(), "es");
    EXPECT_EQ(Culture("es").Name(), "es");
    EXPECT_TRUE(Culture("").IsInvariant());
    EXPECT_EQ(Culture(""), Culture::Invariant());
    EXPECT_TRUE(Culture("not a name!").IsInvariant());
    EXPECT_TRUE(Culture("C").IsInvariant());
    EXPECT_FALSE(Culture("en-US").IsInvariant());
    EXPECT_EQ(Culture("es-ES").NumberFormat().decimalSeparator, ",");
    EXPECT_EQ(Culture("es-ES").NumberFormat().groupSeparator, ".");

    const Culture previous = Culture::Current();
    Culture::SetCurrent("es-ES");
    EXPECT_EQ(Culture::Current().Name(), "es-ES");
    EXPECT_EQ(FormatNumber(1234.5, "n2"), "1.234,50");
    EXPECT_EQ(Format("{0:n2} {1}", 1234.5, 2.5), "1.234,50 2,5");
    // The wire does not follow the device.
    EXPECT_EQ(ToStringInvariant(1234.5), "1234.5");
    Culture::SetCurrent(previous);
    EXPECT_EQ(FormatNumber(1234.5, "n2"), "1,234.50");
}

struct NumberCase {
    double value;
    std::string_view format;
    std::string_view culture;
    std::string_view text;
};

TEST(FormatNumber, StandardFormats) {
    const std::string euros = "1.234,50\xC2\xA0\xE2\x82\xAC";  // no-break space before the sign
    const NumberCase cases[] = {
        {1234.5, "n2", "", "1,234.50"},
        {1234.5, "n2", "es_ES", "1.234,50"},
        {1234.5, "N2", "es-ES", "1.234,50"},
        {1500, "n0", "", "1,500"},
        {1500, "n0", "es-ES", "1.500"},
        {1234567.891, "N", "", "1,234,567.89"},
        {12345678, "n0", "hi-IN", "1,23,45,678"},
        {-1234.5, "n1", "", "-1,234.5"},
        {2.5, "n0", "", "3"},
        {-2.5, "n0", "", "-3"},
        {0.125, "n2", "", "0.13"},
        {1.005, "n2", "", "1.01"},
        {2.675, "F2", "", "2.68"},
        {999.995, "N2", "", "1,000.00"},
        {-0.4, "n0", "", "0"},
        {-0.001, "F2", "", "0.00"},
        {1234.5, "F2", "", "1234.50"},
        {1234.5, "F2", "es-ES", "1234,50"},
        {2.5, "f0", "", "3"},
        {1e16, "F0", "", "10000000000000000"},
        {1e-10, "F3", "", "0.000"},
        {42, "D5", "", "00042"},
        {1234.5, "G", "", "1234.5"},
        {0.1 + 0.2, "G", "", "0.30000000000000004"},
        {-60, "", "", "-60"},
        {1e15, "G", "", "1E+15"},
        {1e14, "G", "", "100000000000000"},
        {1e-5, "G", "", "1E-05"},
        {0.0001, "G", "", "0.0001"},
        {123456789012345680.0, "R", "", "1.2345678901234568E+17"},
        {1234.5, "G3", "", "1.23E+03"},
        {1234.5, "g6", "es-ES", "1234,5"},
        {1234.5, "E2", "", "1.23E+003"},
        {-0.00012345, "e", "", "-1.234500e-004"},
        {0.125, "P1", "", "12.5 %"},
        {0.125, "P1", "en-US", "12.5%"},
        {-0.5, "P0", "en-US", "-50%"},
        {1234.5, "C", "", "\xC2\xA4" "1,234.50"},
        {1234.5, "C", "en-US", "$1,234.50"},
        {-1234.5, "C", "en-US", "-$1,234.50"},
        {1234.5, "C", "es-ES", euros},
        {std::numeric_limits<double>::quiet_NaN(), "n2", "", "NaN"},
        {-std::numeric_limits<double>::infinity(), "n2", "", "-Infinity"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatNumber(c.value, c.format, Culture(c.culture)), c.text) << c.value << " " << c.format << " " << c.culture;
    }
}

TEST(FormatNumber, HalfToEvenWhenAsked) {
    const Culture& inv = Culture::Invariant();
    EXPECT_EQ(FormatNumber(2.5, "n0", inv, ToEven), "2");
    EXPECT_EQ(FormatNumber(-2.5, "n0", inv, ToEven), "-2");
    EXPECT_EQ(FormatNumber(3.5, "n0", inv, ToEven), "4");
    EXPECT_EQ(FormatNumber(0.125, "n2", inv, ToEven), "0.12");
    EXPECT_EQ(FormatNumber(0.1251, "n2", inv, ToEven), "0.13");
    EXPECT_EQ(FormatNumber(0.5, "F0", inv, ToEven), "0");
    EXPECT_EQ(FormatNumber(2.25, "0.0", inv, ToEven), "2.2");
    EXPECT_EQ(FormatNumber(2.25, "0.0", inv, AwayFromZero), "2.3");
}

TEST(FormatNumber, CustomPatterns) {
    const NumberCase cases[] = {
        {2.25, "0.0", "", "2.3"},
        {-2.25, "0.0", "", "-2.3"},
        {2.25, "0.0", "es-ES", "2,3"},
        {5, "00", "", "05"},
        {123, "00", "", "123"},
        {1234567.5, "#,##0.00", "", "1,234,567.50"},
        {1234.5, "#,##0.00", "es-ES", "1.234,50"},
        {0.5, "#,##0.00", "", "0.50"},
        {0, "#.##", "", ""},
        {1.5, "0.##", "", "1.5"},
        {2, "0.##", "", "2"},
        {0.256, "0%", "", "26%"},
        {1234567890, "0,,", "", "1235"},
        {1234567, "#,##0,K", "", "1,235K"},
        {-1.5, "0.00;(0.00);zero", "", "(1.50)"},
        {0, "0.00;(0.00);zero", "", "zero"},
        {0.001, "0.00;(0.00);zero", "", "zero"},
        {-0.001, "0.00;(0.00)", "", "0.00"},
        {1234.5, "0.00E+00", "", "1.23E+03"},
        {0.000123, "0.###E-0", "", "1.23E-4"},
        {5, "'#'0", "", "#5"},
        {5, "\\#0 \"pts\"", "", "#5 pts"},
        {12, "0 'x' 0", "", "1 x 2"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatNumber(c.value, c.format, Culture(c.culture)), c.text) << c.value << " " << c.format;
    }
}

TEST(FormatNumber, IntegersAndFloats) {
    const Culture& inv = Culture::Invariant();
    EXPECT_EQ(FormatNumber(1500, "n0", inv), "1,500");
    EXPECT_EQ(FormatNumber(-42, "D5", inv), "-00042");
    EXPECT_EQ(FormatNumber(255, "X", inv), "FF");
    EXPECT_EQ(FormatNumber(255u, "x4", inv), "00ff");
    EXPECT_EQ(FormatNumber(-1, "X", inv), "FFFFFFFFFFFFFFFF");
    EXPECT_EQ(FormatNumber(INT64_MIN, "n0", inv), "-9,223,372,036,854,775,808");
    EXPECT_EQ(FormatNumber(UINT64_MAX, "", inv), "18446744073709551615");
    EXPECT_EQ(FormatNumber(1234, "G2", inv), "1.2E+03");
    EXPECT_EQ(FormatNumber(1250, "0,0.0", Culture("es-ES")), "1.250,0");
    EXPECT_EQ(FormatNumber(25.1f, "", inv), "25.1");
    EXPECT_EQ(FormatNumber(25.1f, "n2", inv), "25.10");
    EXPECT_EQ(FormatNumber(1e7f, "", inv), "1E+07");
    EXPECT_EQ(FormatNumber(0.3f, "0.0000000000", inv), "0.3000000000");
}

TEST(Math, Round) {
    EXPECT_EQ(Math::Round(2.5), 2.0);
    EXPECT_EQ(Math::Round(-2.5), -2.0);
    EXPECT_EQ(Math::Round(3.5), 4.0);
    EXPECT_EQ(Math::Round(2.5, AwayFromZero), 3.0);
    EXPECT_EQ(Math::Round(-2.5, AwayFromZero), -3.0);
    EXPECT_EQ(Math::Round(1.005, 2, AwayFromZero), 1.01);
    EXPECT_EQ(Math::Round(2.345, 2), 2.34);
    EXPECT_EQ(Math::Round(2.3451, 2), 2.35);
    EXPECT_EQ(Math::Round(99.96, 1), 100.0);
    EXPECT_EQ(Math::Round(1e20), 1e20);
    EXPECT_TRUE(std::signbit(Math::Round(-0.4)));
    EXPECT_TRUE(std::isnan(Math::Round(std::nan(""))));
}

TEST(ToStringInvariant, ShortestRoundTrip) {
    EXPECT_EQ(ToStringInvariant(25.1f), "25.1");
    EXPECT_EQ(ToStringInvariant(0.1), "0.1");
    EXPECT_EQ(ToStringInvariant(-1.5), "-1.5");
    EXPECT_EQ(ToStringInvariant(1e6), "1000000");
    EXPECT_EQ(ToStringInvariant(1e21), "1000000000000000000000");
    EXPECT_EQ(ToStringInvariant(3.0f), "3");
    EXPECT_EQ(ToStringInvariant(1e-7), "0.0000001");
    EXPECT_EQ(ToStringInvariant(-0.0), "0");
    EXPECT_EQ(ToStringInvariant(std::numeric_limits<double>::quiet_NaN()), "NaN");
    EXPECT_EQ(ToStringInvariant(std::numeric_limits<float>::infinity()), "Infinity");
    EXPECT_EQ(ToStringInvariant(std::numeric_limits<double>::max()).size(), 309u);
    EXPECT_EQ(ToStringInvariant(-12), "-12");
    EXPECT_EQ(ToStringInvariant(std::int64_t{9'007'199'254'740'993}), "9007199254740993");
}

TEST(Format, CompositeItems) {
    const Culture& inv = Culture::Invariant();
    const DateTime date(2015, 8, 30, 14, 5, 9);
    EXPECT_EQ(Format(inv, "{0}", 5), "5");
    EXPECT_EQ(Format(inv, "{0:n0}", 1500), "1,500");
    EXPECT_EQ(Format(inv, "{00:0.0}", 2.25), "2.3");
    EXPECT_EQ(Format(inv, "{0:n2}", 1234.5), "1,234.50");
    EXPECT_EQ(Format(Culture("es_ES"), "{0:n2} €", 1234.5), "1.234,50 €");
    EXPECT_EQ(Format(inv, "{1} {0}", "a", std::string("b")), "b a");
    EXPECT_EQ(Format(inv, "[{0,5}|{1,-4}|{2, 3 :0}]", 12, "ab", 7.0), "[   12|ab  |  7]");
    EXPECT_EQ(Format(inv, "{{{0}}} }}", 7), "{7} }");
    EXPECT_EQ(Format(inv, "{0:yyyy-MM-dd} {1:hh\\:mm}", date, TimeSpan(0, 2, 5, 0)), "2015-08-30 02:05");
    EXPECT_EQ(Format(inv, "{0}", date), "08/30/2015 14:05:09");
    EXPECT_EQ(Format(inv, "{0} {1} {2} {3}", 2.5, 25.1f, true, 'x'), "2.5 25.1 True x");
    EXPECT_EQ(Format(inv, "{0,3}", "é"), "  é");
    EXPECT_EQ(Format(inv, "no items"), "no items");
}

TEST(Format, MalformedItemsAreCopied) {
    const Culture& inv = Culture::Invariant();
    EXPECT_EQ(Format(inv, "{2}", 1), "{2}");
    EXPECT_EQ(Format(inv, "{x} {0}", 1), "{x} 1");
    EXPECT_EQ(Format(inv, "{0", 1), "{0");
    EXPECT_EQ(Format(inv, "a {", 1), "a {");
    EXPECT_EQ(Format(inv, "{0,}", 1), "{0,}");
    EXPECT_EQ(Format(inv, "{0:n0", 1), "{0:n0");
}

}  // namespace
}  // namespace base
