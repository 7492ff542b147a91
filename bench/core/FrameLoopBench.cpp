// Cost of a frame with N active objects whose component updates every frame, and the heap
// allocations the engine makes per frame once the scene is steady (the goal is zero).
#include <benchmark/benchmark.h>

#include "engine/core/Scene.h"
#include "tests/support/AllocationCounter.h"

namespace {

class Spinner : public engine::Component {
public:
    float angle = 0.0f;
    void Update() override {
        angle += GetScene().GetTime().deltaTime;
        GetTransform().SetLocalPosition({angle, 0.0f, 0.0f});
    }
};

// A routine that waits and loops, as game timers do.
engine::Routine Ticker(int& ticks) {
    while (true) {
        ++ticks;
        co_await engine::WaitForSeconds{0.05f};
    }
}

void BuildScene(engine::Scene& scene, int n, int& ticks) {
    for (int i = 0; i < n; ++i) {
        engine::GameObject* o = scene.CreateObject("Spinner");
        auto* s = o->AddComponent<Spinner>();
        if (i % 100 == 0) s->StartRoutine(Ticker(ticks));
    }
    for (int i = 0; i < 3; ++i)
        scene.Frame(1.0f / 60.0f);
}

void BM_FrameWithUpdatingObjects(benchmark::State& state) {
    engine::Scene scene;
    int ticks = 0;
    BuildScene(scene, static_cast<int>(state.range(0)), ticks);
    uint64_t before = support::AllocationCount();
    int64_t frames = 0;
    for (auto _ : state) {
        scene.Frame(1.0f / 60.0f);
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(support::AllocationCount() - before) / static_cast<double>(frames);
    state.counters["objects"] = static_cast<double>(state.range(0));
    state.SetItemsProcessed(frames * state.range(0));
}
BENCHMARK(BM_FrameWithUpdatingObjects)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
