// The data hub's hot paths.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core/orvel_manager.h"
#include "data/image_cache.h"
#include "platform/engine/debug.h"
#include "platform/engine/game_object.h"
#include "platform/engine/runtime.h"
#include "platform/uikit/graphic.h"
#include "platform/uikit/texture.h"

namespace {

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
    for (int i = 0; i < 500; ++i) cache.Add(base + std::to_string(i) + ".png", std::make_shared<uikit::Texture2D>(64, 64));
    const std::string url = base + "250.png";
    int heard = 0;
    const ImageCache::Callback callback = [&heard](std::shared_ptr<uikit::Sprite> sprite, engine::Ref<uikit::Image>) {
        heard += sprite ? 1 : 0;
    };
    for (auto _ : state) {
        manager->StartCoroutine(cache.LoadImage(url, image, callback, callback));
    }
    if (heard != 2 * static_cast<int>(state.iterations())) state.SkipWithError("not answered from the cache");
}
BENCHMARK(BM_ImageCacheHit);

}  // namespace

BENCHMARK_MAIN();
