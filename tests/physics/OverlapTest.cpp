/*
 * Checks which colliders a sphere query reports, and in what order. A table of small scenes is run
 * once for each of several grid cell sizes, each scene in a new world, because the cell size must
 * never change an answer. Two separate tests cover what the table cannot: id order after slots
 * have been reused, and queries that have to come back empty.
 */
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

// One scene and one query. A shape is named by its position in the list, since the ids exist only
// once the shapes have been added.
struct OverlapCase {
    std::string name;
    std::vector<ColliderCase> shapes;
    glm::vec3 centre;
    float radius;
    // Layers the query may see; colliders on other layers must not be reported even when they
    // touch.
    LayerMask mask;
    std::vector<int> expected;  // indices into shapes, in ascending order
};

// Touching counts as overlap: radii 2 and 1 meet at a distance of exactly 3 but not at 3.01. The
// corner cases bracket sqrt(3), about 1.732, with 1.74 and 1.72. The long box ends at z = 0.5, two
// units short of the query centre; turned by 90 degrees it reaches z = 3 and contains that centre.
// The ground box has its top at y = 0, half a unit below a query of radius 1.
std::vector<OverlapCase> OverlapCases() {
    const LayerMask all = LayerMask::All();
    return {
        {"spheres just touching", {Sphere({3, 0, 0}, 2)}, {0, 0, 0}, 1, all, {0}},
        {"spheres just apart", {Sphere({3.01f, 0, 0}, 2)}, {0, 0, 0}, 1, all, {}},
        {"query inside a big sphere", {Sphere({0, 0, 0}, 50)}, {1, 2, 3}, 0.1f, all, {0}},
        {"zero radius on a box face", {Box({0, 0, 2}, {1, 1, 1})}, {0, 0, 1}, 0, all, {0}},
        // The box corner (1, 1, 1) lies sqrt(3) from the origin.
        {"box corner within reach", {Box({2, 2, 2}, {1, 1, 1})}, {0, 0, 0}, 1.74f, all, {0}},
        {"box corner out of reach", {Box({2, 2, 2}, {1, 1, 1})}, {0, 0, 0}, 1.72f, all, {}},
        // A long box along x misses a sphere off its end at z = 2.5; turned along z it reaches.
        {"long box pointing away", {Box({0, 0, 0}, {3, 0.5f, 0.5f})}, {0, 0, 2.5f}, 1, all, {}},
        {"long box turned toward the sphere",
         {Box({0, 0, 0}, {3, 0.5f, 0.5f}, AboutY(90))},
         {0, 0, 2.5f},
         1,
         all,
         {0}},
        {"layer mask filters",
         {Sphere({1, 0, 0}, 1, 4), Sphere({-1, 0, 0}, 1, 5),
          Box({0, 1, 0}, {1, 1, 1}, AboutY(0), 6)},
         {0, 0, 0},
         1,
         LayerMask::Of(4) | LayerMask::Of(6),
         {0, 2}},
        {"disabled colliders are left out",
         {Sphere({1, 0, 0}, 1, 0, false), Sphere({-1, 0, 0}, 1)},
         {0, 0, 0},
         1,
         all,
         {1}},
        {"huge ground box off the grid",
         {Box({0, -1, 0}, {10000, 1, 10000})},
         {500, 0.5f, 500},
         1,
         all,
         {0}},
        {"huge query radius",
         {Sphere({100, 0, 0}, 1), Sphere({-300, 0, 40}, 1)},
         {0, 0, 0},
         1000,
         all,
         {0, 1}},
    };
}

// The parameter is the grid's cell size.
class OverlapTableTest : public ::testing::TestWithParam<float> {};

TEST_P(OverlapTableTest, EveryCase) {
    for (const OverlapCase& c : OverlapCases()) {
        SCOPED_TRACE(c.name);
        PhysicsWorldSettings settings;
        settings.cellSize = GetParam();
        PhysicsWorld world(settings);
        std::vector<ColliderId> ids;
        for (const ColliderCase& shape : c.shapes)
            ids.push_back(AddCollider(world, shape));
        std::vector<ColliderId> found{ColliderId{99, 99}};  // stale content must be cleared
        world.OverlapSphere(c.centre, c.radius, c.mask, found);
        std::vector<ColliderId> expected;
        // Ids are issued in rising order in a new world, so ascending shape indices give the
        // ascending id order in which the results must come.
        for (int index : c.expected)
            expected.push_back(ids[index]);
        EXPECT_EQ(found, expected);
    }
}

// The smallest cells split most shapes over several cells, while the largest put whole scenes into
// very few.
INSTANTIATE_TEST_SUITE_P(CellSizes, OverlapTableTest, ::testing::Values(0.5f, 4.0f, 100.0f));

TEST(OverlapTest, ResultsComeInIdOrderAfterSlotReuse) {
    PhysicsWorld world;
    std::vector<ColliderId> ids;
    for (int i = 0; i < 5; ++i)
        ids.push_back(world.AddSphere({float(i) * 0.1f, 0, 0}, 1, 0));
    // Freed in descending order, so the slots come loose in a different order from the one in
    // which they were filled.
    world.Remove(ids[3]);
    world.Remove(ids[1]);
    const ColliderId late = world.AddSphere({0, 0, 0}, 1, 0);  // takes a freed slot
    std::vector<ColliderId> found;
    // Five spheres less two removed plus one added leaves four. Their centres lie within 0.4 of
    // the query centre and their radius is 1, so all of them must be found.
    ASSERT_EQ(world.OverlapSphere({0, 0, 0}, 0.5f, LayerMask::All(), found), 4u);
    // Strictly rising ids also rule out a collider being reported twice.
    for (size_t i = 1; i < found.size(); ++i)
        EXPECT_LT(found[i - 1], found[i]);
    EXPECT_NE(std::find(found.begin(), found.end(), late), found.end());
    EXPECT_EQ(std::find(found.begin(), found.end(), ids[1]), found.end());
    EXPECT_EQ(std::find(found.begin(), found.end(), ids[3]), found.end());
}

// The sphere sits right at the query centre, so only the negative radius, the NaN radius or the
// empty mask can explain an empty result.
TEST(OverlapTest, BadQueriesFindNothing) {
    PhysicsWorld world;
    world.AddSphere({0, 0, 0}, 1, 0);
    std::vector<ColliderId> found;
    EXPECT_EQ(world.OverlapSphere({0, 0, 0}, -1, LayerMask::All(), found), 0u);
    EXPECT_EQ(world.OverlapSphere({0, 0, 0}, std::numeric_limits<float>::quiet_NaN(),
                                  LayerMask::All(), found),
              0u);
    EXPECT_EQ(world.OverlapSphere({0, 0, 0}, 1, LayerMask::None(), found), 0u);
    // The same world and list with a proper query, which shows that the refusals above did no
    // lasting harm.
    EXPECT_EQ(world.OverlapSphere({0, 0, 0}, 1, LayerMask::All(), found), 1u);
}

}  // namespace
}  // namespace engine
