// Queries and pose updates of a warmed-up world must not touch the heap: the battle casts rays
// and moves hundreds of creatures every frame.
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/PhysicsWorld.h"
#include "tests/support/AllocationCounter.h"

namespace engine {
namespace {

TEST(SteadyStateAllocationTest, QueriesAndMovesReuseCapacity) {
    PhysicsWorld world;
    std::mt19937 random(7u);
    std::uniform_real_distribution<float> coordinate(-60.0f, 60.0f);
    std::vector<ColliderId> ids;
    std::vector<glm::vec3> home;
    for (int i = 0; i < 2000; ++i) {
        home.push_back({coordinate(random), 0.0f, coordinate(random)});
        ids.push_back(world.AddSphere(home.back(), 0.5f, i % 4));
    }
    world.AddBox({0, -1, 0}, glm::quat(1, 0, 0, 0), {500, 1, 500}, 0);  // oversized ground

    std::vector<ColliderId> overlaps;
    overlaps.reserve(4096);
    std::vector<RaycastHit> hits;
    hits.reserve(4096);
    // Each frame every sphere steps along its own small loop, crossing cell borders; once every
    // step of the loop (the wrap from the last step to the first included) has been taken, every
    // bucket has reached the capacity it needs.
    auto frame = [&](int step) {
        const float angle = static_cast<float>(step % 16) * (6.2831853f / 16.0f);
        const glm::vec3 offset(std::cos(angle) * 3.0f, 0.0f, std::sin(angle) * 3.0f);
        for (size_t i = 0; i < ids.size(); ++i)
            world.SetCentre(ids[i], home[i] + offset);
        RaycastHit hit;
        for (int r = 0; r < 50; ++r) {
            const float x = -60.0f + 2.4f * static_cast<float>(r);
            world.Raycast({x, 0.0f, -80.0f}, {0.0f, 0.0f, 1.0f}, 200.0f, LayerMask::Of(1), hit);
            world.Raycast({x, 5.0f, -80.0f}, {0.1f, -0.2f, 1.0f},
                          std::numeric_limits<float>::infinity(), LayerMask::All(), hit);
        }
        for (int o = 0; o < 20; ++o) {
            world.OverlapSphere({static_cast<float>(o) * 5.0f - 50.0f, 0.0f, 0.0f}, 3.0f,
                                LayerMask::All(), overlaps);
        }
        world.RaycastAll({0.0f, 0.0f, -80.0f}, {0.0f, 0.0f, 1.0f}, 200.0f, LayerMask::All(), hits);
    };
    for (int step = 0; step < 17; ++step)
        frame(step);

    const uint64_t before = support::AllocationCount();
    for (int step = 0; step < 64; ++step)
        frame(step);
    EXPECT_EQ(support::AllocationCount() - before, 0u);

    // The check itself must be able to see an allocation.
    const uint64_t probe = support::AllocationCount();
    std::vector<int>* grown = new std::vector<int>(10);
    EXPECT_GT(support::AllocationCount(), probe);
    delete grown;
}

// A wave's creatures start spread over the field and end packed at the wall, in a few cells whose
// buckets never held more than a handful before. Gathering there, and spreading out again, must
// not allocate in a world that has had that many colliders once.
TEST(SteadyStateAllocationTest, ACrowdGatheringInOneCellAllocatesNothing) {
    PhysicsWorld world;
    std::mt19937 random(5u);
    std::uniform_real_distribution<float> field(-100.0f, 100.0f);
    std::uniform_real_distribution<float> wall(-0.5f, 0.5f);
    std::vector<ColliderId> ids;
    for (int i = 0; i < 1500; ++i)
        ids.push_back(world.AddSphere({field(random), 0.0f, field(random)}, 0.3f, 0));
    std::vector<ColliderId> overlaps;
    overlaps.reserve(ids.size());
    world.OverlapSphere({0.0f, 0.0f, 0.0f}, 2.0f, LayerMask::All(), overlaps);

    const uint64_t before = support::AllocationCount();
    for (int wave = 0; wave < 2; ++wave) {
        for (ColliderId id : ids)
            world.SetCentre(id, {1.0f + wall(random), 0.0f, 1.0f + wall(random)});
        world.OverlapSphere({1.0f, 0.0f, 1.0f}, 2.0f, LayerMask::All(), overlaps);
        EXPECT_EQ(overlaps.size(), ids.size());
        for (ColliderId id : ids)
            world.SetCentre(id, {field(random), 0.0f, field(random)});
    }
    EXPECT_EQ(support::AllocationCount() - before, 0u);
}

}  // namespace
}  // namespace engine
