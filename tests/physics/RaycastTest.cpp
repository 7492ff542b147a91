/*
 * Builds small physics worlds, casts rays through them and checks which collider answers, how far
 * away and with what surface normal. A table of single-ray cases runs once per grid cell size, so
 * an answer may not depend on how space is divided into cells. Separate tests then change a world
 * between casts by removing, moving, resizing, relayering or disabling colliders, and check that
 * refused changes leave it as it was. The multi-hit query is checked for order and limits, and the
 * parallel query is compared lane by lane with the single cast, which serves as its reference.
 */
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ColliderCase.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

using testing::AboutY;
using testing::AddCollider;
using testing::Box;
using testing::ColliderCase;
using testing::Sphere;

constexpr float kInfinity = std::numeric_limits<float>::infinity();
// Unit length along +z, so for a ray cast this way the expected distance is simply the z of the
// struck surface minus the z of the origin.
constexpr glm::vec3 kForward{0.0f, 0.0f, 1.0f};

// One row of the table: a world's contents, one ray, and the answer it must give. The last two
// fields have defaults so that rows expecting a miss can leave them out.
struct RayCase {
    std::string name;
    // Added to the world in this order. The order matters when two shapes are equally far, because
    // the earlier one is expected to win.
    std::vector<ColliderCase> shapes;
    glm::vec3 origin;
    // Need not be unit length: a row with {0, 0, 5} still expects a distance of 8 to a sphere of
    // radius 2 centred at z = 10.
    glm::vec3 direction;
    // The limit is inclusive: a surface at distance 8 is hit with a limit of 8 and missed with
    // 7.99. Infinity is accepted, and a negative limit hits nothing.
    float maxDistance;
    LayerMask mask;
    int expectedShape;  // index into shapes, -1 for no hit
    // Measured from the origin to the surface, not to the centre. A ray that starts inside a shape
    // expects 0.
    float expectedDistance = 0.0f;
    // Unit normal of the struck face, pointing back towards the ray. With the origin inside a
    // shape there is no struck face, and the rows expect the reversed ray direction instead.
    glm::vec3 expectedNormal{0.0f};
};

std::vector<RayCase> RayCases() {
    // Each non-zero component of a unit normal turned 45 degrees, about 0.707. In the rotated box
    // row the nearest edge lies at z = 10 - sqrt(2), about 8.586, on x = 0. The face recedes one
    // unit in z for each unit in x, so at x = 0.5 the ray meets it at about 9.086.
    const float s = std::sqrt(0.5f);
    const LayerMask all = LayerMask::All();
    return {
        {"sphere ahead", {Sphere({0, 0, 10}, 2)}, {0, 0, 0}, kForward, 100, all, 0, 8, {0, 0, -1}},
        {"sphere beside the ray", {Sphere({3, 0, 10}, 2)}, {0, 0, 0}, kForward, 100, all, -1},
        {"sphere behind the origin", {Sphere({0, 0, -10}, 2)}, {0, 0, 0}, kForward, 100, all, -1},
        {"sphere exactly at max distance",
         {Sphere({0, 0, 10}, 2)},
         {0, 0, 0},
         kForward,
         8,
         all,
         0,
         8,
         {0, 0, -1}},
        {"sphere just beyond max distance",
         {Sphere({0, 0, 10}, 2)},
         {0, 0, 0},
         kForward,
         7.99f,
         all,
         -1},
        {"origin inside a sphere",
         {Sphere({0, 0, 0.5f}, 2)},
         {0, 0, 0},
         kForward,
         1,
         all,
         0,
         0,
         {0, 0, -1}},
        {"unnormalised direction measures in world units",
         {Sphere({0, 0, 10}, 2)},
         {0, 0, 0},
         {0, 0, 5},
         100,
         all,
         0,
         8,
         {0, 0, -1}},
        {"sphere at an infinite distance limit",
         {Sphere({0, 0, 5000}, 1)},
         {0, 0, 0},
         kForward,
         kInfinity,
         all,
         0,
         4999,
         {0, 0, -1}},
        {"box face ahead",
         {Box({0, 0, 6}, {1, 1, 1})},
         {0, 0, 0},
         kForward,
         100,
         all,
         0,
         5,
         {0, 0, -1}},
        {"box exactly at max distance",
         {Box({0, 0, 6}, {1, 1, 1})},
         {0, 0, 0},
         kForward,
         5,
         all,
         0,
         5,
         {0, 0, -1}},
        {"box just beyond max distance",
         {Box({0, 0, 6}, {1, 1, 1})},
         {0, 0, 0},
         kForward,
         4.99f,
         all,
         -1},
        {"box hit from below",
         {Box({0, 10, 0}, {2, 1, 2})},
         {0.5f, 0, 0},
         {0, 1, 0},
         100,
         all,
         0,
         9,
         {0, -1, 0}},
        {"origin inside a box",
         {Box({0, 0, 0}, {1, 1, 1})},
         {0.2f, 0, 0},
         {1, 0, 0},
         100,
         all,
         0,
         0,
         {-1, 0, 0}},
        {"box beside the ray", {Box({0, 0, 6}, {1, 1, 1})}, {1.5f, 0, 0}, kForward, 100, all, -1},
        {"ray grazing past a box parallel to its face",
         {Box({0, 0, 6}, {1, 1, 1})},
         {0, 1.01f, 0},
         kForward,
         100,
         all,
         -1},
        // Turned 45 degrees about y, the face on the +x side looks toward -z and +x.
        {"rotated box face",
         {Box({0, 0, 10}, {1, 1, 1}, AboutY(45))},
         {0.5f, 0, 0},
         kForward,
         100,
         all,
         0,
         10.0f + 0.5f - std::sqrt(2.0f),
         {s, 0, -s}},
        // A long thin box: across the ray it would be hit, turned along the ray it is missed.
        {"long box across the ray",
         {Box({0, 0, 10}, {3, 0.2f, 0.2f})},
         {2, 0, 0},
         kForward,
         100,
         all,
         0,
         9.8f,
         {0, 0, -1}},
        {"long box turned along the ray",
         {Box({0, 0, 10}, {3, 0.2f, 0.2f}, AboutY(90))},
         {2, 0, 0},
         kForward,
         100,
         all,
         -1},
        {"layer outside the mask",
         {Sphere({0, 0, 10}, 2, 3)},
         {0, 0, 0},
         kForward,
         100,
         LayerMask::Of(2),
         -1},
        {"layer inside the mask",
         {Sphere({0, 0, 10}, 2, 3)},
         {0, 0, 0},
         kForward,
         100,
         LayerMask::Of(2) | LayerMask::Of(3),
         0,
         8,
         {0, 0, -1}},
        {"nearer collider on a masked-out layer",
         {Sphere({0, 0, 10}, 2, 1), Sphere({0, 0, 20}, 2, 9)},
         {0, 0, 0},
         kForward,
         100,
         LayerMask::Of(9),
         1,
         18,
         {0, 0, -1}},
        {"empty mask", {Sphere({0, 0, 10}, 2)}, {0, 0, 0}, kForward, 100, LayerMask::None(), -1},
        {"disabled collider is passed through",
         {Sphere({0, 0, 10}, 2, 0, false), Box({0, 0, 20}, {1, 1, 1})},
         {0, 0, 0},
         kForward,
         100,
         all,
         1,
         19,
         {0, 0, -1}},
        {"nearest of several, added far first",
         {Sphere({0, 0, 30}, 1), Box({0, 0, 20}, {1, 1, 1}), Sphere({0, 0, 10}, 1),
          Sphere({0, 0, 40}, 1)},
         {0, 0, 0},
         kForward,
         100,
         all,
         2,
         9,
         {0, 0, -1}},
        {"equal distances go to the lower id",
         {Sphere({0, 0, 10}, 2), Sphere({0, 0, 10}, 2)},
         {0, 0, 0},
         kForward,
         100,
         all,
         0,
         8,
         {0, 0, -1}},
        {"zero direction hits nothing", {Sphere({0, 0, 0}, 2)}, {0, 0, 0}, {0, 0, 0}, 100, all, -1},
        {"negative max distance hits nothing",
         {Sphere({0, 0, 0}, 2)},
         {0, 0, 0},
         kForward,
         -1,
         all,
         -1},
        {"huge floor box off the grid",
         {Box({0, -1, 0}, {5000, 1, 5000})},
         {10, 50, 10},
         {0, -1, 0},
         100,
         all,
         0,
         50,
         {0, 1, 0}},
    };
}

// The parameter is the grid's cell size. The expected answers do not mention it, so the same rows
// must hold for each size.
class RaycastTableTest : public ::testing::TestWithParam<float> {};

TEST_P(RaycastTableTest, EveryCase) {
    for (const RayCase& c : RayCases()) {
        SCOPED_TRACE(c.name);
        PhysicsWorldSettings settings;
        settings.cellSize = GetParam();
        // A fresh world for each row, so no collider or handle from an earlier row can affect the
        // result.
        PhysicsWorld world(settings);
        std::vector<ColliderId> ids;
        // Sized before the loop because the address of each element is handed over as user data;
        // growing the vector later could move the elements and break the comparison below. The
        // values themselves are not read, only the addresses.
        std::vector<int> tags(c.shapes.size());
        for (size_t i = 0; i < c.shapes.size(); ++i) {
            // Pushed in step with the shapes, so ids[i] and tags[i] both belong to shapes[i] and
            // expectedShape can index all three.
            ids.push_back(AddCollider(world, c.shapes[i], &tags[i]));
            ASSERT_TRUE(ids.back().IsValid()) << world.LastError();
        }
        RaycastHit hit;
        const bool found = world.Raycast(c.origin, c.direction, c.maxDistance, c.mask, hit);
        if (c.expectedShape < 0) {
            EXPECT_FALSE(found);
            // Leaves before the hit is read, since a miss has nothing in it to compare. It also
            // keeps the zero-direction row away from the normalize call further down.
            continue;
        }
        ASSERT_TRUE(found);
        EXPECT_EQ(hit.collider, ids[c.expectedShape]);
        EXPECT_EQ(hit.userData, &tags[c.expectedShape]);
        // Near 4999, the largest expected distance, neighbouring floats are about 0.0005 apart, so
        // this tolerance demands the exact value there. Changing that row to a less round number
        // could make it fail through rounding alone.
        EXPECT_NEAR(hit.distance, c.expectedDistance, 1e-4f);
        EXPECT_NEAR(hit.normal.x, c.expectedNormal.x, 1e-4f);
        EXPECT_NEAR(hit.normal.y, c.expectedNormal.y, 1e-4f);
        EXPECT_NEAR(hit.normal.z, c.expectedNormal.z, 1e-4f);
        // Normalised here so that the distance counts world units whatever the length of the
        // direction: {0, 0, 5} becomes {0, 0, 1}, and 8 units along it give z = 8.
        const glm::vec3 expectedPoint = c.origin + glm::normalize(c.direction) * c.expectedDistance;
        EXPECT_NEAR(glm::distance(hit.point, expectedPoint), 0.0f, 1e-3f);
    }
}

// Small cells make the walk cross many cells; large ones put everything in one.
INSTANTIATE_TEST_SUITE_P(CellSizes, RaycastTableTest, ::testing::Values(0.25f, 1.0f, 4.0f, 64.0f));

TEST(RaycastTest, RemovedColliderIsNoLongerHit) {
    PhysicsWorld world;
    const ColliderId near = world.AddSphere({0, 0, 10}, 1, 0);
    const ColliderId far = world.AddSphere({0, 0, 20}, 1, 0);
    RaycastHit hit;
    ASSERT_TRUE(world.Raycast({0, 0, 0}, kForward, 100, LayerMask::All(), hit));
    EXPECT_EQ(hit.collider, near);

    ASSERT_TRUE(world.Remove(near));
    // The far sphere was hidden behind the near one, so finding it shows that the removed sphere
    // neither answers nor blocks the ray.
    ASSERT_TRUE(world.Raycast({0, 0, 0}, kForward, 100, LayerMask::All(), hit));
    EXPECT_EQ(hit.collider, far);
    EXPECT_FALSE(world.Remove(near)) << "a second removal must be refused";
    EXPECT_FALSE(world.SetCentre(near, {0, 0, 5})) << "a stale handle must not move anything";

    // The freed slot is reused under a new generation; the old handle stays stale.
    const ColliderId reused = world.AddSphere({0, 0, 5}, 1, 0);
    EXPECT_EQ(reused.index, near.index);
    // The index is the same, so the ids must differ in another part. Without that, code still
    // holding the old handle would reach the new sphere.
    EXPECT_NE(reused, near);
    EXPECT_FALSE(world.Contains(near));
    ASSERT_TRUE(world.Raycast({0, 0, 0}, kForward, 100, LayerMask::All(), hit));
    EXPECT_EQ(hit.collider, reused);

    world.Clear();
    EXPECT_EQ(world.ColliderCount(), 0u);
    // Clearing must invalidate handles as well as empty the world, so a handle kept from before
    // does not count as contained.
    EXPECT_FALSE(world.Contains(reused));
    EXPECT_FALSE(world.Raycast({0, 0, 0}, kForward, 100, LayerMask::All(), hit));
}

TEST(RaycastTest, MovedColliderIsFoundAtItsNewPlace) {
    PhysicsWorldSettings settings;
    settings.cellSize = 2.0f;
    PhysicsWorld world(settings);
    const ColliderId box = world.AddBox({0, 0, 10}, AboutY(0), {1, 1, 1}, 0);
    RaycastHit hit;
    ASSERT_TRUE(world.SetPose(box, {40, 0, 10}, AboutY(30)));
    // The box now reaches only about 1.37 units either side of x = 40, so a hit at x = 0 would
    // come from its old place.
    EXPECT_FALSE(world.Raycast({0, 0, 0}, kForward, 100, LayerMask::All(), hit));
    EXPECT_TRUE(world.Raycast({40, 0, 0}, kForward, 100, LayerMask::All(), hit));

    // Turned 30 degrees, the long axis reaches 50 x cos 30, about 43.3 units, to each side in x,
    // which is past the 40 needed. Its centre line crosses x = 0 at a z of about 33, well within
    // the ray's limit of 100.
    ASSERT_TRUE(world.SetBoxHalfExtents(box, {50, 1, 1}));  // now wide enough to cross x = 0
    EXPECT_TRUE(world.Raycast({0, 0, 0}, kForward, 100, LayerMask::All(), hit));
    EXPECT_FALSE(world.SetSphereRadius(box, 3)) << "a box has no radius";

    ASSERT_TRUE(world.SetLayer(box, 7));
    EXPECT_FALSE(world.Raycast({0, 0, 0}, kForward, 100, LayerMask::Of(0), hit));
    // The pair of casts shows that the layer was replaced rather than added to: the box no longer
    // answers for layer 0, where it was created.
    EXPECT_TRUE(world.Raycast({0, 0, 0}, kForward, 100, LayerMask::Of(7), hit));

    ASSERT_TRUE(world.SetEnabled(box, false));
    EXPECT_FALSE(world.Raycast({0, 0, 0}, kForward, 100, LayerMask::All(), hit));
    // Enabling again must restore the collider with the pose, size and layer it had, without it
    // being added a second time.
    ASSERT_TRUE(world.SetEnabled(box, true));
    EXPECT_TRUE(world.Raycast({0, 0, 0}, kForward, 100, LayerMask::All(), hit));
}

TEST(RaycastTest, ColliderParkedFarAwayKeepsRaysRight) {
    // A pooled object parked far off stretches the grid; rays across it must still find the
    // nearest hit, near or far.
    PhysicsWorldSettings settings;
    // With cells this small the parked sphere lies 200000 cells along z from the origin.
    settings.cellSize = 0.5f;
    settings.initialBucketCount = 256;
    PhysicsWorld world(settings);
    const ColliderId parked = world.AddSphere({0, 0, 100000}, 1, 0);
    const ColliderId nearBox = world.AddBox({0, 0, 10}, AboutY(10), {1, 1, 1}, 0);
    const ColliderId side = world.AddSphere({5, 0, 20}, 1, 0);
    RaycastHit hit;
    ASSERT_TRUE(world.Raycast({0, 0, 0}, kForward, kInfinity, LayerMask::All(), hit));
    EXPECT_EQ(hit.collider, nearBox);
    // Starts beyond the near box, so the parked sphere is the only collider ahead on this line.
    ASSERT_TRUE(world.Raycast({0, 0, 50}, kForward, kInfinity, LayerMask::All(), hit));
    EXPECT_EQ(hit.collider, parked);
    // The front of the sphere is at 100000 - 1 and the ray starts at 50, which gives 99949. Floats
    // of this size are about 0.008 apart, hence the wider tolerance.
    EXPECT_NEAR(hit.distance, 99949.0f, 0.1f);
    ASSERT_TRUE(world.Raycast({5, 0, 0}, kForward, kInfinity, LayerMask::All(), hit));
    EXPECT_EQ(hit.collider, side);
    // Passes between the colliders: the turned box ends at an x of about 1.16 and the side sphere
    // begins at 4. An infinite ray that hits nothing must still come to an end.
    EXPECT_FALSE(world.Raycast({3, 0, 0}, kForward, kInfinity, LayerMask::All(), hit));
    std::vector<RaycastHit> hits;
    // The near box and the parked sphere; the sphere at x = 5 is off this line.
    EXPECT_EQ(world.RaycastAll({0, 0, -5}, kForward, kInfinity, LayerMask::All(), hits), 2u);
}

TEST(RaycastTest, RejectsBadShapesWithAReason) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    PhysicsWorld world;
    struct Case {
        const char* name;
        ColliderCase shape;
        // Text that must occur somewhere in the error message. Only a fragment is compared, so the
        // rest of the wording may change freely.
        const char* errorPart;
    };
    const Case cases[] = {
        {"negative radius", Sphere({0, 0, 0}, -1), "radius"},
        {"nan centre", Sphere({nan, 0, 0}, 1), "finite"},
        {"layer 32", Sphere({0, 0, 0}, 1, 32), "layer 32"},
        {"negative half extent", Box({0, 0, 0}, {1, -1, 1}), "half extents"},
        {"zero rotation", Box({0, 0, 0}, {1, 1, 1}, glm::quat(0, 0, 0, 0)), "rotation"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(AddCollider(world, c.shape).IsValid());
        EXPECT_NE(world.LastError().find(c.errorPart), std::string::npos) << world.LastError();
    }
    // A refused shape must not leave a half-added collider behind.
    EXPECT_EQ(world.ColliderCount(), 0u);

    const ColliderId ok = world.AddSphere({0, 0, 10}, 1, 0);
    EXPECT_FALSE(world.SetCentre(ok, {nan, 0, 0}));
    RaycastHit hit;
    EXPECT_TRUE(world.Raycast({0, 0, 0}, kForward, 100, LayerMask::All(), hit))
        << "a refused move must leave the collider where it was";
    // A ray from a position that is not a number is answered with a miss, even though the world
    // holds an enabled collider.
    EXPECT_FALSE(world.Raycast({nan, 0, 0}, kForward, 100, LayerMask::All(), hit));
}

TEST(RaycastAllTest, EveryHitNearestFirst) {
    PhysicsWorld world;
    // Added before the nearer ones, so returning hits in the order of insertion would fail the
    // checks below.
    const ColliderId c = world.AddSphere({0, 0, 30}, 1, 0);
    const ColliderId a = world.AddBox({0, 0, 10}, AboutY(0), {1, 1, 1}, 0);
    world.AddSphere({5, 0, 20}, 1, 0);  // off the ray
    const ColliderId b = world.AddSphere({0, 0, 20}, 1, 2);
    world.AddSphere({0, 0, 25}, 1, 0);
    world.SetEnabled(world.AddSphere({0, 0, 15}, 1, 0), false);

    std::vector<RaycastHit> hits;
    // Along the ray the fronts lie at 9 (a), 14 (disabled), 19 (b), 24 and 29 (c). The disabled
    // sphere is skipped and c is past the limit of 28, which leaves three.
    ASSERT_EQ(
        world.RaycastAll({0, 0, 0}, kForward, 28.0f, LayerMask::Of(0) | LayerMask::Of(2), hits),
        3u);
    EXPECT_EQ(hits[0].collider, a);
    EXPECT_EQ(hits[1].collider, b);
    EXPECT_FLOAT_EQ(hits[1].distance, 19.0f);
    EXPECT_FLOAT_EQ(hits[2].distance, 24.0f);

    // Dropping layer 2 removes b and lifting the limit brings in c, so the count is again three.
    // The vector still holds the earlier hits, and finding c at index 2 shows that they were
    // replaced rather than added to.
    ASSERT_EQ(world.RaycastAll({0, 0, 0}, kForward, kInfinity, LayerMask::Of(0), hits), 3u);
    EXPECT_EQ(hits[2].collider, c);
}

// The soldiers' lanes: many parallel rays over a crowded field of creature-sized boxes turned
// about y, with twins standing in the same place (ties go to the lower id) and the walk stopping
// early once every lane has its hit; each lane must get what it gets cast alone, at every reach.
TEST(RaycastParallelTest, LanesOverACrowdAnswerAsEachLaneAlone) {
    for (float cellSize : {1.0f, 4.0f}) {
        // A crowd of 0 covers lanes cast through an empty world.
        for (int crowd : {0, 3, 40, 400}) {
            SCOPED_TRACE("cells " + std::to_string(cellSize) + ", crowd " + std::to_string(crowd));
            PhysicsWorldSettings settings;
            settings.cellSize = cellSize;
            PhysicsWorld world(settings);
            // Depends on the crowd size alone, so both cell sizes are tested with the same
            // sequence of random numbers.
            uint32_t seed = 12345u + static_cast<uint32_t>(crowd);
            auto next = [&seed](float low, float high) {
                // Unsigned arithmetic wraps at 32 bits, which the generator relies on. The top 24
                // bits divided by 2^24 give a fraction from 0 up to but not including 1, and 24
                // bits fit a float exactly.
                seed = seed * 1664525u + 1013904223u;
                return low + (high - low) * static_cast<float>(seed >> 8) / 16777216.0f;
            };
            for (int i = 0; i < crowd; ++i) {
                const glm::vec3 at(next(-20, 20), 0.5f, next(0.5f, 60));
                const glm::vec3 half(next(0.3f, 1.2f), 0.6f, next(0.3f, 1.0f));
                const glm::quat turn = AboutY(next(0, 360));
                // Every fifth box goes on layer 1 while twins and spheres stay on layer 0. Where a
                // box on layer 1 has a twin, as for i = 0 or 35, the mask decides which of the two
                // answers: the box with all layers, the twin with layer 0 alone.
                world.AddBox(at, turn, half, i % 5 == 0 ? 1 : 0);
                if (i % 7 == 0) world.AddBox(at, turn, half, 0);  // a twin: the same distance
                if (i % 11 == 0) world.AddSphere(at + glm::vec3(0, 0, 2), next(0.2f, 1.0f), 0);
            }
            std::vector<glm::vec3> lanes;
            // Gives 85 lanes, from x = -21 to 21 in half units. Their height of 0.3 lies within
            // the boxes, which span y from -0.1 to 1.1, so a lane misses a box only sideways or by
            // reach.
            for (int i = -42; i <= 42; ++i)
                lanes.emplace_back(static_cast<float>(i) * 0.5f, 0.3f, -0.8f);
            lanes.emplace_back(3.0f, 0.5f, 10.0f);  // a lane starting inside the crowd
            // One slot per lane, with hits[k] answering lanes[k]. The buffer is reused for each
            // reach and mask, so the query must also reset the slots of lanes that miss, or an old
            // hit would show up as a valid collider below.
            std::vector<RaycastHit> hits(lanes.size());
            for (float reach : {0.0f, 5.0f, 30.0f, 80.0f, kInfinity}) {
                for (LayerMask mask : {LayerMask::All(), LayerMask::Of(0)}) {
                    const size_t found = world.RaycastParallel(lanes, kForward, reach, mask, hits);
                    size_t expected = 0;
                    for (size_t k = 0; k < lanes.size(); ++k) {
                        RaycastHit alone;
                        const bool hit = world.Raycast(lanes[k], kForward, reach, mask, alone);
                        expected += hit ? 1 : 0;
                        ASSERT_EQ(hits[k].collider.IsValid(), hit) << "lane " << k;
                        if (!hit) continue;
                        EXPECT_EQ(hits[k].collider, alone.collider) << "lane " << k;
                        // Compared exactly, without a tolerance: the parallel walk must arrive at
                        // the very same float as the single cast.
                        EXPECT_EQ(hits[k].distance, alone.distance) << "lane " << k;
                    }
                    EXPECT_EQ(found, expected);
                    // Guards against agreement on nothing: with 86 lanes, at least 44 must hit
                    // something in the large crowd once the reach is long enough.
                    if (crowd == 400 && reach >= 30.0f) {
                        EXPECT_GT(found, lanes.size() / 2);
                    }
                }
            }
        }
    }
}

TEST(RaycastParallelTest, NothingForNoRaysABadDirectionOrAnUnfiniteOrigin) {
    PhysicsWorld world;
    world.AddSphere({0, 0, 10}, 1, 0);
    std::vector<RaycastHit> hits(2);
    const std::vector<glm::vec3> both = {{0, 0, 0}, {0, 0, 0}};
    EXPECT_EQ(world.RaycastParallel(both, {0, 0, 0}, 100, LayerMask::All(), hits), 0u);
    EXPECT_EQ(world.RaycastParallel(both, kForward, -1, LayerMask::All(), hits), 0u);
    // No rays means no hits, even with room for two results in the buffer.
    EXPECT_EQ(world.RaycastParallel({}, kForward, 100, LayerMask::All(), hits), 0u);
    // One bad origin spoils only its own lane: the first lane still gets its hit at 10 - 1 = 9,
    // and the second is left with an invalid collider.
    const std::vector<glm::vec3> oneBad = {{0, 0, 0}, {std::nanf(""), 0, 0}};
    ASSERT_EQ(world.RaycastParallel(oneBad, kForward, 100, LayerMask::All(), hits), 1u);
    EXPECT_TRUE(hits[0].collider.IsValid());
    EXPECT_FALSE(hits[1].collider.IsValid());
    EXPECT_NEAR(hits[0].distance, 9.0f, 1e-5f);
}

}  // namespace
}  // namespace engine
