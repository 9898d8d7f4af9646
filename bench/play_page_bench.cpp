// The play page: one rebuild of four sections and 100 cells (texts and layout included), and
// the frames that follow it while every cell slides out and 30 countdowns run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/testing/hub_fixture.h"
#include "data/play_facade.h"
#include "lobby/layout_play.h"
#include "platform/base/date_time.h"
#include "platform/engine/debug.h"
#include "ui/testing/ui_root_fixture.h"
#include "ui/views_manager.h"

namespace orvel::testing {
namespace {

constexpr int kCellsPerSection = 25;
constexpr int kCountdowns = 30;

// The tests' UI root over a hub on the scripted transport, the page open with the project's
// setup, and the play data of the four sections.
class PlayPageBench : public WithUiRoot<HubTest> {
public:
    void TestBody() override {}

    void Start() {
        engine::Application::SetSystemLanguage(engine::SystemLanguage::English);
        SetUp();
        if (!root) Fail("no UI root");
        StartHub();
        engine::Debug::SetConsole(false);
        views->OpenView(ViewsManagerType::LAYOUT_PLAY, true, true);
        page = dynamic_cast<LayoutPlay*>(views->GetView(ViewsManagerType::LAYOUT_PLAY));
        if (!page) Fail("no play page");
        runtime.SetFrameSeconds(1.0 / 60);

        std::vector<TournamentModeData> tournaments;
        const auto at = [](double seconds) {
            return (base::DateTime::UtcNow() + base::TimeSpan::FromSeconds(seconds)).ToString("yyyy-MM-ddTHH:mm:ssZ");
        };
        for (int i = 0; i < 2 * kCellsPerSection; ++i) {
            TournamentModeData t;
            t.id = "tourn-" + std::to_string(i);
            t.type = i % 2 ? "event" : "tournament";
            t.pot.type = i % 3 ? "R" : "F";
            t.pot.amount = static_cast<float>(100 + i);
            t.title = {{"en", "Weekend cup " + std::to_string(i)}, {"es", "Copa " + std::to_string(i)}};
            t.subtitle = {{"en", "Top ten share the pot"}};
            t.fee.amount = static_cast<float>(i % 4);
            t.fee.currency = i % 3 ? "EUR" : "ZB";
            t.rewards.resize(3);
            if (i < kCountdowns) {
                t.start = at(3600 + i);
                t.end = at(7200 + i);
            }
            tournaments.push_back(t);
        }
        std::vector<BetDefinition> bets;
        for (int i = 0; i < 2 * kCellsPerSection; ++i) {
            BetDefinition bet;
            bet.id = "bet-" + std::to_string(i);
            bet.type = i % 2 ? "f" : "r";
            bet.currency = i % 2 ? "ZB" : "EUR";
            bet.amount = static_cast<float>(1 + i % 5);
            bet.total = static_cast<float>(2 + i % 9);
            bet.title = {{"en", "Heads up " + std::to_string(i)}};
            bets.push_back(bet);
        }
        hub->PlayFacade()->AddTournaments(tournaments, true);
        hub->PlayFacade()->AddMatches(bets, true);
        runtime.RunFrames(2);
        if (Cells() != 4 * kCellsPerSection) Fail("the page holds " + std::to_string(Cells()) + " cells");
    }
    void Stop() { TearDown(); }

    int Cells(bool slidingOnly = false) const {
        int count = 0;
        for (PlayItemBase* item : page->playItems())
            if (auto* section = dynamic_cast<PlaySection*>(item))
                for (PlayItemBase* cell : section->items()) count += !slidingOnly || cell->IsAnimating();
        return count;
    }
    int Countdowns() const {
        int count = 0;
        for (PlayItemBase* item : page->playItems())
            if (auto* section = dynamic_cast<PlaySection*>(item))
                for (int i = 0; PlayCellItem* cell = section->GetPlayCellBy(i); ++i) count += cell->cronoOn();
        return count;
    }
    [[noreturn]] static void Fail(const std::string& why) {
        std::fprintf(stderr, "play_page_bench: %s\n", why.c_str());
        std::abort();
    }

    LayoutPlay* page = nullptr;
    using WithUiRoot<HubTest>::runtime;
};

// One RefreshPlayItems(true): the old sections destroyed, four sections and 100 cells made,
// set up, localized and laid out. The frame that ends the destroyed objects runs untimed.
void BM_RebuildFourSectionsOf100Cells(benchmark::State& state) {
    PlayPageBench bench;
    bench.Start();
    for (auto _ : state) {
        bench.page->RefreshPlayItems(true);
        state.PauseTiming();
        bench.runtime.RunFrames(1);
        state.ResumeTiming();
    }
    if (bench.Cells() != 4 * kCellsPerSection || bench.Countdowns() != kCountdowns) PlayPageBench::Fail("rebuild");
    bench.Stop();
}
BENCHMARK(BM_RebuildFourSectionsOf100Cells)->Unit(benchmark::kMillisecond);

// One frame at 60 a second, three frames into a rebuild: all 100 cells sliding, 30 countdowns
// waiting on their next second.
void BM_FrameWith100SlidingCellsAnd30Countdowns(benchmark::State& state) {
    PlayPageBench bench;
    bench.Start();
    int sliding = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bench.page->RefreshPlayItems(true);
        bench.runtime.RunFrames(2);
        sliding = bench.Cells(true);
        state.ResumeTiming();
        bench.runtime.RunFrame();
    }
    if (sliding != 4 * kCellsPerSection || bench.Countdowns() != kCountdowns) PlayPageBench::Fail("sliding frame");
    bench.Stop();
}
// An untimed rebuild before each timed frame: a fixed count keeps the run short.
BENCHMARK(BM_FrameWith100SlidingCellsAnd30Countdowns)->Unit(benchmark::kMicrosecond)->Iterations(1000);

// The frame in which the 30 countdowns wake together and write their texts (the slides have
// ended by then).
void BM_FrameWhere30CountdownsTick(benchmark::State& state) {
    PlayPageBench bench;
    bench.Start();
    for (auto _ : state) {
        state.PauseTiming();
        bench.page->RefreshPlayItems(true);
        bench.runtime.RunFor(1 - 1.5 / 60);
        state.ResumeTiming();
        bench.runtime.RunFrame();
    }
    if (bench.Countdowns() != kCountdowns) PlayPageBench::Fail("countdown frame");
    bench.Stop();
}
// A second of untimed frames before each timed one: a fixed count keeps the run short.
BENCHMARK(BM_FrameWhere30CountdownsTick)->Unit(benchmark::kMicrosecond)->Iterations(300);

}  // namespace
}  // namespace orvel::testing

BENCHMARK_MAIN();
