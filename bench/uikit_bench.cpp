// Costs of the UI toolkit's hot paths: hit-testing a click, recomputing world rectangles after
// a move, and drawing a phone screen and writing it as PNG.
#include <benchmark/benchmark.h>
#include <png.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/engine/debug.h"
#include "platform/engine/game_object.h"
#include "platform/engine/runtime.h"
#include "platform/engine/screen.h"
#include "platform/uikit/canvas.h"
#include "platform/uikit/event_system.h"
#include "platform/uikit/graphic.h"
#include "platform/uikit/image_codec.h"
#include "platform/uikit/renderer.h"
#include "platform/uikit/selectable.h"
#include "platform/uikit/text.h"
#include "platform/uikit/texture.h"

namespace {

using engine::Vector2;
using uikit::RectTransform;

RectTransform* MakeRect(const std::string& name, engine::Transform* parent, Vector2 anchorMin, Vector2 anchorMax,
                        Vector2 position, Vector2 size) {
    RectTransform* rect = uikit::RectOf(uikit::CreateUIObject(name, parent));
    rect->SetAnchors(anchorMin, anchorMax);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return rect;
}

// 2,001 widgets on a 1080 x 1920 screen: a full-screen background, 40 column panels and 49
// buttons in each, with gaps between the columns where only the background lies.
struct WidgetTree {
    WidgetTree() {
        engine::Screen::ResetForTests();
        engine::GameObject::Create("EventSystem")->AddComponent<uikit::EventSystem>();
        canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<uikit::Canvas>();
        root = MakeRect("Root", canvas->transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
        root->gameObject()->AddComponent<uikit::Image>();
        rects.push_back(root);
        for (int c = 0; c < 40; ++c) {
            RectTransform* column = MakeRect("Column" + std::to_string(c), root, {0, 0}, {0, 1}, {27.0f * c + 12, 0}, {20, -20});
            column->gameObject()->AddComponent<uikit::Image>();
            rects.push_back(column);
            for (int r = 0; r < 49; ++r) {
                RectTransform* item = MakeRect("Item" + std::to_string(r), column, {0.5f, 1}, {0.5f, 1},
                                               {0, -10.0f - 38.0f * r}, {18, 30});
                item->gameObject()->AddComponent<uikit::Image>();
                item->gameObject()->AddComponent<uikit::Button>();
                rects.push_back(item);
            }
        }
    }

    engine::Runtime runtime;
    engine::GameObject* canvas = nullptr;
    RectTransform* root = nullptr;
    std::vector<RectTransform*> rects;
};

// One tap (press and release) that falls through every widget to the background, the worst
// case: each of the 2,001 graphics is tested twice.
void BM_HitTestClick2000Widgets(benchmark::State& state) {
    WidgetTree tree;
    uikit::EventSystem* system = uikit::EventSystem::current();
    const Vector2 gap(27.0f * 20 + 25, 960);  // between two columns
    system->PointerDown(0, gap);
    system->PointerUp(0, gap);
    if (system->Raycast(gap).gameObject.Get() != tree.root->gameObject()) state.SkipWithError("missed the background");
    for (auto _ : state) {
        system->PointerDown(0, gap);
        system->PointerUp(0, gap);
    }
    state.counters["widgets"] = static_cast<double>(tree.rects.size());
}
BENCHMARK(BM_HitTestClick2000Widgets)->Unit(benchmark::kMicrosecond);

// The same tap right after the root moved, so every hit box is refreshed first.
void BM_HitTestClickAfterRootMove2000Widgets(benchmark::State& state) {
    WidgetTree tree;
    uikit::EventSystem* system = uikit::EventSystem::current();
    const Vector2 gap(27.0f * 20 + 25, 960);
    float x = 0;
    for (auto _ : state) {
        x = x == 0 ? 1.0f : 0.0f;
        tree.root->SetAnchoredPosition({x, 0});
        system->PointerDown(0, gap);
        system->PointerUp(0, gap);
    }
}
BENCHMARK(BM_HitTestClickAfterRootMove2000Widgets)->Unit(benchmark::kMicrosecond);

// The same tap on a button near the top of the draw order.
void BM_HitTestClickOnAButton(benchmark::State& state) {
    WidgetTree tree;
    uikit::EventSystem* system = uikit::EventSystem::current();
    const Vector2 onButton = uikit::RectOf(tree.rects.back()->gameObject())->worldRect().center();
    for (auto _ : state) {
        system->PointerDown(0, onButton);
        system->PointerUp(0, onButton);
    }
}
BENCHMARK(BM_HitTestClickOnAButton)->Unit(benchmark::kMicrosecond);

// The root moves; every widget's world corners are read again.
void BM_WorldRectsAfterRootMove2000Widgets(benchmark::State& state) {
    WidgetTree tree;
    float x = 0;
    for (auto _ : state) {
        x = x == 0 ? 5.0f : 0.0f;
        tree.root->SetAnchoredPosition({x, 0});
        float sum = 0;
        for (RectTransform* rect : tree.rects) sum += rect->GetWorldCorners()[2].x;
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_WorldRectsAfterRootMove2000Widgets)->Unit(benchmark::kMicrosecond);

// A 1080 x 1920 screen of 200 widgets: a background, 120 buttons with tinted images, 60
// labels and 19 half-transparent panels.
struct Screen200 {
    Screen200() {
        engine::Screen::ResetForTests();
        canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<uikit::Canvas>();
        RectTransform* root = MakeRect("Root", canvas->transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
        root->gameObject()->AddComponent<uikit::Image>()->SetColor(uikit::Color(0.1f, 0.1f, 0.2f, 1));
        int widgets = 1;
        for (int i = 0; i < 19; ++i, ++widgets) {
            RectTransform* panel = MakeRect("Panel", root, {0, 0}, {1, 0}, {0, 100.0f * i + 50}, {-40, 90});
            panel->gameObject()->AddComponent<uikit::Image>()->SetColor(uikit::Color(1, 1, 1, 0.1f));
        }
        for (int i = 0; i < 120; ++i, ++widgets) {
            RectTransform* button = MakeRect("Button", root, {0, 0}, {0, 0},
                                             {90.0f + 180.0f * (i % 6), 80.0f + 150.0f * (i / 6) * 0.6f}, {160, 70});
            auto* image = button->gameObject()->AddComponent<uikit::Image>();
            image->SetColor(uikit::Color(0.2f + 0.005f * i, 0.6f, 0.3f, 0.9f));
        }
        for (int i = 0; i < 60; ++i, ++widgets) {
            RectTransform* label = MakeRect("Label", root, {0, 0}, {0, 0},
                                            {180.0f + 360.0f * (i % 3), 60.0f + 31.0f * (i / 3)}, {340, 40});
            auto* text = label->gameObject()->AddComponent<uikit::Text>();
            text->SetText("Prize pool " + std::to_string(1000 + 37 * i) + " <b>coins</b>");
            text->SetFontSize(28);
            text->SetColor(uikit::Color::white());
        }
        count = widgets;
    }

    engine::Runtime runtime;
    engine::GameObject* canvas = nullptr;
    int count = 0;
};

void BM_RenderScreen200Widgets(benchmark::State& state) {
    Screen200 screen;
    for (auto _ : state) {
        uikit::RasterSurface surface = uikit::RenderSurface(screen.canvas, 1080, 1920);
        benchmark::DoNotOptimize(surface.width());
    }
    state.counters["widgets"] = screen.count;
}
BENCHMARK(BM_RenderScreen200Widgets)->Unit(benchmark::kMillisecond);

// The same, with the picture encoded as PNG (what Render returns).
void BM_RenderScreen200WidgetsToPng(benchmark::State& state) {
    Screen200 screen;
    for (auto _ : state) benchmark::DoNotOptimize(uikit::Render(screen.canvas, 1080, 1920).size());
}
BENCHMARK(BM_RenderScreen200WidgetsToPng)->Unit(benchmark::kMillisecond);

// That screen drawn once, for the PNG writing alone.
struct ScreenPixels {
    Screen200 screen;
    const uikit::Texture2D texture = uikit::RenderSurface(screen.canvas, 1080, 1920).ToTexture();
    const std::vector<uikit::Color32> pixels = texture.GetPixels32();
    const int width = texture.width();
    const int height = texture.height();
};

void BM_EncodeScreenPng(benchmark::State& state) {
    const ScreenPixels screen;
    std::size_t bytes = 0;
    for (auto _ : state) {
        bytes = uikit::EncodePng(screen.pixels.data(), screen.width, screen.height).size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_EncodeScreenPng)->Unit(benchmark::kMillisecond);

// The same screen through libpng's simplified writer at its defaults (the writer before the
// fast level and fixed filter), for comparison in one run.
void BM_EncodeScreenPngLibpngDefaults(benchmark::State& state) {
    const ScreenPixels screen;
    std::size_t bytes = 0;
    for (auto _ : state) {
        png_image image;
        std::memset(&image, 0, sizeof image);
        image.version = PNG_IMAGE_VERSION;
        image.width = static_cast<png_uint_32>(screen.width);
        image.height = static_cast<png_uint_32>(screen.height);
        image.format = PNG_FORMAT_RGBA;
        const auto stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
        png_alloc_size_t size = 0;
        png_image_write_get_memory_size(image, size, 0, screen.pixels.data(), stride, nullptr);
        std::vector<std::uint8_t> out(size);
        png_image_write_to_memory(&image, out.data(), &size, 0, screen.pixels.data(), stride, nullptr);
        png_image_free(&image);
        bytes = size;
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_EncodeScreenPngLibpngDefaults)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    engine::Debug::SetConsole(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
