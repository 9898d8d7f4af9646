#pragma once
// The bridge to the maker's native Android plug-in: a text copied to the device clipboard with a
// toast, and a toast alone. Elsewhere both do nothing; callers of CopyToClipboard have already
// put the text in the engine's copy buffer.
#include <string>

namespace Quinterra {

class UtilsOrvelDLL {
public:
    static constexpr const char* PLUGIN_NAME = "com.quinterra.tamber.module.MyPlugin";

    static void CopyToClipboard(const std::string& clipboardText, const std::string& toastText);
    static void ShowToast(const std::string& toastText);
};

}  // namespace Quinterra
