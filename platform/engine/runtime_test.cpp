/*
 * Tests the frame loop through what its callbacks record. Most tests run on a fixture with a
 * virtual clock: hooks append words to a shared trace, a fixed number of frames runs, and the
 * order of the trace shows which step called what. Two tests build their own Runtime on a real
 * clock to check pacing, stop requests and how the wait is shared among io waiters. Settings made
 * on Application are reset at the end of the tests that change them, because they are not part of
 * the Runtime.
 */
#include "platform/engine/runtime.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/date_time.h"
#include "platform/engine/application.h"
#include "platform/engine/game_object.h"
#include "platform/engine/main_thread_dispatcher.h"
#include "platform/engine/testing/runtime_fixture.h"
#include "platform/engine/time.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using Trace = std::vector<std::string>;

class RuntimeLoopTest : public orvel::testing::RuntimeTest {
protected:
    Trace trace;
};

// Derives from Object so that a delegate bound to it can tell when it has been destroyed. The
// trace is borrowed and must outlive it.
struct Pump : Object {
    Trace* trace;
    explicit Pump(Trace* t) : trace(t) {}
    void Tick() { trace->push_back("pump"); }
};

TEST_F(RuntimeLoopTest, TicksRegisterOnceAndRemovalDuringThePassHolds) {
    Pump pump(&trace);
    auto tick = Runtime::Tick::From<&Pump::Tick>(&pump);
    Runtime::AddTick(tick);
    Runtime::AddTick(tick);  // no effect
    // Declared ahead and captured by reference, because the token exists only after the later
    // AddTick, while the remover must be registered first to run before its target.
    DelegateToken second = 0;
    Runtime::AddTick([&] {
        trace.push_back("remover");
        Runtime::RemoveTick(second);  // removed during the pass: does not run in it
    });
    second = Runtime::AddTick([&] { trace.push_back("second"); });
    runtime.RunFrames(2);
    // One pump per frame shows that the second AddTick added nothing. The entry for second is
    // marked before the pass reaches it, so it is missing even from the first frame.
    EXPECT_THAT(trace, ElementsAre("pump", "remover", "pump", "remover"));

    trace.clear();
    Runtime::RemoveTick(tick);
    runtime.RunFrame();
    EXPECT_THAT(trace, ElementsAre("remover"));
}

TEST_F(RuntimeLoopTest, TickBoundToADestroyedObjectIsDropped) {
    auto pump = std::make_unique<Pump>(&trace);
    Runtime::AddTick(Runtime::Tick::From<&Pump::Tick>(pump.get()));
    runtime.RunFrame();
    // Destroyed without RemoveTick: the next pass finds the delegate no longer alive and drops the
    // entry instead of calling it.
    pump.reset();
    runtime.RunFrames(2);
    EXPECT_THAT(trace, ElementsAre("pump"));
}

TEST_F(RuntimeLoopTest, ExceptionsInTicksAndDispatchedActionsEndOnlyThatCall) {
    int failing = 0;
    Runtime::AddTick([&] {
        ++failing;
        throw std::runtime_error("tick failed");
    });
    Runtime::AddTick([&] { trace.push_back("next tick"); });
    MainThreadDispatcher::Enqueue([] { throw std::runtime_error("action failed"); });
    MainThreadDispatcher::Enqueue([&] { trace.push_back("next action"); });
    runtime.RunFrames(2);
    // A tick that throws stays registered, so two frames fail twice, while a dispatched action is
    // used up by its single run and is logged once.
    EXPECT_EQ(failing, 2);
    EXPECT_THAT(trace, ElementsAre("next action", "next tick", "next tick"));
    EXPECT_EQ(log.Count("tick failed"), 2u);
    EXPECT_EQ(log.Count("action failed"), 1u);
}

TEST_F(RuntimeLoopTest, DispatchedActionsRunAtTheStartOfTheNextFrame) {
    MainThreadDispatcher::Enqueue([&] {
        trace.push_back("posted");
        MainThreadDispatcher::Enqueue([&] { trace.push_back("posted while draining"); });
    });
    Runtime::AddTick([&] { trace.push_back("tick " + std::to_string(Time::frameCount())); });
    EXPECT_TRUE(trace.empty());
    runtime.RunFrames(2);
    // The inner action is posted while frame 1 drains, yet it waits for the drain of frame 2 and
    // so comes after "tick 1". This keeps an action that posts itself again from holding up a
    // frame.
    EXPECT_THAT(trace, ElementsAre("posted", "tick 1", "posted while draining", "tick 2"));
}

// The first wait ends in the routines step and the second in the end-of-frame step of that same
// frame, so a single frame runs it to its end.
Routine Phases(Trace* trace) {
    co_await NextFrame();
    trace->push_back("routine");
    co_await WaitForEndOfFrame();
    trace->push_back("end of frame");
}

TEST_F(RuntimeLoopTest, PlainHooksRunInTheirSteps) {
    // Ticks are added in the reverse of their expected order, and the dispatcher action last, so
    // the trace can only come out right through the order of the steps.
    Runtime::AddTick([&] { trace.push_back("layout"); }, TickPhase::Layout);
    Runtime::AddTick([&] { trace.push_back("animation"); }, TickPhase::Animation);
    Runtime::AddTick([&] { trace.push_back("tick"); });
    Runtime::StartCoroutine(Phases(&trace));
    MainThreadDispatcher::Enqueue([&] { trace.push_back("dispatcher"); });
    runtime.RunFrame();
    EXPECT_THAT(trace, ElementsAre("dispatcher", "tick", "routine", "animation", "layout", "end of frame"));
}

TEST_F(RuntimeLoopTest, VirtualTimeAndClockInstant) {
    EXPECT_EQ(Runtime::UtcTicksNow(), orvel::testing::kStartTicks);
    // 60 frames of 1/60 s make one second, which has to show alike in scaled time, real time, UTC
    // ticks and DateTime.
    runtime.RunFrames(60);
    EXPECT_EQ(Time::frameCount(), 60);
    EXPECT_NEAR(Time::timeAsDouble(), 1.0, 1e-9);
    EXPECT_NEAR(Time::realtimeSinceStartupAsDouble(), 1.0, 1e-9);
    EXPECT_EQ(Runtime::UtcTicksNow(), orvel::testing::kStartTicks + Clock::kTicksPerSecond);
    EXPECT_EQ(base::DateTime::UtcNow().Ticks(), orvel::testing::kStartTicks + Clock::kTicksPerSecond);
    EXPECT_EQ(base::DateTime::UtcNow().ToString("o"), "2024-03-01T12:00:01.0000000Z");

    Time::SetTimeScale(0.0f);
    // With a scale of 0, scaled time stays at 1.0 while unscaled time goes on to 2.0. RunFor still
    // ends because it follows the clock, not scaled time.
    runtime.RunFor(1.0);
    EXPECT_NEAR(Time::timeAsDouble(), 1.0, 1e-9);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_NEAR(Time::unscaledTimeAsDouble(), 2.0, 1e-9);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 1.0f / 60.0f);

    int frames = 0;
    // The condition is checked once per frame, and 0.5 s holds about 30 frames, so the count stays
    // far below 1000 and the time-out ends the run.
    EXPECT_FALSE(runtime.RunUntil([&] { return ++frames > 1000; }, 0.5));
    // About 150 frames have run by now, so 200 is reached well within 10 s. The check before each
    // frame stops it at exactly 200.
    EXPECT_TRUE(runtime.RunUntil([&] { return Time::frameCount() >= 200; }, 10.0));
    EXPECT_EQ(Time::frameCount(), 200);
}

TEST_F(RuntimeLoopTest, VirtualFramesWaitForIoOnlyWhileSomethingIsOutstanding) {
    bool outstanding = false;
    std::vector<std::chrono::microseconds> waits;
    auto id = Runtime::AddIoWaiter([&] { return outstanding; },
                                   [&](std::chrono::microseconds budget) { waits.push_back(budget); });
    runtime.RunFrames(3);
    EXPECT_TRUE(waits.empty());
    outstanding = true;
    runtime.RunFrames(2);
    // One call per frame, even though the waiter returns at once and still reports work.
    ASSERT_EQ(waits.size(), 2u);
    for (auto w : waits) {
        EXPECT_GT(w.count(), 0);
        // Integer division gives 16666, the real-time budget of one virtual frame.
        EXPECT_LE(w.count(), 1000000 / 60);
    }
    Runtime::RemoveIoWaiter(id);
    // outstanding is still true here, so only the removal can explain that no further wait is
    // recorded.
    runtime.RunFrame();
    EXPECT_EQ(waits.size(), 2u);
}

TEST(RuntimeRealTime, RunHonoursStopRequests) {
    Runtime runtime(std::make_unique<RealClock>());
    Application::SetTargetFrameRate(200);
    int frames = 0;
    Runtime::AddTick([&] {
        // Asked for inside the third frame, which still completes; Run sees the flag before
        // starting a fourth.
        if (++frames == 3) Runtime::RequestStop();
    });
    runtime.Run();
    EXPECT_EQ(frames, 3);
    EXPECT_GT(Time::realtimeSinceStartup(), 0.0f);
    Application::ResetForTests();
}

// Under real time the wait for the next frame goes to the io waiters: one that keeps finding
// activity is called again and again within that wait, turns are short while another waiter
// is also busy, no budget reaches past the frame's start, and the frame's steps (where results
// are delivered) come only after the wait.
TEST(RuntimeRealTime, TheWaitForTheNextFrameGoesToOutstandingIoWaiters) {
    Runtime runtime(std::make_unique<RealClock>());
    // Ten frames a second make the wait 100000 microseconds, long enough to tell the short shared
    // turns from the long one that follows.
    Application::SetTargetFrameRate(10);
    using std::chrono::microseconds;
    const microseconds frame(100000);
    Trace trace;
    int activeCalls = 0;
    std::vector<microseconds> quietBudgetsWhileActive, quietBudgets;
    // Reports work until it has been called three times, then leaves the other waiter alone.
    Runtime::AddIoWaiter([&] { return activeCalls < 3; },
                         [&](microseconds budget) {
                             EXPECT_LE(budget, frame);
                             ++activeCalls;
                             trace.push_back("active");
                         });
    // Always outstanding and sleeps through its whole budget, so long turns here would hold up the
    // active waiter.
    Runtime::AddIoWaiter([] { return true; },
                         [&](microseconds budget) {  // a socket with nothing to say
                             EXPECT_LE(budget, frame);
                             (activeCalls < 3 ? quietBudgetsWhileActive : quietBudgets).push_back(budget);
                             std::this_thread::sleep_for(budget);
                         });
    Runtime::AddTick([&] { trace.push_back("frame " + std::to_string(Time::frameCount())); });
    runtime.RunFrame();
    EXPECT_THAT(trace, ElementsAre("active", "active", "active", "frame 1"));
    ASSERT_FALSE(quietBudgetsWhileActive.empty());
    for (auto budget : quietBudgetsWhileActive) EXPECT_LE(budget, microseconds(1000));
    ASSERT_FALSE(quietBudgets.empty());
    // back() matters: the third active call raises the count before the quiet waiter's turn in the
    // same round, so the first entry in quietBudgets is still a short turn of at most 1000. The
    // last comes from a round with one busy waiter, with roughly 97000 left.
    EXPECT_GT(quietBudgets.back(), microseconds(1000));  // alone, it gets what is left of the wait
    Application::ResetForTests();
}

struct QuitListener : Behaviour {
    std::vector<std::string>* notes = nullptr;
    // Writes only if the flag is set, so a trace without this note proves that no frame ran after
    // quitting began.
    void Update() override {
        if (Application::isQuitting()) notes->push_back(name() + ": update while quitting");
    }
    void OnApplicationQuit() override {
        notes->push_back(name() + (Application::isQuitting() ? ": quit while quitting" : ": quit"));
    }
};

TEST_F(RuntimeLoopTest, QuitEndsTheLoopAfterTheQuitHooks) {
    for (const char* name : {"first", "disabled", "second"})
        GameObject::Create(name)->AddComponent<QuitListener>()->notes = &trace;
    GameObject::Find("disabled")->GetComponent<QuitListener>()->SetEnabled(false);
    // Quits from a tick in frame 2, before that frame's Update. The frame still finishes, and Run
    // acts on the request afterwards; the limit of 100 only keeps a failure from looping forever.
    Runtime::AddTick([] {
        if (Time::frameCount() == 2) Application::Quit();
    });
    EXPECT_FALSE(Application::isQuitting());
    runtime.Run(100);
    EXPECT_EQ(Time::frameCount(), 2);
    // Frames ran with the flag clear; every enabled hook saw it set, in object order.
    EXPECT_THAT(trace, ElementsAre("first: quit while quitting", "second: quit while quitting"));
    EXPECT_TRUE(Application::isQuitting());  // still set until the Runtime has torn the scenes down
    Application::ResetForTests();
}

}  // namespace
}  // namespace engine
