// Start-up costs of the local storage: reading every preference and storage block file, and
// decoding one storage file.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "data/local_data_manager.h"
#include "data/score_records.h"
#include "data/storage_utilities.h"
#include "platform/crypto/bytes.h"
#include "platform/engine/application.h"
#include "platform/engine/debug.h"
#include "platform/engine/testing/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using namespace Quinterra;

// A data folder of its own for the run, removed at the end.
class BenchFolder {
public:
    BenchFolder() {
        if (m_dir.path().empty()) std::abort();
        engine::Application::SetPersistentDataPath(m_dir.path().string());
        std::string error;
        // Benchmark values only.
        if (!StorageUtilities::Configure(
                *crypto::FromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4"),
                *crypto::FromHex("0123456789abcdeffedcba9876543210"),
                *crypto::FromHex("000102030405060708090a0b0c0d0e0f"), error)) {
            std::abort();
        }
    }
    const fs::path& path() const { return m_dir.path(); }

private:
    engine::testing::TempDir m_dir;
};

template <class T>
T ReadAsset(const std::string& name) {
    std::ifstream in(std::string(ORVEL_ASSETS_DIR) + "/" + name + ".json");
    std::stringstream text;
    text << in.rdbuf();
    return *engine::ParseRecord<T>(text.str());
}

// Constructing the preference front as start-up does, with all 24 files present: the 22
// preferences of the asset and the two storage blocks.
void BM_ReadAllStoredPreferencesAndBlocks(benchmark::State& state) {
    BenchFolder folder;
    PreferencesData table = ReadAsset<PreferencesData>("preference_data");
    StorageData blocks = ReadAsset<StorageData>("storage_data");
    {
        LocalDataManager local(&table, &blocks);
        for (PreferenceValue& entry : table.PreferencesItems) {
            if (entry.ValueType == PreferenceValue::STRING) entry.Value = "value-of-" + entry.Id;
            local.storage().SavePreferencesItemByID(entry.Id);
        }
        auto* score = local.storage().GetStorageItemByID<PlayerMatchScore>("PlayerScore");
        score->PlayerId = "eu-west-1:0f0e0d0c-0b0a-0908-0706-050403020100";
        score->MatchId = "match-0123456789";
        score->AddScore(1234.5f);
        local.storage().SaveStorageItemByID("PlayerScore");
        local.storage().GetStorageItemByID<RatingShowDate>("RatingShowDate")->date = "2025-01-01";
        local.storage().SaveStorageItemByID("RatingShowDate");
    }
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder.path())) ++files;
    if (files != 24) state.SkipWithError("expected 24 storage files");

    const PreferencesData pristine = ReadAsset<PreferencesData>("preference_data");
    for (auto _ : state) {
        PreferencesData fresh = pristine;
        LocalDataManager local(&fresh, &blocks);
        benchmark::DoNotOptimize(local.GetTutorialStep());
    }
    state.counters["files"] = static_cast<double>(files);
}
BENCHMARK(BM_ReadAllStoredPreferencesAndBlocks)->Unit(benchmark::kMicrosecond);

// Reading and decoding one file of about 300 bytes into its record (a preference value).
void BM_DecodeOneStorageFile(benchmark::State& state) {
    BenchFolder folder;
    const PreferenceValue record("identityProvider", "Google", PreferenceValue::STRING);
    StorageUtilities::SaveCacheFile(record, record.Id);
    const auto size = fs::file_size(folder.path() / StorageFormat::FileName(record.Id));
    for (auto _ : state) {
        PreferenceValue loaded("", "", PreferenceValue::STRING);
        benchmark::DoNotOptimize(StorageUtilities::LoadCacheFile(loaded, record.Id));
    }
    state.counters["file_bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_DecodeOneStorageFile)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
