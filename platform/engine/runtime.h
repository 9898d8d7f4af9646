#pragma once
// The frame loop. Every frame runs the same nine steps, in this order:
//   1. actions posted through MainThreadDispatcher;
//   2. scenes whose load was asked for in an earlier frame activate; unloaded ones are destroyed;
//   3. ticks (TickPhase::Frame): plain objects such as the network pumps and heartbeats;
//   4. Start of components enabled since the last frame, fixed steps (FixedUpdate every
//      Time::fixedDeltaTime of scaled time), then Update;
//   5. delayed calls (Invoke) and routines whose wait is over;
//   6. ticks of TickPhase::Animation (animation stand-ins, cross-fades, particles);
//   7. LateUpdate, then ticks of TickPhase::Layout (layout rebuilds);
//   8. routines waiting for the end of the frame;
//   9. objects marked by Destroy are destroyed (OnDisable, OnDestroy); last, Input::EndFrame
//      ends this frame's presses, wheel and typed text.
// An exception escaping any user call above is logged and ends only that call or routine.
//
// One Runtime exists at a time; the static entry points act on it. Time comes from its Clock:
// real for the app, virtual (moved one frame at a time) for tests and scripted runs.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/engine/clock.h"
#include "platform/engine/event.h"
#include "platform/engine/routine.h"

namespace engine {

enum class TickPhase { Frame, Animation, Layout };

// Which step of the frame is running (Idle between frames).
enum class FramePhase { Idle, Dispatcher, Scenes, Ticks, Update, Routines, Animation, LateUpdate, EndOfFrame, Destroy };

namespace detail {
struct RuntimeImpl;
}

class Runtime {
public:
    using Tick = Delegate<void()>;

    // Without a clock: a virtual clock starting at the system's current UTC time.
    explicit Runtime(std::unique_ptr<Clock> clock = nullptr);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime* Current();

    Clock& clock();
    bool isVirtual() const;

    // Length of one virtual frame (default 1/60 s).
    void SetFrameSeconds(double seconds);
    double frameSeconds() const;

    // Frame driving. With a virtual clock each frame moves it by frameSeconds; with a real
    // clock frames are paced to Application::targetFrameRate (60 when not set).
    void RunFrame();
    void RunFrames(int count);
    void RunFor(double seconds);
    // Runs frames until `done` holds (checked before each frame); false on time-out.
    bool RunUntil(const std::function<bool()>& done, double timeoutSeconds);
    // The app's loop: runs until RequestStop or Application::Quit (or maxFrames frames, when
    // positive). On a quit, OnApplicationQuit reaches every component with
    // Application::isQuitting set, then PlayerPrefs are saved; isQuitting stays set while the
    // Runtime tears the scenes down.
    void Run(int maxFrames = -1);
    // Async-signal-safe: ends Run after the current frame.
    static void RequestStop();
    static bool stopRequested();

    // Per-frame ticks of plain objects. Adding an equal delegate again has no effect (member
    // delegates compare by target and member); a tick removed during the tick pass does not
    // run; a tick bound to a destroyed Object is dropped.
    static DelegateToken AddTick(Tick tick, TickPhase phase = TickPhase::Frame);
    static void RemoveTick(const Tick& tick, TickPhase phase = TickPhase::Frame);
    static void RemoveTick(DelegateToken token);

    // Network activity between frames. `waitForActivity(budget)` waits at most `budget` for
    // socket activity, moves that work on at the socket level and returns; what it brings is
    // delivered by the network's tick, never from inside the wait. Under virtual time each
    // waiter with outstanding work (a transfer, a handshake, a reply being awaited) is called
    // once before each frame, with what remains of the frame's 1/60 s of real time. Under real
    // time the wait until the next frame's start is spent in the waiters, called again and
    // again while work is outstanding and never past that start, so a round trip costs a
    // wake-up, not a frame. Nothing outstanding means a plain wait (real) or none (virtual).
    using IoWaiterId = int;
    static IoWaiterId AddIoWaiter(std::function<bool()> hasOutstanding,
                                  std::function<void(std::chrono::microseconds)> waitForActivity);
    static void RemoveIoWaiter(IoWaiterId id);

    // Routines not tied to a component; `owner`, when given, ends the routine once destroyed.
    static Coroutine StartCoroutine(Routine routine, Ref<Object> owner = {});
    static void StopCoroutine(const Coroutine& coroutine);

    // Application notices to every active, enabled component.
    static void SendApplicationPause(bool paused);
    static void SendApplicationFocus(bool focused);
    static void SendApplicationQuit();

    // The Runtime clock's current UTC time in 100-ns ticks (the system clock without a Runtime).
    static std::int64_t UtcTicksNow();

    static FramePhase phase();

    detail::RuntimeImpl& impl() { return *m_impl; }

private:
    void Step(double unscaledDelta);
    void WaitForIo();
    void WaitUntil(double due);

    std::unique_ptr<detail::RuntimeImpl> m_impl;
};

}  // namespace engine
