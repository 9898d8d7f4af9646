#pragma once
// The one thread-safe way into the main thread: actions posted here run at the start of the
// next frame (step 1), in posting order. Everything else in the engine is main-thread only.
#include <cassert>
#include <functional>

namespace engine {

class MainThreadDispatcher {
public:
    static void Enqueue(std::function<void()> action);

    // True on the thread that created the Runtime (and when no Runtime exists).
    static bool IsMainThread();

    // Runtime's side: record the owning thread, and take the posted actions in order.
    static void BindMainThread();
    static void UnbindMainThread();
    static std::size_t PendingCount();
    static void Drain();
    static void Clear();
};

}  // namespace engine

// Debug check that main-thread-only state is touched from the main thread.
#define ORVEL_ASSERT_MAIN_THREAD(what) \
    assert(::engine::MainThreadDispatcher::IsMainThread() && what " is main-thread only")
