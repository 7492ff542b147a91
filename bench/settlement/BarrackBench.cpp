// The barracks' ranks at the display limit: 500 soldier figures on the headless renderer, one
// frame of the scene and its rendering per iteration, with the draw calls, the figures drawn and
// the heap allocations of each frame once the ranks are built. The barracks draw them as records
// made once with room for the limit (one indirect instanced draw, nothing per figure per frame);
// for comparison, the same figures as 500 scene objects, each a BakedAnimationRenderer that the
// creature batches gather into one instanced draw every frame (how the mine's miners are drawn).
#include <benchmark/benchmark.h>

#include <functional>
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
#include "game/presentation/BakedAnimationRenderer.h"
#include "game/presentation/PresentationCaches.h"
#include "game/settlement/BarrackEnvironment.h"
#include "game/settlement/BarrackRules.h"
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
    return asset->data ? asset : nullptr;
}

// A scene with a camera over the parade ground; `build` puts the 500 figures in it. Times the
// scene's frame with its rendering on the headless device.
void RanksFrame(
    benchmark::State& state,
    const std::function<void(engine::Scene&, std::shared_ptr<const engine::Asset>)>& build) {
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
        build(scene, model);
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

void BM_BarrackRanks500(benchmark::State& state) {
    RanksFrame(state, [](engine::Scene& scene, std::shared_ptr<const engine::Asset> model) {
        engine::GameObject* root = scene.CreateObject("Environment_Barrack");
        root->SetActive(false);  // woken once its settings are in, as a template's would be
        engine::GameObject* figure = scene.CreateObject("SoldierTemplate", root);
        figure->AddComponent<engine::MeshRenderer>()->model = model;
        auto* ranks = root->AddComponent<game::BarrackEnvironment>();
        ranks->soldierTemplate = figure;
        root->SetActive(true);
        scene.Frame(1.0f / 60.0f);
        for (int i = 0; i < 500; ++i)  // each recruit written into the room made on entry
            ranks->AddUnitDisplay();
    });
}
BENCHMARK(BM_BarrackRanks500);

void BM_BarrackFiguresAsObjects500(benchmark::State& state) {
    RanksFrame(state, [](engine::Scene& scene, std::shared_ptr<const engine::Asset> model) {
        const game::RankLayout layout{{-4.75f, 0.0f, 5.0f}};
        for (int k = 0; k < 500; ++k) {
            engine::GameObject* o = scene.CreateObject("Soldier");
            o->SetActive(false);
            auto* r = o->AddComponent<game::BakedAnimationRenderer>();
            r->model = model;
            r->runClip = r->attackClip = r->dieClip = "Idle";
            o->GetTransform().SetPosition(game::RankPosition(layout, k));
            o->SetActive(true);
        }
    });
}
BENCHMARK(BM_BarrackFiguresAsObjects500);

}  // namespace

BENCHMARK_MAIN();
