// Raycasts, sphere overlaps and pose updates against N moving sphere colliders, the battle's
// typical load (creatures walking toward the wall, soldiers' rays crossing the field). The field
// grows with N so that the density of colliders stays the same: the figure to watch is how the
// cost per query changes with N, against testing every collider.
#include <cmath>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/physics/PhysicsWorld.h"
#include "tests/support/AllocationCounter.h"

namespace engine {
namespace {

constexpr int kCreatureLayer = 9;
constexpr float kRadius = 0.5f;

// N creature-sized spheres on a square field, `areaPerCollider` square metres each (4: a packed
// wave at the wall; 100: a thin one), walking toward -z and re-entering at the far end.
struct Field {
    explicit Field(const benchmark::State& state)
        : Field(static_cast<int>(state.range(0)), static_cast<float>(state.range(1))) {}
    Field(int count, float areaPerCollider) : random(12345u) {
        side = std::sqrt(static_cast<float>(count) * areaPerCollider);
        std::uniform_real_distribution<float> across(-side * 0.5f, side * 0.5f);
        std::uniform_real_distribution<float> pace(0.8f, 2.4f);
        for (int i = 0; i < count; ++i) {
            positions.push_back({across(random), 0.0f, across(random)});
            speeds.push_back(pace(random));
            ids.push_back(world.AddSphere(positions.back(), kRadius, kCreatureLayer));
        }
    }

    void Step(float dt) {
        const float half = side * 0.5f;
        for (size_t i = 0; i < ids.size(); ++i) {
            glm::vec3& p = positions[i];
            p.z -= speeds[i] * dt;
            if (p.z < -half) p.z += side;
            world.SetCentre(ids[i], p);
        }
    }

    PhysicsWorld world;
    std::mt19937 random;
    float side = 0.0f;
    std::vector<glm::vec3> positions;
    std::vector<float> speeds;
    std::vector<ColliderId> ids;
};

void ReportAllocations(benchmark::State& state, uint64_t before) {
    state.counters["allocs/iter"] =
        benchmark::Counter(static_cast<double>(support::AllocationCount() - before) /
                           static_cast<double>(std::max<int64_t>(state.iterations(), 1)));
}

// A soldier's target ray: from behind the wall, straight across the field, 60 units long.
void BM_Raycast(benchmark::State& state) {
    Field field(state);
    std::uniform_real_distribution<float> across(-field.side * 0.5f, field.side * 0.5f);
    const float start = -field.side * 0.5f - 2.0f;
    std::vector<glm::vec3> origins;
    for (int i = 0; i < 1024; ++i)
        origins.push_back({across(field.random), 0.0f, start});
    const LayerMask mask = LayerMask::Of(kCreatureLayer);
    size_t next = 0;
    int64_t hits = 0;
    RaycastHit hit;
    const uint64_t before = support::AllocationCount();
    for (auto _ : state) {
        hits += field.world.Raycast(origins[next++ & 1023], {0.0f, 0.0f, 1.0f}, 60.0f, mask, hit);
    }
    ReportAllocations(state, before);
    state.counters["hit rate"] =
        static_cast<double>(hits) / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
}

// Slanted rays with no distance limit: each walks the grid until its first hit or the far edge.
void BM_RaycastUnlimited(benchmark::State& state) {
    Field field(state);
    std::uniform_real_distribution<float> across(-field.side * 0.5f, field.side * 0.5f);
    std::uniform_real_distribution<float> turn(-0.3f, 0.3f);
    std::vector<std::pair<glm::vec3, glm::vec3>> rays;
    for (int i = 0; i < 1024; ++i) {
        rays.push_back({{across(field.random), 1.0f, -field.side * 0.5f - 2.0f},
                        {turn(field.random), -0.02f, 1.0f}});
    }
    const LayerMask mask = LayerMask::Of(kCreatureLayer);
    size_t next = 0;
    RaycastHit hit;
    const uint64_t before = support::AllocationCount();
    for (auto _ : state) {
        const auto& ray = rays[next++ & 1023];
        benchmark::DoNotOptimize(field.world.Raycast(
            ray.first, ray.second, std::numeric_limits<float>::infinity(), mask, hit));
    }
    ReportAllocations(state, before);
}

// What the grid saves: the same ray against every collider.
void BM_RaycastEveryCollider(benchmark::State& state) {
    Field field(state);
    std::uniform_real_distribution<float> across(-field.side * 0.5f, field.side * 0.5f);
    const float start = -field.side * 0.5f - 2.0f;
    size_t next = 0;
    std::vector<float> xs;
    for (int i = 0; i < 1024; ++i)
        xs.push_back(across(field.random));
    for (auto _ : state) {
        const glm::vec3 origin(xs[next++ & 1023], 0.0f, start);
        float best = 60.0f;
        for (const glm::vec3& centre : field.positions) {
            ShapeRayHit hit;
            if (RaycastSphere(origin, {0.0f, 0.0f, 1.0f}, best, centre, kRadius, hit)) {
                best = hit.distance;
            }
        }
        benchmark::DoNotOptimize(best);
    }
}

// An explosion or a spread shot: every creature within 3 units.
void BM_OverlapSphere(benchmark::State& state) {
    Field field(state);
    std::uniform_real_distribution<float> across(-field.side * 0.5f, field.side * 0.5f);
    std::vector<glm::vec3> centres;
    for (int i = 0; i < 1024; ++i)
        centres.push_back({across(field.random), 0.0f, across(field.random)});
    std::vector<ColliderId> found;
    found.reserve(256);
    const LayerMask mask = LayerMask::Of(kCreatureLayer);
    size_t next = 0;
    int64_t total = 0;
    const uint64_t before = support::AllocationCount();
    for (auto _ : state) {
        total += static_cast<int64_t>(
            field.world.OverlapSphere(centres[next++ & 1023], 3.0f, mask, found));
    }
    ReportAllocations(state, before);
    state.counters["found/query"] =
        static_cast<double>(total) / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
}

// One frame of movement: every collider moves a frame's step (1/60 s) and the index follows.
void BM_PoseUpdateFrame(benchmark::State& state) {
    Field field(state);
    for (int i = 0; i < 600; ++i)
        field.Step(1.0f / 60.0f);  // warm the buckets up
    const uint64_t before = support::AllocationCount();
    for (auto _ : state)
        field.Step(1.0f / 60.0f);
    ReportAllocations(state, before);
    state.counters["per collider"] = benchmark::Counter(
        static_cast<double>(state.range(0)),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// {collider count, square metres per collider}
void FieldSizes(benchmark::internal::Benchmark* b) {
    for (int64_t area : {4, 100}) {
        for (int64_t count : {400, 3200, 20000})
            b->Args({count, area});
    }
    b->ArgNames({"colliders", "m2each"});
}

BENCHMARK(BM_Raycast)->Apply(FieldSizes);
BENCHMARK(BM_RaycastUnlimited)->Apply(FieldSizes);
BENCHMARK(BM_RaycastEveryCollider)->Apply(FieldSizes);
BENCHMARK(BM_OverlapSphere)->Apply(FieldSizes);
BENCHMARK(BM_PoseUpdateFrame)->Apply(FieldSizes)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace engine

BENCHMARK_MAIN();
