/*
 * Finds a currency by a linear scan for its exact ISO code; both getters share Find and turn its
 * null into an empty string.
 */
#include "ui/currency_symbols.h"

#include "platform/engine/assets.h"

namespace Quinterra {

// The pointer leads into `items`, so it holds only while the vector is unchanged.
const CurrencySymbols::Currency* CurrencySymbols::Find(std::string_view ISO) const {
    for (const Currency& item : items)
        if (item.ISO == ISO) return &item;
    return nullptr;
}

std::string CurrencySymbols::GetSymbol(std::string_view ISO) const {
    const Currency* item = Find(ISO);
    return item ? item->symbol : std::string();
}

std::string CurrencySymbols::GetSymbolRaw(std::string_view ISO) const {
    const Currency* item = Find(ISO);
    return item ? item->symbolRaw : std::string();
}

CurrencySymbols& CurrencySymbols::LoadAsset(const std::string& name) { return engine::Assets::Load<CurrencySymbols>(name); }

}  // namespace Quinterra
