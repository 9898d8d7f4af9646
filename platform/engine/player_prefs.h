#pragma once
// The key-value preferences: strings, ints and floats kept in one owner-only JSON file in the
// data folder. Read on first use; Save replaces the file atomically, so a crash leaves the old
// or the new file, never a mix. A file that cannot be decoded is treated as empty and logged.
#include <string>

namespace engine {

class PlayerPrefs {
public:
    static void SetString(const std::string& key, const std::string& value);
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    // A key of another type reads as absent.
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Writes the file when something changed since it was read or last saved. False (and
    // logged) when it cannot be written; the values stay in memory for the next try.
    static bool Save();

    // Where the values live: the file set by ResetForTests, else playerprefs.json in the
    // persistent data folder.
    static std::string filePath();
    // Drops what is in memory, unsaved changes included; the next use reads the file.
    static void Reload();
    // Uses `path` as the file from now on (empty: back to the data folder) and forgets
    // everything in memory.
    static void ResetForTests(const std::string& path);
};

}  // namespace engine
