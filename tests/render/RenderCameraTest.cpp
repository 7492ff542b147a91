// World-to-screen projection and screen rays of the camera, for perspective and orthographic
// views, cameras turned away from the axes and points behind the camera.
#include <cmath>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "engine/render/RenderCamera.h"

namespace engine {
namespace {

// Projects world points to pixels and sends pixels back out as rays, on a portrait screen of 540
// by 960. The table-driven test places a camera with LookAt and compares WorldToScreen with
// hand-derived pixels and depths. The ray test then feeds such pixels to ScreenPointToRay and
// expects the ray to meet the original point, so the two directions must agree. Both cover the two
// handedness settings of plusZForward, which decide whether +x falls to the right or the left.
constexpr glm::vec2 kPortrait{540.0f, 960.0f};
// Half the visible height at distance 10 with a 60 degree vertical field of view.
const float kHalfHeight = 10.0f * std::tan(glm::radians(30.0f));
const float kHalfWidth = kHalfHeight * (540.0f / 960.0f);

struct ProjectionCase {
    // Free text for failure messages. Test names may hold only letters, digits and underscores, so
    // the suite names its cases by index instead.
    const char* name;
    glm::vec3 eye;
    glm::vec3 target;
    bool orthographic;
    glm::vec3 world;
    glm::vec3 expected;  // x, y pixels from bottom left; z distance in front
    // Last and defaulted, so rows for the usual camera can leave it out.
    bool plusZForward = false;
};

class WorldToScreenTest : public ::testing::TestWithParam<ProjectionCase> {};

// The orthographic size of 5 is half the visible height, so 960 pixels span 10 units, or 96 pixels
// a unit. Perspective rows use the 60 degree field of view instead.
TEST_P(WorldToScreenTest, ProjectsToExpectedPixel) {
    const ProjectionCase& c = GetParam();
    RenderCamera cam;
    cam.fieldOfView = 60.0f;
    cam.orthographic = c.orthographic;
    cam.orthographicSize = 5.0f;
    cam.plusZForward = c.plusZForward;
    cam.LookAt(c.eye, c.target);
    const glm::vec3 s = cam.WorldToScreen(c.world, kPortrait);
    EXPECT_NEAR(s.x, c.expected.x, 0.05f) << c.name;
    EXPECT_NEAR(s.y, c.expected.y, 0.05f) << c.name;
    EXPECT_NEAR(s.z, c.expected.z, 1e-3f) << c.name;
}

// In perspective a pixel is the centre plus its half screen times offset over half extent at that
// depth. At depth 10, x = 1 gives 270 + 270 / 3.248, about 353. At depth 5 the half extent is
// 1.624, which gives about 436. The rows looking down expect +z at the top: z = -1 lands at 480 -
// 480 / 5.774, about 397. With +y as up, the tiny z offset of the eye would put -z at the top
// instead.
INSTANTIATE_TEST_SUITE_P(
    Cases, WorldToScreenTest,
    ::testing::Values(
        ProjectionCase{
            "origin lands in the centre", {0, 0, 10}, {0, 0, 0}, false, {0, 0, 0}, {270, 480, 10}},
        ProjectionCase{"top edge of the view",
                       {0, 0, 10},
                       {0, 0, 0},
                       false,
                       {0, kHalfHeight, 0},
                       {270, 960, 10}},
        ProjectionCase{"right edge of the view",
                       {0, 0, 10},
                       {0, 0, 0},
                       false,
                       {kHalfWidth, 0, 0},
                       {540, 480, 10}},
        ProjectionCase{"bottom left corner",
                       {0, 0, 10},
                       {0, 0, 0},
                       false,
                       {-kHalfWidth, -kHalfHeight, 0},
                       {0, 0, 10}},
        ProjectionCase{"nearer points spread further",
                       {0, 0, 10},
                       {0, 0, 0},
                       false,
                       {1, 0, 5},
                       {270 + 270 / (kHalfWidth / 2), 480, 5}},
        ProjectionCase{"point behind the camera has negative depth",
                       {0, 0, 10},
                       {0, 0, 0},
                       false,
                       {0, 0, 20},
                       {270, 480, -10}},
        ProjectionCase{"camera on +x looking back: -z is to the right",
                       {10, 0, 0},
                       {0, 0, 0},
                       false,
                       {0, 0, -1},
                       {270 + 270 / kHalfWidth, 480, 10}},
        ProjectionCase{"camera looking straight down keeps +z up on screen",
                       {0, 10, 0.0001f},
                       {0, 0, 0},
                       false,
                       {0, 0, -1},
                       {270, 480 - 480 / kHalfHeight, 10}},
        ProjectionCase{"orthographic ignores distance",
                       {0, 0, 10},
                       {0, 0, 0},
                       true,
                       {0, 5, -30},
                       {270, 960, 40}},
        ProjectionCase{"+z-forward camera: +x is to the right",
                       {0, 0, -10},
                       {0, 0, 0},
                       false,
                       {1, 0, 0},
                       {270 + 270 / kHalfWidth, 480, 10},
                       true},
        ProjectionCase{"+z-forward camera turned to look down -z: +x is to the left",
                       {0, 0, 10},
                       {0, 0, 0},
                       false,
                       {1, 0, 0},
                       {270 - 270 / kHalfWidth, 480, 10},
                       true},
        ProjectionCase{"+z-forward camera looking down",
                       {0, 10, 0.0001f},
                       {0, 0, 0},
                       false,
                       {0, 0, 1},
                       {270, 480 + 480 / kHalfHeight, 10},
                       true},
        ProjectionCase{"orthographic right edge",
                       {0, 0, 10},
                       {0, 0, 0},
                       true,
                       {5 * 540.0f / 960.0f, 0, 0},
                       {540, 480, 10}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(RenderCameraTest, ScreenRayPassesThroughProjectedPoint) {
    for (bool plusZ : {false, true}) {
        RenderCamera cam;
        cam.plusZForward = plusZ;
        // An oblique view mixes all three axes, so a swapped or negated axis can't cancel out.
        cam.LookAt({3, 8, 12}, {0, 0, 0});
        const glm::vec3 points[] = {{0, 0, 0}, {2, 1, -3}, {-4, 0.5f, 2}};
        for (const glm::vec3& p : points) {
            const glm::vec3 s = cam.WorldToScreen(p, kPortrait);
            // The depth in s.z is dropped, since a pixel fixes only the line on which the point
            // lies.
            const Ray r = cam.ScreenPointToRay({s.x, s.y}, kPortrait);
            // Distance from p to the ray.
            const glm::vec3 toP = p - r.origin;
            // The dot product is the distance along the ray only if the direction has unit length,
            // which is checked below.
            const glm::vec3 closest = r.origin + r.direction * glm::dot(toP, r.direction);
            EXPECT_LT(glm::length(closest - p), 1e-3f);
            EXPECT_NEAR(glm::length(r.direction), 1.0f, 1e-5f);
            // The distance check alone would accept a ray pointing backwards, because the closest
            // point may lie at a negative distance along it.
            EXPECT_GT(glm::dot(r.direction, cam.Forward()), 0.0f);
        }
    }
}

TEST(RenderCameraTest, ForwardFollowsLookAt) {
    RenderCamera cam;
    cam.LookAt({0, 0, 0}, {5, 0, 0});
    EXPECT_NEAR(cam.Forward().x, 1.0f, 1e-5f);
    cam.LookAt({0, 10, 0}, {0, 0, 0});  // straight down: up falls back to +z
    EXPECT_NEAR(cam.Forward().y, -1.0f, 1e-5f);
}

}  // namespace
}  // namespace engine
