// Costs of the amount texts every list row and label builds: one text per iteration, over a
// spread of amounts so no single value's digits decide the figure.
#include <benchmark/benchmark.h>

#include <array>
#include <string>

#include "platform/base/culture.h"
#include "ui/converters.h"

namespace {

constexpr std::array<float, 8> kAmounts = {0.5f, 12.0f, 999.99f, 1234.5f, 15000.0f, 2.75e6f, 123456.78f, 4.2e9f};

// The real-money label shape: autodecimals in the given culture ("" invariant, "es_ES").
void BM_NumberLocalizedAutodecimals(benchmark::State& state, const char* culture) {
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Quinterra::Converters::NumberLocalizedAutodecimals(kAmounts[i++ % kAmounts.size()], culture));
    }
}
BENCHMARK_CAPTURE(BM_NumberLocalizedAutodecimals, invariant, "");
BENCHMARK_CAPTURE(BM_NumberLocalizedAutodecimals, es_ES, "es_ES");

// Prize amounts of the play modes, with the device culture set to the given one.
void BM_ConvertToKMBForPrices(benchmark::State& state, const char* culture) {
    base::Culture::SetCurrent(culture);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Quinterra::Converters::ConvertToKMBForPrices(kAmounts[i++ % kAmounts.size()]));
    }
    base::Culture::SetCurrent(base::Culture::Invariant());
}
BENCHMARK_CAPTURE(BM_ConvertToKMBForPrices, invariant, "");
BENCHMARK_CAPTURE(BM_ConvertToKMBForPrices, es_ES, "es_ES");

}  // namespace

BENCHMARK_MAIN();
