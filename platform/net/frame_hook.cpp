/*
 * Ties a network pump to the current Runtime through a tick and an io waiter, both calling back
 * into the functions given to the constructor.
 */
#include "platform/net/frame_hook.h"

#include "platform/engine/runtime.h"

namespace net::detail {

double EngineNow() {
    engine::Runtime* runtime = engine::Runtime::Current();
    return runtime ? runtime->clock().Now() : 0.0;
}

FrameHook::FrameHook(std::function<void()> tick, std::function<bool()> hasOutstanding,
                     std::function<void(std::chrono::microseconds)> waitForActivity)
    : m_tick(std::move(tick)),
      m_hasOutstanding(std::move(hasOutstanding)),
      m_waitForActivity(std::move(waitForActivity)) {}

bool FrameHook::Ensure() {
    if (!engine::Runtime::Current()) return false;
    // A member delegate: adding it again has no effect.
    engine::Runtime::AddTick(engine::Runtime::Tick::From<&FrameHook::RunTick>(this));
    // The waiter's closures have no such duplicate check, so a live token stands for "already
    // added".
    if (!m_registration.expired()) return true;
    auto registration = std::make_shared<char>();
    // Both closures share the token and hold a raw this, so the hook must outlive them.
    engine::Runtime::AddIoWaiter([this, registration] { return m_hasOutstanding(); },
                                 [this, registration](std::chrono::microseconds budget) {
                                     m_waitForActivity(budget);
                                 });
    m_registration = registration;
    return true;
}

}  // namespace net::detail
