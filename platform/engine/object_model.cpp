/*
 * Drives the life of scene objects and their components. A change of activation arrives through
 * Touch, which calls Sync at once or, inside a batch, when EndBatch closes it; Sync compares the
 * wanted state with m_live and runs Awake, OnEnable or OnDisable. It also files components in the
 * per-frame lists that the Run steps walk later. Destruction goes the other way: mark, disable,
 * OnDestroy, empty the Refs, then free. Hooks may re-enter nearly every method here, so flags are
 * set before a hook is called and targets are often held as Refs.
 */
#include "platform/engine/object_model.h"

#include <algorithm>
#include <string>

#include "platform/engine/debug.h"
#include "platform/engine/guard.h"
#include "platform/engine/runtime.h"
#include "platform/engine/runtime_impl.h"
#include "platform/engine/time.h"

namespace engine::detail {
namespace {

// Calls a hook; an escaping exception is logged and ends only that call. The label is built
// only when something was thrown, so the hot per-frame loops pay nothing for it.
template <class F>
void CallHook(Component& c, const char* hook, F&& f) {
    try {
        f();
    } catch (...) {
        LogCurrentException(std::string(hook) + " of '" + c.name() + "'");
    }
}

// Needs a current Runtime: the pointer is used without a check.
RoutineScheduler& Scheduler() { return Runtime::Current()->impl().routines; }

// Empties every Ref to the object while its memory still exists; the destructor later writes the
// same null again.
void KillLife(Object& object) { object.lifeBlock()->object = nullptr; }

}  // namespace

ObjectModel::ObjectModel() {
    keptScene = std::make_shared<SceneData>();
    keptScene->name = "DontDestroyOnLoad";
    // NewScene counts handles up from 1, so -1 can't collide with a loaded scene.
    keptScene->handle = -1;
    keptScene->kept = true;
}

ObjectModel::~ObjectModel() { Shutdown(); }

ObjectModel* ObjectModel::Current() {
    Runtime* runtime = Runtime::Current();
    return runtime ? runtime->impl().objects.get() : nullptr;
}

// ---- scenes --------------------------------------------------------------------------------

std::shared_ptr<SceneData> ObjectModel::NewScene(std::string name) {
    auto scene = std::make_shared<SceneData>();
    scene->name = std::move(name);
    scene->handle = nextSceneHandle++;
    return scene;
}

const std::shared_ptr<SceneData>& ObjectModel::SceneForNewRoot() {
    // A scene under construction wins over the active one, so roots made by its builder land in
    // it.
    if (buildingScene) return buildingScene;
    if (!activeScene) {
        // Objects made before any scene load live in an untitled scene, as in the editor.
        activeScene = NewScene("Untitled");
        scenes.push_back(activeScene);
    }
    return activeScene;
}

std::vector<std::unique_ptr<GameObject>>& ObjectModel::Siblings(GameObject& object) {
    // A child is owned by its parent's list, a root by its scene's list.
    if (object.m_parent) return object.m_parent->m_children;
    return object.m_scene->roots;
}

SceneData* ObjectModel::SceneOf(const GameObject& object) {
    // CreateObject sets m_scene on roots alone, so the answer is read from the top of the tree.
    const GameObject* g = &object;
    while (g->m_parent) g = g->m_parent;
    return g->m_scene.get();
}

void ObjectModel::ForEachObject(const std::function<void(GameObject&)>& fn) const {
    // Walks the live root lists, so `fn` must not add or remove roots; Broadcast gathers its
    // targets first for this reason. Kept objects come last.
    auto walk = [&](const SceneData& scene) {
        for (const auto& root : scene.roots) root->ForEachInHierarchy(fn, true);
    };
    for (const auto& scene : scenes) walk(*scene);
    walk(*keptScene);
}

void ForEachObject(const std::function<void(GameObject&)>& fn) {
    if (ObjectModel* model = ObjectModel::Current()) model->ForEachObject(fn);
}

// ---- creation and activation ---------------------------------------------------------------

GameObject* ObjectModel::CreateObject(std::string name, GameObject* parent) {
    std::unique_ptr<GameObject> object(new GameObject(std::move(name)));
    GameObject* raw = object.get();
    if (parent) {
        // The object is linked into its parent or scene before Touch, because Sync asks whether it
        // is active in the hierarchy.
        raw->m_parent = parent;
        parent->m_children.push_back(std::move(object));
    } else {
        raw->m_scene = SceneForNewRoot();
        raw->m_scene->roots.push_back(std::move(object));
    }
    Transform::HierarchyChanged();
    Touch(*raw);
    if (parent) NotifyChildrenChanged(parent);
    return raw;
}

void ObjectModel::EndBatch() {
    // Closing an inner batch just lowers the depth. The outermost close drains the list, and since
    // the depth is then 0, a Touch from a hook syncs at once.
    if (--m_batchDepth > 0) return;
    while (!m_touched.empty()) {
        std::vector<Ref<GameObject>> touched;
        touched.swap(m_touched);
        // A new epoch lets each pass skip objects it has already covered. If parent P and child C
        // were both touched, SyncTree(P) stamps C too, and C's own entry is passed over.
        ++m_epoch;
        for (auto& ref : touched) {
            if (GameObject* g = ref.Get()) {
                if (g->m_syncEpoch != m_epoch) SyncTree(*g);
            }
        }
    }
}

void ObjectModel::Touch(GameObject& object) {
    if (InBatch()) {
        m_touched.emplace_back(&object);
    } else {
        SyncTree(object);
    }
}

void ObjectModel::Touch(Component& component) {
    if (InBatch()) {
        // Queues the whole object, so its other components are synced as well; Sync does nothing
        // for those already in the right state.
        m_touched.emplace_back(component.m_gameObject);
    } else {
        Sync(component);
    }
}

void ObjectModel::SyncTree(GameObject& root) {
    // Snapshot first: the hooks may change the hierarchy under us.
    std::vector<Ref<GameObject>> objects;
    // The root is taken even when it is inactive itself: switching it off must still reach the
    // descendants that were live through it.
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        if (g->m_destroying) continue;
        objects.emplace_back(g);
        // Pushed in reverse so that they pop in sibling order, with each parent ahead of its
        // children.
        for (auto it = g->m_children.rbegin(); it != g->m_children.rend(); ++it) {
            // An inactive child stays inactive whatever its parent does.
            if ((*it)->m_activeSelf) stack.push_back(it->get());
        }
    }
    std::vector<Ref<Component>> components;
    for (auto& ref : objects) {
        GameObject* g = ref.Get();
        if (!g) continue;
        g->m_syncEpoch = m_epoch;
        // Listed when the object's turn comes, so components added to it by earlier hooks in this
        // pass are included.
        components.clear();
        for (auto& c : g->m_components) components.emplace_back(c.get());
        for (auto& c : components) {
            if (Component* live = c.Get()) Sync(*live);
        }
    }
}

void ObjectModel::Sync(Component& c) {
    GameObject* g = c.m_gameObject;
    if (c.m_destroying || g->m_destroying) return;
    bool active = g->activeInHierarchy();
    // Routines stop when the object goes inactive; merely disabling the component leaves them
    // running.
    if (!active) StopRoutines(c);
    if (active && !c.m_awoken) {
        // Set before the call, so a nested Sync can't run Awake twice. m_enabled isn't consulted:
        // a disabled component on an active object still awakes.
        c.m_awoken = true;
        Ref<Component> alive(&c);
        CallHook(c, "Awake", [&] { c.Awake(); });
        // Awake may have destroyed the component or switched its object off. `alive` must be
        // tested first, since `c` can't be read once it is gone; then the active state is read
        // again.
        if (!alive || c.m_destroying) return;
        active = g->activeInHierarchy();
    }
    const bool want = active && c.m_enabled;
    if (want && !c.m_live) {
        // Updated before OnEnable, so a Sync nested in that hook sees a live component and can
        // disable it properly.
        c.m_live = true;
        if (!(c.m_frameHooks & kStartHook)) c.m_started = true;  // nothing to wait for
        // Frame hooks wait for Start. A component that has already started, such as one being
        // enabled again, goes straight back into its frame lists.
        if (c.m_started) {
            RegisterFrameHooks(c);
        } else {
            m_starts.Add(&c);
        }
        CallHook(c, "OnEnable", [&] { c.OnEnable(); });
    } else if (!want && c.m_live) {
        c.m_live = false;
        UnregisterAll(c);
        CallHook(c, "OnDisable", [&] { c.OnDisable(); });
    }
}

void ObjectModel::Forget(Component& c) {
    UnregisterAll(c);
    StopRoutines(c);
    // The records stay in the timer heap; RunInvokes drops them when they come due.
    for (auto& inv : c.m_invokes) inv->cancelled = true;
}

void ObjectModel::RegisterFrameHooks(Component& c) {
    if (c.m_frameHooks & kFixedUpdateHook) m_fixed.Add(&c);
    if (c.m_frameHooks & kUpdateHook) m_updates.Add(&c);
    if (c.m_frameHooks & kLateUpdateHook) m_lates.Add(&c);
}

void ObjectModel::UnregisterAll(Component& c) {
    // Removing from a list the component isn't in does nothing, so no check is needed.
    m_starts.Remove(&c);
    m_fixed.Remove(&c);
    m_updates.Remove(&c);
    m_lates.Remove(&c);
}

// ---- hierarchy notices ---------------------------------------------------------------------

void ObjectModel::NotifyChildrenChanged(GameObject* parent) {
    if (!parent || parent->m_destroying) return;
    // Held as Refs because one component's hook may destroy another on the same object.
    std::vector<Ref<Component>> components;
    for (auto& c : parent->m_components) components.emplace_back(c.get());
    for (auto& ref : components) {
        if (Component* c = ref.Get()) {
            CallHook(*c, "OnTransformChildrenChanged", [&] { c->OnTransformChildrenChanged(); });
        }
    }
}

void ObjectModel::NotifyParentChanged(GameObject& root) {
    std::vector<Ref<Component>> components;
    // The whole subtree is gathered before the first hook, which may itself rearrange it.
    root.ForEachInHierarchy([&](GameObject& g) {
        for (auto& c : g.m_components) components.emplace_back(c.get());
    });
    for (auto& ref : components) {
        if (Component* c = ref.Get()) CallHook(*c, "OnTransformParentChanged", [&] { c->OnTransformParentChanged(); });
    }
}

// ---- destruction ---------------------------------------------------------------------------

void ObjectModel::MarkForDestroy(Object& object) {
    if (auto* g = dynamic_cast<GameObject*>(&object)) {
        // The pending flag keeps a second request out of the queue.
        if (g->m_pendingDestroy || g->m_destroying) return;
        g->m_pendingDestroy = true;
    } else if (auto* c = dynamic_cast<Component*>(&object)) {
        if (c->m_pendingDestroy || c->m_destroying) return;
        if (c == c->m_gameObject->m_transform) {
            Debug::LogError("Can't destroy the Transform of '" + c->name() + "'; destroy the GameObject instead");
            return;
        }
        c->m_pendingDestroy = true;
    } else {
        return;
    }
    // Queued as a Ref, so an object destroyed earlier by other means reads empty when the queue
    // runs.
    m_destroyQueue.emplace_back(&object);
}

void ObjectModel::DestroyNow(Object& object) {
    if (auto* g = dynamic_cast<GameObject*>(&object)) {
        DestroyObjectNow(*g);
    } else if (auto* c = dynamic_cast<Component*>(&object)) {
        if (c == c->m_gameObject->m_transform) {
            Debug::LogError("Can't destroy the Transform of '" + c->name() + "'; destroy the GameObject instead");
            return;
        }
        DestroyComponentNow(*c);
    }
}

void ObjectModel::DestroyObjectNow(GameObject& object) {
    if (object.m_destroying) return;
    std::vector<GameObject*> all;
    std::vector<GameObject*> stack{&object};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        all.push_back(g);
        for (auto it = g->m_children.rbegin(); it != g->m_children.rend(); ++it) stack.push_back(it->get());
    }
    // Marked first: hooks below can no longer change this subtree (re-parent, add, destroy).
    for (GameObject* g : all) {
        g->m_destroying = true;
        for (auto& c : g->m_components) c->m_destroying = true;
    }
    for (GameObject* g : all) {
        // Every OnDisable in the subtree runs before the first OnDestroy, so OnDestroy sees all of
        // it already switched off.
        for (auto& c : g->m_components) {
            StopRoutines(*c);
            for (auto& inv : c->m_invokes) inv->cancelled = true;
            if (c->m_live) {
                c->m_live = false;
                UnregisterAll(*c);
                CallHook(*c, "OnDisable", [&] { c->OnDisable(); });
            }
        }
    }
    for (GameObject* g : all) {
        for (auto& c : g->m_components) {
            // A component that never awoke gets no OnDestroy.
            if (c->m_awoken) CallHook(*c, "OnDestroy", [&] { c->OnDestroy(); });
        }
    }
    // The whole subtree's Refs are emptied before anything is freed, so destructors can't reach a
    // half-deleted neighbour through one.
    for (GameObject* g : all) {
        KillLife(*g);
        for (auto& c : g->m_components) KillLife(*c);
    }
    // Read now, because `object` is gone after doomed.reset().
    GameObject* parent = object.m_parent;
    auto& siblings = Siblings(object);
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& p) { return p.get() == &object; });
    std::unique_ptr<GameObject> doomed;
    if (it != siblings.end()) {
        // Moved out and erased first, so the sibling list is already consistent when the
        // destructors run.
        doomed = std::move(*it);
        siblings.erase(it);
    }
    doomed.reset();
    Transform::HierarchyChanged();
    NotifyChildrenChanged(parent);
}

void ObjectModel::DestroyComponentNow(Component& c) {
    if (c.m_destroying) return;
    c.m_destroying = true;
    StopRoutines(c);
    for (auto& inv : c.m_invokes) inv->cancelled = true;
    if (c.m_live) {
        c.m_live = false;
        UnregisterAll(c);
        CallHook(c, "OnDisable", [&] { c.OnDisable(); });
    }
    if (c.m_awoken) CallHook(c, "OnDestroy", [&] { c.OnDestroy(); });
    KillLife(c);
    auto& list = c.m_gameObject->m_components;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
    if (it != list.end()) {
        // Freed at the end of this block, after the list has dropped its entry.
        std::unique_ptr<Component> doomed = std::move(*it);
        list.erase(it);
    }
}

void ObjectModel::RunDestroyQueue() {
    // Hooks may queue more objects while a batch runs; those are destroyed in this same call.
    while (!m_destroyQueue.empty()) {
        std::vector<Ref<Object>> batch;
        batch.swap(m_destroyQueue);
        for (auto& ref : batch) {
            if (Object* o = ref.Get()) DestroyNow(*o);
        }
    }
}

// ---- routines and delayed calls ------------------------------------------------------------

Coroutine ObjectModel::StartRoutine(Component& host, Routine routine, const Object* owner) {
    GameObject* g = host.m_gameObject;
    // An inactive object is refused, but a disabled component on an active object may start
    // routines.
    if (host.m_destroying || g->m_destroying || !g->activeInHierarchy()) {
        Debug::LogError("Coroutine couldn't be started because the game object '" + g->name() + "' is inactive");
        return {};
    }
    auto& mine = host.m_routines;
    // Finished runners are pruned here, which keeps the list from growing with every start.
    mine.erase(std::remove_if(mine.begin(), mine.end(), [](const auto& r) { return r->over; }), mine.end());
    auto runner = Scheduler().Prepare(std::move(routine), &host, owner);
    if (!runner) return {};
    mine.push_back(runner);  // before it runs: its first step may deactivate the host
    return Scheduler().Launch(runner);
}

void ObjectModel::StopRoutines(Component& component) {
    if (component.m_routines.empty()) return;
    // Moved out first, so a call that leads back here while a routine is stopping finds an empty
    // list.
    auto routines = std::move(component.m_routines);
    component.m_routines.clear();
    for (auto& r : routines) Scheduler().Stop(r);
}

std::shared_ptr<InvokeRecord> ObjectModel::AddInvoke(const Object& host, std::string name,
                                                     std::function<void()> action, double seconds,
                                                     double repeatRate) {
    auto record = std::make_shared<InvokeRecord>();
    // Sharing the life block lets the record notice the host's death without keeping the host
    // alive.
    record->host = host.lifeBlock();
    record->name = std::move(name);
    record->action = std::move(action);
    record->repeatRate = repeatRate;
    // A negative delay counts as zero.
    m_timers.Push(Time::timeAsDouble() + std::max(seconds, 0.0), Time::frameCount(), record);
    return record;
}

void ObjectModel::RunInvokes() {
    const int frame = Time::frameCount();
    m_timers.RunDue(
        Time::timeAsDouble(), frame,
        [](const std::shared_ptr<InvokeRecord>& r) {
            if (r->cancelled || !r->host->object) r->done = true;
            return r->done;
        },
        [&](const std::shared_ptr<InvokeRecord>& r, double wake) {
            Guarded("Invoke of '" + r->name + "'", r->action);
            // Checked again after the action, which may have cancelled its own record or destroyed
            // the host.
            if (r->repeatRate > 0 && !r->cancelled && r->host->object) {
                // Timed from `wake`, not from the current clock, so lateness doesn't add up: wake
                // 2.0 with rate 0.5 gives 2.5, even when the clock reads 2.1.
                m_timers.Push(wake + r->repeatRate, frame, r);
            } else {
                r->done = true;
            }
        });
}

// ---- frame steps ---------------------------------------------------------------------------

void ObjectModel::RunStarts() {
    // One pass covers the entries present when it began. Components enabled by a Start are
    // appended and picked up by the next turn of this loop, within the same step.
    while (!m_starts.empty()) {
        m_starts.Run([&](Component* c) {
            m_starts.Remove(c);
            if (c->m_started) return;
            c->m_started = true;
            Ref<Component> alive(c);
            CallHook(*c, "Start", [&] { c->Start(); });
            // If Start disabled the component, Sync registers it on the next enable, as m_started
            // is now set.
            if (alive && c->m_live) RegisterFrameHooks(*c);
        });
    }
}

void ObjectModel::RunFixedSteps() {
    auto& t = Times();
    // Catches up in whole steps: with a step of 0.02, fixedTime 1.00 and time 1.05 it runs to 1.02
    // and 1.04, and the rest waits. The tolerance admits a step that rounding puts just past the
    // clock. The step must be above zero for the loop to end.
    while (t.fixedTime + t.fixedDeltaTime <= t.time + TimerHeap<int>::kTolerance) {
        t.fixedTime += t.fixedDeltaTime;
        // Time advances even with nobody listening, so a component registered later doesn't face a
        // backlog.
        if (m_fixed.empty()) continue;
        t.inFixedStep = true;
        m_fixed.Run([](Component* c) { CallHook(*c, "FixedUpdate", [&] { c->FixedUpdate(); }); });
        t.inFixedStep = false;
    }
}

void ObjectModel::RunUpdates() {
    // A component removed during the pass leaves a null entry and is skipped; one added during it
    // waits for the next pass.
    m_updates.Run([](Component* c) { CallHook(*c, "Update", [&] { c->Update(); }); });
}

void ObjectModel::RunLateUpdates() {
    m_lates.Run([](Component* c) { CallHook(*c, "LateUpdate", [&] { c->LateUpdate(); }); });
}

void ObjectModel::Broadcast(const std::function<void(Component&)>& hook) {
    std::vector<Ref<Component>> targets;
    ForEachObject([&](GameObject& g) {
        if (!g.activeInHierarchy()) return;
        for (auto& c : g.m_components) {
            if (c->m_live) targets.emplace_back(c.get());
        }
    });
    for (auto& ref : targets) {
        if (Component* c = ref.Get()) CallHook(*c, "an application notice", [&] { hook(*c); });
    }
}

void ObjectModel::ClearScene(SceneData& scene) {
    std::size_t skipped = 0;  // roots already being destroyed further up the stack
    // Indexes afresh each turn because hooks may change the list. With roots A (being destroyed),
    // B and C, A is stepped over, B goes, C moves into its place and goes too.
    while (scene.roots.size() > skipped) {
        GameObject* root = scene.roots[skipped].get();
        if (root->m_destroying) {
            ++skipped;
            continue;
        }
        DestroyObjectNow(*root);
    }
}

void ObjectModel::Shutdown() {
    // Objects go first, while scenes and queues still exist for their hooks; whatever those hooks
    // queue is then discarded below. A second call finds nothing left to do.
    for (auto& scene : scenes) ClearScene(*scene);
    ClearScene(*keptScene);
    // Tells whoever still shares a scene that it is no longer loaded.
    for (auto& scene : scenes) scene->loaded = false;
    scenes.clear();
    activeScene.reset();
    buildingScene.reset();
    m_destroyQueue.clear();
    m_timers.Clear();
    m_touched.clear();
}

// ---- per-frame lists -----------------------------------------------------------------------

void ObjectModel::ComponentList::Add(Component* c) {
    // A slot holds the component's index in this list, negative when absent, so adding twice has
    // no effect.
    if (c->m_slots[m_slot] >= 0) return;
    c->m_slots[m_slot] = static_cast<int>(m_items.size());
    m_items.push_back(c);
    ++m_count;
}

void ObjectModel::ComponentList::Remove(Component* c) {
    int slot = c->m_slots[m_slot];
    if (slot < 0) return;
    // Leaves a hole instead of shifting, so the other slots and a running pass keep valid indexes.
    m_items[static_cast<std::size_t>(slot)] = nullptr;
    c->m_slots[m_slot] = -1;
    --m_count;
    ++m_holes;
    // Compacts when holes exceed both 32 and half the list: 36 holes in 70 entries qualify, 33
    // don't. During a pass this is left to the end of the outermost Run.
    if (!m_running && m_holes > 32 && m_holes > m_items.size() / 2) Compact();
}

void ObjectModel::ComponentList::Compact() {
    std::size_t out = 0;
    for (Component* c : m_items) {
        if (!c) continue;
        // Order is kept and slots are rewritten to match: A, hole, C becomes A at 0 and C at 1.
        // `out` can't overtake the read position, so working in place loses nothing.
        c->m_slots[m_slot] = static_cast<int>(out);
        m_items[out++] = c;
    }
    m_items.resize(out);
    m_holes = 0;
}

}  // namespace engine::detail
