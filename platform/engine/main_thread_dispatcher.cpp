/*
 * Keeps one process-wide queue of callbacks behind a mutex. Threads add to it with Enqueue; Drain
 * swaps the whole list out under the lock, then hands the actions one by one to detail::Guarded.
 * BindMainThread records the calling thread's id, which IsMainThread compares with its own caller.
 */
#include "platform/engine/main_thread_dispatcher.h"

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/engine/guard.h"

namespace engine {
namespace {

struct Queue {
    std::mutex mutex;
    std::vector<std::function<void()>> actions;
    std::atomic<bool> bound{false};
    std::thread::id mainThread;
};

Queue& queue() {
    static Queue* q = new Queue();  // outlives static teardown; worker threads may still post
    return *q;
}

}  // namespace

void MainThreadDispatcher::Enqueue(std::function<void()> action) {
    if (!action) return;
    Queue& q = queue();
    std::lock_guard lock(q.mutex);
    q.actions.push_back(std::move(action));
}

bool MainThreadDispatcher::IsMainThread() {
    Queue& q = queue();
    if (!q.bound.load(std::memory_order_acquire)) return true;
    return q.mainThread == std::this_thread::get_id();
}

void MainThreadDispatcher::BindMainThread() {
    Queue& q = queue();
    // The id is written before the release store, so a reader whose acquire load sees true also
    // sees this id.
    q.mainThread = std::this_thread::get_id();
    q.bound.store(true, std::memory_order_release);
}

void MainThreadDispatcher::UnbindMainThread() { queue().bound.store(false, std::memory_order_release); }

std::size_t MainThreadDispatcher::PendingCount() {
    Queue& q = queue();
    std::lock_guard lock(q.mutex);
    return q.actions.size();
}

void MainThreadDispatcher::Drain() {
    Queue& q = queue();
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(q.mutex);
        // Swapping lets the batch run unlocked, so an action may call Enqueue without deadlocking
        // on the mutex.
        batch.swap(q.actions);
    }
    // Actions posted while draining wait for the next frame.
    for (auto& action : batch) detail::Guarded("a dispatched action", action);
}

void MainThreadDispatcher::Clear() {
    Queue& q = queue();
    // Declared outside the locked block so the callbacks are destroyed after the mutex is
    // released; their destructors may post again.
    std::vector<std::function<void()>> dropped;
    {
        std::lock_guard lock(q.mutex);
        dropped.swap(q.actions);
    }
}

}  // namespace engine
