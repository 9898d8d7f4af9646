#include "platform/engine/system_info.h"

#include <sys/utsname.h>

#include <atomic>
#include <mutex>
#include <optional>
#include <random>

#include "platform/engine/application.h"
#include "platform/engine/debug.h"
#include "platform/engine/files.h"
#include "platform/engine/process_state.h"

namespace engine {
namespace {

constexpr const char* kDeviceIdFile = "device_id";
constexpr std::size_t kDeviceIdLength = 32;

struct Info {
    std::optional<std::string> deviceId;
    std::optional<std::string> operatingSystem;
    std::optional<std::string> deviceModel;
    std::optional<std::string> deviceName;
};

std::mutex g_mutex;
Info g_info;
std::atomic<int> g_vibrations{0};

bool IsDeviceId(const std::string& text) {
    if (text.size() != kDeviceIdLength) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

std::string NewDeviceId() {
    static constexpr char kHex[] = "0123456789abcdef";
    std::random_device rd;
    std::string id;
    while (id.size() < kDeviceIdLength) {
        unsigned v = rd();
        for (int i = 0; i < 8 && id.size() < kDeviceIdLength; ++i, v >>= 4) id.push_back(kHex[v & 0xF]);
    }
    return id;
}

std::string DeviceIdPath() { return Application::persistentDataPath() + "/" + kDeviceIdFile; }

std::string LoadOrMakeDeviceId() {
    std::string path = DeviceIdPath();
    Files::RemoveStaleTemporaries(path);
    Files::RestrictFile(path);
    if (std::optional<std::string> text = Files::Read(path)) {
        std::string id = *text;
        while (!id.empty() && (id.back() == '\n' || id.back() == '\r' || id.back() == ' ')) id.pop_back();
        if (IsDeviceId(id)) return id;
        Debug::LogWarning("SystemInfo: the stored device id is unreadable; making a new one");
    }
    std::string id = NewDeviceId();
    std::string error;
    if (!Files::WriteAtomic(path, id + "\n", &error)) Debug::LogError("SystemInfo: cannot keep the device id: " + error);
    return id;
}

struct utsname Uname() {
    struct utsname u {};
    if (::uname(&u) != 0) u = {};
    return u;
}

std::string Described(std::optional<std::string> Info::*field, const std::string& fallback) {
    std::lock_guard lock(g_mutex);
    const std::optional<std::string>& value = g_info.*field;
    return value ? *value : fallback;
}

void Describe(std::optional<std::string> Info::*field, std::string text) {
    std::lock_guard lock(g_mutex);
    g_info.*field = std::move(text);
}

}  // namespace

std::string SystemInfo::deviceUniqueIdentifier() {
    std::lock_guard lock(g_mutex);
    if (!g_info.deviceId) g_info.deviceId = LoadOrMakeDeviceId();
    return *g_info.deviceId;
}
void SystemInfo::RemoveStaleTemporaries() { Files::RemoveStaleTemporaries(DeviceIdPath()); }
void SystemInfo::SetDeviceUniqueIdentifier(std::string id) {
    std::lock_guard lock(g_mutex);
    g_info.deviceId = std::move(id);
}

std::string SystemInfo::operatingSystem() {
    struct utsname u = Uname();
    return Described(&Info::operatingSystem, std::string(u.sysname) + " " + u.release);
}
void SystemInfo::SetOperatingSystem(std::string text) { Describe(&Info::operatingSystem, std::move(text)); }
std::string SystemInfo::deviceModel() { return Described(&Info::deviceModel, std::string("PC ") + Uname().machine); }
void SystemInfo::SetDeviceModel(std::string text) { Describe(&Info::deviceModel, std::move(text)); }
std::string SystemInfo::deviceName() { return Described(&Info::deviceName, Uname().nodename); }
void SystemInfo::SetDeviceName(std::string text) { Describe(&Info::deviceName, std::move(text)); }

void SystemInfo::ResetForTests() {
    std::lock_guard lock(g_mutex);
    g_info = Info();
}

void Handheld::Vibrate() { g_vibrations.fetch_add(1); }
int Handheld::vibrateCount() { return g_vibrations.load(); }
void Handheld::ResetForTests() { g_vibrations.store(0); }

namespace {
const bool kReset = OnProcessReset(&SystemInfo::ResetForTests);
const bool kHandheldReset = OnProcessReset(&Handheld::ResetForTests);
}  // namespace

}  // namespace engine
