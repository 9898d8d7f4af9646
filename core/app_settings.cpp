/*
 * Keeps the app's settings as texts under dotted keys and converts them to a type only when they
 * are read. A load first searches the arguments for the settings file, flattens that file into
 * entries, then lets the environment and after it the remaining arguments overwrite entries the
 * file defined; neither can add a key. This happens in a separate object that replaces the current
 * one at the end, so a failed load leaves the stored settings alone. File keys, variables and
 * options meet through one folded name, so keys must stay distinct after folding.
 */
#include "core/app_settings.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "core/log.h"
#include "platform/base/strings.h"
#include "platform/engine/application.h"
#include "platform/engine/process_state.h"
#include "platform/engine/record.h"

namespace Quinterra {
namespace {

using Json = engine::Json;

// Strings go through get because dump would add quotes and escapes. Null becomes the empty text,
// and an array keeps its JSON form.
std::string ScalarText(const Json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_boolean()) return value.get<bool>() ? "true" : "false";
    if (value.is_null()) return std::string();
    return value.dump();
}

// The inner value must not be an object: {"value": "x", "secret": true} is one setting, while
// {"value": {"a": 1}} is a group whose member key ends in "value.a".
bool IsLeafWithFlags(const Json& value) {
    return value.is_object() && value.contains("value") && !value["value"].is_object();
}

// A variable that is set but empty returns an empty text, which counts as an override; only an
// unset one gives nullopt.
std::optional<std::string> ProcessEnvironment(const std::string& name) {
    if (const char* text = std::getenv(name.c_str())) return std::string(text);
    return std::nullopt;
}

// Binary mode keeps the bytes as stored, so the offsets from ParsePlace match the file. An empty
// file still reads successfully and is left for the parser to refuse.
bool ReadFile(const std::filesystem::path& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return !in.bad();
}

// " at byte N" from the parser's "line L, column C", or "" when the message gives no place.
std::string ParsePlace(std::string_view text, const std::string& message) {
    unsigned line = 0, column = 0;
    const auto at = message.find("line ");
    if (at == std::string::npos || std::sscanf(message.c_str() + at, "line %u, column %u", &line, &column) != 2 ||
        line == 0)
        return std::string();
    std::size_t lineStart = 0;
    for (unsigned l = 1; l < line && lineStart < text.size(); ++l) {
        const auto newline = text.find('\n', lineStart);
        if (newline == std::string_view::npos) break;
        lineStart = newline + 1;
    }
    return " at byte " + std::to_string(lineStart + column);
}

// The option form of a command-line argument: "--name" or "--name=value".
bool SplitOption(const std::string& arg, std::string& name, std::optional<std::string>& value) {
    // A bare "--" is too short to be an option. The first '=' ends the name, so "--a=b=c" gives
    // "a" and "b=c", and "--=x" returns false for its empty name.
    if (arg.size() < 3 || arg.compare(0, 2, "--") != 0) return false;
    const auto eq = arg.find('=');
    name = arg.substr(2, eq == std::string::npos ? std::string::npos : eq - 2);
    if (eq != std::string::npos) value = arg.substr(eq + 1);
    return !name.empty();
}

// "--name value": the next argument is the value unless it is an option itself, so a value left
// out is reported as such instead of swallowing the option after it.
std::optional<std::string> NextValue(const std::vector<std::string>& arguments, std::size_t& i) {
    // Only a leading "--" marks an option, so "-5" is taken as a value.
    if (i + 1 >= arguments.size() || arguments[i + 1].compare(0, 2, "--") == 0) return std::nullopt;
    // Moving the caller's index consumes the value; otherwise its loop would handle the same text
    // again as a separate argument.
    return arguments[++i];
}

}  // namespace

// The folding is one-way: "a.b", "a-b" and "A_B" all give ORVEL_A_B. ApplyArguments relies on it
// to let --hosts-sandbox-api reach hosts.sandbox.api.
std::string AppSettings::EnvironmentName(std::string_view key) {
    std::string name = "ORVEL_";
    for (char c : key) {
        if (c == '.' || c == '-') name += '_';
        else name += base::AsciiToUpper(c);
    }
    return name;
}

std::filesystem::path AppSettings::DefaultFile() {
    return std::filesystem::path(engine::Application::dataPath()) / "settings.json";
}

AppSettings& AppSettings::Shared() {
    static AppSettings settings;
    return settings;
}

namespace {
// The constant exists so that the registration runs during static initialisation. The callback
// assigns into the same object, so references taken from Shared() stay valid while its contents
// are emptied.
const bool kResetRegistered = engine::OnProcessReset([] { AppSettings::Shared() = AppSettings(); });
}  // namespace

bool AppSettings::LoadText(std::string_view json, const std::filesystem::path& baseFolder, std::string& error) {
    std::string parseError;
    std::optional<Json> parsed = engine::ParseJson(json, &parseError);
    if (!parsed) {
        // The parser's own message quotes the text it read, which may hold a secret.
        if (parseError.find("out of range") != std::string::npos) {
            error = "a number out of range";  // a number no double holds (1e400)
        } else {
            error = "malformed JSON" + ParsePlace(json, parseError);
        }
        return false;
    }
    const Json& root = *parsed;
    if (!root.is_object()) {
        error = "the settings must be a JSON object";
        return false;
    }
    // Entries gather in a local map and reach m_entries only after the whole walk succeeds, so an
    // error halfway leaves the store as it was.
    std::map<std::string, Entry, std::less<>> entries;
    std::map<std::string, std::string> byEnvironmentName;
    // Calls itself for each group with the joined key as prefix: "hosts", then "hosts.sandbox",
    // then the entry "hosts.sandbox.api". It is a std::function because the lambda has to name
    // itself. An empty group adds no entry.
    std::function<bool(const Json&, const std::string&)> walk = [&](const Json& object, const std::string& prefix) {
        for (auto it = object.begin(); it != object.end(); ++it) {
            const std::string key = prefix.empty() ? it.key() : prefix + "." + it.key();
            const Json& value = it.value();
            if (value.is_object() && !IsLeafWithFlags(value)) {
                if (!walk(value, key)) return false;
                continue;
            }
            Entry entry;
            if (IsLeafWithFlags(value)) {
                entry.value = ScalarText(value["value"]);
                // Only a JSON true marks the entry; the text "true" or the number 1 does not.
                const auto secret = value.find("secret");
                entry.secret = secret != value.end() && secret->is_boolean() && secret->get<bool>();
            } else {
                entry.value = ScalarText(value);
            }
            // Catches equal keys as well as keys that merely fold together: "a.b" beside {"a":
            // {"b": 2}} fails here, so the assignment below cannot overwrite an earlier entry.
            auto [other, fresh] = byEnvironmentName.emplace(EnvironmentName(key), key);
            if (!fresh) {
                error = "settings \"" + other->second + "\" and \"" + key + "\" share the name " + other->first;
                return false;
            }
            entries[key] = std::move(entry);
        }
        return true;
    };
    // The root is not tested for the flagged form, so a top-level member called "value" is an
    // ordinary setting.
    if (!walk(root, "")) return false;
    m_entries = std::move(entries);
    m_baseFolder = baseFolder;
    m_unused.clear();
    return true;
}

bool AppSettings::Load(const Sources& sources, std::string& error) {
    m_failedOnOption = false;
    const EnvironmentLookup environment = sources.environment ? sources.environment : ProcessEnvironment;
    std::vector<std::string> arguments;
    std::filesystem::path file = sources.file;
    // Takes --settings out before the file is read, since it decides which file that is. It
    // therefore never shows up among the unused arguments. The name is compared exactly, without
    // the folding other options get.
    for (std::size_t i = 0; i < sources.arguments.size(); ++i) {
        std::string name;
        std::optional<std::string> value;
        if (SplitOption(sources.arguments[i], name, value) && name == "settings") {
            if (!value) value = NextValue(sources.arguments, i);
            if (!value || value->empty()) {
                m_failedOnOption = true;
                error = "option --settings needs a file";
                return false;
            }
            // A file given in sources wins over the option, and the first of several --settings
            // wins over later ones, whose values are still consumed.
            if (file.empty()) file = *value;
            continue;
        }
        arguments.push_back(sources.arguments[i]);
    }
    if (file.empty()) {
        // An empty ORVEL_SETTINGS counts as unset here, unlike an empty override of a single
        // setting.
        if (auto fromEnvironment = environment("ORVEL_SETTINGS"); fromEnvironment && !fromEnvironment->empty())
            file = *fromEnvironment;
        else
            file = DefaultFile();
    }

    std::string text;
    if (!ReadFile(file, text)) {
        error = "cannot read the settings file " + file.string();
        return false;
    }
    AppSettings loaded;
    std::string detail;
    if (!loaded.LoadText(text, file.parent_path(), detail)) {
        error = "settings file " + file.string() + ": " + detail;
        return false;
    }
    loaded.ApplyEnvironment(environment);
    // The file is sound then: the line names the option alone.
    if (!loaded.ApplyArguments(arguments, error)) {
        // Set on this object, since loaded is dropped here together with the overrides it had
        // already taken.
        m_failedOnOption = true;
        return false;
    }
    *this = std::move(loaded);
    return true;
}

// Looks up one variable per known key, so other ORVEL_ variables have no effect. The secret mark
// of an overridden entry stays.
void AppSettings::ApplyEnvironment(const EnvironmentLookup& environment) {
    for (auto& [key, entry] : m_entries) {
        if (auto value = environment(EnvironmentName(key))) entry.value = std::move(*value);
    }
}

bool AppSettings::ApplyArguments(const std::vector<std::string>& arguments, std::string& error) {
    std::map<std::string, std::string> byEnvironmentName;
    for (auto& [key, entry] : m_entries) byEnvironmentName.emplace(EnvironmentName(key), key);
    m_unused.clear();
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string name;
        std::optional<std::string> value;
        const auto match = SplitOption(arguments[i], name, value) ? byEnvironmentName.find(EnvironmentName(name))
                                                                  : byEnvironmentName.end();
        if (match == byEnvironmentName.end()) {
            // An unmatched option does not claim the next argument: "--unknown 5" leaves both
            // texts in the list.
            m_unused.push_back(arguments[i]);
            continue;
        }
        Entry& entry = m_entries[match->second];
        if (!value) value = NextValue(arguments, i);
        // Whether the setting is a flag is judged by the text it holds now, after the environment
        // was applied. "--frames" over "60" fails, while "--verbose" over "false" becomes "true".
        if (!value) {
            // "--key=" is a value (the empty one); "--key" alone is one only for a flag.
            if (entry.value != "true" && entry.value != "false") {
                error = "option --" + name + " needs a value";
                return false;
            }
            value = "true";
        }
        entry.value = std::move(*value);
    }
    return true;
}

const AppSettings::Entry* AppSettings::FindEntry(std::string_view key) const {
    auto it = m_entries.find(key);
    return it == m_entries.end() ? nullptr : &it->second;
}

// Callers pass only the key and the complaint, so a malformed secret does not reach the log.
void AppSettings::Warn(std::string_view key, std::string_view what) const {
    Log::Show("Setting " + std::string(key) + " " + std::string(what), Log::LogType::WARNING);
}

bool AppSettings::Has(std::string_view key) const { return FindEntry(key) != nullptr; }

// Tells a missing key (nullopt) from one that holds the empty text.
std::optional<std::string> AppSettings::Find(std::string_view key) const {
    if (const Entry* entry = FindEntry(key)) return entry->value;
    return std::nullopt;
}

std::string AppSettings::GetString(std::string_view key, std::string_view fallback) const {
    const Entry* entry = FindEntry(key);
    return entry ? entry->value : std::string(fallback);
}

std::int64_t AppSettings::GetInt(std::string_view key, std::int64_t fallback) const {
    const Entry* entry = FindEntry(key);
    if (!entry) return fallback;
    std::int64_t value = 0;
    const char* begin = entry->value.data();
    const char* end = begin + entry->value.size();
    auto [ptr, ec] = std::from_chars(begin, end, value);
    // The whole text has to be consumed: "60.5" stops at the dot and "60 " at the space, and both
    // give the fallback. So do an empty text and a number beyond 64 bits.
    if (ec != std::errc() || ptr != end) {
        Warn(key, "is not a whole number");
        return fallback;
    }
    return value;
}

double AppSettings::GetDouble(std::string_view key, double fallback) const {
    const Entry* entry = FindEntry(key);
    if (!entry) return fallback;
    double value = 0;
    const char* begin = entry->value.data();
    const char* end = begin + entry->value.size();
    auto [ptr, ec] = std::from_chars(begin, end, value);
    if (ec != std::errc() || ptr != end) {
        Warn(key, "is not a number");
        return fallback;
    }
    return value;
}

// Letter case is ignored, so "Yes" and "ON" are true. An empty text is neither, so it warns and
// gives the fallback.
bool AppSettings::GetBool(std::string_view key, bool fallback) const {
    const Entry* entry = FindEntry(key);
    if (!entry) return fallback;
    const std::string value = base::AsciiLower(entry->value);
    if (value == "true" || value == "1" || value == "yes" || value == "on") return true;
    if (value == "false" || value == "0" || value == "no" || value == "off") return false;
    Warn(key, "is not true or false");
    return fallback;
}

std::filesystem::path AppSettings::GetPath(std::string_view key) const {
    const Entry* entry = FindEntry(key);
    if (!entry || entry->value.empty()) return {};
    std::filesystem::path path(entry->value);
    return path.is_absolute() ? path : m_baseFolder / path;
}

// Can add a key, unlike the overrides during a load. The secret mark only ever turns on here:
// setting a new value with secret false does not clear it.
void AppSettings::Set(std::string_view key, std::string value, bool secret) {
    auto it = m_entries.find(key);
    if (it == m_entries.end()) it = m_entries.emplace(std::string(key), Entry{}).first;
    it->second.value = std::move(value);
    it->second.secret = it->second.secret || secret;
}

// Does nothing for a key that is not in the store.
void AppSettings::MarkSecret(std::string_view key) {
    auto it = m_entries.find(key);
    if (it != m_entries.end()) it->second.secret = true;
}

bool AppSettings::IsSecret(std::string_view key) const {
    const Entry* entry = FindEntry(key);
    return entry && entry->secret;
}

std::vector<std::string> AppSettings::Keys() const {
    std::vector<std::string> keys;
    for (auto& [key, entry] : m_entries) keys.push_back(key);
    return keys;
}

std::string AppSettings::Describe() const {
    std::string text;
    for (auto& [key, entry] : m_entries) {
        text += key + " = " + (entry.secret ? std::string("***") : entry.value) + "\n";
    }
    return text;
}

}  // namespace Quinterra
