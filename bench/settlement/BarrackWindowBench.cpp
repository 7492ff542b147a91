// The barracks' 500 soldiers in a 540 x 960 window on the software renderer: the ranks as the
// game draws them (BarrackEnvironment: the soldier figure playing its baked idle loop, one
// indirect instanced call), against the least an instanced draw of the same triangles can cost
// (the same mesh, records and call with a program that only places each vertex by its figure's
// matrix and gives it its colour). Run it through tests/render/xvfb-run.sh.
#include <benchmark/benchmark.h>

#include "CampWindow.h"
#include "engine/core/GameObject.h"
#include "engine/render/scene/Camera.h"
#include "engine/render/scene/Light.h"
#include "engine/render/scene/MeshRenderer.h"
#include "game/presentation/PresentationCaches.h"
#include "game/settlement/BarrackEnvironment.h"

namespace {

const std::shared_ptr<const engine::Asset>& Soldier() {
    static const auto soldier =
        bench::LoadCampModel("BarrackSoldier", "models/characters/BarrackSoldier.glb");
    return soldier;
}

// The parade ground with the barracks' ranks of 500 soldiers, seen from where all stand in view.
struct ParadeGround {
    engine::Scene scene;
    game::BarrackEnvironment* ranks = nullptr;
    ParadeGround() {
        engine::Scene::SetCurrent(&scene);
        engine::GameObject* eye = scene.CreateObject("Camera");
        eye->tag = "MainCamera";
        eye->AddComponent<engine::Camera>()->farClipPlane = 300.0f;
        eye->GetTransform().SetPosition({0.0f, 8.0f, 23.0f});
        eye->GetTransform().LookAt({0.0f, 0.0f, 0.0f});
        scene.CreateObject("Sun")->AddComponent<engine::Light>()->GetTransform().LookAt(
            {0.3f, -1.0f, -0.5f});
        engine::GameObject* root = scene.CreateObject("Environment_Barrack");
        root->SetActive(false);  // woken once its settings are in, as a template's would be
        engine::GameObject* figure = scene.CreateObject("SoldierTemplate", root);
        figure->AddComponent<engine::MeshRenderer>()->model = Soldier();
        ranks = root->AddComponent<game::BarrackEnvironment>();
        ranks->soldierTemplate = figure;
        root->SetActive(true);
        scene.Frame(1.0f / 60.0f);
        for (int i = 0; i < 500; ++i)  // each recruit written into the room made on entry
            ranks->AddUnitDisplay();
    }
    ~ParadeGround() {
        scene.Clear();
        engine::Scene::SetCurrent(nullptr);
        game::ClearPresentationCaches();
    }
};

void BM_BarrackRanks(benchmark::State& state) {
    bench::CampWindow* w = bench::GetCampWindow();
    if (!w || !Soldier()) return state.SkipWithError("no window, GL or content");
    ParadeGround ground;
    bench::RenderCampFrame(*w, ground.scene);  // the bake and the uploads, before the measured
    for (auto _ : state)
        bench::RenderCampFrame(*w, ground.scene);
    bench::ReportCampFrame(state, *w);
}
BENCHMARK(BM_BarrackRanks)->Unit(benchmark::kMillisecond);

// The same records, mesh and indirect call with the least a program can do.
void BM_BarrackMinimalProgram(benchmark::State& state) {
    bench::CampWindow* w = bench::GetCampWindow();
    if (!w || !Soldier()) return state.SkipWithError("no window, GL or content");
    ParadeGround ground;
    const auto records = ground.ranks->Records();
    ground.ranks->GetObject().SetActive(false);  // only the least program's draw
    static_assert(sizeof(game::BarrackEnvironment::MeshProperties) == 68);
    bench::MinimalInstancedFrames(state, *w, ground.scene, *Soldier(), records.data(),
                                  records.size());
}
BENCHMARK(BM_BarrackMinimalProgram)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
