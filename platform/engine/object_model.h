#pragma once
// The scene graph's bookkeeping, owned by the Runtime: scenes and their roots, the per-frame
// lists of components that override a frame hook, deferred activation while a tree is being
// built, the destroy queue and delayed calls. Not for use outside platform/engine.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/async_operation.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/timer_heap.h"

namespace engine::detail {

struct SceneData {
    std::string name;
    int handle = 0;
    bool loaded = true;
    bool kept = false;  // the objects kept across loads
    std::vector<std::unique_ptr<GameObject>> roots;
};

struct InvokeRecord {
    std::shared_ptr<LifeBlock> host;
    std::string name;
    std::function<void()> action;
    double repeatRate = 0;
    bool cancelled = false;
    bool done = false;
};

struct SceneRequest {
    bool load = true;
    std::string name;
    LoadSceneMode mode = LoadSceneMode::Single;
    std::shared_ptr<SceneData> target;  // the scene to unload
    AsyncOperation operation;
    int frame = 0;  // asked for in this frame
};

class ObjectModel {
public:
    ObjectModel();
    ~ObjectModel();
    ObjectModel(const ObjectModel&) = delete;
    ObjectModel& operator=(const ObjectModel&) = delete;

    static ObjectModel* Current();  // of the current Runtime; null without one

    // ---- scenes ----
    std::vector<std::shared_ptr<SceneData>> scenes;  // loaded, in load order
    std::shared_ptr<SceneData> activeScene;
    std::shared_ptr<SceneData> keptScene;
    std::shared_ptr<SceneData> buildingScene;  // new roots go here while a scene builds
    int nextSceneHandle = 1;

    std::shared_ptr<SceneData> NewScene(std::string name);
    const std::shared_ptr<SceneData>& SceneForNewRoot();
    static std::vector<std::unique_ptr<GameObject>>& Siblings(GameObject& object);
    static SceneData* SceneOf(const GameObject& object);
    void ForEachObject(const std::function<void(GameObject&)>& fn) const;
    void Keep(GameObject& root);  // DontDestroyOnLoad
    std::vector<SceneRequest> sceneRequests;
    void RunSceneRequests();  // step 2
    void Unload(const std::shared_ptr<SceneData>& scene);
    void ClearScene(SceneData& scene);  // destroys its roots
    void SetActive(const std::shared_ptr<SceneData>& scene);

    // ---- creation and activation ----
    GameObject* CreateObject(std::string name, GameObject* parent);
    // While a batch is open, Awake/OnEnable wait; closing the outermost batch runs them for
    // every object touched, parents first.
    void BeginBatch() { ++m_batchDepth; }
    void EndBatch();
    bool InBatch() const { return m_batchDepth > 0; }
    void Touch(GameObject& object);  // activation state may have changed
    void Touch(Component& component);
    void SyncTree(GameObject& root);
    void Sync(Component& component);
    // Takes a component out of every list, its routines and delayed calls with it.
    void Forget(Component& component);

    // ---- templates and copies ----
    GameObject* Build(std::string_view templateName, GameObject* parent);
    GameObject* Clone(const GameObject& original, GameObject* parent, bool worldPositionStays);

    // ---- hierarchy notices ----
    static void NotifyChildrenChanged(GameObject* parent);
    static void NotifyParentChanged(GameObject& root);

    // ---- destruction ----
    void MarkForDestroy(Object& object);
    void DestroyNow(Object& object);

    // ---- routines and delayed calls ----
    Coroutine StartRoutine(Component& host, Routine routine, const Object* owner);
    void StopRoutines(Component& component);
    std::shared_ptr<InvokeRecord> AddInvoke(const Object& host, std::string name, std::function<void()> action,
                                            double seconds, double repeatRate);

    // ---- frame steps ----
    void RunStarts();
    void RunFixedSteps();
    void RunUpdates();
    void RunInvokes();
    void RunLateUpdates();
    void RunDestroyQueue();
    void Broadcast(const std::function<void(Component&)>& hook);
    void Shutdown();

private:
    class ComponentList {
    public:
        explicit ComponentList(int slot) : m_slot(slot) {}
        void Add(Component* c);
        void Remove(Component* c);
        bool empty() const { return m_count == 0; }
        template <class F>
        void Run(F&& f) {
            ++m_running;
            const std::size_t n = m_items.size();
            for (std::size_t i = 0; i < n; ++i) {
                if (Component* c = m_items[i]) f(c);
            }
            --m_running;
            if (!m_running && m_holes) Compact();
        }

    private:
        void Compact();
        std::vector<Component*> m_items;
        int m_slot;
        std::size_t m_count = 0;
        std::size_t m_holes = 0;
        int m_running = 0;
    };

    GameObject* CloneTree(const GameObject& source, GameObject* parent);
    void CopyInto(const GameObject& source, GameObject& copy);
    void RegisterFrameHooks(Component& c);
    void UnregisterAll(Component& c);
    void DestroyObjectNow(GameObject& object);
    void DestroyComponentNow(Component& component);

    ComponentList m_starts{0};
    ComponentList m_fixed{1};
    ComponentList m_updates{2};
    ComponentList m_lates{3};
    int m_batchDepth = 0;
    std::vector<Ref<GameObject>> m_touched;
    unsigned m_epoch = 0;
    std::vector<Ref<Object>> m_destroyQueue;
    TimerHeap<std::shared_ptr<InvokeRecord>> m_timers;
};

}  // namespace engine::detail
