#pragma once
// Internal: a network pump's place in the frame loop. Keeps one per-frame tick and one io waiter
// registered with the current Runtime, and registers again once that Runtime has gone and
// another one runs (tests make one per case).
#include <chrono>
#include <functional>
#include <memory>

namespace net::detail {

// The current Runtime's clock, which network time-outs are measured on; 0 without a Runtime.
double EngineNow();

class FrameHook {
public:
    FrameHook(std::function<void()> tick, std::function<bool()> hasOutstanding,
              std::function<void(std::chrono::microseconds)> waitForActivity);

    // Registers with the current Runtime unless already done; false without a Runtime.
    bool Ensure();

private:
    void RunTick() { m_tick(); }

    std::function<void()> m_tick;
    std::function<bool()> m_hasOutstanding;
    std::function<void(std::chrono::microseconds)> m_waitForActivity;
    // Owned only by the waiter's closures: it expires when the Runtime holding them goes.
    std::weak_ptr<void> m_registration;
};

}  // namespace net::detail
