// Start-up costs: reading every preference and storage block file, decoding one storage file,
// and orvel itself from process start to the manager's initialised report and to the platform
// open, against the sandbox it starts on loopback.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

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
    orvel::testing::TempDir m_dir;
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

// orvel is built beside this program.
fs::path OrvelProgram() {
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path() : self.parent_path() / "orvel";
}

struct OrvelRun {
    std::optional<double> initialised;  // seconds from the spawn to "manager initialised"
    std::optional<double> open;         // to "platform open; ..."
    int exitCode = -1;
};

// Spawns orvel with its own sandbox and data folder, stamping its report lines as they arrive.
OrvelRun RunOrvelOnce(const fs::path& program, const fs::path& dataFolder) {
    OrvelRun run;
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
    const std::string programText = program.string();
    const std::string folderOption = "--data.folder=" + dataFolder.string();
    std::vector<char*> argv{const_cast<char*>(programText.c_str()), const_cast<char*>(folderOption.c_str()), nullptr};

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, programText.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    if (spawned != 0) {
        close(pipeEnds[0]);
        return run;
    }
    auto since = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    std::string pending;
    char buffer[4096];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) {
        pending.append(buffer, static_cast<std::size_t>(n));
        for (std::size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
            const std::string line = pending.substr(0, end);
            if (line == "manager initialised" && !run.initialised) run.initialised = since();
            if (line.rfind("platform open", 0) == 0 && !run.open) run.open = since();
        }
    }
    close(pipeEnds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Wall time of a whole orvel start-up: process start, settings, its sandbox (fresh certificates),
// the first scene, the manager's Init, the configuration download, the "Launcher" sequence with
// its UNLOAD_DELAY, the platform UI scene; the data folder is kept from run to run, as on a
// device. The iteration time is the time to the platform open; the counters give both marks.
void BM_OrvelStartUp(benchmark::State& state) {
    const fs::path program = OrvelProgram();
    if (program.empty() || !fs::exists(program)) {
        state.SkipWithError("orvel is not built beside this program");
        return;
    }
    orvel::testing::TempDir folder;
    // The first start after a build reads the program and its libraries from disk: not timed.
    RunOrvelOnce(program, folder.path());
    double initialised = 0, open = 0;
    for (auto _ : state) {
        const OrvelRun run = RunOrvelOnce(program, folder.path());
        if (run.exitCode != 0 || !run.initialised || !run.open) {
            state.SkipWithError("orvel did not open the platform");
            return;
        }
        initialised += *run.initialised;
        open += *run.open;
        state.SetIterationTime(*run.open);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["to_initialised_ms"] = 1000 * initialised / n;
    state.counters["to_open_ms"] = 1000 * open / n;
}
BENCHMARK(BM_OrvelStartUp)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
