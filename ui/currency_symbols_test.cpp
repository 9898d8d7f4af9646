/*
 * Checks the lookup rules on a small table made by hand, then that the shipped asset loads and
 * holds EUR and ZB.
 */
#include "ui/currency_symbols.h"

#include <gtest/gtest.h>

#include "platform/engine/testing/runtime_fixture.h"

namespace orvel::testing {
namespace {

using Quinterra::CurrencySymbols;

TEST(CurrencySymbolsTest, ExactCaseSensitiveLookup) {
    CurrencySymbols table;
    // The second EUR row would show up only if the scan ran past the first match.
    table.items = {{"EUR", "€", "EUR"}, {"ZB", " @", "ZB"}, {"EUR", "second", "second"}};
    EXPECT_EQ(table.GetSymbol("EUR"), "€");
    EXPECT_EQ(table.GetSymbolRaw("EUR"), "EUR");  // the first match
    EXPECT_EQ(table.GetSymbolRaw("ZB"), "ZB");
    for (const char* missing : {"eur", "EUR ", "", "USD"}) {
        EXPECT_EQ(table.GetSymbol(missing), "") << missing;
        EXPECT_EQ(table.GetSymbolRaw(missing), "") << missing;
    }
}

class ShippedCurrencyTableTest : public RuntimeTest {};

TEST_F(ShippedCurrencyTableTest, HoldsTheRealAndPracticeCurrencies) {
    const CurrencySymbols& table = CurrencySymbols::LoadAsset("localization/currency_symbols");
    EXPECT_EQ(table.GetSymbol("EUR"), "€");
    EXPECT_FALSE(table.GetSymbolRaw("EUR").empty());
    EXPECT_FALSE(table.GetSymbol("ZB").empty());
    EXPECT_EQ(table.GetSymbol("eur"), "");
    // A log line naming the asset fails the test even when the symbols above were found.
    EXPECT_FALSE(log.Contains("currency_symbols"));
}

}  // namespace
}  // namespace orvel::testing
