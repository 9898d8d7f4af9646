/*
 * Keeps a single list of registered components and steps them from a tick in the engine's
 * animation phase. Adding a component creates or updates its entry, and a new entry also asks the
 * current runtime for the tick. Removing one blanks its step pointer at once, but entries are
 * erased only while no pass is running, so a pass can rely on its indices.
 */
#include "platform/uikit/frame_steps.h"

#include <algorithm>
#include <vector>

#include "platform/engine/runtime.h"
#include "platform/engine/time.h"

namespace uikit::detail {
namespace {

struct Entry {
    engine::Ref<engine::Component> component;
    AnimationStep* step = nullptr;  // null once removed
};

std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
}
// Depth of passes in progress; the list must not shrink while this is above zero.
int g_running = 0;

void RunAnimationSteps() {
    auto& entries = Entries();
    const float dt = engine::Time::deltaTime();
    const float unscaled = engine::Time::unscaledDeltaTime();
    ++g_running;
    // Indices, not iterators: a step may register another, which waits for the next frame.
    const std::size_t count = entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Looked up by index each time, because a step that registers another can reallocate the
        // vector.
        if (entries[i].step && entries[i].component) entries[i].step->StepAnimation(dt, unscaled);
    }
    --g_running;
    if (g_running == 0) {
        entries.erase(std::remove_if(entries.begin(), entries.end(),
                                     [](const Entry& e) { return !e.step || !e.component; }),
                      entries.end());
    }
}

}  // namespace

void AddAnimationStep(engine::Component& component, AnimationStep& step) {
    auto& entries = Entries();
    // A component already listed keeps its entry and gets the new step pointer, so one removed and
    // added again during a pass revives its blanked entry.
    for (Entry& e : entries) {
        if (e.component.Get() == &component) {
            e.step = &step;
            return;
        }
    }
    entries.push_back({engine::Ref<engine::Component>(&component), &step});
    if (engine::Runtime::Current())
        engine::Runtime::AddTick(engine::Runtime::Tick(&RunAnimationSteps), engine::TickPhase::Animation);
}

void RemoveAnimationStep(engine::Component& component) {
    auto& entries = Entries();
    for (Entry& e : entries) {
        if (e.component.Get() == &component) e.step = nullptr;
    }
    if (g_running == 0) {
        entries.erase(std::remove_if(entries.begin(), entries.end(),
                                     [](const Entry& e) { return !e.step || !e.component; }),
                      entries.end());
    }
}

}  // namespace uikit::detail
