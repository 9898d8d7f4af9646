// Costs of the platform core's hot paths. Each benchmark is one function; add new ones below.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "core/orvel_random.h"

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

}  // namespace

BENCHMARK_MAIN();
