// The versus road from the sign-in to the match result view, as orvel walks it (its own sandbox
// on loopback, the first practice cell pressed, the countdown, the versus screen, the automatic
// player's game, the finishing state and the restorer), in virtual time at 60 frames a second.
// Each iteration is one whole run of orvel in-process with a fresh data folder; the time counted
// is the wall time from the signed-in event to the result view's first frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_main.h"
#include "core/events_manager.h"
#include "core/orvel_manager.h"
#include "platform/engine/clock.h"
#include "platform/engine/debug.h"
#include "platform/engine/process_state.h"
#include "platform/engine/runtime.h"
#include "platform/engine/subscriptions.h"
#include "platform/engine/testing/temp_dir.h"
#include "platform/engine/time.h"
#include "ui/ui_manager.h"
#include "ui/views_manager.h"

namespace {

using namespace Quinterra;
using Clock = std::chrono::steady_clock;

struct RoadLeg {
    Clock::time_point signedIn;
    int signedInFrame = -1;
    Clock::time_point result;
    int resultFrame = -1;
};

bool ResultShown() {
    ORVELManager* manager = ORVELManager::Instance();
    UIManager* root = manager ? manager->uIManager<UIManager>() : nullptr;
    ViewsManager* views = root ? root->viewManager() : nullptr;
    return views && views->current() && views->currentType() == ViewsManagerType::MATCH_RESULT;
}

void BM_VersusRoadSignInToResult(benchmark::State& state) {
    double frames = 0;
    for (auto _ : state) {
        orvel::testing::TempDir folder;
        RoadLeg leg;
        engine::Subscriptions heard;
        heard.Add(EventsManager::OnUserLogged, [&leg] {
            if (leg.signedInFrame >= 0) return;
            leg.signedIn = Clock::now();
            leg.signedInFrame = engine::Time::frameCount();
        });
        // The app's log is not part of the figure.
        engine::Debug::SetConsole(false);
        OrvelRun run;
        run.clock = std::make_unique<engine::VirtualClock>();
        std::ostringstream out, err;
        run.out = &out;
        run.err = &err;
        run.drive = [&leg](engine::Runtime&) {
            engine::Runtime::AddTick([&leg] {
                if (leg.signedInFrame < 0 || leg.resultFrame >= 0 || !ResultShown()) return;
                leg.result = Clock::now();
                leg.resultFrame = engine::Time::frameCount();
            });
        };
        const int code = RunOrvel({"--data.folder=" + folder.path().string(), "--sandbox.seed=bench-road"}, std::move(run));
        heard.Clear();
        engine::ResetProcessState();
        if (code != 0 || leg.resultFrame < 0) {
            state.SkipWithError(("the road did not reach the result: " + err.str()).c_str());
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(leg.result - leg.signedIn).count());
        frames += leg.resultFrame - leg.signedInFrame;
    }
    state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
    state.counters["virtual_s"] = benchmark::Counter(frames / 60.0, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_VersusRoadSignInToResult)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
