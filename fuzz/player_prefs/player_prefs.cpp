// PlayerPrefs reading any file: nothing crashes, and what it then saves reads back the same.
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz/fuzz_check.h"
#include "platform/engine/debug.h"
#include "platform/engine/player_prefs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A folder of its own: the shared temporary folder is no place for an owner-only file.
    static const std::string path = [] {
        engine::Debug::SetConsole(false);
        std::string folder = (std::filesystem::temp_directory_path() / "orvel-fuzz-prefs-XXXXXX").string();
        FUZZ_CHECK(mkdtemp(folder.data()) != nullptr);
        return folder + "/playerprefs.json";
    }();
    {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    engine::PlayerPrefs::ResetForTests(path);
    const std::string before = engine::PlayerPrefs::GetString("name");
    const int number = engine::PlayerPrefs::GetInt("count");
    engine::PlayerPrefs::SetString("fuzz", "value");
    FUZZ_CHECK(engine::PlayerPrefs::Save());
    engine::PlayerPrefs::Reload();
    FUZZ_CHECK(engine::PlayerPrefs::GetString("fuzz") == "value");
    FUZZ_CHECK(engine::PlayerPrefs::GetString("name") == before);
    FUZZ_CHECK(engine::PlayerPrefs::GetInt("count") == number);
    return 0;
}
