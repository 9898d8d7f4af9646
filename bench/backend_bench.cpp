// Typed server calls: one signed GET through the typed layer on the scripted transport (the
// whole road: connectivity check, headers, signing, the answer, the parse), with a one-record
// reply and with the 1 MB reply of 5,000 records.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/server_call_group.h"
#include "bench/records_reply.h"
#include "backend/server_data_manager.h"
#include "backend/testing/scripted_transport.h"
#include "core/app_settings.h"
#include "core/orvel_manager.h"
#include "data/network_controller.h"
#include "platform/engine/application.h"
#include "platform/engine/debug.h"
#include "platform/engine/game_object.h"
#include "platform/engine/record.h"
#include "platform/engine/runtime.h"

namespace {

using benchrecords::Entry;

// Opens the base class's typed Get to the benchmark; its path, "player/list", is the one the
// scripted answer is registered under.
class EntryCalls : public Quinterra::ServerCallGroup {
public:
    using ServerCallGroup::ServerCallGroup;
    engine::Routine List(Quinterra::Result<std::vector<Entry>>& out) { return Get(out, "player/list"); }
};

// Sets everything up once, so the loop times the calls and not the setup. The last argument is the
// number of records the reply must parse to.
void TypedGet(benchmark::State& state, const std::string& reply, std::size_t records) {
    using namespace Quinterra;
    engine::Debug::SetConsole(false);
    engine::Runtime runtime;
    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    AppSettings::Shared().Set("hosts.sand_box.api", "api.bench.test");
    auto* manager = engine::GameObject::Create("ORVELManager")->AddComponent<ORVELManager>();
    auto* checker = engine::GameObject::Create("NetworkController")->AddComponent<NetworkController>();
    checker->Initialize();
    checker->InjectDependencies(nullptr);
    manager->NetworkController = checker;
    {
        auto scripted = std::make_shared<orvel::testing::ScriptedTransport>();
        orvel::testing::ScriptedTransport& fake = *scripted;
        // Server and calls live in this inner block so that they are gone before the manager they
        // were given is destroyed below.
        ServerDataManager server(nullptr, manager, scripted);
        auto session = std::make_shared<ServerSessionData>();
        session->Credentials = Credentials{"AKIDBENCH", "", "bench-secret", "bench-token"};
        server.serverSessionData = session;
        fake.Answer("GET", "player/list", reply);
        EntryCalls calls(server);
        for (auto _ : state) {
            Result<std::vector<Entry>> entries;
            // The routine fills entries through a reference, so frames run until it is done before
            // entries is read or leaves scope.
            engine::Coroutine running = manager->StartCoroutine(calls.List(entries));
            while (!running.isDone()) runtime.RunFrame();
            // A failed or short reply could pass for a fast one, so it ends the run; the library
            // needs the break as well as the error.
            if (!entries || entries->size() != records) {
                state.SkipWithError("reply not read");
                break;
            }
            // Emptied on each pass so that what it records doesn't pile up over the run.
            fake.journal.clear();
        }
    }
    engine::Object::DestroyImmediate(checker->gameObject());
    engine::Object::DestroyImmediate(manager->gameObject());
}

void BM_TypedGetSmallReply(benchmark::State& state) {
    Entry one;
    one.id = "u-1";
    TypedGet(state, engine::DumpRecord(std::vector<Entry>{one}), 1);
}
BENCHMARK(BM_TypedGetSmallReply)->Unit(benchmark::kMicrosecond);

void BM_TypedGet5000Records(benchmark::State& state) {
    TypedGet(state, benchrecords::RecordsReply(), 5000);
    // Throughput counts the reply's bytes only: passes times the length of one reply.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * benchrecords::RecordsReply().size()));
}
BENCHMARK(BM_TypedGet5000Records)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
