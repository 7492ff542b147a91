// Frame cost of an interface screen with 200 widgets (panels, labels, buttons) on the headless
// device: input routing, layout, and building the overlay batch. The windowed cost adds the GPU
// upload and the draw of that batch (see the renderer benchmarks).
#include <benchmark/benchmark.h>

#include "engine/core/Scene.h"
#include "engine/render/HeadlessDevice.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace {

engine::GameObject* Widget(engine::Scene& scene, engine::GameObject* parent, glm::vec2 pos,
                           glm::vec2 size) {
    engine::GameObject* o = scene.CreateObject("Widget", parent);
    auto* rect = o->AddComponent<engine::RectTransform>();
    rect->anchorMin = rect->anchorMax = {0.0f, 1.0f};
    rect->pivot = {0.0f, 1.0f};
    rect->anchoredPosition = pos;
    rect->sizeDelta = size;
    return o;
}

void BM_ScreenWith200Widgets(benchmark::State& state) {
    engine::HeadlessDevice device;
    engine::UiSystem ui(&device);
    engine::Scene scene;
    scene.AddSystem(&ui);
    engine::GameObject* root = scene.CreateObject("Screen");
    root->AddComponent<engine::RectTransform>();
    root->AddComponent<engine::Canvas>();
    // 50 rows of four widgets: a panel, a label, a number and a button.
    for (int row = 0; row < 50; ++row) {
        float y = -20.0f - row * 36.0f;
        Widget(scene, root, {20, y}, {1040, 34})->AddComponent<engine::Image>();
        auto* label = Widget(scene, root, {40, y}, {500, 34})->AddComponent<engine::Text>();
        label->text = "Soldier " + std::to_string(row + 1) + " — Lvl 12";
        auto* number = Widget(scene, root, {560, y}, {200, 34})->AddComponent<engine::Text>();
        number->text = std::to_string(1000 * row);
        engine::GameObject* b = Widget(scene, root, {800, y}, {200, 34});
        b->AddComponent<engine::Image>();
        b->AddComponent<engine::Button>();
    }
    for (int i = 0; i < 3; ++i) {
        scene.Frame(1.0f / 60.0f);
        ui.Draw();
    }
    for (auto _ : state) {
        scene.Frame(1.0f / 60.0f);
        ui.Draw();
        benchmark::DoNotOptimize(ui.LastQuadCount());
    }
    state.counters["quads"] = static_cast<double>(ui.LastQuadCount());
}
BENCHMARK(BM_ScreenWith200Widgets)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
