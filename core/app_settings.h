#pragma once
// The app's settings: one generic key -> value store read from assets/settings.json, where each
// value can be overridden by an ORVEL_<KEY> environment variable or a command-line option
// (--key value or --key=value; the command line wins). "--key=" gives the empty value; "--key"
// with another option or nothing after it gives none, which only a true/false setting takes
// (as true). Later features add their keys to the file; code reads them through the small
// typed API below.
//
// The file is a JSON object. Nested objects are groups whose keys join with "." ("hosts":
// {"sandbox": ...} gives "hosts.sandbox"). A member written {"value": ..., "secret": true} is one
// setting marked secret: its value is never logged or put into an error text.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Quinterra {

class AppSettings {
public:
    using EnvironmentLookup = std::function<std::optional<std::string>(const std::string& name)>;

    struct Sources {
        std::filesystem::path file;          // empty: --settings, then ORVEL_SETTINGS, then DefaultFile()
        std::vector<std::string> arguments;  // command-line arguments after the program name
        EnvironmentLookup environment;       // empty: the process environment
    };

    // Reads the file, then applies the environment, then the command line. On failure it returns
    // false, keeps what was loaded before, and sets error to one line the caller can report.
    bool Load(const Sources& sources, std::string& error);
    // Whether the last Load failed on the command line (an option without its value) rather
    // than on the settings file.
    bool FailedOnOption() const { return m_failedOnOption; }

    // Replaces the store with the settings of a JSON text; relative paths resolve against baseFolder.
    bool LoadText(std::string_view json, const std::filesystem::path& baseFolder, std::string& error);

    // Command-line arguments that named no setting, in their order, for the caller to handle.
    const std::vector<std::string>& UnusedArguments() const { return m_unused; }

    bool Has(std::string_view key) const;
    std::optional<std::string> Find(std::string_view key) const;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    // Missing or malformed values give the fallback (a malformed one is logged).
    std::int64_t GetInt(std::string_view key, std::int64_t fallback = 0) const;
    double GetDouble(std::string_view key, double fallback = 0) const;
    bool GetBool(std::string_view key, bool fallback = false) const;
    // A relative value is taken from the settings file's folder; empty when the key is missing.
    std::filesystem::path GetPath(std::string_view key) const;

    void Set(std::string_view key, std::string value, bool secret = false);
    void MarkSecret(std::string_view key);
    bool IsSecret(std::string_view key) const;

    std::vector<std::string> Keys() const;
    // "key = value" lines in key order, secrets written as "***".
    std::string Describe() const;

    const std::filesystem::path& BaseFolder() const { return m_baseFolder; }

    // "seed.key-file" gives "ORVEL_SEED_KEY_FILE".
    static std::string EnvironmentName(std::string_view key);
    // settings.json in the app's data folder (the assets folder).
    static std::filesystem::path DefaultFile();

    // The app's one loaded instance; main loads it before anything reads it.
    static AppSettings& Shared();

private:
    struct Entry {
        std::string value;
        bool secret = false;
    };
    const Entry* FindEntry(std::string_view key) const;
    void Warn(std::string_view key, std::string_view what) const;
    void ApplyEnvironment(const EnvironmentLookup& environment);
    bool ApplyArguments(const std::vector<std::string>& arguments, std::string& error);

    std::map<std::string, Entry, std::less<>> m_entries;
    std::filesystem::path m_baseFolder;
    std::vector<std::string> m_unused;
    bool m_failedOnOption = false;
};

}  // namespace Quinterra
