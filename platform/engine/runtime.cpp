/*
 * Drives the engine frame by frame and keeps the callbacks that a frame calls. RunFrame settles
 * how much time has passed, giving io waiters with outstanding work a share of the wait, then Step
 * moves the shared time values and takes the frame through its phases. The static entry points
 * reach the live Runtime through g_current, which the constructor sets and the destructor clears,
 * so registrations belong to that Runtime and end with it. Ticks and io waiters are called through
 * Guarded, so one that throws does not keep the others from their turn.
 */
#include "platform/engine/runtime.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <thread>

#include "platform/base/date_time.h"
#include "platform/engine/application.h"
#include "platform/engine/debug.h"
#include "platform/engine/guard.h"
#include "platform/engine/input.h"
#include "platform/engine/main_thread_dispatcher.h"
#include "platform/engine/object_model.h"
#include "platform/engine/player_prefs.h"
#include "platform/engine/runtime_impl.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/screen.h"
#include "platform/engine/time.h"

namespace engine {
namespace {

std::atomic<Runtime*> g_current{nullptr};  // read by DateTime::UtcNow on any thread
// Not tied to one Runtime: the constructor clears it, so a request made before construction is
// dropped, and once set it stays set for later calls of Run on the same Runtime.
std::atomic<bool> g_stopRequested{false};

double RealtimeNow() { return g_current ? g_current.load()->clock().Now() : 0.0; }

// Callers turn the null result into their own empty value, 0 or an empty Coroutine. The calls that
// remove or stop something test g_current themselves and return without logging.
detail::RuntimeImpl* CurrentImpl(const char* what) {
    if (!g_current) {
        Debug::LogError(std::string(what) + " needs a Runtime");
        return nullptr;
    }
    return &g_current.load()->impl();
}

}  // namespace

namespace detail {

// Constructor and destructor are defined here because the header only forward-declares
// ObjectModel, and unique_ptr needs the complete type to delete it.
RuntimeImpl::RuntimeImpl() : objects(std::make_unique<ObjectModel>()) {}
RuntimeImpl::~RuntimeImpl() = default;

// An equal live entry yields its existing token. An entry already marked removed does not count,
// so removing a tick and adding it again within a pass appends a fresh entry that first runs in
// the next pass.
DelegateToken TickList::Add(Runtime::Tick tick) {
    if (!tick) return 0;
    for (auto& e : m_entries) {
        if (!e.removed && e.tick == tick) return e.tick.token();
    }
    DelegateToken token = tick.token();
    m_entries.push_back({std::move(tick)});
    return token;
}

bool TickList::Remove(const Runtime::Tick& tick) {
    for (auto& e : m_entries) {
        if (!e.removed && e.tick == tick) {
            e.removed = true;
            Compact();
            return true;
        }
    }
    return false;
}

bool TickList::RemoveToken(DelegateToken token) {
    // Add returns 0 for an empty delegate, so 0 must not match an entry.
    if (token == 0) return false;
    for (auto& e : m_entries) {
        if (!e.removed && e.tick.token() == token) {
            e.removed = true;
            Compact();
            return true;
        }
    }
    return false;
}

void TickList::Run(const char* where) {
    if (m_entries.empty()) return;
    m_running = true;
    const std::size_t count = m_entries.size();  // ticks added during the pass start next frame
    // Goes by index because push_back invalidates a deque's iterators, while the reference e stays
    // valid for the tick that is running.
    for (std::size_t i = 0; i < count; ++i) {
        Entry& e = m_entries[i];
        if (e.removed) continue;
        if (!e.tick.alive()) {
            e.removed = true;
            continue;
        }
        Guarded(where, e.tick);
    }
    // Must be cleared before Compact, which does nothing while a pass is running.
    m_running = false;
    Compact();
}

// Erasing during a pass would shift the indexes Run is using, so entries marked then stay until
// Run's own call at the end.
void TickList::Compact() {
    if (m_running) return;
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(), [](const Entry& e) { return e.removed; }),
                    m_entries.end());
}

}  // namespace detail

Runtime::Runtime(std::unique_ptr<Clock> clock) : m_impl(std::make_unique<detail::RuntimeImpl>()) {
    assert(!g_current && "only one Runtime at a time");
    // Set before g_current is published, because RealtimeNow and UtcTicksNow reach the clock
    // through that pointer.
    m_impl->clock = clock ? std::move(clock) : std::make_unique<VirtualClock>();
    g_current = this;
    g_stopRequested.store(false);
    base::DateTime::SetClockSource([] { return Runtime::UtcTicksNow(); });
    detail::ResetTimes(&RealtimeNow);
    // The first real-time frame is measured and paced from here, since no earlier frame has set a
    // start.
    m_impl->lastFrameRealTime = m_impl->clock->Now();
    MainThreadDispatcher::Clear();
    MainThreadDispatcher::BindMainThread();
}

Runtime::~Runtime() {
    // Comes first, while g_current, the clock, the routines and the tick lists still exist, so
    // code run by the shutdown can still use the static entry points. g_current is cleared last;
    // m_impl itself is destroyed after that.
    m_impl->objects->Shutdown();
    SceneManager::sceneLoaded.Clear();
    SceneManager::sceneUnloaded.Clear();
    SceneManager::activeSceneChanged.Clear();
    m_impl->routines.StopAll();
    for (auto& list : m_impl->ticks) list.Clear();
    m_impl->ioWaiters.clear();
    MainThreadDispatcher::Clear();
    MainThreadDispatcher::UnbindMainThread();
    if (m_impl->quitting) Application::SetQuitting(false);
    base::DateTime::SetClockSource(nullptr);
    detail::ResetTimes(nullptr);
    g_current = nullptr;
}

Runtime* Runtime::Current() { return g_current; }

Clock& Runtime::clock() { return *m_impl->clock; }
bool Runtime::isVirtual() const { return m_impl->clock->IsVirtual(); }

void Runtime::SetFrameSeconds(double seconds) {
    // Zero, negative and NaN lengths leave the old value. A zero length would stop virtual time,
    // and RunFor would never reach its end.
    if (seconds > 0) m_impl->frameSeconds = seconds;
}
double Runtime::frameSeconds() const { return m_impl->frameSeconds; }

// A virtual frame has a delta of exactly frameSeconds however long the io wait took. A real frame
// has a measured delta: if it is already late it starts at once with a longer delta, and the next
// one is paced from its actual start, so lost time is not caught up.
void Runtime::RunFrame() {
    double delta;
    if (auto* virtualClock = dynamic_cast<VirtualClock*>(m_impl->clock.get())) {
        WaitForIo();
        virtualClock->Advance(m_impl->frameSeconds);
        delta = m_impl->frameSeconds;
    } else {
        int fps = Application::targetFrameRate();
        // A rate of 200 gives 0.005 s; zero or less falls back to 60.
        double target = 1.0 / (fps > 0 ? fps : 60);
        double due = m_impl->lastFrameRealTime + target;
        WaitUntil(due);
        delta = m_impl->clock->Now() - m_impl->lastFrameRealTime;
    }
    m_impl->lastFrameRealTime = m_impl->clock->Now();
    Step(delta);
}

void Runtime::RunFrames(int count) {
    for (int i = 0; i < count; ++i) RunFrame();
}

void Runtime::RunFor(double seconds) {
    // The nanosecond taken off absorbs rounding: 60 steps of 1/60 s may add up to just under 1.0,
    // which would otherwise cost a 61st frame.
    const double end = m_impl->clock->Now() + seconds - 1e-9;
    while (m_impl->clock->Now() < end) RunFrame();
}

bool Runtime::RunUntil(const std::function<bool()>& done, double timeoutSeconds) {
    const double end = m_impl->clock->Now() + timeoutSeconds;
    while (!done()) {
        // Tested after done, so a condition met by the last frame in time still returns true.
        if (m_impl->clock->Now() >= end) return false;
        RunFrame();
    }
    return true;
}

// The stop flag is read before each frame and the quit request after it, so in both cases the
// current frame completes. A stop leaves the loop without the quit hooks or the save.
void Runtime::Run(int maxFrames) {
    for (int frames = 0; !g_stopRequested.load() && (maxFrames <= 0 || frames < maxFrames); ++frames) {
        RunFrame();
        if (Application::quitRequested()) {
            // Tells the destructor to clear the Application flag once the objects are shut down.
            m_impl->quitting = true;
            Application::SetQuitting(true);
            SendApplicationQuit();
            PlayerPrefs::Save();  // what the quit hooks stored is kept, as the engine did
            return;
        }
    }
}

void Runtime::RequestStop() { g_stopRequested.store(true); }
bool Runtime::stopRequested() { return g_stopRequested.load(); }

void Runtime::WaitForIo() {
    auto& waiters = m_impl->ioWaiters;
    if (waiters.empty()) return;
    using Clock = std::chrono::steady_clock;
    // One budget of 16666 microseconds is shared by all waiters: if the first takes 10000, the
    // second gets at most 6666, and once it is spent the rest wait for a later frame. It is
    // measured on the steady clock because virtual time stands still here.
    const auto budget = std::chrono::microseconds(1000000 / 60);
    const auto start = Clock::now();
    // Callbacks may add or remove waiters, which would invalidate iteration over the live vector;
    // such changes count from the next wait.
    auto snapshot = waiters;
    for (auto& w : snapshot) {
        // Stays false if hasOutstanding throws, so that waiter is skipped.
        bool outstanding = false;
        detail::Guarded("an io waiter", [&] { outstanding = w.hasOutstanding(); });
        if (!outstanding) continue;
        auto left = budget - std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
        if (left <= std::chrono::microseconds::zero()) break;
        detail::Guarded("an io waiter", [&] { w.waitForActivity(left); });
    }
}

// Real time: the wait for the frame's start `due` (clock seconds), spent in the io waiters while
// any has work outstanding.
void Runtime::WaitUntil(double due) {
    using std::chrono::microseconds;
    auto& clock = *m_impl->clock;
    // Truncates to whole microseconds, so a budget never reaches past due.
    auto untilDue = [&] {
        return std::chrono::duration_cast<microseconds>(std::chrono::duration<double>(due - clock.Now()));
    };
    auto snapshot = m_impl->ioWaiters;
    // Points into snapshot, which is not changed after this, so the pointers hold. It is refilled
    // each round because a wait may have finished a waiter's work.
    std::vector<detail::IoWaiter*> busy;
    for (;;) {
        const double left = due - clock.Now();
        if (left <= 0) return;
        busy.clear();
        for (auto& w : snapshot) {
            bool outstanding = false;
            detail::Guarded("an io waiter", [&] { outstanding = w.hasOutstanding(); });
            if (outstanding) busy.push_back(&w);
        }
        // Waiters work at millisecond grain; the last fraction is slept.
        if (busy.empty() || left < 1e-3) {
            std::this_thread::sleep_for(untilDue());
            return;
        }
        // With more than one, short turns keep one waiter's quiet sockets from holding up another's.
        const microseconds turn = busy.size() > 1 ? microseconds(1000) : untilDue();
        for (auto* w : busy) {
            // Computed afresh for each waiter, as the one before has used time: with two busy and
            // 1500 microseconds left, the first gets 1000 and the second at most 500.
            const microseconds budget = std::min(turn, untilDue());
            if (budget <= microseconds::zero()) return;
            detail::Guarded("an io waiter", [&] { w->waitForActivity(budget); });
        }
    }
}

void Runtime::Step(double unscaledDelta) {
    auto& t = detail::Times();
    auto& impl = *m_impl;
    ++t.frameCount;
    t.unscaledDeltaTime = unscaledDelta;
    t.unscaledTime += unscaledDelta;
    // Capped first, then scaled: with a maximum of 0.1 and a scale of 2, a frame of 0.5 s gives
    // 0.2. unscaledTime still gains the full 0.5.
    t.deltaTime = std::min(unscaledDelta, t.maximumDeltaTime) * t.timeScale;
    t.time += t.deltaTime;
    Screen::Step();  // a requested rotation takes its frames

    impl.phase = FramePhase::Dispatcher;
    MainThreadDispatcher::Drain();

    impl.phase = FramePhase::Scenes;
    impl.objects->RunSceneRequests();

    impl.phase = FramePhase::Ticks;
    impl.ticks[static_cast<int>(TickPhase::Frame)].Run("a tick");

    impl.phase = FramePhase::Update;
    impl.objects->RunStarts();
    impl.objects->RunFixedSteps();
    impl.objects->RunUpdates();

    impl.phase = FramePhase::Routines;
    impl.objects->RunInvokes();
    impl.routines.RunFrameStep();

    impl.phase = FramePhase::Animation;
    impl.ticks[static_cast<int>(TickPhase::Animation)].Run("an animation step");

    impl.phase = FramePhase::LateUpdate;
    impl.objects->RunLateUpdates();
    // Layout ticks have no FramePhase of their own; phase() reports LateUpdate while they run.
    impl.ticks[static_cast<int>(TickPhase::Layout)].Run("a layout step");

    impl.phase = FramePhase::EndOfFrame;
    impl.routines.RunEndOfFrame();

    impl.phase = FramePhase::Destroy;
    impl.objects->RunDestroyQueue();
    Input::EndFrame();  // this frame's presses, wheel and typed text end with it

    impl.phase = FramePhase::Idle;
}

DelegateToken Runtime::AddTick(Tick tick, TickPhase phase) {
    ORVEL_ASSERT_MAIN_THREAD("Runtime::AddTick");
    auto* impl = CurrentImpl("AddTick");
    // The enum value is the index into ticks[3], so a new TickPhase needs a larger array.
    return impl ? impl->ticks[static_cast<int>(phase)].Add(std::move(tick)) : 0;
}

void Runtime::RemoveTick(const Tick& tick, TickPhase phase) {
    ORVEL_ASSERT_MAIN_THREAD("Runtime::RemoveTick");
    // Searches just the list of the given phase: a tick added for Layout is not found with the
    // default Frame.
    if (g_current) g_current.load()->impl().ticks[static_cast<int>(phase)].Remove(tick);
}

void Runtime::RemoveTick(DelegateToken token) {
    ORVEL_ASSERT_MAIN_THREAD("Runtime::RemoveTick");
    if (!g_current) return;
    // The token does not say which phase it was added for, so the lists are searched in turn up to
    // the first match.
    for (auto& list : g_current.load()->impl().ticks) {
        if (list.RemoveToken(token)) return;
    }
}

Runtime::IoWaiterId Runtime::AddIoWaiter(std::function<bool()> hasOutstanding,
                                         std::function<void(std::chrono::microseconds)> waitForActivity) {
    auto* impl = CurrentImpl("AddIoWaiter");
    // Ids start at 1, so 0 stands for failure and removing it does nothing.
    if (!impl || !hasOutstanding || !waitForActivity) return 0;
    IoWaiterId id = impl->nextIoWaiter++;
    impl->ioWaiters.push_back({id, std::move(hasOutstanding), std::move(waitForActivity)});
    return id;
}

void Runtime::RemoveIoWaiter(IoWaiterId id) {
    if (!g_current) return;
    auto& w = g_current.load()->impl().ioWaiters;
    w.erase(std::remove_if(w.begin(), w.end(), [id](const detail::IoWaiter& x) { return x.id == id; }), w.end());
}

Coroutine Runtime::StartCoroutine(Routine routine, Ref<Object> owner) {
    auto* impl = CurrentImpl("StartCoroutine");
    if (!impl) return {};
    // The life block tells a destroyed owner from one that was not given; the second case goes on
    // and starts without an owner.
    if (owner.lifeBlock() && !owner) return {};  // its owner is already gone: never runs
    return impl->routines.Start(std::move(routine), nullptr, owner.Get());
}

void Runtime::StopCoroutine(const Coroutine& coroutine) {
    if (g_current && coroutine.runner()) g_current.load()->impl().routines.Stop(coroutine.runner());
}

void Runtime::SendApplicationPause(bool paused) {
    if (auto* model = detail::ObjectModel::Current())
        model->Broadcast([&](Component& c) { c.OnApplicationPause(paused); });
}

void Runtime::SendApplicationFocus(bool focused) {
    if (auto* model = detail::ObjectModel::Current())
        model->Broadcast([&](Component& c) { c.OnApplicationFocus(focused); });
}

void Runtime::SendApplicationQuit() {
    if (auto* model = detail::ObjectModel::Current()) model->Broadcast([](Component& c) { c.OnApplicationQuit(); });
}

std::int64_t Runtime::UtcTicksNow() {
    // Loaded once, so the check and the call use the same pointer even if another thread changes
    // g_current in between.
    Runtime* runtime = g_current.load();
    return runtime ? runtime->clock().UtcTicksNow() : Clock::SystemUtcTicks();
}

FramePhase Runtime::phase() { return g_current ? g_current.load()->impl().phase : FramePhase::Idle; }

}  // namespace engine
