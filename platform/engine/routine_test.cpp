/*
 * Drives routines through the Runtime one frame at a time and checks when their bodies run, in
 * which order, and when their frames are freed. Most helper routines append to a Trace owned by
 * the test, so the expected order reads as a list, while FrameGuard reports the destruction of a
 * frame. The raw pointers handed to the helpers refer to test locals, which must stay alive as
 * long as the routine can still be resumed.
 */
#include "platform/engine/routine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/runtime.h"
#include "platform/engine/testing/runtime_fixture.h"
#include "platform/engine/time.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using Trace = std::vector<std::string>;

// Marks its flag when the frame holding it is destroyed.
struct FrameGuard {
    std::shared_ptr<bool> destroyed;
    ~FrameGuard() {
        if (destroyed) *destroyed = true;
    }
};

// `name` is taken by value because the frame lives on after the call that created it; a reference
// to a caller's temporary would dangle at the first resume.
Routine Steps(Trace* trace, std::string name, int waits) {
    trace->push_back(name + ":begin");
    for (int i = 0; i < waits; ++i) {
        co_await NextFrame();
        trace->push_back(name + ":" + std::to_string(i + 1));
    }
}

class RoutineTest : public orvel::testing::RuntimeTest {};

TEST_F(RoutineTest, CreatedRoutineRunsNothingAndStartRunsToFirstWait) {
    Trace trace;
    {
        // Held unstarted for two frames and then dropped, so neither the passing frames nor the
        // destruction may run the body.
        Routine dropped = Steps(&trace, "dropped", 1);
        runtime.RunFrames(2);
    }
    runtime.RunFrames(2);
    EXPECT_TRUE(trace.empty());

    Coroutine c = Runtime::StartCoroutine(Steps(&trace, "r", 2));
    EXPECT_THAT(trace, ElementsAre("r:begin"));
    EXPECT_TRUE(c.isRunning());
    runtime.RunFrame();
    EXPECT_THAT(trace, ElementsAre("r:begin", "r:1"));
    runtime.RunFrame();
    EXPECT_TRUE(c.isDone());
}

// Both variants record unscaled time, so their results can be compared on one clock.
Routine RecordResume(double* resumedAt, bool realtime) {
    if (realtime) {
        co_await WaitForSecondsRealtime(1);
    } else {
        co_await WaitForSeconds(1);
    }
    *resumedAt = Time::realtimeSinceStartupAsDouble();
}

TEST_F(RoutineTest, ScaledWaitFollowsTimeScaleRealtimeWaitDoesNot) {
    // At half speed one scaled second takes 1 / 0.5 = 2 real seconds. A result still at -1 would
    // mean that the wait did not end within the 3 seconds run.
    Time::SetTimeScale(0.5f);
    double scaled = -1, real = -1;
    Runtime::StartCoroutine(RecordResume(&scaled, false));
    Runtime::StartCoroutine(RecordResume(&real, true));
    runtime.RunFor(3.0);
    EXPECT_NEAR(scaled, 2.0, 1e-6);
    EXPECT_NEAR(real, 1.0, 1e-6);
}

Routine Child(Trace* trace) {
    trace->push_back("child:begin");
    co_await NextFrame();
    trace->push_back("child:end");
}

// The guard is a local of the outer frame, so the flag is set when that frame ends, by return or
// by stop.
Routine Parent(Trace* trace, std::shared_ptr<bool> destroyed) {
    FrameGuard guard{std::move(destroyed)};
    trace->push_back("parent:begin");
    co_await Child(trace);
    trace->push_back("parent:after-child");
    co_await NextFrame();
    trace->push_back("parent:end");
}

TEST_F(RoutineTest, NestedRoutineStartsInPlaceAndResumesItsCaller) {
    Trace trace;
    Runtime::StartCoroutine(Parent(&trace, nullptr));
    EXPECT_THAT(trace, ElementsAre("parent:begin", "child:begin"));
    runtime.RunFrame();
    // The child's end hands control back within the same step, so both entries appear in frame 1.
    // The parent's own wait begins in that frame and therefore lasts until frame 2.
    EXPECT_THAT(trace, ElementsAre("parent:begin", "child:begin", "child:end", "parent:after-child"));
    runtime.RunFrame();
    EXPECT_EQ(trace.back(), "parent:end");
}

TEST_F(RoutineTest, StopEndsTheWholeChainAndFreesItsFrames) {
    Trace trace;
    auto destroyed = std::make_shared<bool>(false);
    Coroutine c = Runtime::StartCoroutine(Parent(&trace, destroyed));
    // The chain is parked, so the stop frees it inside the call. Its next-frame entry is still
    // queued but no longer current, and is skipped.
    Runtime::StopCoroutine(c);
    EXPECT_TRUE(*destroyed);
    EXPECT_TRUE(c.isDone());
    runtime.RunFrames(3);
    EXPECT_THAT(trace, ElementsAre("parent:begin", "child:begin"));
    Runtime::StopCoroutine(c);  // stopping a finished routine does nothing
}

Routine StopsItself(Trace* trace, std::shared_ptr<Coroutine> self) {
    trace->push_back("before-stop");
    Runtime::StopCoroutine(*self);
    trace->push_back("after-stop");  // a stop takes effect at the next suspension
    co_await NextFrame();
    trace->push_back("never");
}

// Waits a frame first: the part before the first wait runs inside StartCoroutine, before the
// handle is stored in `self`, and a stop made there would find it empty.
Routine StartsSelfStopper(Trace* trace, std::shared_ptr<Coroutine> self) {
    co_await NextFrame();
    co_await StopsItself(trace, self);
    trace->push_back("never");
}

TEST_F(RoutineTest, StopFromInsideARunningRoutineTakesEffectAtItsNextWait) {
    Trace trace;
    auto self = std::make_shared<Coroutine>();
    *self = Runtime::StartCoroutine(StartsSelfStopper(&trace, self));
    runtime.RunFrames(3);
    EXPECT_THAT(trace, ElementsAre("before-stop", "after-stop"));
    EXPECT_TRUE(self->isDone());
}

Routine Instant(int* count) {
    ++*count;
    co_return;
}

Routine LongChain(int* count, int n) {
    for (int i = 0; i < n; ++i) co_await Instant(count);
}

TEST_F(RoutineTest, LongChainsOfInstantChildrenDoNotGrowTheStack) {
    int count = 0;
    // Each child is entered and left through the runner's loop without a park, so all 200000 run
    // inside the start call. Resuming them from within one another could use stack for each one.
    Coroutine c = Runtime::StartCoroutine(LongChain(&count, 200000));
    EXPECT_EQ(count, 200000);
    EXPECT_TRUE(c.isDone());
}

Routine Throws(Trace* trace) {
    trace->push_back("throws:begin");
    co_await NextFrame();
    throw std::runtime_error("boom in routine");
}

Routine CatchesChild(Trace* trace) {
    try {
        co_await Throws(trace);
    } catch (const std::runtime_error& e) {
        trace->push_back(std::string("caught:") + e.what());
    }
}

TEST_F(RoutineTest, ExceptionEndsOnlyThatRoutineAndIsLogged) {
    Trace trace;
    Coroutine bad = Runtime::StartCoroutine(Throws(&trace));
    Coroutine good = Runtime::StartCoroutine(Steps(&trace, "good", 3));
    runtime.RunFrames(4);
    EXPECT_TRUE(bad.isDone());
    EXPECT_EQ(trace.back(), "good:3");
    EXPECT_EQ(log.Count("boom in routine"), 1u);

    trace.clear();
    Runtime::StartCoroutine(CatchesChild(&trace));
    runtime.RunFrame();
    EXPECT_THAT(trace, ElementsAre("throws:begin", "caught:boom in routine"));
    // The child's exception is kept in its promise and rethrown at the parent's co_await. Once
    // caught there it does not reach the outermost frame, so the count stays at 1.
    EXPECT_EQ(log.Count("boom in routine"), 1u);
}

// Awaiting a failed operation does not throw; the routine has to ask the operation for its error.
Routine AwaitOperation(AsyncOperation op, Trace* trace) {
    co_await op;
    trace->push_back(op.hasError() ? "failed:" + op.error() : "done");
}

TEST_F(RoutineTest, AwaitedOperationResumesInTheRoutineStepAfterItCompletes) {
    Trace trace;
    AsyncOperation ok = AsyncOperation::Create();
    AsyncOperation bad = AsyncOperation::Create();
    Runtime::StartCoroutine(AwaitOperation(ok, &trace));
    Runtime::StartCoroutine(AwaitOperation(bad, &trace));
    runtime.RunFrames(2);
    EXPECT_TRUE(trace.empty());
    ok.Complete();
    bad.Fail("unreachable");
    bad.Complete();  // a second completion does nothing
    // Completion only queues the routines. They run in the next frame's step, in the order in
    // which the operations completed.
    EXPECT_TRUE(trace.empty());
    runtime.RunFrame();
    EXPECT_THAT(trace, ElementsAre("done", "failed:unreachable"));

    int calls = 0;
    ok.OnCompleted([&](const AsyncOperation&) { ++calls; });  // already done: at once
    EXPECT_EQ(calls, 1);
    Runtime::StartCoroutine(AwaitOperation(ok, &trace));  // done: no wait at all
    EXPECT_EQ(trace.back(), "done");
}

Routine AwaitCoroutine(Coroutine target, Trace* trace, std::string name) {
    co_await target;
    trace->push_back(name);
}

TEST_F(RoutineTest, AwaitingAStartedRoutineResumesWhenItFinishesOrStops) {
    Trace trace;
    Coroutine finishing = Runtime::StartCoroutine(Steps(&trace, "a", 2));
    Coroutine stopped = Runtime::StartCoroutine(Steps(&trace, "b", 5));
    Runtime::StartCoroutine(AwaitCoroutine(finishing, &trace, "after-a"));
    Runtime::StartCoroutine(AwaitCoroutine(stopped, &trace, "after-b"));
    runtime.RunFrame();
    // The stop queues "after-b" between frames. In frame 2 the next-frame pass appends "a:2" and
    // queues "after-a"; the ready queue then runs both in order, so "after-b" comes first.
    Runtime::StopCoroutine(stopped);
    runtime.RunFrame();
    EXPECT_THAT(trace, ElementsAre("a:begin", "b:begin", "a:1", "b:1", "a:2", "after-b", "after-a"));
}

Routine WaitFor(bool* flag, bool until, Trace* trace) {
    if (until) {
        // The temporary lambda captures only a plain pointer, so it is trivially destructible and
        // passes the compile-time check in WaitUntil.
        co_await WaitUntil([flag] { return *flag; });
        trace->push_back("until");
    } else {
        co_await WaitWhile([flag] { return *flag; });
        trace->push_back("while");
    }
}

TEST_F(RoutineTest, ConditionWaitsAreCheckedEachFrame) {
    Trace trace;
    bool ready = false, busy = true;
    Runtime::StartCoroutine(WaitFor(&ready, true, &trace));
    Runtime::StartCoroutine(WaitFor(&busy, false, &trace));
    runtime.RunFrames(3);
    EXPECT_TRUE(trace.empty());
    ready = true;
    busy = false;
    runtime.RunFrame();
    EXPECT_THAT(trace, ElementsAre("until", "while"));

    bool already = true;
    Runtime::StartCoroutine(WaitFor(&already, true, &trace));  // true at once: no wait
    EXPECT_EQ(trace.back(), "until");
}

TEST_F(RoutineTest, RoutineEndsWhenTheObjectItBelongsToIsDestroyed) {
    Trace trace;
    auto owner = std::make_unique<Object>();
    auto destroyed = std::make_shared<bool>(false);
    Coroutine c = Runtime::StartCoroutine(Parent(&trace, destroyed), Ref<Object>(owner.get()));
    // The body is not resumed again: when its wait comes up, Step finds the object gone and kills
    // the chain, nested child included.
    owner.reset();
    runtime.RunFrames(3);
    EXPECT_THAT(trace, ElementsAre("parent:begin", "child:begin"));
    EXPECT_TRUE(*destroyed);
    EXPECT_TRUE(c.isDone());

    Ref<Object> gone;
    {
        Object temporary;
        gone = Ref<Object>(&temporary);
    }
    // Starting for an object that is already gone gives an invalid handle and runs nothing, so the
    // trace keeps its two entries.
    EXPECT_FALSE(Runtime::StartCoroutine(Steps(&trace, "orphan", 1), gone).valid());
    EXPECT_EQ(trace.size(), 2u);
}

Routine WaitForever(AsyncOperation op, std::shared_ptr<bool> destroyed) {
    FrameGuard guard{std::move(destroyed)};
    co_await op;
}

// Creates its own Runtime so that the test decides when it is destroyed. `never` outlives it, and
// the callback registered there holds the runner, yet the frame must already be freed.
TEST(RoutineShutdown, RuntimeShutdownFreesRoutinesThatStillWait) {
    auto destroyed = std::make_shared<bool>(false);
    AsyncOperation never = AsyncOperation::Create();
    {
        Runtime runtime;
        Runtime::StartCoroutine(WaitForever(never, destroyed));
        runtime.RunFrames(2);
        EXPECT_FALSE(*destroyed);
    }
    EXPECT_TRUE(*destroyed);
}

}  // namespace
}  // namespace engine
