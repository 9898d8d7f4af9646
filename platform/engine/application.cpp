/*
 * Holds the process-wide facts about the app and its device, each with a default that a setter can
 * replace. Strings and other compound values live in one record behind a mutex and are handed out
 * as copies; simple counters and flags are atomics, so a quit request can come from a signal
 * handler. The data folder is worked out and prepared anew on each read, and its faults are
 * remembered so that they are logged once. The current culture is kept by base::Culture, and the
 * resets are registered during static initialisation.
 */
#include "platform/engine/application.h"

#include <atomic>
#include <cstdlib>
#include <mutex>

#include "platform/base/culture.h"
#include "platform/engine/debug.h"
#include "platform/engine/files.h"
#include "platform/engine/process_state.h"

namespace engine {
namespace {

// The member initialisers are the defaults: a reset assigns a fresh AppState, so a field added
// here is reset with the rest.
struct AppState {
    RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
    std::string version = ORVEL_VERSION;
    std::string productName = "Orvel";
    std::string companyName = "Quinterra";
    std::string identifier = "com.quinterra.orvel";
    std::string persistentDataPath;  // empty: the default folder
    std::string reportedDataFolderError;
    std::string dataPath = ORVEL_ASSETS_DIR;
    SystemLanguage systemLanguage = SystemLanguage::English;
    std::vector<std::string> openedURLs;
};

std::mutex g_mutex;
// Callers hold g_mutex for as long as they use the reference. Being created on first use, the
// record is also ready for code that runs during static initialisation.
AppState& State() {
    static AppState* state = new AppState();  // read during static teardown by late loggers
    return *state;
}

std::atomic<int> g_targetFrameRate{-1};
std::atomic<NetworkReachability> g_reachability{NetworkReachability::ReachableViaLocalAreaNetwork};
std::atomic<bool> g_quitRequested{false};
std::atomic<int> g_quitExitCode{0};
std::atomic<int> g_quitCount{0};
std::atomic<bool> g_quitting{false};
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free,
              "Quit is called from signal handlers");
std::atomic<int> g_vSyncCount{1};

// An empty variable counts as unset. For product "Orvel", XDG_DATA_HOME=/data gives /data/Orvel;
// failing that, HOME=/home/u gives /home/u/.local/share/Orvel; with neither, the folder is
// relative to the working directory.
std::string DefaultPersistentPath(const std::string& product) {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/" + product;
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/" + product;
    return "./" + product + "-data";
}

}  // namespace

std::string_view ToString(RuntimePlatform platform) {
    switch (platform) {
        case RuntimePlatform::OSXEditor: return "OSXEditor";
        case RuntimePlatform::OSXPlayer: return "OSXPlayer";
        case RuntimePlatform::WindowsPlayer: return "WindowsPlayer";
        case RuntimePlatform::WindowsEditor: return "WindowsEditor";
        case RuntimePlatform::IPhonePlayer: return "IPhonePlayer";
        case RuntimePlatform::Android: return "Android";
        case RuntimePlatform::LinuxPlayer: return "LinuxPlayer";
        case RuntimePlatform::LinuxEditor: return "LinuxEditor";
    }
    // Reached only by a value cast from outside the enum; with no default label above, a compiler
    // can warn about an enumerator that has no case.
    return "Unknown";
}

std::string_view ToString(NetworkReachability reachability) {
    switch (reachability) {
        case NetworkReachability::NotReachable: return "NotReachable";
        case NetworkReachability::ReachableViaCarrierDataNetwork: return "ReachableViaCarrierDataNetwork";
        case NetworkReachability::ReachableViaLocalAreaNetwork: return "ReachableViaLocalAreaNetwork";
    }
    return "NotReachable";
}

// The names are indexed by enumerator value, so they must keep the enum's order: English is 10 and
// Spanish 34. The assertion below checks only the count, and would not notice two names swapped.
std::string_view ToString(SystemLanguage language) {
    static constexpr std::string_view kNames[] = {
        "Afrikaans", "Arabic",     "Basque",     "Belarusian", "Bulgarian",     "Catalan",
        "Chinese",   "Czech",      "Danish",     "Dutch",      "English",       "Estonian",
        "Faroese",   "Finnish",    "French",     "German",     "Greek",         "Hebrew",
        "Hungarian", "Icelandic",  "Indonesian", "Italian",    "Japanese",      "Korean",
        "Latvian",   "Lithuanian", "Norwegian",  "Polish",     "Portuguese",    "Romanian",
        "Russian",   "SerboCroatian", "Slovak",  "Slovenian",  "Spanish",       "Swedish",
        "Thai",      "Turkish",    "Ukrainian",  "Vietnamese", "ChineseSimplified", "ChineseTraditional",
        "Hindi",     "Unknown",
    };
    static_assert(std::size(kNames) == static_cast<std::size_t>(SystemLanguage::Unknown) + 1);
    auto index = static_cast<std::size_t>(language);
    return index < std::size(kNames) ? kNames[index] : "Unknown";
}

// Makes a locked getter and setter pair for one AppState field. The getter returns by value, so
// the caller's copy stays valid when another thread sets the field.
#define ORVEL_APP_FIELD(type, getter, setter, field) \
    type Application::getter() {                     \
        std::lock_guard lock(g_mutex);               \
        return State().field;                        \
    }                                                \
    void Application::setter(type value) {           \
        std::lock_guard lock(g_mutex);               \
        State().field = std::move(value);            \
    }
ORVEL_APP_FIELD(RuntimePlatform, platform, SetPlatform, platform)
ORVEL_APP_FIELD(SystemLanguage, systemLanguage, SetSystemLanguage, systemLanguage)
ORVEL_APP_FIELD(std::string, version, SetVersion, version)
ORVEL_APP_FIELD(std::string, productName, SetProductName, productName)
ORVEL_APP_FIELD(std::string, companyName, SetCompanyName, companyName)
ORVEL_APP_FIELD(std::string, identifier, SetIdentifier, identifier)
ORVEL_APP_FIELD(std::string, dataPath, SetDataPath, dataPath)
#undef ORVEL_APP_FIELD

bool Application::isMobilePlatform() {
    // Read once, so both comparisons see the same platform even if another thread changes it in
    // between.
    RuntimePlatform p = platform();
    return p == RuntimePlatform::Android || p == RuntimePlatform::IPhonePlayer;
}
bool Application::isEditor() {
    RuntimePlatform p = platform();
    return p == RuntimePlatform::OSXEditor || p == RuntimePlatform::WindowsEditor || p == RuntimePlatform::LinuxEditor;
}

std::string Application::deviceCulture() { return base::Culture::Current().Name(); }
void Application::SetDeviceCulture(std::string name) {
    base::Culture culture(name);
    // An empty name asks for the invariant culture, so only a non-empty name that ends up there
    // draws the warning.
    if (culture.IsInvariant() && !name.empty())
        Debug::LogWarning("Application: unknown culture \"" + name + "\"; using the invariant culture");
    base::Culture::SetCurrent(culture);
}

// Streaming assets sit in the installation data folder here: one assets/ folder holds both.
std::string Application::streamingAssetsPath() { return dataPath(); }

int Application::targetFrameRate() { return g_targetFrameRate.load(); }
void Application::SetTargetFrameRate(int fps) { g_targetFrameRate.store(fps); }

NetworkReachability Application::internetReachability() { return g_reachability.load(); }
void Application::SetInternetReachability(NetworkReachability reachability) { g_reachability.store(reachability); }

namespace {

// The folder, made ready; `error` says why it cannot be used. True when that fault is new:
// every file the app touches asks for the folder, and a fault is told once, not once per use.
std::string PrepareDataFolder(std::string& error, bool& newFault) {
    std::string path;
    {
        std::lock_guard lock(g_mutex);
        // The default is derived on every call, so it follows a later change of product name or
        // environment. The lock ends with this block and is not held during the file system work.
        path = State().persistentDataPath.empty() ? DefaultPersistentPath(State().productName)
                                                  : State().persistentDataPath;
    }
    error.clear();
    newFault = false;
    if (Files::EnsurePrivateDirectory(path, &error)) return path;
    // Comparing and storing under one lock lets only one of several threads that meet the same
    // fault report it. Only the latest text is kept, so a different fault is new again.
    std::lock_guard lock(g_mutex);
    if (State().reportedDataFolderError != error) {
        State().reportedDataFolderError = error;
        newFault = true;
    }
    return path;
}

}  // namespace

std::string Application::persistentDataPath() {
    std::string error;
    bool newFault = false;
    std::string path = PrepareDataFolder(error, newFault);
    // Logged after the lock is released and the fault recorded, so a log handler that asks for the
    // folder again neither deadlocks nor repeats the message. The path is returned even when
    // unusable.
    if (newFault) Debug::LogError("Application: data folder: " + error);
    return path;
}

std::string Application::PreparePersistentDataPath(std::string& error) {
    bool newFault = false;
    // The flag is dropped here, yet the fault now counts as told, so the caller has to report it.
    return PrepareDataFolder(error, newFault);
}
void Application::SetPersistentDataPath(std::string path) {
    std::lock_guard lock(g_mutex);
    State().persistentDataPath = std::move(path);
}

void Application::OpenURL(std::string_view url) {
    {
        // The inner scope frees the mutex before logging; it is not recursive, and a log handler
        // that read an Application string would block forever.
        std::lock_guard lock(g_mutex);
        State().openedURLs.emplace_back(url);
    }
    Debug::Log("Application.OpenURL: " + std::string(url));
}
std::vector<std::string> Application::openedURLs() {
    std::lock_guard lock(g_mutex);
    return State().openedURLs;
}

void Application::Quit(int exitCode) {
    // The code is stored before the flag is raised, so a thread that sees the request also sees
    // its exit code. With repeated calls the last code wins and the count grows.
    g_quitExitCode.store(exitCode);
    g_quitCount.fetch_add(1);
    g_quitRequested.store(true);
}
bool Application::quitRequested() { return g_quitRequested.load(); }
int Application::quitExitCode() { return g_quitExitCode.load(); }
int Application::quitCount() { return g_quitCount.load(); }
bool Application::isQuitting() { return g_quitting.load(); }
void Application::SetQuitting(bool quitting) { g_quitting.store(quitting); }

void Application::ResetForTests() {
    {
        std::lock_guard lock(g_mutex);
        // This also forgets the reported folder fault, so the next one is logged even if its text
        // is the same.
        State() = AppState();
    }
    base::Culture::SetCurrent(base::Culture::Invariant());
    g_targetFrameRate.store(-1);
    g_reachability.store(NetworkReachability::ReachableViaLocalAreaNetwork);
    g_quitRequested.store(false);
    g_quitExitCode.store(0);
    g_quitCount.store(0);
    g_quitting.store(false);
}

int QualitySettings::vSyncCount() { return g_vSyncCount.load(); }
void QualitySettings::SetVSyncCount(int count) { g_vSyncCount.store(count); }
void QualitySettings::ResetForTests() { g_vSyncCount.store(1); }

namespace {
// These constants exist for their initialisers, which register the resets. Quality settings need
// their own, since the application's reset leaves the vSync count alone.
const bool kReset = OnProcessReset(&Application::ResetForTests);
const bool kQualityReset = OnProcessReset(&QualitySettings::ResetForTests);
}  // namespace

}  // namespace engine
