#pragma once
// The one door to the system browser and store: only "https://" links (and, where a caller
// allows them, the store schemes "market://" and "itms-apps://") are opened.
#include <string_view>

namespace Quinterra {

bool IsSafeLink(std::string_view url, bool allowStoreSchemes = false);

// Opens the link when it is safe; otherwise refuses it with a log line and returns false.
bool OpenSafeLink(std::string_view url, bool allowStoreSchemes = false);

}  // namespace Quinterra
