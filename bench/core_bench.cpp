// Costs of the platform core's hot paths. Each benchmark is one function; add new ones below.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/app_settings.h"
#include "core/events_manager.h"
#include "core/log_masking.h"
#include "core/localization_manager.h"
#include "core/orvel_manager.h"
#include "core/orvel_random.h"
#include "core/texts_localization.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "platform/engine/process_state.h"
#include "platform/engine/runtime.h"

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

// A text lookup for a signed-in player in a table of 2,000 keys, without upper-casing.
void BM_GetLocalizedText(benchmark::State& state) {
    constexpr int kRows = 2000;
    Quinterra::TextsLocalization table;
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> keys;
    for (int i = 0; i < kRows; ++i) {
        keys.push_back("#TEXT_KEY_" + std::to_string(i));
        rows.push_back({keys.back(), "English text number " + std::to_string(i),
                        i % 10 == 0 ? std::string() : "Texto en español número " + std::to_string(i)});
    }
    table.ImportFromTSV({"KEY", "en", "es"}, rows);

    engine::Runtime runtime;
    auto* manager = engine::GameObject::Create("ORVELManager")->AddComponent<Quinterra::ORVELManager>();
    Quinterra::LocalizationManager localization;
    localization.Localization = &table;
    Quinterra::LocalizationManager::SetPlayerLanguageAccessor([] { return std::string("es"); });
    manager->SetLocalizationManager(&localization);
    localization.GetLocalizedText(keys[0]);  // the first lookup picks the language

    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(localization.GetLocalizedText(keys[i]));
        i = (i + 7) % keys.size();
    }
    manager->SetLocalizationManager(nullptr);
    Quinterra::LocalizationManager::SetPlayerLanguageAccessor(nullptr);
}
BENCHMARK(BM_GetLocalizedText);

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
    engine::ResetProcessState();
}
BENCHMARK(BM_EventsManagerRaise20);

// The reset tests run between cases: every static event, singleton, cache and settable of the
// process put back (the handlers and settings a case leaves cost little more than the walk).
void BM_ProcessReset(benchmark::State& state) {
    Quinterra::AppSettings::Shared().Set("hosts.content", "127.0.0.1:4443");
    for (int i = 0; i < 20; ++i) Quinterra::EventsManager::OnBalanceLoaded += [] {};
    for (auto _ : state) engine::ResetProcessState();
    state.counters["slots"] = static_cast<double>(engine::ProcessResetCount());
}
BENCHMARK(BM_ProcessReset);
// Masking a 2 KB sign-in reply: tokens, a nested credentials object, profile fields and a
// string carrying JSON.
void BM_MaskSecrets2KReply(benchmark::State& state) {
    std::string reply = R"({"AuthenticationResult":{"AccessToken":")" + std::string(600, 'a') +
                        R"(","IdToken":")" + std::string(500, 'b') + R"(","RefreshToken":")" + std::string(300, 'c') +
                        R"(","ExpiresIn":3600,"TokenType":"Bearer"},"Credentials":{"AccessKeyId":"AKIA1",)"
                        R"("SecretKey":"s/k","SessionToken":"t","Expiration":1700000000},)"
                        R"("player":{"playerId":"p-1","nickname":"ana","email":"ana@example.com",)"
                        R"("birthDate":"1990-02-03","country":"ES","balance":[{"currency":"ZB","amount":12.5}]},)"
                        R"("extra":"{"Auth":"x","note":"plain"}","messages":[)";
    for (int i = 0; reply.size() < 2000; ++i)
        reply += (i ? "," : "") + std::string(R"({"code":"M)") + std::to_string(i) + R"(","text":"Welcome back"})";
    reply += "]}";
    for (auto _ : state) benchmark::DoNotOptimize(Quinterra::MaskSecrets(reply));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * reply.size()));
}
BENCHMARK(BM_MaskSecrets2KReply);

}  // namespace

BENCHMARK_MAIN();
