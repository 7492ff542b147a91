// The gathering square's crowd at its largest: a thousand residents of the shipped Refugee
// figure, placed once and drawn every frame through the renderer's queue on the headless device.
// Counters per frame: draw calls (one, whatever the number of figures), figures drawn, and heap
// allocations once the crowd is built (none).
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/animation/GltfImport.h"
#include "engine/core/ContentFS.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/render/HeadlessDevice.h"
#include "engine/render/scene/Camera.h"
#include "engine/render/scene/RenderAssets.h"
#include "engine/render/scene/RenderContext.h"
#include "engine/render/scene/SceneRenderer.h"
#include "game/presentation/PresentationCaches.h"
#include "game/settlement/GatheringCrowd.h"
#include "tests/support/AllocationCounter.h"

namespace {

std::shared_ptr<const engine::Asset> RefugeeModel(const engine::ContentFS& content) {
    engine::ModelLoader loader;
    std::string error;
    const std::string path = "models/characters/Refugee.glb";
    auto data = loader.Load(content, path, error);
    if (!data) return nullptr;
    auto asset = std::make_shared<engine::Asset>();
    asset->name = "Refugee";
    asset->kind = "model";
    asset->path = path;
    asset->data = data;
    return asset;
}

void BM_GatheringFrame(benchmark::State& state) {
    const int32_t figures = static_cast<int32_t>(state.range(0));
    engine::HeadlessDevice device;
    std::string error;
    auto context = engine::RenderContext::Create(device, &error);
    if (!context) {
        state.SkipWithError(error.c_str());
        return;
    }
    engine::RenderContext::SetCurrent(context.get());
    {
        engine::ContentFS content(BULWARK_SHIPPED_CONTENT);
        engine::Scene scene;
        engine::GameObject* eye = scene.CreateObject("Camera");
        eye->tag = "MainCamera";
        eye->AddComponent<engine::Camera>();
        eye->GetTransform().SetPosition({0.0f, 11.0f, 26.0f});
        eye->GetTransform().LookAt({0.0f, 0.0f, 0.0f});
        auto model = RefugeeModel(content);
        engine::Random random(7);
        game::GatheringCrowd crowd;
        crowd.Place(figures, random);
        if (!model || (figures > 0 && !crowd.Prepare("bench", {nullptr, model, 0, nullptr, nullptr,
                                                               "Idle", ""}))) {
            state.SkipWithError("the Refugee figure cannot be drawn");
            return;
        }
        crowd.Upload();
        // One frame to warm the renderer's queues, then frames as the game draws them.
        crowd.Draw(scene);
        engine::SceneRenderer::RenderFrame(*context, scene, {540, 960});
        const uint64_t before = support::AllocationCount();
        uint64_t draws = 0;
        uint64_t drawn = 0;
        const bool withCrowd = figures > 0;
        for (auto _ : state) {
            scene.Frame(1.0f / 60.0f);
            if (withCrowd) crowd.Draw(scene);
            engine::SceneRenderer::RenderFrame(*context, scene, {540, 960});
            draws += device.Stats().drawCalls;
            drawn += device.Stats().instances;
        }
        const double frames = static_cast<double>(state.iterations());
        state.counters["allocations/frame"] =
            static_cast<double>(support::AllocationCount() - before) / frames;
        state.counters["draws/frame"] = static_cast<double>(draws) / frames;
        state.counters["figures/frame"] = static_cast<double>(drawn) / frames;
        crowd.Release();
        scene.Clear();
    }
    game::ClearPresentationCaches();
    engine::RenderContext::SetCurrent(nullptr);
}
// 0: the renderer's frame of the same scene without the crowd, for comparison.
BENCHMARK(BM_GatheringFrame)->Arg(0)->Arg(100)->Arg(1000)->Arg(5000);

}  // namespace

BENCHMARK_MAIN();
