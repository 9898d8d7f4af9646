/*
 * Exercises components through a real runtime: order of steps within a frame, life-cycle hooks,
 * deferred destruction, routines, event handlers, delayed calls and application notices. Most
 * tests build objects, advance the runtime by frames or seconds, and compare a shared trace of
 * strings with the exact expected sequence. Recorder components write to that trace through the
 * static Recorder::sink, which the fixture points at its own member. Tests clear the trace after
 * set-up so that only the step under test is compared.
 */
#include "platform/engine/component.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/main_thread_dispatcher.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/testing/recorder.h"
#include "platform/engine/testing/runtime_fixture.h"
#include "platform/engine/time.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using orvel::testing::Recorder;
using orvel::testing::Trace;

class ComponentTest : public orvel::testing::RuntimeTest {
protected:
    ComponentTest() { Recorder::sink = &trace; }
    // The trace member is destroyed before the base fixture, so the sink is emptied here; hooks
    // that run during the base's teardown then find no trace to write to.
    ~ComponentTest() override { Recorder::sink = nullptr; }
    Trace trace;
};

// Awake is not a per-frame hook, so overriding it sets no bit.
struct Passive : Behaviour {
    void Awake() override {}
};
struct Ticking : Behaviour {
    void Update() override {}
};
// The private override makes &T::LateUpdate inaccessible to FrameHooksOf, which takes its else
// branch and still sets the bit.
struct PrivateLate : Behaviour {
private:
    void LateUpdate() override {}
};
static_assert(detail::FrameHooksOf<Passive>() == 0, "no frame hook overridden: no per-frame cost");
// The address of an inherited hook has type void (Component::*)(), while an override's names the
// derived class. For Ticking only Update differs, which gives exactly kUpdateHook.
static_assert(detail::FrameHooksOf<Ticking>() == detail::kUpdateHook);
static_assert(detail::FrameHooksOf<PrivateLate>() == detail::kLateUpdateHook);

// Destroys its own object in Update; its routine logs the frame steps it wakes in.
class FrameProbe : public Recorder {
public:
    void Update() override {
        Recorder::Update();
        // The object stays until the end of this frame, so its routine, LateUpdate and
        // end-of-frame wait still run after this call.
        if (Time::frameCount() == 2) Destroy(gameObject());
    }
    void Start() override {
        Recorder::Start();
        StartCoroutine(Steps());
    }
    // Started from Start in frame 1, it runs only to the first NextFrame there, so its first note
    // comes in frame 2.
    Routine Steps() {
        for (;;) {
            co_await NextFrame();
            Note("routine");
            co_await WaitForEndOfFrame();
            Note("end of frame");
        }
    }
};

// Only Start, so the trace shows where Start falls among the frame's steps.
struct StartProbe : Behaviour {
    void Start() override {
        // The sink is null outside a ComponentTest's lifetime.
        if (Recorder::sink) Recorder::sink->push_back(name() + ":Start");
    }
};

TEST_F(ComponentTest, FrameRunsItsStepsInOrder) {
    GameObject::Create("probe")->AddComponent<FrameProbe>();
    Runtime::AddTick([&] { trace.push_back("tick"); });
    Runtime::AddTick([&] { trace.push_back("animation"); }, TickPhase::Animation);
    Runtime::AddTick([&] { trace.push_back("layout"); }, TickPhase::Layout);
    SceneRegistry::Register("Level", [&](Scene) {
        trace.push_back("scene");
        GameObject::Create("fresh")->AddComponent<StartProbe>();  // enabled at step 2, started at step 4
    });
    // A warm-up frame takes the probe's Start out of the way, so the trace of frame 2 holds no
    // "probe:Start".
    runtime.RunFrame();
    trace.clear();
    MainThreadDispatcher::Enqueue([&] { trace.push_back("dispatcher"); });
    SceneManager::LoadSceneAsync("Level", LoadSceneMode::Additive);
    runtime.RunFrame();  // frame 2: the first with a fixed step (0.02 s)
    // The callback captures this test by reference, so its registration must not outlast the test.
    SceneRegistry::Unregister("Level");
    EXPECT_THAT(trace, ElementsAre("dispatcher", "scene", "tick", "fresh:Start", "probe:FixedUpdate", "probe:Update", "probe:routine",
                                   "animation", "probe:LateUpdate", "layout", "probe:end of frame",
                                   "probe:OnDisable", "probe:OnDestroy"));
}

TEST_F(ComponentTest, LifeCycleHooks) {
    Time::SetFixedDeltaTime(1000);  // keep fixed steps out of this trace
    GameObject* go = GameObject::Create("a");
    auto* r = go->AddComponent<Recorder>();
    // Both hooks ran inside AddComponent, before any frame; Start waits for the next one.
    EXPECT_THAT(trace, ElementsAre("a:Awake", "a:OnEnable"));
    runtime.RunFrames(2);
    EXPECT_THAT(trace, ElementsAre("a:Awake", "a:OnEnable", "a:Start", "a:Update", "a:LateUpdate", "a:Update",
                                   "a:LateUpdate"));

    trace.clear();
    // The frame spent disabled adds no Update, and enabling again brings OnEnable but not a second
    // Start, which runs once per component.
    r->SetEnabled(false);
    runtime.RunFrame();
    r->SetEnabled(true);
    runtime.RunFrame();
    EXPECT_THAT(trace, ElementsAre("a:OnDisable", "a:OnEnable", "a:Update", "a:LateUpdate"));

    // On an inactive object nothing wakes until it is activated.
    trace.clear();
    GameObject* sleeper = GameObject::Create("b");
    sleeper->SetActive(false);
    sleeper->AddComponent<Recorder>();
    runtime.RunFrame();
    EXPECT_THAT(trace, ElementsAre("a:Update", "a:LateUpdate"));
    trace.clear();
    sleeper->SetActive(true);
    EXPECT_THAT(trace, ElementsAre("b:Awake", "b:OnEnable"));

    // Destroying an object that never woke calls none of its hooks.
    trace.clear();
    GameObject* never = GameObject::Create("c");
    never->SetActive(false);
    never->AddComponent<Recorder>();
    // All the objects are destroyed before the frame runs, yet "a" and "b" live through it: "b"
    // even gets its first Start and Update, and the closing hooks come after LateUpdate. "c" never
    // woke, so it leaves no entry.
    Object::Destroy(never);
    Object::Destroy(never);  // twice does nothing
    Object::Destroy(go);
    Object::Destroy(sleeper);
    runtime.RunFrame();
    EXPECT_THAT(trace, ElementsAre("b:Start", "a:Update", "b:Update", "a:LateUpdate", "b:LateUpdate", "a:OnDisable",
                                   "a:OnDestroy", "b:OnDisable", "b:OnDestroy"));
}

TEST_F(ComponentTest, DeactivatingAParentDisablesTheActiveSubtreeOnly) {
    GameObject* root = GameObject::Create("root");
    GameObject* child = GameObject::Create("child", root->transform());
    GameObject* off = GameObject::Create("off", child->transform());
    // "off" is inactive by its own flag, so switching the root off and on again changes nothing
    // for it, and its Recorder never wakes. The child keeps its own flag set and follows the root
    // both ways.
    off->SetActive(false);
    child->AddComponent<Recorder>();
    off->AddComponent<Recorder>();
    trace.clear();
    root->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    root->SetActive(true);
    EXPECT_THAT(trace, ElementsAre("child:OnDisable", "child:OnEnable"));
    EXPECT_FALSE(off->activeInHierarchy());
}

TEST_F(ComponentTest, RefReadsEmptyTheFrameAfterDestroy) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", parent->transform());
    // Both Refs point below the destroyed parent, so the test also covers destruction reaching
    // children and their components.
    Ref<Recorder> component(child->AddComponent<Recorder>());
    Ref<GameObject> childRef(child);
    bool seenInLateUpdate = false;
    struct Checker : Behaviour {
        std::function<void()> check;
        void LateUpdate() override { check(); }
    };
    GameObject::Create("checker")->AddComponent<Checker>()->check = [&] {
        // Limited to frame 1, the frame of the Destroy; the checker lives on and runs again in the
        // second frame, where the Ref is already empty and would overwrite the result.
        if (Time::frameCount() == 1) seenInLateUpdate = static_cast<bool>(component);
    };
    Object::Destroy(parent);
    EXPECT_TRUE(component);  // still there until the end of the frame
    runtime.RunFrame();
    EXPECT_TRUE(seenInLateUpdate);
    EXPECT_FALSE(component);
    EXPECT_FALSE(childRef);
    EXPECT_TRUE(component == nullptr);
    Object::Destroy(component.Get());  // destroying what is gone does nothing
    runtime.RunFrame();
}

// A script looking objects up by name in the frame of a Destroy must be able to tell the
// doomed one from its replacement: both are found until the frame ends.
TEST_F(ComponentTest, TheDestroyMarkIsReadableUntilTheObjectGoes) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", parent->transform());
    GameObject* other = GameObject::Create("other");
    Ref<GameObject> childRef(child);
    Object::Destroy(parent);
    // Shares its name with the doomed object, so only the mark tells them apart for now.
    GameObject* replacement = GameObject::Create("parent");
    EXPECT_TRUE(parent->markedForDestroy());
    EXPECT_TRUE(child->markedForDestroy());
    EXPECT_FALSE(other->markedForDestroy());
    EXPECT_FALSE(replacement->markedForDestroy());
    // The replacement has no child, so this path can only lead through the doomed parent.
    EXPECT_EQ(GameObject::Find("parent/child"), child);
    // Destroying a component marks nothing of its object.
    Object::Destroy(other->AddComponent<Passive>());
    EXPECT_FALSE(other->markedForDestroy());
    runtime.RunFrame();
    EXPECT_FALSE(childRef);
    EXPECT_EQ(GameObject::Find("parent"), replacement);

    // A delayed Destroy marks the object only once its delay is over.
    Object::Destroy(replacement, 0.5f);
    // 0.3 s falls short of the 0.5 s delay; the second run brings the total to 0.6 s and passes
    // it.
    runtime.RunFor(0.3);
    EXPECT_FALSE(replacement->markedForDestroy());
    // Taken while the object still exists, because the raw pointer cannot be used to ask
    // afterwards.
    Ref<GameObject> late(replacement);
    runtime.RunFor(0.3);
    EXPECT_FALSE(late);
}

struct Thrower : Behaviour {
    int updates = 0;
    void Update() override {
        // Counted before the throw, so the counter shows that the runtime called Update again
        // after the first exception.
        ++updates;
        throw std::runtime_error("update failed");
    }
};

TEST_F(ComponentTest, ExceptionInUpdateEndsOnlyThatCall) {
    auto* bad = GameObject::Create("bad")->AddComponent<Thrower>();
    GameObject::Create("good")->AddComponent<Recorder>();
    runtime.RunFrames(2);
    // Two calls, two log lines and two updates of "good": the exception neither disables its
    // component nor cuts the frame short for others.
    EXPECT_EQ(bad->updates, 2);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "good:Update"), 2);
    EXPECT_EQ(log.Count("Exception in Update of 'bad': update failed"), 2u);
}

// As a local in a routine, it reports when the coroutine frame is destroyed, even if the routine
// is suspended and never reaches its end. The flag is shared so it can be read after the frame has
// gone.
struct FrameGuard {
    std::shared_ptr<bool> destroyed;
    ~FrameGuard() {
        if (destroyed) *destroyed = true;
    }
};

class Spawner : public Behaviour {
public:
    Trace* trace = nullptr;
    std::shared_ptr<bool> parentFreed = std::make_shared<bool>(false);
    std::shared_ptr<bool> childFreed = std::make_shared<bool>(false);
    Coroutine coroutine;

    void Start() override {
        trace->push_back("start:begin");
        coroutine = StartCoroutine(Parent());
        trace->push_back("start:end");
    }
    Routine Child() {
        FrameGuard guard{childFreed};
        trace->push_back("child:wait");
        co_await WaitForSeconds(10);
        trace->push_back("child:never");
    }
    Routine Parent() {
        FrameGuard guard{parentFreed};
        trace->push_back("parent:begin");
        // Waits on a nested routine, so stopping the outer one has to free two coroutine frames.
        co_await Child();
        trace->push_back("parent:never");
    }
};

TEST_F(ComponentTest, RoutineFromStartRunsToItsFirstWaitAndDeactivationStopsTheChain) {
    GameObject* host = GameObject::Create("host");
    auto* spawner = host->AddComponent<Spawner>();
    spawner->trace = &trace;
    runtime.RunFrame();
    // "start:end" comes last because StartCoroutine runs the parent and its nested child inside
    // the call, up to the child's wait.
    EXPECT_THAT(trace, ElementsAre("start:begin", "parent:begin", "child:wait", "start:end"));
    EXPECT_TRUE(spawner->coroutine.isRunning());

    spawner->SetEnabled(false);  // disabling the component keeps its routines
    EXPECT_TRUE(spawner->coroutine.isRunning());
    spawner->SetEnabled(true);
    host->SetActive(false);
    // No frame has run since SetActive(false), so both coroutine frames were freed within that
    // call.
    EXPECT_TRUE(*spawner->parentFreed);
    EXPECT_TRUE(*spawner->childFreed);
    EXPECT_TRUE(spawner->coroutine.isDone());
    host->SetActive(true);
    // 11 s outlasts the child's 10 s wait. The trace staying at four entries shows that
    // reactivating the host neither resumes the old chain nor runs Start again.
    runtime.RunFor(11);
    EXPECT_EQ(trace.size(), 4u);

    // Starting on an inactive object is refused.
    host->SetActive(false);
    EXPECT_FALSE(spawner->StartCoroutine(spawner->Parent()).valid());
    EXPECT_TRUE(log.Contains("Coroutine couldn't be started because the game object 'host' is inactive"));
}

struct Host : Behaviour {};

struct View : Behaviour {
    Trace* trace = nullptr;
    Routine Download() {
        co_await NextFrame();
        trace->push_back("downloaded");  // touches this view: must never run once it is gone
        co_await NextFrame();
        trace->push_back("shown");  // the view lives until the end of the frame of Destroy
        co_await NextFrame();
        trace->push_back("never");
    }
};

TEST_F(ComponentTest, RoutineOnAnotherHostEndsWithTheObjectItBelongsTo) {
    auto* manager = GameObject::Create("manager")->AddComponent<Host>();
    GameObject* viewObject = GameObject::Create("view");
    auto* view = viewObject->AddComponent<View>();
    view->trace = &trace;
    // The manager hosts the routine, but passing the view as owner ties it to the view's life as
    // well.
    Coroutine c = manager->StartCoroutine(view->Download(), Ref<Object>(view));
    runtime.RunFrame();
    Object::Destroy(viewObject);
    // The first frame logged "downloaded". Of these three, the first logs "shown" and then removes
    // the view at its end, so the third wait never completes.
    runtime.RunFrames(3);
    EXPECT_THAT(trace, ElementsAre("downloaded", "shown"));
    EXPECT_TRUE(c.isDone());
    EXPECT_TRUE(manager->isActiveAndEnabled());
}

TEST_F(ComponentTest, AMemberRoutineStartedElsewhereEndsWithItsObjectUnasked) {
    auto* manager = GameObject::Create("manager")->AddComponent<Host>();
    GameObject* viewObject = GameObject::Create("view");
    auto* view = viewObject->AddComponent<View>();
    view->trace = &trace;
    // No owner is passed here, neither to the manager nor to the Runtime, yet both routines must
    // end with the view as in the test above. Each entry therefore appears twice and "never" not
    // at all.
    Coroutine c = manager->StartCoroutine(view->Download());
    Coroutine d = Runtime::StartCoroutine(view->Download());
    runtime.RunFrame();
    Object::Destroy(viewObject);
    runtime.RunFrames(3);
    EXPECT_THAT(trace, ElementsAre("downloaded", "downloaded", "shown", "shown"));
    EXPECT_TRUE(c.isDone());
    EXPECT_TRUE(d.isDone());
}

struct Subscriber : Behaviour {
    Trace* trace = nullptr;
    void OnScore(int v) { trace->push_back("member:" + std::to_string(v)); }
};

TEST_F(ComponentTest, HandlersOfADestroyedComponentAreNeverCalled) {
    Event<int> scored;
    GameObject* go = GameObject::Create("subscriber");
    auto* s = go->AddComponent<Subscriber>();
    s->trace = &trace;
    scored += Delegate<void(int)>::From<&Subscriber::OnScore>(s);
    // The lambda captures a raw pointer; binding it to the component is what keeps it from being
    // called once that component is destroyed.
    scored += Delegate<void(int)>::Bind(s, [s](int v) { s->trace->push_back("bound:" + std::to_string(v)); });
    scored.Invoke(1);
    Object::Destroy(go);
    scored.Invoke(2);  // destruction waits for step 9
    runtime.RunFrame();
    // Raising prunes handlers whose object has gone, so nothing is added to the trace and the
    // event counts as empty.
    scored.Invoke(3);
    EXPECT_THAT(trace, ElementsAre("member:1", "bound:1", "member:2", "bound:2"));
    EXPECT_TRUE(scored.empty());
}

TEST_F(ComponentTest, InvokeAndDelayedDestroy) {
    auto* host = GameObject::Create("host")->AddComponent<Host>();
    int once = 0, repeated = 0, cancelled = 0;
    host->Invoke("Once", [&] { ++once; }, 0.5f);
    host->InvokeRepeating("Tick", [&] { ++repeated; }, 0.1f, 0.25f);
    host->Invoke("Cancel", [&] { ++cancelled; }, 0.2f);
    EXPECT_TRUE(host->IsInvoking("Cancel"));
    host->CancelInvoke("Cancel");
    EXPECT_FALSE(host->IsInvoking("Cancel"));
    runtime.RunFor(1.0);
    EXPECT_EQ(once, 1);
    // The fifth call would be due at 1.1 s, beyond the second that was run.
    EXPECT_EQ(repeated, 4);  // 0.1, 0.35, 0.6, 0.85
    EXPECT_EQ(cancelled, 0);
    // The repeating call is still pending here, so this checks that the overload without a name
    // drops it too.
    host->CancelInvoke();
    EXPECT_FALSE(host->IsInvoking());

    Ref<GameObject> doomed(GameObject::Create("doomed"));
    Object::Destroy(doomed.Get(), 0.5f);
    runtime.RunFor(0.4);
    EXPECT_TRUE(doomed);
    runtime.RunFor(0.2);
    EXPECT_FALSE(doomed);
}

TEST_F(ComponentTest, ApplicationNoticesReachActiveEnabledComponents) {
    GameObject* on = GameObject::Create("on");
    on->AddComponent<Recorder>();
    GameObject::Create("child")->AddComponent<Recorder>();
    GameObject::Find("child")->transform()->SetParent(on->transform());
    // Three ways to be left out: a disabled component on an active object, an enabled one on an
    // inactive object, and below, one that is inactive only through its parent.
    GameObject::Create("disabled")->AddComponent<Recorder>()->SetEnabled(false);
    GameObject* off = GameObject::Create("off");
    off->AddComponent<Recorder>();
    GameObject::Create("under off")->AddComponent<Recorder>();
    GameObject::Find("under off")->transform()->SetParent(off->transform());
    off->SetActive(false);
    GameObject::Create("second")->AddComponent<Recorder>();
    // Drops the entries that building and deactivating the objects left behind.
    trace.clear();

    Runtime::SendApplicationPause(true);
    EXPECT_THAT(trace, ElementsAre("on:Pause", "child:Pause", "second:Pause"));
    trace.clear();
    Runtime::SendApplicationFocus(false);
    Runtime::SendApplicationFocus(true);
    EXPECT_THAT(trace, ElementsAre("on:Unfocus", "child:Unfocus", "second:Unfocus", "on:Focus", "child:Focus",
                                   "second:Focus"));
    trace.clear();
    Runtime::SendApplicationQuit();
    EXPECT_THAT(trace, ElementsAre("on:Quit", "child:Quit", "second:Quit"));
}

}  // namespace
}  // namespace engine
