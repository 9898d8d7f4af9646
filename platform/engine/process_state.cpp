/*
 * Keeps a list of reset callbacks and runs them in the order they were added. One mutex guards
 * adding, removing, counting and copying the list, but it is not held while callbacks run: it is
 * not recursive, and a callback that registers would block on it.
 */
#include "platform/engine/process_state.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace engine {
namespace {

// Either plain is set, or reset together with the slot it is given; ResetProcessState tells the
// two apart by plain.
struct Entry {
    void (*plain)() = nullptr;
    void (*reset)(void*) = nullptr;
    void* slot = nullptr;
};

struct Registry {
    std::mutex mutex;
    std::vector<Entry> entries;
};

// Made by the first registration, so it outlives every slot registered at start.
Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

bool OnProcessReset(void (*reset)()) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    registry.entries.push_back({reset, nullptr, nullptr});
    return true;
}

void OnProcessReset(void* slot, void (*reset)(void*)) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    registry.entries.push_back({nullptr, reset, slot});
}

void ForgetProcessReset(void* slot) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    // Removes every entry for the slot, so one registered twice is gone after a single call.
    std::erase_if(registry.entries, [slot](const Entry& e) { return e.slot == slot; });
}

void ResetProcessState() {
    Registry& registry = TheRegistry();
    // Over a copy: a reset may register a slot of its own.
    std::vector<Entry> entries;
    {
        std::lock_guard lock(registry.mutex);
        entries = registry.entries;
    }
    // What a callback registers here first runs on the next reset.
    for (const Entry& e : entries) {
        if (e.plain) {
            e.plain();
        } else {
            e.reset(e.slot);
        }
    }
}

std::size_t ProcessResetCount() {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    return registry.entries.size();
}

}  // namespace engine
