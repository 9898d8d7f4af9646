#pragma once
// What the phone told the app about itself: platform, identity, data folders, network
// reachability, the system language, and the requests it makes of the system (open a URL,
// quit). Every value can be set, so tests and scripted runs pose as any device.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class RuntimePlatform {
    OSXEditor,
    OSXPlayer,
    WindowsPlayer,
    WindowsEditor,
    IPhonePlayer,
    Android,
    LinuxPlayer,
    LinuxEditor,
};
// The platform's own name ("Android", "IPhonePlayer", "LinuxEditor" ...).
std::string_view ToString(RuntimePlatform platform);

enum class NetworkReachability {
    NotReachable,
    ReachableViaCarrierDataNetwork,
    ReachableViaLocalAreaNetwork,
};
std::string_view ToString(NetworkReachability reachability);

enum class SystemLanguage {
    Afrikaans,
    Arabic,
    Basque,
    Belarusian,
    Bulgarian,
    Catalan,
    Chinese,
    Czech,
    Danish,
    Dutch,
    English,
    Estonian,
    Faroese,
    Finnish,
    French,
    German,
    Greek,
    Hebrew,
    Hungarian,
    Icelandic,
    Indonesian,
    Italian,
    Japanese,
    Korean,
    Latvian,
    Lithuanian,
    Norwegian,
    Polish,
    Portuguese,
    Romanian,
    Russian,
    SerboCroatian,
    Slovak,
    Slovenian,
    Spanish,
    Swedish,
    Thai,
    Turkish,
    Ukrainian,
    Vietnamese,
    ChineseSimplified,
    ChineseTraditional,
    Hindi,
    Unknown,
};
std::string_view ToString(SystemLanguage language);

class Application {
public:
    // Platform flags. The default is the desktop player (not mobile, not the editor).
    static RuntimePlatform platform();
    static void SetPlatform(RuntimePlatform platform);
    static bool isMobilePlatform();  // Android or IPhonePlayer
    static bool isEditor();

    static std::string version();  // ORVEL_VERSION unless set
    static void SetVersion(std::string version);
    static std::string productName();
    static void SetProductName(std::string name);
    static std::string companyName();
    static void SetCompanyName(std::string name);
    static std::string identifier();  // the bundle identifier
    static void SetIdentifier(std::string identifier);

    // Recorded; the real-time frame loop paces itself by it. -1 means the platform default.
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);

    static NetworkReachability internetReachability();
    static void SetInternetReachability(NetworkReachability reachability);

    // The app's data folder, made owner-only (0700) with any missing parents when read. Defaults to
    // $XDG_DATA_HOME/<productName> (or ~/.local/share/<productName>).
    static std::string persistentDataPath();
    // A fault of the folder (it cannot be made, is not a folder, belongs to another user) is
    // logged by the first persistentDataPath() that meets it, not by the later ones. This form
    // logs nothing: it sets `error` ("" when usable) for the caller to report, and the later
    // calls stay quiet about that fault.
    static std::string PreparePersistentDataPath(std::string& error);
    static void SetPersistentDataPath(std::string path);
    // The installation data folder: the repository's assets/ unless set.
    static std::string dataPath();
    static std::string streamingAssetsPath();
    static void SetDataPath(std::string path);

    static SystemLanguage systemLanguage();
    static void SetSystemLanguage(SystemLanguage language);
    // The device's current culture ("en-GB", "es-ES"): base::Culture::Current, which every
    // culture-aware format without an explicit culture follows. The default is the invariant
    // culture (the empty name); a malformed name gives it too, with a warning.
    static std::string deviceCulture();
    static void SetDeviceCulture(std::string name);

    // Recorded and logged; nothing is opened.
    static void OpenURL(std::string_view url);
    static std::vector<std::string> openedURLs();

    // Records the request; the Runtime ends the frame loop when it sees it. Async-signal-safe
    // (lock-free atomics only), so a signal handler may ask for a clean quit.
    static void Quit(int exitCode = 0);
    static bool quitRequested();
    static int quitExitCode();
    static int quitCount();
    // True while the quit hooks run; the Runtime sets it.
    static bool isQuitting();
    static void SetQuitting(bool quitting);

    // Back to the defaults (platform, names, folders, culture, records); for tests.
    static void ResetForTests();
};

class QualitySettings {
public:
    // Recorded only: the stand-in has no display to sync with.
    static int vSyncCount();
    static void SetVSyncCount(int count);
    static void ResetForTests();
};

}  // namespace engine
