// Buildings of the camp: houses, the barracks and the electric fence.
#include "PropKit.h"

#include <cmath>
#include <functional>

#include <glm/gtc/matrix_transform.hpp>

#include "Palette.h"

namespace modelgen {

using glm::vec2;
using glm::vec3;
using glm::vec4;
namespace pal = content::palette;

namespace {

// Builds a gabled house standing on y = 0 with its door toward +z. size.y is the height of one
// floor, so House_03 at 2.6 with two floors gets walls 5.2 high and, with rh = 0.35 * 4.6 = 1.61,
// a ridge at 6.81.
ModelSpec House(const char* name, vec3 size, uint32_t walls, uint32_t roof, bool chimney,
                bool twoFloors) {
    ModelSpec recipe = StartProp(name);
    MeshBuilder& m = recipe.mesh;
    float h = size.y * (twoFloors ? 2.0f : 1.0f);
    m.Box(At({0, h * 0.5f, 0}), {size.x, h, size.z}, walls);
    // Gable roof.
    float rh = size.x * 0.35f, ox = size.x * 0.55f, oz = size.z * 0.54f;
    // The slopes reach past the walls by 5% of the width and 4% of the depth on each side. The
    // corners of the roof and gable faces run counter-clockwise seen from outside; keep that order
    // when changing one.
    m.Face({{-ox, h, oz}, {0, h + rh, oz}, {0, h + rh, -oz}, {-ox, h, -oz}}, roof);
    m.Face({{ox, h, -oz}, {0, h + rh, -oz}, {0, h + rh, oz}, {ox, h, oz}}, roof);
    m.Face({{-size.x / 2, h, size.z / 2}, {size.x / 2, h, size.z / 2}, {0, h + rh, size.z / 2}},
           walls);
    m.Face({{size.x / 2, h, -size.z / 2}, {-size.x / 2, h, -size.z / 2}, {0, h + rh, -size.z / 2}},
           walls);
    m.Box(At({0, 0.95f, size.z / 2 + 0.02f}), {0.9f, 1.9f, 0.05f}, pal::DarkWood);  // door
    m.SetSurface(Surface::Glow, pal::LampOrange);
    for (float x : {-size.x * 0.3f, size.x * 0.3f})
        for (int f = 0; f < (twoFloors ? 2 : 1); ++f)
            m.Box(At({x, 1.4f + f * size.y, size.z / 2 + 0.02f}), {0.6f, 0.55f, 0.04f},
                  pal::LampOrange);
    m.SetSurface(Surface::Body);
    // The bars come after the switch back to Body so that they stay dark against the glowing
    // panes. Their front is 6 cm from the wall and the panes' front 4 cm, so the bars stand clear.
    for (float x : {-size.x * 0.3f, size.x * 0.3f})
        m.Box(At({x, 1.4f, size.z / 2 + 0.045f}), {0.68f, 0.06f, 0.03f}, pal::DarkWood);
    // The chimney spans h + 0.05 rh to h + 1.35 rh, so its foot is hidden under the slope and its
    // top clears the ridge.
    if (chimney)
        m.Box(At({size.x * 0.25f, h + rh * 0.7f, -size.z * 0.2f}), {0.4f, rh * 1.3f, 0.4f},
              pal::Brick);
    return recipe;
}

ModelSpec Barracks() {
    ModelSpec recipe =
        House("Barracks", {10.0f, 3.0f, 5.0f}, pal::Olive, pal::DarkOlive, false, false);
    MeshBuilder& m = recipe.mesh;
    content::Rng rng(3);
    for (float x = -4.5f; x <= 4.6f; x += 0.7f)
        m.Frustum(At({x, 0.12f, 2.9f}), {0.68f, 0.24f, 0.45f}, 0.9f, 0.8f, pal::Sandbag);
    m.Box(At({5.6f, 3.0f, 2.4f}), {0.08f, 6.0f, 0.08f}, pal::Steel);  // flag pole
    m.Box(At({5.6f, 5.6f, 2.85f}), {0.02f, 0.6f, 0.9f}, pal::Olive);
    // Thicker than the flag by 1 cm, so the emblem shows on both faces.
    m.Box(At({5.6f, 5.6f, 2.85f}), {0.03f, 0.2f, 0.3f}, pal::Cream);
    m.Box(At({0, 2.7f, 2.53f}), {2.4f, 0.5f, 0.05f}, pal::DarkWood);  // sign board
    return recipe;
}

void FenceSection(MeshBuilder& m, float x, float height) {
    m.Box(At({x, height * 0.5f, 0}), {0.1f, height, 0.1f}, pal::Gunmetal);
    for (int k = 0; k < 3; ++k) {
        // A height of 1.6 gives 0.45, 0.95 and 1.45. ElectricFence repeats this formula for its
        // wires, so the two must change together.
        float y = 0.45f + k * (height - 0.6f) / 2.0f;
        m.Cylinder(At({x, y, 0.08f}, {90, 0, 0}), 0.035f, 0.035f, 0.08f, 6,
                   pal::Cream);  // insulators
    }
}

ModelSpec FencePost() {
    ModelSpec recipe = StartProp("FencePost");
    FenceSection(recipe.mesh, 0.0f, 1.6f);
    return recipe;
}

// A 30 m run of posts and three live wires, laid along x; the wires are their own material.
ModelSpec ElectricFence() {
    ModelSpec recipe = StartProp("ElectricFence");
    MeshBuilder& m = recipe.mesh;
    const float height = 1.6f;
    // The extra 0.01 guards the last post, at x = 15, against rounding. That makes eleven posts
    // but ten wire spans, since the wire loop below stops short of 15.
    for (float x = -15.0f; x <= 15.01f; x += 3.0f)
        FenceSection(m, x, height);
    m.SetSurface(Surface::Glow, pal::Electric);
    for (int k = 0; k < 3; ++k) {
        float y = 0.45f + k * (height - 0.6f) / 2.0f;
        for (float x = -15.0f; x < 14.99f; x += 3.0f)
            m.Rod({x, y, 0.12f}, {x + 3.0f, y - 0.04f, 0.12f}, 0.012f, 4, pal::Electric);
    }
    m.SetSurface(Surface::Body);
    return recipe;
}

}  // namespace

std::vector<ModelSpec> BuildBuildings() {
    std::vector<ModelSpec> out;
    out.push_back(House("House_01", {3.2f, 2.4f, 3.0f}, pal::Rust, pal::Gunmetal, false, false));
    out.push_back(House("House_02", {4.0f, 2.6f, 3.6f}, pal::Wood, pal::Roof, true, false));
    out.push_back(House("House_03", {4.6f, 2.6f, 4.0f}, pal::Brick, pal::Roof, true, true));
    out.push_back(Barracks());
    out.push_back(FencePost());
    out.push_back(ElectricFence());
    return out;
}

}  // namespace modelgen
