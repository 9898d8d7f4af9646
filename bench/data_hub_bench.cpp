// The data hub's hot paths.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "data/play_records.h"
#include "lobby/matches_and_tournaments_factory.h"
#include "platform/engine/debug.h"

namespace {

// ---- filing the play data through the lobby's mode factory

std::vector<Quinterra::BetDefinition> FilingBets(int count) {
    static constexpr const char* kTypes[] = {"R", "F", "r", "f"};
    std::vector<Quinterra::BetDefinition> bets(count);
    for (int i = 0; i < count; ++i) {
        bets[i].id = "bet-" + std::to_string(i);
        bets[i].type = kTypes[i % 4];
        bets[i].currency = i % 2 ? "ZB" : "EUR";
        bets[i].amount = static_cast<float>(i % 17);
        bets[i].total = static_cast<float>((i * 37) % 101);
    }
    return bets;
}

std::vector<Quinterra::TournamentModeData> FilingTournaments(int count) {
    static constexpr const char* kPots[] = {"S", "R", "B", "F", "r"};
    static constexpr const char* kTypes[] = {"tournament", "event", "bracket"};
    std::vector<Quinterra::TournamentModeData> tournaments(count);
    for (int i = 0; i < count; ++i) {
        tournaments[i].id = "tourn-" + std::to_string(i);
        tournaments[i].type = kTypes[i % 3];
        tournaments[i].pot.type = kPots[i % 5];
        tournaments[i].pot.amount = static_cast<float>((i * 53) % 997);
        tournaments[i].date = "2024-03-01T09:15:42.123Z";
        tournaments[i].rewards.resize(3);
    }
    return tournaments;
}

// The facade's work for one full refresh: both versus sections and the shared ones afresh.
void BM_FilingBetsAndTournaments(benchmark::State& state) {
    engine::Debug::SetConsole(false);
    const auto bets = FilingBets(200);
    const auto tournaments = FilingTournaments(300);
    Quinterra::MatchesAndTournamentsFactory factory;
    for (auto _ : state) {
        factory.ClearMatches();
        factory.AddMatches(bets);
        factory.ClearTournaments();
        factory.AddTournaments(tournaments);
        benchmark::DoNotOptimize(factory.SectionsItems().size());
    }
}
BENCHMARK(BM_FilingBetsAndTournaments)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
