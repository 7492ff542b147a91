// The grid must find exactly what testing every collider finds, through adds, moves, resizes and
// removals, for cell sizes from much smaller to much larger than the colliders.
#include <algorithm>
#include <limits>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

// Runs the same ray casts and sphere overlaps through the physics world and through a plain loop
// over all tracked colliders, and demands identical answers. The loop keeps only collider ids and
// reads each pose, size, layer and enabled flag from the world at query time, so changes need no
// second bookkeeping. Only additions and removals do: each must be reported with Track or Forget.
// A seeded generator supplies colliders, changes and queries, and the test alternates rounds of
// changes with rounds of comparison.
class BruteForce {
public:
    explicit BruteForce(const PhysicsWorld& world) : world_(world) {}

    void Track(ColliderId id) { ids_.push_back(id); }
    // The id must be tracked, since erasing the end iterator is undefined.
    void Forget(ColliderId id) { ids_.erase(std::find(ids_.begin(), ids_.end(), id)); }
    const std::vector<ColliderId>& Ids() const { return ids_; }

    // Expects a unit direction, so that the distances can be compared with the world's. A collider
    // that is unknown, disabled or outside the mask counts as a miss.
    bool Hit(ColliderId id, const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
             LayerMask mask, ShapeRayHit& hit) const {
        ColliderInfo info;
        if (!world_.GetInfo(id, info) || !info.enabled || !mask.Contains(info.layer)) return false;
        if (info.shape == ColliderShape::Sphere) {
            return RaycastSphere(origin, direction, maxDistance, info.centre, info.radius, hit);
        }
        return RaycastBox(origin, direction, maxDistance,
                          {info.centre, glm::mat3_cast(info.rotation), info.halfExtents}, hit);
    }

    // Equal distances go to the lower id, which makes the answer independent of the order of
    // `ids_`. On a miss `best` and `bestDistance` keep their old values.
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                 LayerMask mask, ColliderId& best, float& bestDistance) const {
        bool found = false;
        for (ColliderId id : ids_) {
            ShapeRayHit hit;
            if (!Hit(id, origin, direction, maxDistance, mask, hit)) continue;
            if (!found || hit.distance < bestDistance ||
                (hit.distance == bestDistance && id < best)) {
                found = true;
                best = id;
                bestDistance = hit.distance;
            }
        }
        return found;
    }

    std::vector<ColliderId> RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                       float maxDistance, LayerMask mask) const {
        std::vector<std::pair<float, ColliderId>> hits;
        for (ColliderId id : ids_) {
            ShapeRayHit hit;
            if (Hit(id, origin, direction, maxDistance, mask, hit))
                hits.push_back({hit.distance, id});
        }
        // Pairs sort by distance and then by id, the same tie rule as in Raycast.
        std::sort(hits.begin(), hits.end());
        std::vector<ColliderId> out;
        for (auto& [distance, id] : hits)
            out.push_back(id);
        return out;
    }

    std::vector<ColliderId> Overlap(const glm::vec3& centre, float radius, LayerMask mask) const {
        std::vector<ColliderId> out;
        for (ColliderId id : ids_) {
            ColliderInfo info;
            if (!world_.GetInfo(id, info) || !info.enabled || !mask.Contains(info.layer)) continue;
            const bool touches =
                info.shape == ColliderShape::Sphere
                    ? SphereOverlapsSphere(centre, radius, info.centre, info.radius)
                    : SphereOverlapsBox(
                          centre, radius,
                          {info.centre, glm::mat3_cast(info.rotation), info.halfExtents});
            if (touches) out.push_back(id);
        }
        // The caller compares whole vectors, so the world's overlaps must come in ascending id
        // order too.
        std::sort(out.begin(), out.end());
        return out;
    }

private:
    // Held by reference: the world must outlive this object.
    const PhysicsWorld& world_;
    std::vector<ColliderId> ids_;
};

// All draws share one generator, so an extra draw anywhere changes everything that follows it.
class Scenario {
public:
    explicit Scenario(uint32_t seed) : random_(seed) {}

    float Uniform(float low, float high) {
        return std::uniform_real_distribution<float>(low, high)(random_);
    }
    int Integer(int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random_);
    }
    // A flat slab: an extent of 120 gives x and z within 120 of the origin but y only within 24,
    // which keeps the colliders dense enough for rays to hit.
    glm::vec3 Point(float extent) {
        return {Uniform(-extent, extent), Uniform(-extent * 0.2f, extent * 0.2f),
                Uniform(-extent, extent)};
    }
    glm::quat Rotation() {
        glm::quat q(Uniform(-1, 1), Uniform(-1, 1), Uniform(-1, 1), Uniform(-1, 1));
        // A quaternion close to zero has no dependable direction to normalise, so the identity
        // stands in for it.
        return glm::length(q) < 1e-3f ? glm::quat(1, 0, 0, 0) : glm::normalize(q);
    }
    glm::vec3 Direction() {
        // Include axis-aligned rays, which walk along cell faces.
        if (Integer(0, 9) == 0) {
            glm::vec3 axis(0.0f);
            axis[Integer(0, 2)] = Integer(0, 1) ? 1.0f : -1.0f;
            return axis;
        }
        // Left at its random length on purpose of the queries: the world receives it as it is,
        // while the brute force gets the normalised one.
        glm::vec3 d(Uniform(-1, 1), Uniform(-1, 1), Uniform(-1, 1));
        return glm::length(d) < 1e-3f ? glm::vec3(0, 0, 1) : d;
    }
    float Size() {
        // Mostly creature-sized, some wall-sized, a few big enough to go on the oversized list.
        const int kind = Integer(0, 49);
        if (kind == 0) return Uniform(60, 200);
        if (kind < 6) return Uniform(3, 12);
        return Uniform(0.05f, 1.5f);
    }
    // About one in ten starts disabled. Its id is returned all the same and must be tracked,
    // because a later round may enable it.
    ColliderId AddRandom(PhysicsWorld& world, float extent) {
        const int layer = Integer(0, 5);
        ColliderId id;
        if (Integer(0, 1)) {
            id = world.AddSphere(Point(extent), Size(), layer);
        } else {
            id = world.AddBox(Point(extent), Rotation(), {Size(), Size() * 0.5f, Size()}, layer);
        }
        if (Integer(0, 9) == 0) world.SetEnabled(id, false);
        return id;
    }
    LayerMask Mask() {
        if (Integer(0, 3) == 0) return LayerMask::All();
        // The values 1 to 63 are the non-empty combinations of six bits, matching the six layers 0
        // to 5 that AddRandom uses.
        return LayerMask(static_cast<uint32_t>(Integer(1, 63)));
    }

private:
    std::mt19937 random_;
};

// A set of parallel rays (a row of evenly spaced origins, or origins scattered in no order)
// against each ray cast alone.
void CompareParallelRays(const PhysicsWorld& world, Scenario& scenario, float extent,
                         const glm::vec3& start, const glm::vec3& direction, float maxDistance,
                         LayerMask mask) {
    std::vector<glm::vec3> origins;
    const int count = scenario.Integer(1, 60);
    const bool scattered = scenario.Integer(0, 3) == 0;
    // Neighbouring origins lie at most about one unit apart in x and z and 0.2 in y. The step is
    // drawn even when the origins are scattered and do not use it.
    const glm::vec3 step = scenario.Point(1.0f);
    for (int k = 0; k < count; ++k)
        origins.push_back(scattered ? scenario.Point(extent)
                                    : start + step * static_cast<float>(k));
    std::vector<RaycastHit> hits(origins.size() + 1);  // a spare entry stays cleared
    // No hit has a negative distance, so this marker reveals a write beyond the last origin.
    hits.back().distance = -1.0f;
    const size_t found = world.RaycastParallel(origins, direction, maxDistance, mask, hits);
    size_t expectedFound = 0;
    for (size_t k = 0; k < origins.size(); ++k) {
        RaycastHit alone;
        const bool hit = world.Raycast(origins[k], direction, maxDistance, mask, alone);
        expectedFound += hit ? 1 : 0;
        // An invalid collider is how an entry reports a miss; the other fields are compared only
        // for hits.
        ASSERT_EQ(hits[k].collider.IsValid(), hit) << "parallel ray " << k;
        if (!hit) continue;
        ASSERT_EQ(hits[k].collider, alone.collider) << "parallel ray " << k;
        ASSERT_EQ(hits[k].distance, alone.distance) << "parallel ray " << k;
        ASSERT_EQ(hits[k].point, alone.point) << "parallel ray " << k;
        ASSERT_EQ(hits[k].normal, alone.normal) << "parallel ray " << k;
    }
    // The returned number counts the rays that hit, not the origins passed in.
    ASSERT_EQ(found, expectedFound);
    ASSERT_EQ(hits.back().distance, -1.0f) << "an entry past the origins was written";
}

void CompareQueries(const PhysicsWorld& world, const BruteForce& brute, Scenario& scenario,
                    float extent, int rays) {
    // Both vectors are reused from one query to the next, so results left over from an earlier
    // call would show up as a mismatch.
    std::vector<RaycastHit> allHits;
    std::vector<ColliderId> overlaps;
    int hitCount = 0;
    for (int i = 0; i < rays; ++i) {
        // Origins both inside the populated region and well outside it.
        const glm::vec3 origin = scenario.Point(extent * (i % 3 == 0 ? 2.0f : 1.0f));
        const glm::vec3 direction = scenario.Direction();
        // One ray in five is unlimited; with an extent of 120 the others reach up to 180.
        const float maxDistance = scenario.Integer(0, 4) == 0
                                      ? std::numeric_limits<float>::infinity()
                                      : scenario.Uniform(0.0f, extent * 1.5f);
        const LayerMask mask = scenario.Mask();

        RaycastHit hit;
        ColliderId expected;
        float expectedDistance = 0.0f;
        // The world is given the raw direction below. Equal distances therefore also show that it
        // measures in world units and not in multiples of the direction's length.
        const glm::vec3 unit = glm::normalize(direction);
        const bool expectedFound =
            brute.Raycast(origin, unit, maxDistance, mask, expected, expectedDistance);
        const bool found = world.Raycast(origin, direction, maxDistance, mask, hit);
        ASSERT_EQ(found, expectedFound) << "ray " << i;
        if (found) {
            ++hitCount;
            ASSERT_EQ(hit.collider, expected) << "ray " << i;
            // Compared exactly, without a tolerance.
            ASSERT_EQ(hit.distance, expectedDistance) << "ray " << i;
        }

        if (i % 4 == 0) {
            world.RaycastAll(origin, direction, maxDistance, mask, allHits);
            std::vector<ColliderId> ids;
            for (const RaycastHit& h : allHits)
                ids.push_back(h.collider);
            // Compares the order as well as the set: nearest first, ties by id.
            ASSERT_EQ(ids, brute.RaycastAll(origin, unit, maxDistance, mask)) << "ray " << i;
        }

        if (i % 8 == 0)
            CompareParallelRays(world, scenario, extent, origin, direction, maxDistance, mask);

        const glm::vec3 centre = scenario.Point(extent * 1.2f);
        // One sphere in twenty is large, with a radius of 20 to 300, to cover overlaps that span
        // many cells.
        const float radius =
            scenario.Integer(0, 19) == 0 ? scenario.Uniform(20, 300) : scenario.Uniform(0, 6);
        world.OverlapSphere(centre, radius, mask, overlaps);
        ASSERT_EQ(overlaps, brute.Overlap(centre, radius, mask)) << "overlap " << i;
    }
    // A comparison where every ray misses would prove little.
    EXPECT_GT(hitCount, rays / 10);
}

class GridAgainstBruteForceTest : public ::testing::TestWithParam<float> {};

TEST_P(GridAgainstBruteForceTest, SameAnswersThroughChanges) {
    constexpr float kExtent = 120.0f;
    PhysicsWorldSettings settings;
    settings.cellSize = GetParam();
    settings.initialBucketCount = 64;  // forces the grid to grow while colliders are added
    PhysicsWorld world(settings);
    BruteForce brute(world);
    // The seed is fixed, so a failure can be repeated and each cell size starts from the same
    // generator state.
    Scenario scenario(20240611u);

    for (int i = 0; i < 3000; ++i)
        brute.Track(scenario.AddRandom(world, kExtent));
    ASSERT_GT(world.OversizedCount(), 0u) << "the scenario must exercise the oversized list";
    ASSERT_GT(world.Grid().BucketCount(), 64u) << "the scenario must exercise grid growth";
    CompareQueries(world, brute, scenario, kExtent, 800);

    // Move, turn and resize a third, remove a tenth, add some more.
    for (int round = 0; round < 3; ++round) {
        // A copy, because Forget and Track change the tracked list while the loops below go by
        // index.
        std::vector<ColliderId> ids = brute.Ids();
        for (size_t i = 0; i < ids.size(); i += 3) {
            ColliderInfo info;
            ASSERT_TRUE(world.GetInfo(ids[i], info));
            // One in five jumps anywhere in the region. The rest shift by up to 2 in x and z,
            // which can cross several cells of size 0.7 but may stay within one of size 25.
            const glm::vec3 nudge = scenario.Integer(0, 4) == 0
                                        ? scenario.Point(kExtent)
                                        : info.centre + scenario.Point(2.0f);
            ASSERT_TRUE(world.SetPose(ids[i], nudge, scenario.Rotation()));
            // The index already runs in steps of three, so this resizes every 21st collider; the
            // lines below toggle every 33rd and draw a new layer for every 39th.
            if (i % 7 == 0) {
                if (info.shape == ColliderShape::Sphere) {
                    ASSERT_TRUE(world.SetSphereRadius(ids[i], scenario.Size()));
                } else {
                    ASSERT_TRUE(world.SetBoxHalfExtents(
                        ids[i], {scenario.Size(), scenario.Size(), scenario.Size()}));
                }
            }
            if (i % 11 == 0) world.SetEnabled(ids[i], !info.enabled);
            if (i % 13 == 0) world.SetLayer(ids[i], scenario.Integer(0, 5));
        }
        // Takes the indices 5, 15, 25 and so on. Some of them, such as 15, were moved just before,
        // so removal right after a move is covered as well.
        for (size_t i = 5; i < ids.size(); i += 10) {
            ASSERT_TRUE(world.Remove(ids[i]));
            brute.Forget(ids[i]);
        }
        for (int i = 0; i < 200; ++i)
            brute.Track(scenario.AddRandom(world, kExtent));
        // Disabled colliders count on both sides. The first round goes from 3000 to 2900 (300
        // removed, 200 added), the second to 2810 and the third to 2729.
        ASSERT_EQ(world.ColliderCount(), brute.Ids().size());
        CompareQueries(world, brute, scenario, kExtent, 300);
    }
}

// Against small colliders with sizes up to 1.5, these give cells that a collider can span, cells
// somewhat larger, and cells that can hold many at once.
INSTANTIATE_TEST_SUITE_P(CellSizes, GridAgainstBruteForceTest,
                         ::testing::Values(0.7f, 4.0f, 25.0f));

}  // namespace
}  // namespace engine
