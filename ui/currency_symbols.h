#pragma once
// The currency table of the amount labels: a currency's ISO code as the server sends it to the
// symbol put after an amount (`symbol`) and the one used inside sentences (`symbolRaw`). The
// localization manager holds the one instance (`currencySymbols`); it never changes at run time.
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/record.h"

namespace Quinterra {

class CurrencySymbols {
public:
    struct Currency {
        std::string ISO;
        std::string symbol;
        std::string symbolRaw;
    };
    std::vector<Currency> items;

    // The first item whose ISO equals `ISO` exactly (case counts); "" for none.
    std::string GetSymbol(std::string_view ISO) const;
    std::string GetSymbolRaw(std::string_view ISO) const;

    // The asset of that name ("localization/currency_symbols").
    static CurrencySymbols& LoadAsset(const std::string& name);

private:
    const Currency* Find(std::string_view ISO) const;
};

ORVEL_RECORD(CurrencySymbols::Currency, ISO, symbol, symbolRaw)
ORVEL_RECORD(CurrencySymbols, items)

}  // namespace Quinterra
