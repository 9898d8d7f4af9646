/*
 * Holds the preferences of the whole process as one JSON object and moves them between memory and
 * a file. The first access by key loads the file through Decode, which keeps just the value kinds
 * the setters produce; later calls work on the object in memory until Save writes it out. Public
 * methods take g_mutex and then call the helpers ending in Locked, which rely on the caller
 * holding it. The mutex is not recursive, so no public method may call another.
 */
#include "platform/engine/player_prefs.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/engine/application.h"
#include "platform/engine/debug.h"
#include "platform/engine/record.h"
#include "platform/engine/files.h"
#include "platform/engine/process_state.h"

namespace engine {
namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kFileName = "playerprefs.json";

struct Prefs {
    std::string explicitPath;
    bool loaded = false;
    bool dirty = false;
    Json values = Json::object();
};

std::mutex g_mutex;
Prefs g_prefs;

// Worked out anew on each call, so a changed data folder takes effect at the next load or save.
std::string PathLocked() {
    if (!g_prefs.explicitPath.empty()) return g_prefs.explicitPath;
    return Application::persistentDataPath() + "/" + kFileName;
}

bool Acceptable(const Json& v) {
    if (v.is_string() || v.is_number_float()) return true;
    // True for both integer kinds of the library: parsed text without a minus sign is stored
    // unsigned, so 12 takes the inner branch and -12 goes on to the signed check.
    if (v.is_number_integer()) {
        // Ints are 32-bit; anything wider was not written by us.
        if (v.is_number_unsigned()) return v.get<std::uint64_t>() <= std::numeric_limits<int>::max();
        auto i = v.get<std::int64_t>();
        return i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max();
    }
    return false;
}

Json Decode(const std::string& text, const std::string& path) {
    std::string error;
    // Passing an error string keeps ParseJson from logging by itself, so a bad file gives one
    // warning, with its path.
    std::optional<Json> parsed = ParseJson(text, &error);
    if (!parsed || !parsed->is_object()) {
        Debug::LogWarning("PlayerPrefs: " + path + " cannot be decoded; starting with no preferences" +
                          (parsed ? std::string() : " (" + error + ")"));
        return Json::object();
    }
    Json values = Json::object();
    // Dropping an entry does not mark the store dirty; it stays in the file until some later
    // change is saved.
    for (auto& [key, value] : parsed->items()) {
        if (Acceptable(value))
            values[key] = value;
        else
            Debug::LogWarning("PlayerPrefs: dropping the unreadable value of \"" + key + "\"");
    }
    return values;
}

void EnsureLoadedLocked() {
    if (g_prefs.loaded) return;
    std::string path = PathLocked();
    Files::RemoveStaleTemporaries(path);
    std::optional<std::string> text = Files::Read(path);
    g_prefs.values = text ? Decode(*text, path) : Json::object();
    // Set even when there was no file to read, so the disk is not tried again on each access.
    g_prefs.loaded = true;
    g_prefs.dirty = false;
}

// The pointer leads into g_prefs.values: it must be used before the lock is released and before
// the object changes.
const Json* FindLocked(const std::string& key) {
    EnsureLoadedLocked();
    auto it = g_prefs.values.find(key);
    return it == g_prefs.values.end() ? nullptr : &*it;
}

void PutLocked(const std::string& key, Json value) {
    // Must come before the write: a later load would replace the whole object, the new value
    // included.
    EnsureLoadedLocked();
    g_prefs.values[key] = std::move(value);
    g_prefs.dirty = true;
}

// The double whose shortest text is the float's own (25.1 stays 25.1 in the file), as long as
// it reads back as the same float.
double Widen(float value) {
    char buf[32];
    // Widened directly, 25.1f is written as 25.100000381469727; through its text "25.1" it becomes
    // the double 25.1. to_chars adds no terminator, which strtod needs.
    auto result = std::to_chars(buf, buf + sizeof buf, value);
    *result.ptr = '\0';
    double d = std::strtod(buf, nullptr);
    // The text route can miss, for instance when the C locale uses a decimal comma and strtod
    // stops after 25; the plain widening is then exact.
    return static_cast<float>(d) == value ? d : static_cast<double>(value);
}

}  // namespace

void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    std::lock_guard lock(g_mutex);
    PutLocked(key, value);
}

void PlayerPrefs::SetInt(const std::string& key, int value) {
    std::lock_guard lock(g_mutex);
    PutLocked(key, value);
}

void PlayerPrefs::SetFloat(const std::string& key, float value) {
    std::lock_guard lock(g_mutex);
    if (!std::isfinite(value)) {
        // JSON has no spelling for it; keeping it would lose the whole file's sense.
        Debug::LogWarning("PlayerPrefs: \"" + key + "\" is not a finite number; not kept");
        return;
    }
    PutLocked(key, Widen(value));
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    std::lock_guard lock(g_mutex);
    const Json* v = FindLocked(key);
    return v && v->is_string() ? v->get<std::string>() : defaultValue;
}

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
    std::lock_guard lock(g_mutex);
    const Json* v = FindLocked(key);
    // get<int> cannot cut the number short: SetInt stores an int and Decode refuses anything
    // wider.
    return v && v->is_number_integer() ? v->get<int>() : defaultValue;
}

float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
    std::lock_guard lock(g_mutex);
    const Json* v = FindLocked(key);
    return v && v->is_number_float() ? static_cast<float>(v->get<double>()) : defaultValue;
}

bool PlayerPrefs::HasKey(const std::string& key) {
    std::lock_guard lock(g_mutex);
    return FindLocked(key) != nullptr;
}

void PlayerPrefs::DeleteKey(const std::string& key) {
    std::lock_guard lock(g_mutex);
    EnsureLoadedLocked();
    if (g_prefs.values.erase(key) > 0) g_prefs.dirty = true;
}

void PlayerPrefs::DeleteAll() {
    std::lock_guard lock(g_mutex);
    // Without the load, the store would still count as unread: Save would return early and the
    // next access would bring the old values back.
    EnsureLoadedLocked();
    g_prefs.values = Json::object();
    g_prefs.dirty = true;
}

bool PlayerPrefs::Save() {
    std::lock_guard lock(g_mutex);
    // Nothing read means nothing changed: a quit that never used preferences touches no file.
    if (!g_prefs.loaded || !g_prefs.dirty) return true;
    // The replace handler turns invalid UTF-8 in a string into U+FFFD, where the default handler
    // would throw. The value in memory keeps its original bytes.
    std::string text = g_prefs.values.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
    std::string error;
    if (!Files::WriteAtomic(PathLocked(), text, &error)) {
        Debug::LogError("PlayerPrefs: cannot save: " + error);
        return false;
    }
    // Cleared only after a successful write, so a failed save is tried again by the next one.
    g_prefs.dirty = false;
    return true;
}

std::string PlayerPrefs::filePath() {
    std::lock_guard lock(g_mutex);
    return PathLocked();
}

void PlayerPrefs::Reload() {
    std::lock_guard lock(g_mutex);
    // The explicit path stays, unlike in ResetForTests, so the next use reads the same file.
    g_prefs.loaded = false;
    g_prefs.dirty = false;
    g_prefs.values = Json::object();
}

void PlayerPrefs::ResetForTests(const std::string& path) {
    std::lock_guard lock(g_mutex);
    g_prefs = Prefs();
    g_prefs.explicitPath = path;
}

namespace {
const bool kReset = OnProcessReset([] { PlayerPrefs::ResetForTests(""); });
}  // namespace

}  // namespace engine
