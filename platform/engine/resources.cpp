/*
 * Serves text by name through one process-wide cache guarded by a mutex. A load looks in the cache
 * first, then probes the assets folder with a fixed list of suffixes and stores the first file it
 * can read. An unload empties the whole cache, by way of the main-thread queue while a Runtime
 * exists.
 */
#include "platform/engine/resources.h"

#include <atomic>
#include <map>
#include <mutex>

#include "platform/engine/assets.h"
#include "platform/engine/debug.h"
#include "platform/engine/files.h"
#include "platform/engine/main_thread_dispatcher.h"
#include "platform/engine/process_state.h"
#include "platform/engine/runtime.h"

namespace engine {
namespace {

std::mutex g_mutex;
std::map<std::string, std::string> g_texts;
std::atomic<int> g_unloads{0};

void DropTexts() {
    std::lock_guard lock(g_mutex);
    g_texts.clear();
}

}  // namespace

// The cache key is the name as asked for, so "terms" and "terms.txt" get separate entries. Misses
// are not cached.
std::optional<std::string> Resources::TryLoadText(const std::string& name) {
    {
        std::lock_guard lock(g_mutex);
        if (auto it = g_texts.find(name); it != g_texts.end()) return it->second;
    }
    if (name.empty()) return std::nullopt;
    for (const char* ext : {"", ".txt", ".json", ".csv", ".xml", ".bytes"}) {
        std::string path = Assets::Resolve(name + ext);
        if (path.empty()) return std::nullopt;
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec)) continue;
        if (std::optional<std::string> text = Files::Read(path)) {
            std::lock_guard lock(g_mutex);
            // The read ran without the lock, so another thread may have stored this name
            // meanwhile; emplace keeps that first text and both callers return it.
            return g_texts.emplace(name, std::move(*text)).first->second;
        }
    }
    return std::nullopt;
}

std::string Resources::LoadText(const std::string& name) {
    if (std::optional<std::string> text = TryLoadText(name)) return std::move(*text);
    Debug::LogError("Resources: no text resource \"" + name + "\"");
    return {};
}

AsyncOperation Resources::UnloadUnusedAssets() {
    g_unloads.fetch_add(1);
    AsyncOperation operation = AsyncOperation::Create();
    if (!Runtime::Current()) {
        DropTexts();
        operation.Complete();
        return operation;
    }
    MainThreadDispatcher::Enqueue([operation] {
        // Drop first, then complete: whoever waits on the operation must find the cache already
        // emptied.
        DropTexts();
        operation.Complete();
    });
    return operation;
}

int Resources::unloadCount() { return g_unloads.load(); }

void Resources::ResetForTests() {
    DropTexts();
    g_unloads.store(0);
}

namespace {
const bool kReset = OnProcessReset(&Resources::ResetForTests);
}  // namespace

}  // namespace engine
