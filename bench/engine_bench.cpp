// The cost of one frame of the engine's loop. The scene is the one the frame budget is set for:
// 10,000 objects, of which 1,000 run an Update, and 1,000 routines waiting on time.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/clock.h"
#include "platform/engine/debug.h"
#include "platform/engine/game_object.h"
#include "platform/engine/routine.h"
#include "platform/engine/runtime.h"

namespace {

constexpr int kObjects = 10000;
constexpr int kRoots = 100;
constexpr int kUpdaters = 1000;
constexpr int kRoutines = 1000;

std::uint64_t g_updates = 0;
std::uint64_t g_wakes = 0;

// Components that override no frame hook: the engine must not visit them each frame.
struct Idle : engine::Behaviour {
    int value = 0;
};

struct Spinner : engine::Behaviour {
    void Update() override { ++g_updates; }
};

// A routine that waits `seconds`, again and again; with `first` the first wait is shorter, so
// waking routines spread over the frames.
engine::Routine Wait(float first, float seconds) {
    co_await engine::WaitForSeconds(first);
    for (;;) {
        ++g_wakes;
        co_await engine::WaitForSeconds(seconds);
    }
}

// Every tenth object runs an Update; the first kRoutines objects each host a routine.
void Populate(engine::GameObject* object, int index, float firstWait, float wait) {
    engine::Behaviour* host = nullptr;
    if (index % (kObjects / kUpdaters) == 0) {
        host = object->AddComponent<Spinner>();
    } else {
        host = object->AddComponent<Idle>();
    }
    if (index < kRoutines) {
        const float spread = firstWait * static_cast<float>(index + 1) / kRoutines;
        host->StartCoroutine(Wait(spread > 0 ? spread : wait, wait));
    }
}

// kRoots roots of (kObjects / kRoots - 1) children each.
void BuildScene(float firstWait, float wait) {
    int index = 0;
    for (int r = 0; r < kRoots; ++r) {
        engine::GameObject* root = engine::GameObject::Create("root " + std::to_string(r));
        Populate(root, index++, firstWait, wait);
        for (int c = 0; c < kObjects / kRoots - 1; ++c)
            Populate(engine::GameObject::Create("child", root->transform()), index++, firstWait, wait);
    }
}

void RunFrames(benchmark::State& state, float firstWait, float wait) {
    engine::Debug::SetConsole(false);
    engine::Runtime runtime(std::make_unique<engine::VirtualClock>());
    BuildScene(firstWait, wait);
    runtime.RunFrames(2);  // every Start has run
    g_updates = g_wakes = 0;
    for (auto _ : state) runtime.RunFrame();
    // Per frame, so the output shows the scene is the one described.
    const double frames = static_cast<double>(state.iterations());
    state.counters["updates"] = static_cast<double>(g_updates) / frames;
    state.counters["wakes"] = static_cast<double>(g_wakes) / frames;
}

// The target case: the routines' waits are far away, so none wakes.
void BM_Frame_10kObjects_1kUpdates_1kRoutinesWaiting(benchmark::State& state) { RunFrames(state, 0, 1.0e9f); }
BENCHMARK(BM_Frame_10kObjects_1kUpdates_1kRoutinesWaiting)->Unit(benchmark::kMicrosecond);

// The same with every routine waking once a second, spread over the frames (about 17 a frame).
void BM_Frame_10kObjects_1kUpdates_1kRoutinesWakingEachSecond(benchmark::State& state) { RunFrames(state, 1, 1); }
BENCHMARK(BM_Frame_10kObjects_1kUpdates_1kRoutinesWakingEachSecond)->Unit(benchmark::kMicrosecond);

// The loop itself, with nothing in it.
void BM_EmptyFrame(benchmark::State& state) {
    engine::Runtime runtime(std::make_unique<engine::VirtualClock>());
    for (auto _ : state) runtime.RunFrame();
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
