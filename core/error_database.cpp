/*
 * Looks a code up by a linear scan in row order and returns a copy of the key.
 */
#include "core/error_database.h"

namespace Quinterra {

std::string ErrorDatabase::GetDescription(std::string_view code) const {
    for (const auto& row : errorDescriptor) {
        if (row.errorCode == code) return row.errorDescription;
    }
    return std::string();
}

}  // namespace Quinterra
