// The data hub's hot paths.

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/orvel_manager.h"
#include "data/data_manager.h"
#include "data/image_cache.h"
#include "data/local_data_manager.h"
#include "data/play_records.h"
#include "data/score_records.h"
#include "data/storage_utilities.h"
#include "lobby/matches_and_tournaments_factory.h"
#include "platform/crypto/bytes.h"
#include "platform/engine/application.h"
#include "platform/engine/debug.h"
#include "platform/engine/game_object.h"
#include "platform/engine/runtime.h"
#include "platform/engine/testing/temp_dir.h"
#include "platform/uikit/graphic.h"
#include "platform/uikit/texture.h"

namespace {

// ---- filing the play data through the lobby's mode factory

std::vector<Quinterra::BetDefinition> FilingBets(int count) {
    // The index alone decides each bet, so every run files the same data. Even bets are R or r in
    // EUR, odd ones F or f in ZB: bet 5 is F, ZB, with amount 5 and total 84 (185 % 101).
    static constexpr const char* kTypes[] = {"R", "F", "r", "f"};
    std::vector<Quinterra::BetDefinition> bets(count);
    for (int i = 0; i < count; ++i) {
        bets[i].id = "bet-" + std::to_string(i);
        bets[i].type = kTypes[i % 4];
        bets[i].currency = i % 2 ? "ZB" : "EUR";
        bets[i].amount = static_cast<float>(i % 17);
        // The step of 37 scatters the totals, 0, 37, 74, 10 and so on, so the bets don't arrive
        // sorted by them.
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
        // Type and pot run in cycles of 3 and 5, so 15 tournaments in a row hold each pairing
        // once, and the 300 filed below hold it 20 times.
        tournaments[i].pot.type = kPots[i % 5];
        // 997 is prime and larger than the count used, so no two of the 300 amounts are equal; i =
        // 19 gives 10.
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
        // Both kinds are cleared before being filed again, so a pass doesn't add to the items of
        // the one before.
        factory.ClearMatches();
        factory.AddMatches(bets);
        factory.ClearTournaments();
        factory.AddTournaments(tournaments);
        benchmark::DoNotOptimize(factory.SectionsItems().size());
    }
}
BENCHMARK(BM_FilingBetsAndTournaments)->Unit(benchmark::kMillisecond);

using namespace Quinterra;

// Reads the whole asset and parses it as T; the file must exist under ORVEL_ASSETS_DIR and hold a
// record T can parse.
template <class T>
T ReadScoreBenchAsset(const std::string& name) {
    std::ifstream in(std::string(ORVEL_ASSETS_DIR) + "/" + name + ".json");
    std::stringstream text;
    text << in.rdbuf();
    return *engine::ParseRecord<T>(text.str());
}

// What a score costs the game's frame before anything is sent: the score into the block
// "PlayerScore" and the block written to its file (enciphered, replaced atomically), on a
// signed-in hub during a versus match. A partial score is only replaced atomically; the final
// one is also flushed to the disk.
void SaveScoresToTheBlock(benchmark::State& state, engine::Files::Durability durability) {
    engine::Runtime runtime;
    engine::Debug::SetConsole(false);
    orvel::testing::TempDir dir;
    if (dir.path().empty()) std::abort();
    // Set before the hub is made, so that the blocks are written into the temporary folder.
    engine::Application::SetPersistentDataPath(dir.path().string());
    std::string error;
    // Benchmark values only.
    if (!StorageUtilities::Configure(*crypto::FromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4"),
                                     *crypto::FromHex("0123456789abcdeffedcba9876543210"),
                                     *crypto::FromHex("000102030405060708090a0b0c0d0e0f"), error))
        std::abort();
    // Init takes the addresses of these two, so they are declared outside the hub's block and
    // outlive it.
    PreferencesData table = ReadScoreBenchAsset<PreferencesData>("preference_data");
    StorageData blocks = ReadScoreBenchAsset<StorageData>("storage_data");
    auto* manager = engine::GameObject::Create("ORVELManager")->AddComponent<ORVELManager>();
    manager->Settings().GetValue().GameID = "zb21";
    manager->CurrentSeed = 123456789;
    {
        // The inner block ends the hub's life before its manager is destroyed.
        DataManager hub(manager);
        hub.Init(&table, &blocks);
        PlayerData player;
        player.playerId = "eu-west-1:0f0e0d0c-0b0a-0908-0706-050403020100";
        hub.SetPlayerData(player);
        MatchBeginData match;
        match.id = "match-0123456789";
        hub.SetMatchData(match, false);
        float score = 0;
        for (auto _ : state) {
            // Each pass saves a new score, 25.5, 51, 76.5 and so on, so the block's content
            // changes every time.
            hub.SaveScore(score += 25.5f);
            benchmark::DoNotOptimize(hub.localDataManager->storage().SaveStorageItemByID(DataManager::PLAYER_SCORE,
                                                                                         durability));
        }
        // The saves must replace one entry: a block that grew with each pass would make the writes
        // ever longer and the figure meaningless.
        if (hub.StoredScore()->Scores.size() != 1) state.SkipWithError("the block holds more than one entry");
    }
    engine::Object::DestroyImmediate(manager->gameObject());
}

// Shares its body with the final score's benchmark, so the gap between the two figures is the cost
// of flushing.
void BM_PartialScoreSavedToItsBlock(benchmark::State& state) {
    SaveScoresToTheBlock(state, engine::Files::Durability::Atomic);
}
BENCHMARK(BM_PartialScoreSavedToItsBlock)->Unit(benchmark::kMicrosecond);

void BM_FinalScoreSavedToItsBlock(benchmark::State& state) {
    SaveScoresToTheBlock(state, engine::Files::Durability::Flushed);
}
BENCHMARK(BM_FinalScoreSavedToItsBlock)->Unit(benchmark::kMicrosecond);

// ---- image cache

// A cached picture: LoadImage started on the platform manager, both callbacks answered in its
// first step, among 500 cached addresses.
void BM_ImageCacheHit(benchmark::State& state) {
    using namespace Quinterra;
    engine::Debug::SetConsole(false);
    engine::Runtime runtime;
    auto* manager = engine::GameObject::Create("ORVELManager")->AddComponent<ORVELManager>();
    engine::Ref<uikit::Image> image(engine::GameObject::Create("Avatar")->AddComponent<uikit::Image>());
    ImageCache cache;
    const std::string base = "https://bucket.bench.test/avatars/small/";
    // The addresses end in 0.png to 499.png, so 250.png is sure to be among them.
    for (int i = 0; i < 500; ++i) cache.Add(base + std::to_string(i) + ".png", std::make_shared<uikit::Texture2D>(64, 64));
    const std::string url = base + "250.png";
    int heard = 0;
    // Counts only calls that bring a sprite; it is passed as both callbacks, so a hit adds 2.
    const ImageCache::Callback callback = [&heard](std::shared_ptr<uikit::Sprite> sprite, engine::Ref<uikit::Image>) {
        heard += sprite ? 1 : 0;
    };
    for (auto _ : state) {
        // No frame is run in the loop: a hit must answer within StartCoroutine itself.
        manager->StartCoroutine(cache.LoadImage(url, image, callback, callback));
    }
    // 1,000 passes must give 2,000 calls with a sprite; fewer means some lookup didn't answer in
    // its first step or came back empty.
    if (heard != 2 * static_cast<int>(state.iterations())) state.SkipWithError("not answered from the cache");
}
BENCHMARK(BM_ImageCacheHit);

}  // namespace

BENCHMARK_MAIN();
