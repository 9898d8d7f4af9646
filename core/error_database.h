#pragma once
// Maps error codes to the localization keys of their messages.
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/record.h"

namespace Quinterra {

struct ErrorDefinition {
    std::string errorCode;
    std::string errorDescription;  // a localization key ("#...")
};
ORVEL_RECORD(ErrorDefinition, errorCode, errorDescription)

class ErrorDatabase {
public:
    std::vector<ErrorDefinition> errorDescriptor;

    // The key of the first row whose code equals code exactly; empty when none does.
    std::string GetDescription(std::string_view code) const;
};
ORVEL_RECORD(ErrorDatabase, errorDescriptor)

}  // namespace Quinterra
