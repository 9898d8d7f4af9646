#pragma once
// The device's identity: a unique id made once and kept in the data folder, and the
// operating system, model and name, each settable for tests.
#include <string>

namespace engine {

class SystemInfo {
public:
    // 32 lower-case hex digits, made at random on first use and kept in the data folder, so a
    // restart of the app reads the same id.
    static std::string deviceUniqueIdentifier();
    static void SetDeviceUniqueIdentifier(std::string id);
    // Removes the id file's temporaries that a crash mid-write left in the data folder; start-up
    // calls it with the storage files' own clean-up.
    static void RemoveStaleTemporaries();
    static std::string operatingSystem();
    static void SetOperatingSystem(std::string text);
    static std::string deviceModel();
    static void SetDeviceModel(std::string text);
    static std::string deviceName();
    static void SetDeviceName(std::string text);

    // Forgets the overrides and the cached id (the next read goes to the file again, as after
    // a restart); for tests.
    static void ResetForTests();
};

class Handheld {
public:
    // Recorded only.
    static void Vibrate();
    static int vibrateCount();
    static void ResetForTests();
};

}  // namespace engine
