// Network-layer costs: signing a request, one HTTPS request to the sandbox, JSON replies into
// records.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bench/records_reply.h"
#include "platform/crypto/hash.h"
#include "platform/engine/debug.h"
#include "platform/engine/record.h"
#include "platform/engine/runtime.h"
#include "platform/net/sigv4.h"
#include "platform/net/tls.h"
#include "platform/net/web_request.h"
#include "sandbox/sandbox.h"

namespace {

using benchrecords::Entry;
using benchrecords::RecordsReply;

// A typical API call: eleven headers, a short query, a JSON body of 200 bytes. The body hash
// and the copy of the header list are part of each signature, as they are of each request.
struct TypicalRequest {
    const std::string body =
        R"({"matchId":"m-20260104-000123","playerId":"p-7f3a9c21","score":18250,"rating":25.1,)"
        R"("hands":[{"bet":100,"result":"win"},{"bet":50,"result":"push"}],"device":"android-14",)"
        R"("version":"1.4.0","ts":1767225600})";
    const net::HeaderList headers = {{"Content-Type", "application/json"},
                                     {"Accept", "application/json"},
                                     {"X-Api-Key", "k-3f9a61c2"},
                                     {"X-Client-Version", "1.4.0"},
                                     {"X-Device-Id", "d-81f2c3a4b5"},
                                     {"X-Platform", "android"},
                                     {"X-Locale", "es-ES"},
                                     {"X-Request-Id", "r-000123"},
                                     {"X-Session", "s-9a8b7c6d"},
                                     {"Cache-Control", "no-cache"},
                                     {"User-Agent", "Orvel/0.1"}};
    const net::SigV4Options options{
        .time = base::DateTime(2026, 1, 4, 12, 0, 0, base::DateTimeKind::Utc)};

    net::SigV4Signature Sign(const net::SigV4Credentials& credentials) const {
        net::HeaderList list = headers;
        const std::string hash = crypto::Sha256Hex(body);
        return net::SignSigV4({"https://api.example.com/prod/matches/m-20260104-000123/score",
                               "POST", "execute-api", "eu-west-1", "mode=ranked&seat=2", hash},
                              list, credentials, options);
    }
};

// With the day's signing key cached, as every request after the first of a day is signed.
void BM_SignRequest(benchmark::State& state) {
    const TypicalRequest request;
    const net::SigV4Credentials credentials{"AKIDORVELBENCH",
                                            "wJalrXUtnFEMI/K7MDENG+bPxRfiCYEXAMPLEKEY", ""};
    for (auto _ : state) {
        net::SigV4Signature signature = request.Sign(credentials);
        benchmark::DoNotOptimize(signature);
    }
    if (request.body.size() < 190 || request.body.size() > 210)
        state.SkipWithError("body is not about 200 bytes");
}
BENCHMARK(BM_SignRequest);

// The same with the key derived each time: more secrets in turn than the signer keeps keys for.
void BM_SignRequestUncachedKey(benchmark::State& state) {
    const TypicalRequest request;
    std::vector<net::SigV4Credentials> credentials;
    for (int i = 0; i < 40; ++i) {
        credentials.push_back(
            {"AKIDORVELBENCH", "wJalrXUtnFEMI/K7MDENG+bPxRfiCYEXAMPLE" + std::to_string(100 + i), ""});
    }
    std::size_t next = 0;
    for (auto _ : state) {
        net::SigV4Signature signature = request.Sign(credentials[next]);
        next = (next + 1) % credentials.size();
        benchmark::DoNotOptimize(signature);
    }
}
BENCHMARK(BM_SignRequestUncachedKey);

// ---- HTTPS request over a kept-alive loopback connection to the sandbox (with the HTTP client)

// One GET of a small JSON reply, sent and awaited through the frame loop as the app does, on a
// connection kept alive from the request before. "CPU" is the client's side alone (the
// sandbox serves on its own threads); "Time" is the whole loopback round trip.
void BM_HttpsRequestKeptAlive(benchmark::State& state) {
    engine::Debug::SetConsole(false);
    sandbox::Sandbox server;
    if (!server.Start()) {
        state.SkipWithError("the sandbox did not start");
        return;
    }
    server.AddRoute("GET", "config", [](const sandbox::Request&) {
        return sandbox::Response::Json(200, R"({"environment":"sandbox","version":"1.4.0","maintenance":false})");
    });
    net::SetCaFile(server.caFile());
    // Virtual time: a frame waits for socket activity only, never for a frame rate.
    engine::Runtime runtime;
    const std::string url = server.BaseUrl(sandbox::HostKind::Api) + "v1/config";
    std::int64_t frames = 0;
    auto fetch = [&] {
        auto request = engine::WebRequest::Get(url);
        request.SetRequestHeader("content-type", "application/json");
        request.SetTimeout(20);
        auto op = request.SendWebRequest();
        while (!op.isDone()) {
            runtime.RunFrame();
            ++frames;
        }
        return request.result() == engine::WebRequest::Result::Success;
    };
    if (!fetch()) state.SkipWithError("the first request failed");  // opens the connection
    frames = 0;
    for (auto _ : state) {
        if (!fetch()) {
            state.SkipWithError("a request failed");
            break;
        }
        if (state.iterations() % 4096 == 0) server.Journal().Clear();
    }
    state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
    net::SetCaFile("");
}
BENCHMARK(BM_HttpsRequestKeptAlive)->Unit(benchmark::kMicrosecond);

// ---- JSON replies into records

void BM_JsonParse(benchmark::State& state) {
    const std::string& text = RecordsReply();
    for (auto _ : state) {
        nlohmann::json document = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(document);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_JsonParse)->Unit(benchmark::kMillisecond);

void BM_OrderedJsonParse(benchmark::State& state) {
    const std::string& text = RecordsReply();
    for (auto _ : state) {
        engine::Json document = engine::Json::parse(text);
        benchmark::DoNotOptimize(document);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_OrderedJsonParse)->Unit(benchmark::kMillisecond);

void BM_ParseRecords(benchmark::State& state) {
    const std::string& text = RecordsReply();
    for (auto _ : state) {
        std::string error;
        auto entries = engine::ParseRecord<std::vector<Entry>>(text, error);
        if (!entries || entries->size() != 5000) state.SkipWithError("reply not read");
        benchmark::DoNotOptimize(entries);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ParseRecords)->Unit(benchmark::kMillisecond);

// The conversion alone, from a document parsed once; strings are copied here (ParseRecord moves
// them out of its own document), so this is the upper bound of what conversion adds.
void BM_RecordsFromDocument(benchmark::State& state) {
    const std::string& text = RecordsReply();
    const engine::Json document = engine::Json::parse(text);
    for (auto _ : state) {
        auto entries = engine::ReadRecord<std::vector<Entry>>(document);
        if (!entries || entries->size() != 5000) state.SkipWithError("reply not read");
        benchmark::DoNotOptimize(entries);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_RecordsFromDocument)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
