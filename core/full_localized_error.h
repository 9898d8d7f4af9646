#pragma once
#include <string>

namespace Quinterra {

// A server error as the views show it.
struct FullLocalizedError {
    std::string ErrorDescription;  // the message, already in the current language
    std::string ExtraInfo;         // the raw text the error was made from, unchanged
};

}  // namespace Quinterra
