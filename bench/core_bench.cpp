// Costs of the platform core's hot paths. Each benchmark is one function; add new ones below.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "core/events_manager.h"
#include "core/orvel_random.h"
#include "platform/engine/object.h"

namespace {

// One deal: reseed the shared generator with the match seed, then draw the 52 cards' positions.
void BM_OrvelRandomDeal(benchmark::State& state) {
    std::int32_t seed = 123456789;
    for (auto _ : state) {
        Quinterra::OrvelRandom::InitState(seed++);
        std::int32_t sum = 0;
        for (int card = 0; card < 52; ++card) sum += Quinterra::OrvelRandom::Range(card, 52);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_OrvelRandomDeal);

// A view listening to the hub, as the views do: a member handler of an engine object.
struct BalanceView : engine::Object {
    void OnBalance() { benchmark::DoNotOptimize(++refreshes); }
    std::int64_t refreshes = 0;
};

// One raise of a hub event that 20 views listen to.
void BM_EventsManagerRaise20(benchmark::State& state) {
    std::vector<std::unique_ptr<BalanceView>> views;
    for (int i = 0; i < 20; ++i) {
        views.push_back(std::make_unique<BalanceView>());
        Quinterra::EventsManager::OnBalanceLoaded +=
            engine::Delegate<void()>::From<&BalanceView::OnBalance>(views.back().get());
    }
    for (auto _ : state) Quinterra::EventsManager::BalanceUpdated();
    Quinterra::EventsManager::ResetForTests();
}
BENCHMARK(BM_EventsManagerRaise20);

}  // namespace

BENCHMARK_MAIN();
