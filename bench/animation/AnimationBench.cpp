// Animator updates for a battle's worth of units, and pose sampling, CPU skinning and loading of
// a shipped character model (the bake tool's inner loop).
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/animation/AnimatorRuntime.h"
#include "engine/animation/GltfImport.h"
#include "engine/animation/PoseSampler.h"
#include "engine/animation/Skinning.h"

namespace engine {
namespace {

const std::filesystem::path kSoldier =
    std::filesystem::path(BULWARK_CONTENT_DIR) / "models/characters/Soldier.glb";

// Clip names here must match those BM_AnimatorUpdate adds to its ClipLibrary, and parameter names
// those it passes to SetFloat and SetTrigger.
constexpr const char* kController = R"({
  "parameters": [{"name": "Idle", "type": "trigger"}, {"name": "Shoot", "type": "trigger"},
                 {"name": "ShootSpeed", "type": "float", "default": 1.2},
                 {"name": "CycleOffset", "type": "float"}],
  "defaultState": "Idle",
  "states": [{"name": "Idle", "clip": "Idle", "cycleOffsetParameter": "CycleOffset"},
             {"name": "Shoot", "clip": "Shoot", "speedParameter": "ShootSpeed"}],
  "transitions": [{"from": "*", "to": "Idle", "conditions": [{"trigger": "Idle"}]},
                  {"from": "*", "to": "Shoot", "conditions": [{"trigger": "Shoot"}]}]
})";

void BM_AnimatorUpdate(benchmark::State& state) {
    auto controller = std::make_shared<AnimatorController>();
    std::string error;
    ParseAnimatorController(kController, "bench", *controller, error);
    ClipLibrary clips;
    clips.Add({"Idle", 2.0f, true, {}});
    clips.Add({"Shoot", 0.5f, true, {{0.1f, "Shoot"}, {0.4f, "Reload"}}});
    std::vector<AnimatorRuntime> animators(static_cast<size_t>(state.range(0)));
    int64_t events = 0;
    for (size_t i = 0; i < animators.size(); ++i) {
        animators[i].Initialize(controller, clips, error);
        // The callback holds a reference to the local counter, so no animator may be updated once
        // events has gone out of scope.
        animators[i].SetEventCallback([&events](std::string_view) { ++events; });
        // Spreads the animators over seven offsets, 0 to 1.8, so that they do not run in step;
        // animator 8 gets 8 % 7 = 1, hence 0.3.
        animators[i].SetFloat("CycleOffset", static_cast<float>(i % 7) * 0.3f);
        animators[i].SetTrigger(i % 2 ? "Shoot" : "Idle");
    }
    for (auto _ : state) {
        for (AnimatorRuntime& animator : animators)
            animator.Update(1.0f / 60.0f);
    }
    // The rate is animators times iterations over elapsed time, and kInvert turns it into time per
    // animator: 100 animators at 50 us an iteration show as 0.5 us.
    state.counters["per animator"] = benchmark::Counter(
        static_cast<double>(state.range(0)),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    benchmark::DoNotOptimize(events);
}

struct Soldier {
    Soldier() {
        std::string error;
        loaded = LoadGltfModel(kSoldier, model, error);
        if (!loaded) message = error;
    }
    GltfModel model;
    bool loaded = false;
    std::string message;
};

// The static is built on the first call, which the benchmarks make ahead of their timed loops, so
// the load is not measured and later callers share the same read-only model.
const Soldier& SoldierModel() {
    static const Soldier soldier;
    return soldier;
}

void BM_SamplePose(benchmark::State& state) {
    const Soldier& soldier = SoldierModel();
    // This has to come before the clip is picked, since the modulo below would divide by zero on
    // an empty list.
    if (!soldier.loaded || soldier.model.clips.empty()) {
        state.SkipWithError(soldier.message.c_str());
        return;
    }
    // Takes the third clip if there are at least three; with one or two clips the remainder is 0
    // and the first is used.
    const SkinnedClip& clip = soldier.model.clips[2 % soldier.model.clips.size()];
    PoseSampler sampler;
    std::vector<glm::mat4> joints;
    float t = 0.0f;
    for (auto _ : state) {
        sampler.Sample(soldier.model.skeletons[0], &clip, t, joints);
        // The test looks at the time just sampled, so the last sample of a pass can lie up to one
        // step beyond the clip's duration before t returns to 0.
        t = t > clip.duration ? 0.0f : t + 1.0f / 60.0f;
        benchmark::DoNotOptimize(joints.data());
    }
    state.counters["joints"] = static_cast<double>(joints.size());
}

void BM_SkinMesh(benchmark::State& state) {
    const Soldier& soldier = SoldierModel();
    if (!soldier.loaded || soldier.model.clips.empty()) {
        state.SkipWithError(soldier.message.c_str());
        return;
    }
    std::vector<glm::mat4> joints;
    // One fixed pose is made ahead of the loop, so only the skinning is timed.
    SamplePose(soldier.model.skeletons[0], soldier.model.clips[0], 0.5f, joints);
    const MeshData& mesh = soldier.model.meshes[0];
    std::vector<glm::vec3> positions, normals;
    for (auto _ : state) {
        SkinMesh(mesh, joints, positions, normals);
        benchmark::DoNotOptimize(positions.data());
    }
    state.counters["vertices"] = static_cast<double>(mesh.VertexCount());
}

void BM_LoadModel(benchmark::State& state) {
    for (auto _ : state) {
        // A new model each time keeps its allocation and destruction in the measured cost, and
        // bypasses the copy cached by SoldierModel.
        GltfModel model;
        std::string error;
        if (!LoadGltfModel(kSoldier, model, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        benchmark::DoNotOptimize(model.meshes.data());
    }
}

BENCHMARK(BM_AnimatorUpdate)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SamplePose);
BENCHMARK(BM_SkinMesh)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadModel)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace engine

BENCHMARK_MAIN();
