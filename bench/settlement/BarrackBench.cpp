// The barracks' ranks at the display limit: 500 soldier figures on the headless renderer, one
// frame of the scene and its rendering, with the draw calls, the figures drawn and the heap
// allocations of each frame once the ranks are built. The records are made once, with room for
// the limit, so a frame only queues the one instanced draw.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/ContentFS.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/HeadlessDevice.h"
#include "engine/render/scene/Camera.h"
#include "engine/render/scene/MeshRenderer.h"
#include "engine/render/scene/RenderAssets.h"
#include "engine/render/scene/RenderContext.h"
#include "engine/render/scene/SceneRenderer.h"
#include "game/presentation/PresentationCaches.h"
#include "game/settlement/BarrackEnvironment.h"
#include "tests/support/AllocationCounter.h"

namespace {

std::shared_ptr<const engine::Asset> SoldierModel() {
    engine::ContentFS content(BULWARK_SHIPPED_CONTENT);
    engine::ModelLoader loader;
    std::string error;
    auto asset = std::make_shared<engine::Asset>();
    asset->name = "BarrackSoldier";
    asset->kind = "model";
    asset->path = "models/characters/BarrackSoldier.glb";
    asset->data = loader.Load(content, asset->path, error);
    return asset->data.has_value() ? asset : nullptr;
}

void BM_BarrackRanks500Frame(benchmark::State& state) {
    engine::HeadlessDevice device;
    std::string error;
    auto context = engine::RenderContext::Create(device, &error);
    engine::RenderContext::SetCurrent(context.get());
    auto model = SoldierModel();
    if (!context || !model) {
        state.SkipWithError("no render context or no soldier model");
        return;
    }
    {
        engine::Scene scene;
        engine::Scene::SetCurrent(&scene);
        engine::GameObject* cam = scene.CreateObject("Camera");
        cam->tag = "MainCamera";
        cam->AddComponent<engine::Camera>();
        cam->GetTransform().SetPosition({0.0f, 8.0f, 23.0f});
        cam->GetTransform().LookAt({0.0f, 0.0f, 0.0f});
        engine::GameObject* root = scene.CreateObject("Environment_Barrack");
        engine::GameObject* figure = scene.CreateObject("SoldierTemplate", root);
        figure->AddComponent<engine::MeshRenderer>()->model = model;
        auto* ranks = root->AddComponent<game::BarrackEnvironment>();
        ranks->soldierTemplate = figure;
        scene.Frame(1.0f / 60.0f);
        for (int i = 0; i < 500; ++i)
            ranks->AddUnitDisplay();
        for (int i = 0; i < 3; ++i) {  // warm: the queue, the draw lists, the bake
            scene.Frame(1.0f / 60.0f);
            engine::SceneRenderer::RenderFrame(*context, scene, {540, 960});
        }
        const uint64_t before = support::AllocationCount();
        for (auto _ : state) {
            scene.Frame(1.0f / 60.0f);
            engine::SceneRenderer::RenderFrame(*context, scene, {540, 960});
        }
        const double frames = static_cast<double>(state.iterations());
        state.counters["allocations/frame"] =
            static_cast<double>(support::AllocationCount() - before) / frames;
        state.counters["drawCalls"] = device.Stats().drawCalls;
        state.counters["figures"] = static_cast<double>(device.Stats().instances);
        scene.Clear();
        engine::Scene::SetCurrent(nullptr);
    }
    game::ClearPresentationCaches();
    engine::RenderContext::SetCurrent(nullptr);
}
BENCHMARK(BM_BarrackRanks500Frame);

}  // namespace

BENCHMARK_MAIN();
