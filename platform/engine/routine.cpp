/*
 * Runs chains of nested coroutines as cooperative tasks on the frame loop. A started chain has one
 * runner, which owns the outermost frame and remembers the innermost one that waits; awaitables
 * park the runner in a queue or on what it waits for, and a later step resumes it. The generation
 * number ties the two together: it goes up at each park and at the end, so an entry with an older
 * number is skipped. Return, exception and stop all end in Kill, which frees the frames and queues
 * the waiters.
 */
#include "platform/engine/routine.h"

#include <algorithm>
#include <cassert>
#include <string>

#include "platform/engine/guard.h"
#include "platform/engine/routine_scheduler.h"
#include "platform/engine/time.h"

namespace engine {
namespace detail {
namespace {

RoutineRunner& RunnerOf(RoutineHandle h) {
    RoutineRunner* runner = h.promise().runner;
    assert(runner && "a routine waited without being started");
    return *runner;
}

std::string Where(const RoutineRunner& runner) {
    std::string name;
    if (runner.host && runner.host->object) name = runner.host->object->DebugName();
    return name.empty() ? std::string("a routine") : "a routine of '" + name + "'";
}

}  // namespace

Routine RoutinePromise::get_return_object() noexcept {
    return Routine(RoutineHandle::from_promise(*this));
}

// Control goes back through the runner's loop instead of resuming the parent here. A nested frame
// names its parent as next; only the outermost one, with no continuation, marks the chain
// finished.
void RoutinePromise::FinalAwaiter::await_suspend(RoutineHandle h) noexcept {
    RoutinePromise& p = h.promise();
    if (!p.runner) return;
    if (p.continuation) {
        p.runner->next = p.continuation;
    } else {
        p.runner->finished = true;
    }
}

void Transfer(RoutineHandle parent, RoutineHandle child) noexcept {
    RoutineRunner* runner = parent.promise().runner;
    child.promise().continuation = parent;
    child.promise().runner = runner;
    runner->next = child;
}

void Park(RoutineHandle h, WaitKind kind, double seconds) {
    RoutineRunner& r = RunnerOf(h);
    r.leaf = h;
    ++r.gen;
    // With a stop pending nothing is queued; Step sees the flag once its loop returns and kills
    // the chain.
    if (!r.stopRequested) r.scheduler->Add(kind, r, seconds);
}

void ParkOnCondition(RoutineHandle h, std::function<bool()> condition, bool resumeWhen) {
    RoutineRunner& r = RunnerOf(h);
    r.leaf = h;
    ++r.gen;
    r.condition = std::move(condition);
    r.resumeWhen = resumeWhen;
    if (!r.stopRequested) r.scheduler->AddCondition(r);
}

void ParkOnOperation(RoutineHandle h, const AsyncOperation& operation) {
    RoutineRunner& r = RunnerOf(h);
    r.leaf = h;
    std::uint32_t gen = ++r.gen;
    if (r.stopRequested) return;
    // The callback holds the runner: a hostless routine waiting on an operation stays alive.
    operation.OnCompleted([runner = r.shared_from_this(), gen](const AsyncOperation&) {
        // This only queues the routine, so its body does not run inside the completing call.
        // `over` is tested first because the runner can outlive its scheduler, whose destructor
        // marks the live runners over.
        if (!runner->over && runner->gen == gen) runner->scheduler->AddReady(runner, gen);
    });
}

void ParkOnCoroutine(RoutineHandle h, const std::shared_ptr<RoutineRunner>& target) {
    RoutineRunner& r = RunnerOf(h);
    r.leaf = h;
    std::uint32_t gen = ++r.gen;
    if (r.stopRequested) return;
    if (!target || target->over) {
        r.scheduler->AddReady(r.shared_from_this(), gen);
        return;
    }
    target->waiters.push_back({r.shared_from_this(), gen});
}

bool IsOver(const RoutineRunner& runner) { return runner.over; }

// ---- scheduler -----------------------------------------------------------------------------

RoutineScheduler::RoutineScheduler() = default;

RoutineScheduler::~RoutineScheduler() { StopAll(); }

Coroutine RoutineScheduler::Start(Routine routine, const Object* host, const Object* owner) {
    auto runner = Prepare(std::move(routine), host, owner);
    return runner ? Launch(runner) : Coroutine();
}

std::shared_ptr<RoutineRunner> RoutineScheduler::Prepare(Routine routine, const Object* host, const Object* owner) {
    if (!routine.valid() || routine.done()) return nullptr;
    auto runner = std::make_shared<RoutineRunner>();
    runner->scheduler = this;
    if (host) runner->host = host->lifeBlock();
    // A member routine of A started on B gets B as host and A as owner, so MayRun fails when
    // either goes. With no owner passed, the object recorded in the promise is used, unless it is
    // the host itself.
    if (owner && owner != host) runner->owner = owner->lifeBlock();
    else if (!owner && (!host || routine.handle().promise().self != host->lifeBlock()))
        runner->owner = routine.handle().promise().self;
    runner->leaf = routine.handle();
    routine.handle().promise().runner = runner.get();
    runner->top = std::move(routine);
    m_live.push_front(runner.get());
    runner->livePos = m_live.begin();
    return runner;
}

Coroutine RoutineScheduler::Launch(const std::shared_ptr<RoutineRunner>& runner) {
    Step(runner);
    return Coroutine(runner);
}

void RoutineScheduler::Stop(const std::shared_ptr<RoutineRunner>& runner) {
    if (!runner || runner->over) return;
    runner->stopRequested = true;
    // The frame of a running routine cannot be destroyed while it executes, so then only the flag
    // is left for Step to act on.
    if (!runner->running) Kill(runner);
}

void RoutineScheduler::StopAll() {
    // Destroying a frame runs its locals' destructors, which may start or stop other routines, so
    // the list is read afresh each time. The queues are cleared afterwards because Kill itself
    // adds waiters to m_ready.
    while (!m_live.empty()) {
        RoutineRunner* r = m_live.front();
        auto keep = r->shared_from_this();
        keep->stopRequested = true;
        Kill(keep);
    }
    m_nextFrame.clear();
    m_endOfFrame.clear();
    m_conditions.clear();
    m_ready.clear();
    m_scaled.Clear();
    m_realtime.Clear();
}

void RoutineScheduler::Step(const std::shared_ptr<RoutineRunner>& runner) {
    if (runner->over) return;
    if (!runner->MayRun()) {
        Kill(runner);
        return;
    }
    runner->running = true;
    // Each resume returns to this loop. For a parent awaiting a child that ends at once, it runs
    // parent, child, parent, and stops when a park leaves `next` empty.
    runner->next = runner->leaf;
    while (std::coroutine_handle<> h = std::exchange(runner->next, {})) h.resume();
    runner->running = false;
    // Tested before MayRun so that an exception is still logged when a stop was requested in the
    // same run.
    if (runner->finished) {
        Finish(runner);
    } else if (!runner->MayRun()) {
        Kill(runner);
    }
}

void RoutineScheduler::Resume(const Entry& entry) {
    if (entry.runner->over || entry.runner->gen != entry.gen) return;
    Step(entry.runner);
}

void RoutineScheduler::Finish(const std::shared_ptr<RoutineRunner>& runner) {
    // Only the outermost frame's exception is handled here; a nested one is rethrown in its
    // parent. It must be read before Kill destroys the promise.
    std::exception_ptr error = runner->top.handle().promise().exception;
    if (error) {
        std::string where = Where(*runner);
        try {
            std::rethrow_exception(error);
        } catch (...) {
            LogCurrentException(where);
        }
    }
    Kill(runner);
}

void RoutineScheduler::Kill(const std::shared_ptr<RoutineRunner>& runner) {
    if (runner->over) return;
    // Set before the frame goes: if a local's destructor stops this same routine, that call
    // returns at once.
    runner->over = true;
    ++runner->gen;
    m_live.erase(runner->livePos);
    runner->condition = nullptr;
    // Destroying the top frame destroys the nested routines it awaits as well.
    Routine frame = std::move(runner->top);
    frame = Routine();
    auto waiters = std::move(runner->waiters);
    runner->waiters.clear();
    // Waiters are queued, not stepped, and only after the frame's locals are gone.
    for (auto& w : waiters) AddReady(w.runner, w.gen);
}

void RoutineScheduler::Add(WaitKind kind, RoutineRunner& runner, double seconds) {
    Entry entry{runner.shared_from_this(), runner.gen, Time::frameCount()};
    switch (kind) {
        case WaitKind::NextFrame: m_nextFrame.push_back(std::move(entry)); break;
        case WaitKind::EndOfFrame: m_endOfFrame.push_back(std::move(entry)); break;
        case WaitKind::ScaledSeconds:
            m_scaled.Push(Time::timeAsDouble() + seconds, entry.frame, std::move(entry));
            break;
        case WaitKind::RealSeconds:
            m_realtime.Push(Time::realtimeSinceStartupAsDouble() + seconds, entry.frame, std::move(entry));
            break;
    }
}

void RoutineScheduler::AddCondition(RoutineRunner& runner) {
    m_conditions.push_back({runner.shared_from_this(), runner.gen, Time::frameCount()});
}

void RoutineScheduler::AddReady(const std::shared_ptr<RoutineRunner>& runner, std::uint32_t gen) {
    m_ready.push_back({runner, gen, Time::frameCount()});
}

bool RoutineScheduler::Current(const Entry& entry) const {
    return !entry.runner->over && entry.runner->gen == entry.gen;
}

void RoutineScheduler::RunTimers(TimerHeap<Entry>& heap, double now) {
    heap.RunDue(
        now, Time::frameCount(), [this](const Entry& e) { return !Current(e); },
        [this](const Entry& e, double) { Step(e.runner); });
}

void RoutineScheduler::RunFrameStep() {
    const int frame = Time::frameCount();

    m_scratch.clear();
    m_scratch.swap(m_nextFrame);
    for (auto& e : m_scratch) {
        if (!Current(e)) continue;
        // A wait begun in frame 5 before this step is kept, since 5 >= 5, and runs in frame 6.
        if (e.frame >= frame) {
            m_nextFrame.push_back(std::move(e));
        } else {
            Step(e.runner);
        }
    }
    m_scratch.clear();

    RunTimers(m_scaled, Time::timeAsDouble());
    RunTimers(m_realtime, Time::realtimeSinceStartupAsDouble());

    if (!m_conditions.empty()) {
        std::vector<Entry> waiting;
        waiting.swap(m_conditions);
        for (auto& e : waiting) {
            if (!Current(e)) continue;
            RoutineRunner& r = *e.runner;
            if (e.frame >= frame) {
                m_conditions.push_back(std::move(e));
                continue;
            }
            // Tested before the condition is called, since the condition may refer to the object
            // that is gone.
            if (!r.MayRun()) {
                Kill(e.runner);
                continue;
            }
            bool value = false;
            if (!Guarded("a routine's wait condition", [&] { value = r.condition(); })) {
                Kill(e.runner);
                continue;
            }
            if (value == r.resumeWhen) {
                Step(e.runner);
            } else {
                m_conditions.push_back(std::move(e));
            }
        }
    }

    // Completions (operations, awaited routines), including those made by the steps above.
    while (!m_ready.empty()) {
        // Entries added while a round runs go into the next round of the same step, so a chain of
        // waiters can unwind in one frame.
        std::vector<Entry> ready;
        ready.swap(m_ready);
        for (auto& e : ready) Resume(e);
    }
}

void RoutineScheduler::RunEndOfFrame() {
    if (m_endOfFrame.empty()) return;
    std::vector<Entry> batch;
    // Swapped out so that a routine which waits for the end of the frame again joins the next
    // batch, not this loop.
    batch.swap(m_endOfFrame);
    for (auto& e : batch) Resume(e);
}

}  // namespace detail
}  // namespace engine
