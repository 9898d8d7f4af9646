// The card game: one whole game from building the scene to the end of the end panel's
// animation, played by the automatic player in virtual time at 60 frames a second (frames and
// wall time per game are counters); and the shuffle itself (the full deck and its 52 swaps
// through the bridge).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <memory>

#include "app/app_scenes.h"
#include "app/game_players.h"
#include "app/platform_templates.h"
#include "core/orvel_random.h"
#include "core/quinterra_settings.h"
#include "game/card_container.h"
#include "game/game_manager.h"
#include "platform/engine/clock.h"
#include "platform/engine/debug.h"
#include "platform/engine/game_object.h"
#include "platform/engine/player_prefs.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/screen.h"
#include "platform/engine/time.h"

namespace {

void WholeGame(benchmark::State& state) {
    using namespace Quinterra::App;
    engine::Debug::SetConsole(false);
    engine::Runtime runtime(std::make_unique<engine::VirtualClock>(639060624000000000LL));
    engine::Screen::SetResolution(540, 1080);
    // The panel stores its best totals: in a folder of the run's own, not the user's.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "orvel_game_bench";
    std::filesystem::create_directories(folder);
    engine::PlayerPrefs::ResetForTests((folder / "playerprefs.json").string());
    Quinterra::SettingsAsset().GetValue().GameScene = "ZB21Game";
    RegisterScenesAndTemplates();
    std::uint32_t seed = 1;
    double frames = 0;
    for (auto _ : state) {
        const int before = engine::Time::frameCount();
        Quinterra::OrvelRandom::InitState(seed++);
        engine::SceneManager::LoadScene("ZB21Game");
        runtime.RunFrames(2);
        AutoPlayer player(runtime);
        if (!player.PlayToEnd() || !player.WaitForEndPanelAnimation()) {
            state.SkipWithError("the game did not end");
            break;
        }
        frames += engine::Time::frameCount() - before;
    }
    state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
    UnregisterScenesAndTemplates();
    engine::PlayerPrefs::ResetForTests("");
    std::filesystem::remove_all(folder);
}
BENCHMARK(WholeGame)->Unit(benchmark::kMillisecond);

void ShuffleCards(benchmark::State& state) {
    engine::Runtime runtime;
    auto* deck = engine::GameObject::Create("Deck")->AddComponent<InitialDeck>();
    Quinterra::OrvelRandom::InitState(std::uint32_t{7});
    for (auto _ : state) {
        deck->ShuffleCards();
        benchmark::DoNotOptimize(deck->cards().data());
    }
}
BENCHMARK(ShuffleCards)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
