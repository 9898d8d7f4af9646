// The settings reader on any text: it reads or fails with one line, and never crashes.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/app_settings.h"
#include "fuzz/fuzz_check.h"
#include "platform/engine/debug.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::Debug::SetConsole(false), true);
    (void)quiet;
    Quinterra::AppSettings settings;
    std::string error;
    if (!settings.LoadText(std::string_view(reinterpret_cast<const char*>(data), size), "/tmp", error)) {
        FUZZ_CHECK(!error.empty() && error.find('\n') == std::string::npos);
        return 0;
    }
    for (const std::string& key : settings.Keys()) {
        settings.GetInt(key);
        settings.GetDouble(key);
        settings.GetBool(key);
        settings.GetPath(key);
    }
    settings.Describe();
    return 0;
}
