/*
 * Checks which handlers an event runs, how often and in what order, by having them append short
 * strings to the fixture's trace. Plain events come first, then the kinds with rules of their own:
 * WidgetEvent with persistent listeners, StaticEvent with the process reset, and Subscriptions,
 * which takes back a group of handlers. Several tests raise twice, because a change made during a
 * raise shows only in the next one.
 */
#include "platform/engine/event.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/main_thread_dispatcher.h"
#include "platform/engine/process_state.h"
#include "platform/engine/subscriptions.h"
#include "platform/engine/testing/runtime_fixture.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using Trace = std::vector<std::string>;

// FreeA and FreeB have no object or capture to carry a trace, so they reach the running test's
// through this pointer.
Trace* g_trace = nullptr;
void FreeA(int) { g_trace->push_back("freeA"); }
void FreeB(int) { g_trace->push_back("freeB"); }

// Derives from Object so that an event can tell when the target is gone. OnValue(1) on a listener
// named a records "a:1".
struct Listener : Object {
    std::string name;
    Trace* trace;
    Listener(std::string n, Trace* t) : name(std::move(n)), trace(t) {}
    void OnValue(int v) { trace->push_back(name + ":" + std::to_string(v)); }
    void OnOther(int) { trace->push_back(name + ":other"); }
};

// A plain class (not an engine Object): held by pointer, must unsubscribe itself.
struct Plain {
    Trace* trace;
    void OnValue(int) { trace->push_back("plain"); }
};

class EventTest : public orvel::testing::RuntimeTest {
protected:
    EventTest() { g_trace = &trace; }
    ~EventTest() override { g_trace = nullptr; }
    Trace trace;
};

TEST_F(EventTest, SubscriptionTable) {
    Listener a("a", &trace), b("b", &trace);
    auto A = Delegate<void(int)>::From<&Listener::OnValue>(&a);
    auto B = Delegate<void(int)>::From<&Listener::OnValue>(&b);
    auto AOther = Delegate<void(int)>::From<&Listener::OnOther>(&a);

    struct Case {
        const char* name;
        std::function<void(Event<int>&)> setup;
        Trace expected;
    };
    // Each row gets a new event, runs its setup and raises once with 1. Where the last equal one
    // goes, the list A, B, A loses its final A and yields a:1, b:1; dropping the first A would
    // give b:1, a:1.
    const std::vector<Case> cases = {
        {"empty raise is fine", [](Event<int>&) {}, {}},
        {"added twice runs twice", [&](Event<int>& e) { e += A; e += A; }, {"a:1", "a:1"}},
        {"removing once leaves one", [&](Event<int>& e) { e += A; e += A; e -= A; }, {"a:1"}},
        {"removing an absent one does nothing", [&](Event<int>& e) { e += A; e -= B; e -= AOther; }, {"a:1"}},
        {"the last equal one goes", [&](Event<int>& e) { e += A; e += B; e += A; e -= A; }, {"a:1", "b:1"}},
        {"same target, other member is another handler",
         [&](Event<int>& e) { e += A; e += AOther; e -= A; }, {"a:other"}},
        {"free functions compare by function", [&](Event<int>& e) { e += FreeA; e += FreeB; e -= FreeA; }, {"freeB"}},
        {"a fresh lambda never matches", [&](Event<int>& e) {
             // Two lambda expressions with the same text are still distinct closures, so the
             // removal finds nothing equal.
             e += [&](int) { trace.push_back("lambda"); };
             e -= [&](int) { trace.push_back("lambda"); };
         }, {"lambda"}},
        {"a lambda leaves by its token", [&](Event<int>& e) {
             auto t = (e += [&](int) { trace.push_back("lambda"); });
             e += A;
             e -= t;
         }, {"a:1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        trace.clear();
        Event<int> e;
        c.setup(e);
        e.Invoke(1);
        EXPECT_EQ(trace, c.expected);
    }
}

// Raise 1 still reaches b, which the lambda has just removed, but not c. Raise 2 walks a, the
// lambda and c; the lambda adds c once more, yet c:2 appears once because that copy waits too.
TEST_F(EventTest, RaiseRunsOverASnapshotInOrder) {
    Event<int> e;
    Listener a("a", &trace), b("b", &trace), c("c", &trace);
    auto B = Delegate<void(int)>::From<&Listener::OnValue>(&b);
    e += Delegate<void(int)>::From<&Listener::OnValue>(&a);
    e += [&](int) {
        e -= B;  // removing a later handler mid-raise does not stop it in this raise
        e += Delegate<void(int)>::From<&Listener::OnValue>(&c);  // added ones wait for the next
    };
    e += B;
    e.Invoke(1);
    EXPECT_THAT(trace, ElementsAre("a:1", "b:1"));
    trace.clear();
    e.Invoke(2);
    EXPECT_THAT(trace, ElementsAre("a:2", "c:2"));
}

TEST_F(EventTest, HandlerExceptionEndsTheRaiseAndReachesTheRaiser) {
    Event<int> e;
    Listener a("a", &trace);
    // The thrower must come before a: the empty trace then shows that later handlers do not run
    // after an exception.
    e += [](int) { throw std::runtime_error("handler failed"); };
    e += Delegate<void(int)>::From<&Listener::OnValue>(&a);
    EXPECT_THROW(e.Invoke(1), std::runtime_error);
    EXPECT_TRUE(trace.empty());
}

TEST_F(EventTest, HandlersOfDestroyedObjectsAreSkippedAndDropped) {
    Event<int> e;
    auto member = std::make_unique<Listener>("member", &trace);
    auto owner = std::make_unique<Listener>("owner", &trace);
    Plain plain{&trace};
    e += Delegate<void(int)>::From<&Listener::OnValue>(member.get());
    // The lambda holds only a raw pointer, which cannot reveal that the owner has died. Bind
    // receives the owner separately, and that link lets the event skip the call.
    e += Delegate<void(int)>::Bind(owner.get(), [t = &trace, o = owner.get()](int) { t->push_back(o->name); });
    e += Delegate<void(int)>::From<&Plain::OnValue>(&plain);
    e.Invoke(1);
    EXPECT_THAT(trace, ElementsAre("member:1", "owner", "plain"));

    member.reset();
    owner.reset();  // both handlers would now touch freed memory
    trace.clear();
    e.Invoke(2);
    EXPECT_THAT(trace, ElementsAre("plain"));
    EXPECT_EQ(e.size(), 1u);
}

TEST_F(EventTest, WidgetEventRules) {
    WidgetEvent<> onClick;
    Listener a("a", &trace);
    auto A = Delegate<void(int)>::From<&Listener::OnValue>(&a);
    onClick.AddPersistentListener([&] { trace.push_back("template"); });
    auto clickA = [&] { A(0); };
    // One delegate is kept so that both adds and the later removal use equal values. clickA passes
    // 0 to the int handler, hence a:0.
    Delegate<void()> listener(clickA);
    onClick.AddListener(listener);
    onClick.AddListener(listener);
    // Each raise adds one more late listener for the following raise: none runs in the first, one
    // in the second, and two are subscribed when RemoveAllListeners runs.
    onClick.AddListener([&] {
        trace.push_back("adder");
        onClick.AddListener([&] { trace.push_back("late"); });
    });
    onClick.Invoke();
    EXPECT_THAT(trace, ElementsAre("template", "a:0", "a:0", "adder"));

    trace.clear();
    onClick.RemoveListener(listener);  // every equal listener goes
    onClick.Invoke();
    EXPECT_THAT(trace, ElementsAre("template", "adder", "late"));

    trace.clear();
    onClick.RemoveAllListeners();  // the template's listener stays
    onClick.Invoke();
    EXPECT_THAT(trace, ElementsAre("template"));
}

TEST_F(EventTest, OtherThreadsSubscribeThroughTheDispatcher) {
    // Each thread posts 120 add and remove pairs that cancel out, then 80 plain adds, so 200 - 120
    // = 80 subscriptions remain per target. This relies on a thread's posts running in order,
    // since a removal with nothing equal subscribed does nothing.
    constexpr int kThreads = 4, kAdds = 200, kRemoves = 120;
    Event<int> e;
    std::vector<std::unique_ptr<Listener>> targets;
    std::vector<int> calls(kThreads, 0);
    for (int t = 0; t < kThreads; ++t) targets.push_back(std::make_unique<Listener>(std::to_string(t), &trace));
    // Raising every frame while the threads post.
    Runtime::AddTick([&] { e.Invoke(0); });

    std::atomic<int> finished{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            auto handler = Delegate<void(int)>::From<&Listener::OnValue>(targets[t].get());
            for (int i = 0; i < kAdds; ++i) {
                // The closure may run after this thread has ended, so it copies the handler, which
                // is local to the thread.
                MainThreadDispatcher::Enqueue([&e, handler] { e += handler; });
                if (i < kRemoves) MainThreadDispatcher::Enqueue([&e, handler] { e -= handler; });
            }
            // Counted after the last post, so once the main thread sees all four finished,
            // PendingCount covers everything still to run.
            ++finished;
        });
    }
    while (finished.load() < kThreads || MainThreadDispatcher::PendingCount() > 0) runtime.RunFrame();
    for (auto& th : threads) th.join();
    trace.clear();
    e.Invoke(7);
    for (const auto& line : trace) ++calls[std::stoi(line.substr(0, line.find(':')))];
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(calls[t], kAdds - kRemoves) << "thread " << t;
}

TEST_F(EventTest, UseOffTheMainThreadIsCaughtInDebugBuilds) {
#ifndef NDEBUG
    // The threadsafe style re-executes the test binary for the child process instead of only
    // forking, which suits a statement that starts threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Event<int> e;
    EXPECT_DEATH(std::thread([&] { e += FreeA; }).join(), "main-thread only");
#endif
}

// A static event of this file, as a hub's are.
StaticEvent<int> g_staticEvent;

// g_staticEvent outlives this test and its listener. After the reset it is empty, so raising it
// with 1 records nothing and only plain's a:2 shows.
TEST_F(EventTest, TheProcessResetEmptiesStaticEventsOnly) {
    Listener a("a", &trace);
    Event<int> plain;
    g_staticEvent += Delegate<void(int)>::From<&Listener::OnValue>(&a);
    plain += Delegate<void(int)>::From<&Listener::OnValue>(&a);
    {
        StaticEvent<int> gone;  // forgets itself: the reset below must not reach it
        gone += [](int) {};
    }
    ResetProcessState();
    g_staticEvent(1);
    plain(2);
    EXPECT_THAT(trace, ElementsAre("a:2"));
}

TEST_F(EventTest, SubscriptionsRemoveWhatTheyAddedAndNothingElse) {
    Listener a("a", &trace), b("b", &trace);
    auto A = Delegate<void(int)>::From<&Listener::OnValue>(&a);
    Event<int> event;
    WidgetEvent<int> clicked;
    event += A;  // the subscriber's own, before
    {
        Subscriptions subscriptions;
        // Equal to the handler already on the event, so a runs twice inside the scope. Leaving the
        // scope must take back one A, not both.
        subscriptions.Add(event, A);
        subscriptions.Add(event, Delegate<void(int)>::From<&Listener::OnValue>(&b));
        subscriptions.Add(event, [&](int v) { trace.push_back("lambda:" + std::to_string(v)); });
        subscriptions.Add(clicked, Delegate<void(int)>::From<&Listener::OnOther>(&b));
        EXPECT_EQ(subscriptions.size(), 4u);
        event(1);
        clicked.Invoke(1);
        EXPECT_THAT(trace, ElementsAre("a:1", "a:1", "b:1", "lambda:1", "b:other"));
    }
    EXPECT_EQ(event.size(), 1u);
    EXPECT_EQ(clicked.listenerCount(), 0u);
    trace.clear();
    event(2);
    EXPECT_THAT(trace, ElementsAre("a:2"));
}

// Clear removes both subscriptions, the running one included. The raise under way still reaches
// second from its snapshot, while raise 2 finds nothing, so the trace holds a single pair.
TEST_F(EventTest, SubscriptionsClearedFromInsideARaiseEndFromTheNext) {
    Event<int> event;
    Subscriptions subscriptions;
    subscriptions.Add(event, [&](int) {
        trace.push_back("first");
        subscriptions.Clear();
    });
    subscriptions.Add(event, [&](int) { trace.push_back("second"); });
    event(1);
    event(2);
    EXPECT_THAT(trace, ElementsAre("first", "second"));
    EXPECT_TRUE(subscriptions.empty());
    EXPECT_EQ(event.size(), 0u);
}

}  // namespace
}  // namespace engine
