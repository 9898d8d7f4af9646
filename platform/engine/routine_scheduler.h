#pragma once
// The Runtime's side of routines: who waits on what, and stepping them at steps 5 and 8.
// Routines waiting on time sit in heaps, so a thousand of them cost one comparison per frame.
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/object.h"
#include "platform/engine/routine.h"
#include "platform/engine/timer_heap.h"

namespace engine::detail {

class RoutineRunner : public std::enable_shared_from_this<RoutineRunner> {
public:
    Routine top;
    std::coroutine_handle<> leaf;  // where the chain resumes
    std::coroutine_handle<> next;  // set by a transfer between nested routines
    std::shared_ptr<LifeBlock> host;   // the component it runs on; empty when hostless
    std::shared_ptr<LifeBlock> owner;  // the object whose member it is, when not the host
    RoutineScheduler* scheduler = nullptr;
    std::uint32_t gen = 0;  // bumped at every suspension; stale wait entries are skipped
    bool running = false;
    bool finished = false;
    bool stopRequested = false;
    bool over = false;  // finished or stopped; the frame is gone
    std::function<bool()> condition;
    bool resumeWhen = true;
    struct Waiter {
        std::shared_ptr<RoutineRunner> runner;
        std::uint32_t gen;
    };
    std::vector<Waiter> waiters;
    std::list<RoutineRunner*>::iterator livePos;

    // False once the host or owner is gone or a stop was asked for.
    bool MayRun() const {
        if (stopRequested) return false;
        if (host && !host->object) return false;
        if (owner && !owner->object) return false;
        return true;
    }
};

class RoutineScheduler {
public:
    RoutineScheduler();
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs `routine` to its first wait inside the call.
    Coroutine Start(Routine routine, const Object* host, const Object* owner);
    // The two halves of Start, for hosts that must know the runner before it first runs.
    std::shared_ptr<RoutineRunner> Prepare(Routine routine, const Object* host, const Object* owner);
    Coroutine Launch(const std::shared_ptr<RoutineRunner>& runner);
    // Ends the routine now, or at its next suspension when it is running.
    void Stop(const std::shared_ptr<RoutineRunner>& runner);
    void StopAll();

    void RunFrameStep();   // step 5
    void RunEndOfFrame();  // step 8

    void Add(WaitKind kind, RoutineRunner& runner, double seconds);
    void AddCondition(RoutineRunner& runner);
    void AddReady(const std::shared_ptr<RoutineRunner>& runner, std::uint32_t gen);

    std::size_t liveCount() const { return m_live.size(); }

private:
    struct Entry {
        std::shared_ptr<RoutineRunner> runner;
        std::uint32_t gen;
        int frame;  // the frame in which the wait began
    };

    void Step(const std::shared_ptr<RoutineRunner>& runner);
    void Resume(const Entry& entry);
    void Finish(const std::shared_ptr<RoutineRunner>& runner);
    void Kill(const std::shared_ptr<RoutineRunner>& runner);
    void RunTimers(TimerHeap<Entry>& heap, double now);
    bool Current(const Entry& entry) const;

    std::vector<Entry> m_nextFrame;
    std::vector<Entry> m_endOfFrame;
    std::vector<Entry> m_conditions;
    std::vector<Entry> m_ready;
    TimerHeap<Entry> m_scaled;
    TimerHeap<Entry> m_realtime;
    std::vector<Entry> m_scratch;
    std::list<RoutineRunner*> m_live;
};

}  // namespace engine::detail
