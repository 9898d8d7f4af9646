#pragma once
// The Runtime's state, shared by the engine's own sources; not for use outside platform/engine.
#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/clock.h"
#include "platform/engine/routine_scheduler.h"
#include "platform/engine/runtime.h"

namespace engine::detail {

// Ticks run in the order added; removal during a pass only marks the entry, so the pass never
// sees a shifted list (a deque keeps the running entry in place when another is appended).
class TickList {
public:
    DelegateToken Add(Runtime::Tick tick);
    bool Remove(const Runtime::Tick& tick);
    bool RemoveToken(DelegateToken token);
    void Run(const char* where);
    void Clear() { m_entries.clear(); }
    std::size_t size() const { return m_entries.size(); }

private:
    struct Entry {
        Runtime::Tick tick;
        bool removed = false;
    };
    void Compact();
    std::deque<Entry> m_entries;
    bool m_running = false;
};

struct IoWaiter {
    Runtime::IoWaiterId id;
    std::function<bool()> hasOutstanding;
    std::function<void(std::chrono::microseconds)> waitForActivity;
};

class ObjectModel;

struct RuntimeImpl {
    RuntimeImpl();
    ~RuntimeImpl();

    std::unique_ptr<Clock> clock;
    double frameSeconds = 1.0 / 60.0;
    double lastFrameRealTime = 0;
    FramePhase phase = FramePhase::Idle;
    bool quitting = false;
    RoutineScheduler routines;
    std::unique_ptr<ObjectModel> objects;
    TickList ticks[3];
    std::vector<IoWaiter> ioWaiters;
    Runtime::IoWaiterId nextIoWaiter = 1;
};

}  // namespace engine::detail
