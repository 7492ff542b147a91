// The gathering square's thousand residents in a 540 x 960 window on the software renderer: the
// crowd as the game draws it (the Refugee figure playing its baked idle loop, one indirect
// instanced call), against the least an instanced draw of the same triangles can cost (the same
// mesh, records and call with a program that only places each vertex by its figure's matrix and
// gives it its colour). Run it through tests/render/xvfb-run.sh.
#include <benchmark/benchmark.h>

#include "CampWindow.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/scene/Camera.h"
#include "engine/render/scene/Light.h"
#include "game/presentation/PresentationCaches.h"
#include "game/settlement/GatheringCrowd.h"

namespace {

const std::shared_ptr<const engine::Asset>& Refugee() {
    static const auto refugee = bench::LoadCampModel("Refugee", "models/characters/Refugee.glb");
    return refugee;
}

// The square's camera over the thousand, all in view, and the sun.
struct Square {
    engine::Scene scene;
    Square() {
        engine::GameObject* eye = scene.CreateObject("Camera");
        eye->tag = "MainCamera";
        auto* camera = eye->AddComponent<engine::Camera>();
        camera->farClipPlane = 300.0f;
        eye->GetTransform().SetPosition({0.0f, 30.0f, 26.0f});
        eye->GetTransform().LookAt({0.0f, 0.0f, 0.0f});
        scene.CreateObject("Sun")->AddComponent<engine::Light>()->GetTransform().LookAt(
            {0.3f, -1.0f, -0.5f});
    }
    ~Square() {
        scene.Clear();
        game::ClearPresentationCaches();
    }
};

void BM_GatheringSquare(benchmark::State& state) {
    bench::CampWindow* w = bench::GetCampWindow();
    if (!w || !Refugee()) return state.SkipWithError("no window, GL or content");
    Square square;
    engine::Random random(7);
    game::GatheringCrowd crowd;
    crowd.Place(1000, random);
    if (!crowd.Prepare("bench", {nullptr, Refugee(), 0, nullptr, nullptr, "Idle", ""}))
        return state.SkipWithError("the Refugee figure cannot be drawn");
    crowd.Upload();
    crowd.Draw(square.scene);
    bench::RenderCampFrame(*w, square.scene);  // the bake and the uploads, before the measured
    for (auto _ : state) {
        crowd.Draw(square.scene);
        bench::RenderCampFrame(*w, square.scene);
    }
    bench::ReportCampFrame(state, *w);
    crowd.Release();
}
BENCHMARK(BM_GatheringSquare)->Unit(benchmark::kMillisecond);

// The same records, mesh and indirect call with the least a program can do.
void BM_GatheringMinimalProgram(benchmark::State& state) {
    bench::CampWindow* w = bench::GetCampWindow();
    if (!w || !Refugee()) return state.SkipWithError("no window, GL or content");
    Square square;
    engine::Random random(7);
    game::GatheringCrowd placed;
    placed.Place(1000, random);
    static_assert(sizeof(game::GatheringCrowd::MeshProperties) == 68);
    bench::MinimalInstancedFrames(state, *w, square.scene, *Refugee(), placed.Records().data(),
                                  placed.Records().size());
}
BENCHMARK(BM_GatheringMinimalProgram)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
