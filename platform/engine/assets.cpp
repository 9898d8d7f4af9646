/*
 * Keeps one shared record per name and type in a map guarded by a mutex. The header's Load asks
 * Find first, then reads the file through ReadJson, then hands the record to Insert. Each step
 * takes the lock by itself, so reading and parsing run unlocked and two threads may both parse a
 * file.
 */
#include "platform/engine/assets.h"

#include <map>
#include <mutex>
#include <utility>

#include "platform/engine/application.h"
#include "platform/engine/files.h"
#include "platform/engine/process_state.h"

namespace engine {
namespace {

std::mutex g_mutex;
// The type is part of the key, so one name loaded as two types gives two independent records.
std::map<std::pair<std::string, std::type_index>, std::shared_ptr<void>> g_records;

bool StaysInside(std::string_view relative) {
    if (relative.empty() || relative.front() == '/') return false;
    std::size_t start = 0;
    while (start <= relative.size()) {
        std::size_t end = relative.find('/', start);
        if (end == std::string_view::npos) end = relative.size();
        // Compares whole segments: "a/../b" is refused, while "a..b" passes.
        if (relative.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

}  // namespace

std::string Assets::Resolve(std::string_view relative) {
    if (!StaysInside(relative)) return {};
    return Application::dataPath() + "/" + std::string(relative);
}

std::string Assets::PathOf(std::string_view name) {
    if (name.empty()) return {};
    return Resolve(std::string(name) + ".json");
}

bool Assets::IsLoaded(const std::string& name) {
    std::lock_guard lock(g_mutex);
    for (auto& [key, record] : g_records)
        if (key.first == name) return true;
    return false;
}

void Assets::ResetForTests() {
    std::lock_guard lock(g_mutex);
    g_records.clear();
}

void* Assets::Find(const std::string& name, std::type_index type) {
    std::lock_guard lock(g_mutex);
    auto it = g_records.find({name, type});
    return it == g_records.end() ? nullptr : it->second.get();
}

void* Assets::Insert(const std::string& name, std::type_index type, std::shared_ptr<void> record) {
    std::lock_guard lock(g_mutex);
    // emplace leaves an existing entry alone, so a late loader gets the earlier record and its own
    // is dropped.
    auto [it, inserted] = g_records.emplace(std::make_pair(name, type), std::move(record));
    return it->second.get();
}

std::optional<AssetJson> Assets::ReadJson(const std::string& name) {
    std::string path = PathOf(name);
    // The path is empty for an empty name, a leading slash or a ".." segment.
    if (path.empty()) {
        Debug::LogError("Assets: \"" + name + "\" is not an asset name");
        return std::nullopt;
    }
    std::optional<std::string> text = Files::Read(path);
    if (!text) {
        Debug::LogError("Assets: \"" + name + "\" is missing (" + name + ".json)");
        return std::nullopt;
    }
    std::string error;
    std::optional<AssetJson> json = ParseJson(*text, &error);
    if (!json) Debug::LogError("Assets: \"" + name + "\" is not valid JSON: " + error);
    return json;
}

namespace {
const bool kReset = OnProcessReset(&Assets::ResetForTests);
}  // namespace

}  // namespace engine
