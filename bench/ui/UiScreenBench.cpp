// Frame cost of an interface screen with 200 widgets (panels, labels, buttons) on the headless
// device: input routing, layout, and building the overlay batch. The windowed cost adds the GPU
// upload and the draw of that batch (see the renderer benchmarks).
//
// The battle's interface: a bar of buttons in canvas groups (as the skill and top bars are) and N
// creature health bars with a name and a difficulty on world-space canvases over a field seen
// by the battle camera, with the draw's heap allocations counted per frame, without a device
// (the interface's own work) and with the headless device (adding the sprite batch's upload and
// the device's sorting and executing of the overlay draws).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/render/scene/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "tests/support/AllocationCounter.h"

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

// Labels whose text changes every frame (the battle's gold, timer and creature count, the camp's
// amounts): N labels, each set to one of four texts in turn and laid out again, half of them
// shrinking to fit; allocations counted per frame.
void BM_ChangingTexts(benchmark::State& state) {
    const int labels = static_cast<int>(state.range(0));
    engine::UiSystem ui(nullptr);
    engine::Scene scene;
    scene.AddSystem(&ui);
    engine::GameObject* root = scene.CreateObject("Screen");
    root->AddComponent<engine::RectTransform>();
    root->AddComponent<engine::Canvas>();
    std::vector<engine::Text*> texts;
    for (int i = 0; i < labels; ++i) {
        auto* t =
            Widget(scene, root, {20, -20.0f - i * 36.0f}, {300, 34})->AddComponent<engine::Text>();
        t->bestFit = i % 2 == 1;
        t->minFontSize = 12;
        texts.push_back(t);
    }
    const std::string values[] = {"Gold 1 024", "Wave 12 — 00:59", "Armour-piercing rounds", "7"};
    int64_t frame = 0;
    auto step = [&] {
        for (size_t i = 0; i < texts.size(); ++i)
            texts[i]->text = values[(static_cast<size_t>(frame) + i) % 4];
        scene.Frame(1.0f / 60.0f);
        ui.Draw();
        ++frame;
    };
    for (int i = 0; i < 8; ++i)
        step();
    const uint64_t before = support::AllocationCount();
    const int64_t first = frame;
    for (auto _ : state)
        step();
    state.counters["allocs_per_frame"] = static_cast<double>(support::AllocationCount() - before) /
                                         static_cast<double>(frame - first);
    state.counters["quads"] = static_cast<double>(ui.LastQuadCount());
}
BENCHMARK(BM_ChangingTexts)->Arg(20)->Unit(benchmark::kMicrosecond);

// args: health bars on the field, 1 to draw through the headless device.
void BM_BattleInterfaceFrame(benchmark::State& state) {
    const int bars = static_cast<int>(state.range(0));
    engine::Input::Get().screenSize = {540.0f, 960.0f};
    engine::HeadlessDevice device;
    engine::UiSystem ui(state.range(1) ? &device : nullptr);
    engine::Scene scene;
    scene.AddSystem(&ui);
    engine::GameObject* eye = scene.CreateObject("Main Camera");
    eye->tag = "MainCamera";
    eye->GetTransform().SetPosition({0, 6, -8});
    eye->GetTransform().LookAt({0, 0, 25});
    eye->AddComponent<engine::Camera>();
    engine::GameObject* screen = scene.CreateObject("Skill bar");
    screen->AddComponent<engine::RectTransform>();
    screen->AddComponent<engine::Canvas>();
    screen->AddComponent<engine::CanvasGroup>();
    engine::GameObject* row = Widget(scene, screen, {0, 300}, {1080, 300});
    row->AddComponent<engine::CanvasGroup>();
    for (int i = 0; i < 10; ++i) {
        engine::GameObject* b = Widget(scene, row, {20.0f + 105.0f * i, -20}, {100, 160});
        b->AddComponent<engine::Image>();
        b->AddComponent<engine::Button>()->interactable = i % 2 == 0;
        Widget(scene, b, {0, -120}, {100, 40})->AddComponent<engine::Text>()->text =
            std::to_string(20 * i) + "G";
    }
    for (int i = 0; i < bars; ++i) {
        engine::GameObject* bar = scene.CreateObject("Bar");
        bar->GetTransform().SetPosition(
            {static_cast<float>(i % 16) - 7.5f, 2.3f, 3.0f + static_cast<float>(i / 16) * 1.5f});
        bar->AddComponent<engine::Canvas>()->renderMode = engine::CanvasRenderMode::WorldSpace;
        bar->AddComponent<engine::RectTransform>()->sizeDelta = {220, 62};
        engine::GameObject* back = Widget(scene, bar, {0, 20}, {220, 20});
        back->AddComponent<engine::Image>()->raycastTarget = false;
        auto* fill = Widget(scene, back, {3, -3}, {214, 14})->AddComponent<engine::Image>();
        fill->type = engine::ImageType::Filled;
        fill->fillMethod = engine::FillMethod::Horizontal;
        fill->fillAmount = 0.6f;
        fill->raycastTarget = false;
        Widget(scene, bar, {0, 62}, {100, 40})->AddComponent<engine::Text>()->text = "Easy";
        Widget(scene, bar, {100, 62}, {120, 40})->AddComponent<engine::Text>()->text = "Walker";
    }
    engine::RenderView overlay;
    overlay.size = {540, 960};
    auto frame = [&] {
        engine::Input::Get().BeginFrame();
        if (state.range(1)) device.BeginFrame();
        scene.Frame(1.0f / 60.0f);
        ui.Draw();
        if (state.range(1)) {
            device.Render(overlay);  // sorts and executes the overlay draws, as in the window
            device.EndFrame();
        }
    };
    for (int i = 0; i < 5; ++i)
        frame();
    const uint64_t before = support::AllocationCount();
    int64_t frames = 0;
    for (auto _ : state) {
        frame();
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(support::AllocationCount() - before) / static_cast<double>(frames);
    state.counters["bars_shown"] = static_cast<double>(ui.LastWorldCanvasCount());
    state.counters["quads"] = static_cast<double>(ui.LastQuadCount());
    state.counters["draws"] = static_cast<double>(device.Stats().drawCalls);
}
BENCHMARK(BM_BattleInterfaceFrame)
    ->Args({0, 0})
    ->Args({100, 0})
    ->Args({400, 0})
    ->Args({0, 1})
    ->Args({100, 1})
    ->Args({400, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
