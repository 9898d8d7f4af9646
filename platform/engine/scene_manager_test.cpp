#include "platform/engine/scene_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/testing/runtime_fixture.h"
#include "platform/engine/time.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using Trace = std::vector<std::string>;

Trace* g_trace = nullptr;

// Records the life-cycle hooks only, so frame hooks don't crowd the traces.
struct Lifecycle : Behaviour {
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void Note(const char* hook) {
        if (g_trace) g_trace->push_back(name() + ":" + hook);
    }
};

std::vector<std::string> RootNames(const Scene& scene) {
    std::vector<std::string> names;
    for (GameObject* g : scene.GetRootGameObjects()) names.push_back(g->name());
    return names;
}

class SceneTest : public orvel::testing::RuntimeTest {
protected:
    SceneTest() {
        g_trace = &trace;
        for (std::string name : {"A", "B", "C"}) {
            SceneRegistry::Register(name, [this, name](Scene scene) {
                trace.push_back("build " + name + " in " + scene.name());
                GameObject::Create(name + "1");
                GameObject::Create(name + "2")->AddComponent<Lifecycle>();
            });
        }
        SceneManager::sceneLoaded += [this](Scene s, LoadSceneMode mode) {
            trace.push_back("loaded " + s.name() + (mode == LoadSceneMode::Single ? " single" : " additive"));
        };
        SceneManager::sceneUnloaded += [this](Scene s) { trace.push_back("unloaded " + s.name()); };
    }
    ~SceneTest() override {
        g_trace = nullptr;
        for (const char* name : {"A", "B", "C"}) SceneRegistry::Unregister(name);
    }
    Trace trace;
};

TEST_F(SceneTest, SingleAndAdditiveLoadsThenAnUnload) {
    GameObject* manager = GameObject::Create("Manager");
    Object::DontDestroyOnLoad(manager);
    EXPECT_EQ(manager->scene().name(), "DontDestroyOnLoad");
    GameObject* loose = GameObject::Create("Loose");  // in the untitled scene

    AsyncOperation a = SceneManager::LoadSceneAsync("A");
    EXPECT_FALSE(a.isDone());
    runtime.RunFrame();
    EXPECT_TRUE(a.isDone());
    EXPECT_EQ(GameObject::Find("Loose"), nullptr);
    (void)loose;
    SceneManager::LoadSceneAsync("B", LoadSceneMode::Additive);
    SceneManager::LoadSceneAsync("C", LoadSceneMode::Additive);
    runtime.RunFrame();
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "A");  // additive loads leave it
    GameObject* late = GameObject::Create("Late");
    EXPECT_EQ(late->scene().name(), "A");

    AsyncOperation unload = SceneManager::UnloadSceneAsync("B");
    runtime.RunFrame();
    EXPECT_TRUE(unload.isDone());
    EXPECT_THAT(trace, ElementsAre("unloaded Untitled", "build A in A", "A2:Awake", "A2:OnEnable", "loaded A single",
                                   "A2:Start", "build B in B", "B2:Awake", "B2:OnEnable", "loaded B additive",
                                   "build C in C", "C2:Awake", "C2:OnEnable", "loaded C additive", "B2:Start",
                                   "C2:Start", "B2:OnDisable", "B2:OnDestroy", "unloaded B"));
    EXPECT_EQ(SceneManager::sceneCount(), 2);
    EXPECT_THAT(RootNames(SceneManager::GetSceneByName("A")), ElementsAre("A1", "A2", "Late"));
    EXPECT_THAT(RootNames(SceneManager::GetSceneAt(1)), ElementsAre("C1", "C2"));
    EXPECT_FALSE(SceneManager::GetSceneByName("B").IsValid());

    // A single load replaces every scene; the kept object lives on.
    Ref<GameObject> kept(manager);
    SceneManager::LoadSceneAsync("B");
    runtime.RunFrames(2);
    EXPECT_TRUE(kept);
    EXPECT_EQ(GameObject::Find("Manager"), manager);
    EXPECT_EQ(GameObject::Find("A1"), nullptr);
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "B");
}

TEST_F(SceneTest, LoadActivatesInTheNextFrameAndRepeatsMakeInstances) {
    SceneManager::LoadSceneAsync("A");
    runtime.RunFrame();
    trace.clear();
    Runtime::AddTick([&] { trace.push_back("tick " + std::to_string(Time::frameCount())); });
    runtime.RunFrame();
    SceneManager::LoadSceneAsync("B", LoadSceneMode::Additive);
    SceneManager::LoadSceneAsync("B", LoadSceneMode::Additive);
    EXPECT_EQ(SceneManager::GetSceneByName("B").IsValid(), false);
    runtime.RunFrame();  // at step 2 of frame 3, before its ticks
    EXPECT_THAT(trace, ElementsAre("tick 2", "build B in B", "B2:Awake", "B2:OnEnable", "loaded B additive",
                                   "build B in B", "B2:Awake", "B2:OnEnable", "loaded B additive", "tick 3",
                                   "B2:Start", "B2:Start"));
    EXPECT_EQ(SceneManager::sceneCount(), 3);
    EXPECT_NE(SceneManager::GetSceneAt(1), SceneManager::GetSceneAt(2));
    EXPECT_EQ(SceneManager::GetSceneAt(1).name(), SceneManager::GetSceneAt(2).name());

    EXPECT_TRUE(SceneManager::SetActiveScene(SceneManager::GetSceneAt(2)));
    EXPECT_EQ(GameObject::Create("placed")->scene(), SceneManager::GetSceneAt(2));
}

TEST_F(SceneTest, UnknownSceneFailsTheOperationAndLogs) {
    AsyncOperation op = SceneManager::LoadSceneAsync("Nowhere");
    EXPECT_TRUE(op.isDone());
    EXPECT_TRUE(op.hasError());
    EXPECT_TRUE(log.Contains("Scene 'Nowhere' couldn't be loaded"));
    EXPECT_TRUE(SceneManager::UnloadSceneAsync("Nowhere").hasError());
    runtime.RunFrame();
    EXPECT_EQ(SceneManager::sceneCount(), 0);
}

Routine LoadAndWait(Trace* trace) {
    AsyncOperation op = SceneManager::LoadSceneAsync("C", LoadSceneMode::Additive);
    op.SetAllowSceneActivation(false);
    co_await WaitUntil([&] { return op.progress() >= 0.9f; });
    trace->push_back("held");
    op.SetAllowSceneActivation(true);
    co_await op;
    trace->push_back("awaited C, level time " + std::to_string(Time::timeSinceLevelLoad()));
}

TEST_F(SceneTest, HeldActivationAndAwaitingALoad) {
    SceneManager::LoadSceneAsync("A");
    runtime.RunFor(1.0);
    EXPECT_NEAR(Time::timeSinceLevelLoad(), 1.0f - 1.0f / 60, 1e-4f);
    trace.clear();
    Runtime::StartCoroutine(LoadAndWait(&trace));
    runtime.RunFrames(3);
    EXPECT_THAT(trace, ElementsAre("held", "build C in C", "C2:Awake", "C2:OnEnable", "loaded C additive", "C2:Start",
                                   "awaited C, level time 0.000000"));
}

}  // namespace
}  // namespace engine
