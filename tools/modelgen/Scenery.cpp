// Scenery: ground tiles, rocks, dead trees, barrels, tents, the mine face, the field and its crops.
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

// A square tile of ground, size metres, cells per side; the edges stay at height 0 so tiles join.
ModelSpec Ground(const char* name, float size, int cells, float bump,
                 std::vector<uint32_t> colors) {
    ModelSpec recipe = StartProp(name);
    MeshBuilder& m = recipe.mesh;
    // The generator below is separate from the one inside the mesh, so colour picks do not disturb
    // the face jitter.
    uint64_t seed = content::SeedOf(name);
    content::Rng rng(seed);
    auto height = [&](int i, int j) {
        // Heights depend only on the grid indices, so cells that share a corner compute the same
        // value and no cracks open between them.
        if (i == 0 || j == 0 || i == cells || j == cells) return 0.0f;
        float x = static_cast<float>(i) / cells, z = static_cast<float>(j) / cells;
        return bump * ValueNoise(seed, x * 4.0f, z * 4.0f);
    };
    float step = size / cells;
    for (int i = 0; i < cells; ++i) {
        for (int j = 0; j < cells; ++j) {
            vec3 p00(-size / 2 + i * step, height(i, j), -size / 2 + j * step);
            vec3 p10(p00.x + step, height(i + 1, j), p00.z);
            vec3 p01(p00.x, height(i, j + 1), p00.z + step);
            vec3 p11(p00.x + step, height(i + 1, j + 1), p00.z + step);
            // Sampled at the cell's centre in steps of 0.35, so a colour patch spans about three
            // cells. The changed seed keeps the patches independent of the bumps.
            float n = ValueNoise(seed ^ 0xabcdull, (i + 0.5f) * 0.35f, (j + 0.5f) * 0.35f);
            // Maps noise from [-1, 1] to an index. With four colours, 0 gives 2, and 1 would give
            // 4 but is held at 3.99 and becomes 3. The colour list must not be empty.
            size_t pick =
                static_cast<size_t>(std::clamp((n * 0.5f + 0.5f) * colors.size(), 0.0f,
                                               static_cast<float>(colors.size()) - 0.01f));
            uint32_t c1 = colors[pick];
            // In about 15% of cells the second triangle takes the next colour, wrapping from last
            // to first, which breaks up the square pattern.
            uint32_t c2 = rng.Unit() < 0.15f ? colors[(pick + 1) % colors.size()] : c1;
            m.Face({p00, p01, p11}, c1);
            m.Face({p00, p11, p10}, c2);
        }
    }
    return recipe;
}

ModelSpec Rock(const char* name, vec3 size, uint32_t color) {
    ModelSpec recipe = StartProp(name);
    content::Rng rng(content::SeedOf(name));
    // Size is the full extent, hence the halving. The centre sits at 0.35 of the height, so the
    // bottom is sunk: a rock 0.8 high runs from -0.12 to 0.68.
    Lump(recipe.mesh, rng, {0, size.y * 0.35f, 0}, size * 0.5f, 7, 5, color, 0.22f);
    return recipe;
}

// Draws one tapered limb and then grows thinner, shorter ones from its tip until depth reaches 0.
// Starting at depth 3 gives 1 + 2 + 4 + 12 = 19 cylinders. A child starts at 0.6 of the radius,
// just under the parent's 0.65 at the tip, so the joint stays covered.
void Branches(MeshBuilder& m, content::Rng& rng, vec3 base, vec3 dir, float length, float radius,
              int depth) {
    vec3 tip = base + dir * length;
    m.Cylinder(Between(base, tip), radius, radius * 0.65f, length, 5, pal::DarkWood);
    if (depth == 0) return;
    int n = depth > 1 ? 2 : 3;
    for (int i = 0; i < n; ++i) {
        float yaw = rng.Range(0.0f, 360.0f), tilt = rng.Range(25.0f, 50.0f);
        // Read right to left: lean away from the parent's direction first, then spin around it, so
        // the children fan out on all sides.
        glm::quat q =
            glm::angleAxis(glm::radians(yaw), dir) *
            glm::angleAxis(glm::radians(tilt), glm::normalize(glm::cross(dir, vec3(0.3f, 0, 1))));
        Branches(m, rng, tip, glm::normalize(q * dir), length * rng.Range(0.55f, 0.75f),
                 radius * 0.6f, depth - 1);
    }
}

ModelSpec DeadTree(const char* name, float height) {
    ModelSpec recipe = StartProp(name);
    content::Rng rng(content::SeedOf(name));
    // The height only sets the scale: 4.0 gives a trunk 1.8 long and 0.18 thick in radius, and the
    // branches add the rest. The base starts below ground so the lean opens no gap.
    Branches(recipe.mesh, rng, {0, -0.1f, 0}, {0.05f, 1, 0.02f}, height * 0.45f, height * 0.045f, 3);
    return recipe;
}

ModelSpec Barrel(const char* name, uint32_t body, uint32_t band, bool glow) {
    ModelSpec recipe = StartProp(name);
    MeshBuilder& m = recipe.mesh;
    // The radii step from 0.29 for the body to 0.295 for the band and 0.3 for the hoops, so no two
    // side surfaces coincide.
    m.Cylinder(At({0, 0.44f, 0}), 0.29f, 0.29f, 0.88f, 10, body);
    for (float y : {0.2f, 0.66f})
        m.Cylinder(At({0, y, 0}), 0.3f, 0.3f, 0.04f, 10, pal::DarkSteel);
    if (glow) m.SetSurface(Surface::Glow, band);
    m.Cylinder(At({0, 0.44f, 0}), 0.295f, 0.295f, 0.12f, 10, band);
    // The surface is builder state and stays set until changed; without this the cap below would
    // glow too.
    m.SetSurface(Surface::Body);
    m.Cylinder(At({0.12f, 0.885f, 0.05f}), 0.035f, 0.035f, 0.02f, 6, pal::DarkSteel);
    return recipe;
}

ModelSpec Tent(const char* name, vec3 size, uint32_t canvas, bool poles) {
    ModelSpec recipe = StartProp(name);
    MeshBuilder& m = recipe.mesh;
    float hx = size.x / 2, hz = size.z / 2, h = size.y;
    // A ridge tent: two sloped roofs, two gable ends, and an open dark doorway.
    m.Face({{-hx, 0, hz}, {hx, 0, hz}, {hx, h, 0}, {-hx, h, 0}}, canvas);
    m.Face({{hx, 0, -hz}, {-hx, 0, -hz}, {-hx, h, 0}, {hx, h, 0}}, canvas);
    m.Face({{-hx, 0, -hz}, {-hx, 0, hz}, {-hx, h, 0}}, canvas);
    m.Face({{hx, 0, hz}, {hx, 0, -hz}, {hx, h, 0}}, canvas);
    // Set 0.01 in front of the +x gable, since two faces in one plane would flicker.
    m.Face({{hx + 0.01f, 0, hz * 0.45f}, {hx + 0.01f, 0, -hz * 0.45f}, {hx + 0.01f, h * 0.55f, 0}},
           pal::DarkDirt);
    if (poles) {
        m.Box(At({0, h + 0.02f, 0}), {size.x + 0.3f, 0.06f, 0.06f}, pal::Wood);
        for (float x : {-hx - 0.1f, hx + 0.1f})
            m.Box(At({x, h * 0.5f, 0}), {0.06f, h, 0.06f}, pal::Wood);
        // The roof is 0.9 of the ridge height at a tenth of the way down the slope, so each rope
        // starts on the canvas and ends 0.6 m beyond the eave.
        for (float x : {-hx, 0.0f, hx})
            m.Rod({x, h * 0.9f, hz * 0.1f}, {x, 0, hz + 0.6f}, 0.008f, 3, pal::Cream);
    }
    return recipe;
}

ModelSpec MineRockFace() {
    ModelSpec recipe = StartProp("MineRockFace");
    MeshBuilder& m = recipe.mesh;
    // Every placement below draws from this one sequence, so an added or removed draw changes all
    // the rocks and crystals after it.
    content::Rng rng(content::SeedOf("MineRockFace"));
    // Boulders piled into a cliff 12 m wide and 6 m high, its face toward +z.
    for (int i = 0; i < 28; ++i) {
        // Multiplying two draws favours low values, averaging about 1.7 of a possible 4.5, so the
        // pile is denser at its foot.
        float x = rng.Range(-6.0f, 6.0f), y = rng.Range(0.0f, 4.5f) * rng.Range(0.5f, 1.0f);
        float z = rng.Range(-2.5f, -0.8f);
        vec3 r(rng.Range(1.0f, 2.0f), rng.Range(0.9f, 1.8f), rng.Range(0.9f, 1.6f));
        // The centre is raised by only 0.4 of the vertical radius, so boulders drawn near y = 0
        // sink into the ground and do not balance on it.
        Lump(m, rng, {x, y + r.y * 0.4f, z}, r, 7, 5, rng.Unit() < 0.5f ? pal::Rock : pal::DarkRock,
             0.25f);
    }
    // Ore veins and crystals catching the lamp light.
    for (int i = 0; i < 10; ++i) {
        vec3 p(rng.Range(-5.0f, 5.0f), rng.Range(0.4f, 3.5f), rng.Range(-0.2f, 0.4f));
        uint32_t c = i % 3 == 0 ? pal::Brass : (i % 3 == 1 ? 0x8a5a3a : pal::BrightSteel);
        Lump(m, rng, p, vec3(0.25f, 0.18f, 0.12f), 5, 3, c, 0.3f);
    }
    m.SetSurface(Surface::Glow, 0x7fb8ff);
    for (int i = 0; i < 5; ++i) {
        vec3 p(rng.Range(-5.0f, 5.0f), rng.Range(0.5f, 3.0f), rng.Range(0.0f, 0.4f));
        // Three cones share one centre and differ in angle and length, forming a cluster. The zero
        // top radius and four sides make each a sharp spike.
        for (int k = 0; k < 3; ++k)
            m.Cylinder(At(p, {rng.Range(60.0f, 100.0f), rng.Range(0.0f, 360.0f),
                              rng.Range(-30.0f, 30.0f)}),
                       0.08f, 0.0f, rng.Range(0.3f, 0.6f), 4, 0x7fb8ff);
    }
    m.SetSurface(Surface::Body);
    // Timber props at the tunnel mouth.
    for (float x : {-1.3f, 1.3f})
        m.Box(At({x, 1.3f, 0.3f}), {0.22f, 2.6f, 0.22f}, pal::Wood);
    m.Box(At({0, 2.65f, 0.3f}), {3.0f, 0.24f, 0.26f}, pal::Wood);
    // The dark slab's front is at z -0.1, behind the timbers, and its sides at 1.2 tuck behind the
    // posts' inner edges at 1.19, so no rock shows between them.
    m.Box(At({0, 1.25f, -0.2f}), {2.4f, 2.5f, 0.2f}, pal::Black);
    return recipe;
}

ModelSpec MineCart() {
    ModelSpec recipe = StartProp("MineCart");
    MeshBuilder& m = recipe.mesh;
    m.Frustum(At({0, 0.55f, 0}), {0.8f, 0.5f, 1.1f}, 1.2f, 1.15f, pal::Rust);
    for (float x : {-0.38f, 0.38f})
        for (float z : {-0.35f, 0.35f})
            m.Cylinder(At({x, 0.18f, z}, {0, 0, 90}), 0.16f, 0.16f, 0.08f, 8, pal::DarkSteel);
    // A fixed seed, so the load does not depend on the prop's name.
    content::Rng rng(7);
    // Lump centres lie just above the tub's top at 0.8, so about half of each is hidden and the
    // load looks heaped.
    for (int i = 0; i < 6; ++i)
        Lump(m, rng, {rng.Range(-0.3f, 0.3f), 0.82f, rng.Range(-0.4f, 0.4f)}, vec3(0.18f), 5, 3,
             i % 2 ? pal::DarkRock : pal::Brass, 0.3f);
    return recipe;
}

ModelSpec FarmField() {
    ModelSpec recipe = StartProp("FarmField");
    MeshBuilder& m = recipe.mesh;
    // A tilled plot 6 m by 4 m: ridges along z with furrows between.
    m.Box(At({0, 0.02f, 0}), {6.2f, 0.04f, 4.2f}, pal::DarkDirt);
    for (int i = 0; i < 8; ++i) {
        // Eight rows 0.75 apart run from -2.625 to 2.625, centred on the plot.
        float x = -2.625f + 0.75f * i;
        m.Extrude(At({x, 0, 0}, {0, 90, 0}),
                  {{-2.0f, 0.04f}, {2.0f, 0.04f}, {2.0f, 0.16f}, {-2.0f, 0.16f}}, 0.5f, pal::Dirt);
        m.Frustum(At({x, 0.19f, 0}), {0.5f, 0.06f, 4.0f}, 0.6f, 1.0f, pal::Mud);
    }
    // The boards straddle the edge of the soil slab: it ends at z 2.1 and the board covers 2.09 to
    // 2.21, which hides the rim.
    for (float z : {-2.15f, 2.15f})
        m.Box(At({0, 0.12f, z}), {6.4f, 0.24f, 0.12f}, pal::LightWood);
    for (float x : {-3.15f, 3.15f})
        m.Box(At({x, 0.12f, 0}), {0.12f, 0.24f, 4.4f}, pal::LightWood);
    return recipe;
}

// Runs the build function once, before returning, with a generator seeded from the name, so each
// crop has its own random sequence.
ModelSpec Crop(const char* name, std::function<void(MeshBuilder&, content::Rng&)> build) {
    ModelSpec recipe = StartProp(name);
    content::Rng rng(content::SeedOf(name));
    build(recipe.mesh, rng);
    return recipe;
}

void Leaf(MeshBuilder& m, vec3 base, float yaw, float tilt, float length, float width,
          uint32_t color) {
    // The tilt is applied before the yaw, so it always lifts or lowers the tip whatever way the
    // leaf faces. Negative tilts lift: -50 degrees on a 0.12 leaf raises the tip by about 0.09.
    glm::mat4 xf = At(base, {0, yaw, 0}) * At({0, 0, 0}, {tilt, 0, 0});
    auto P = [&](float x, float y, float z) { return vec3(xf * vec4(x, y, z, 1)); };
    m.Face({P(0, 0, 0), P(width * 0.5f, 0, length * 0.4f), P(0, 0, length),
            P(-width * 0.5f, 0, length * 0.4f)},
           color);
    // The same kite wound the other way, so the leaf has a face and a normal on both sides.
    m.Face({P(0, 0, 0), P(-width * 0.5f, 0, length * 0.4f), P(0, 0, length),
            P(width * 0.5f, 0, length * 0.4f)},
           color);
}

}  // namespace

// Names also seed the models, so renaming one can change its shape or tints. No generator is
// shared between models, so reordering the list leaves them all as they were.
std::vector<ModelSpec> BuildScenery() {
    std::vector<ModelSpec> out;

    std::vector<ModelSpec> props;
    out.push_back(Ground("Ground_Battlefield", 20.0f, 12, 0.12f,
                         {pal::Dirt, pal::Mud, pal::DarkDirt, pal::DryGrass}));
    out.push_back(Ground("Ground_Camp", 20.0f, 12, 0.08f, {pal::Grass, pal::DryGrass, pal::Dirt}));
    out.push_back(Rock("Rock_01", {1.2f, 0.8f, 1.0f}, pal::Rock));
    out.push_back(Rock("Rock_02", {0.6f, 0.45f, 0.5f}, pal::DarkRock));
    out.push_back(Rock("Rock_03", {2.2f, 1.4f, 1.6f}, pal::Rock));
    out.push_back(DeadTree("DeadTree_01", 4.0f));
    out.push_back(DeadTree("DeadTree_02", 2.8f));
    out.push_back(Barrel("Barrel_01", pal::Rust, pal::Mustard, false));
    out.push_back(Barrel("Barrel_02", pal::OdGreen, pal::ToxicGreen, true));
    out.push_back(Tent("Tent_01", {1.6f, 1.2f, 2.2f}, pal::Canvas, false));
    out.push_back(Tent("Tent_02", {3.2f, 2.4f, 4.5f}, pal::Olive, true));
    out.push_back(MineRockFace());
    out.push_back(MineCart());
    out.push_back(FarmField());
    out.push_back(Crop("Crop_Sprout", [](MeshBuilder& m, content::Rng& rng) {
        // A third of a turn apart with at most 30 degrees of drift, so the leaves cannot meet.
        for (int i = 0; i < 3; ++i)
            Leaf(m, {0, 0, 0}, 120.0f * i + rng.Range(0, 30), -50, 0.12f, 0.06f, pal::Grass);
    }));
    out.push_back(Crop("Crop_Wheat", [](MeshBuilder& m, content::Rng& rng) {
        for (int i = 0; i < 7; ++i) {
            vec3 b(rng.Range(-0.12f, 0.12f), 0, rng.Range(-0.12f, 0.12f));
            vec3 top =
                b + vec3(rng.Range(-0.05f, 0.05f), rng.Range(0.7f, 0.9f), rng.Range(-0.05f, 0.05f));
            m.Rod(b, top, 0.008f, 3, pal::DryGrass);
            // The ear's centre is 0.06 above the stalk but its half height is 0.07, so the two
            // overlap slightly.
            m.Sphere(At(top + vec3(0, 0.06f, 0)), {0.02f, 0.07f, 0.02f}, 4, 3, pal::Straw);
        }
    }));
    out.push_back(Crop("Crop_Corn", [](MeshBuilder& m, content::Rng& rng) {
        m.Rod({0, 0, 0}, {0, 1.6f, 0}, 0.025f, 5, pal::Grass);
        // Steps of 137 degrees, near the golden angle, keep any of the six leaves from standing
        // directly above another.
        for (int i = 0; i < 6; ++i)
            Leaf(m, {0, 0.3f + 0.2f * i, 0}, 137.0f * i, -20.0f - rng.Range(0, 20), 0.6f, 0.1f,
                 i % 2 ? pal::Grass : pal::DryGrass);
        // Offset so the cob's inner side touches the stalk, and tilted so its top leans away.
        m.Sphere(At({0.06f, 1.0f, 0}, {0, 0, -15}), {0.04f, 0.13f, 0.04f}, 6, 4, pal::Mustard);
    }));
    out.push_back(Crop("Crop_Cabbage", [](MeshBuilder& m, content::Rng& rng) {
        m.Sphere(At({0, 0.14f, 0}), vec3(0.15f), 7, 5, 0x8faa5a);
        // Seven steps of 51 degrees make 357, almost a full ring around the head.
        for (int i = 0; i < 7; ++i)
            Leaf(m, {0, 0.05f, 0}, 51.0f * i + rng.Range(0, 10), -15, 0.28f, 0.22f, pal::Grass);
    }));
    out.push_back(Crop("Crop_Tomato", [](MeshBuilder& m, content::Rng& rng) {
        m.Box(At({0, 0.5f, 0}), {0.025f, 1.0f, 0.025f}, pal::LightWood);  // stake
        for (int i = 0; i < 6; ++i)
            Leaf(m, {0, 0.15f + 0.12f * i, 0}, 97.0f * i, -25, 0.22f, 0.12f, pal::Grass);
        for (int i = 0; i < 5; ++i)
            m.Sphere(
                At({rng.Range(-0.12f, 0.12f), rng.Range(0.3f, 0.8f), rng.Range(-0.12f, 0.12f)}),
                vec3(0.045f), 6, 4, 0xb03a2a);
    }));
    out.push_back(Crop("Crop_Berry", [](MeshBuilder& m, content::Rng& rng) {
        Lump(m, rng, {0, 0.3f, 0}, {0.4f, 0.32f, 0.4f}, 7, 4, 0x4f6a34, 0.2f);
        for (int i = 0; i < 9; ++i) {
            float a = rng.Range(0, 2 * kPropPi);
            // Placed on a ring of 0.36 around a bush of nominal radius 0.4, so how far a berry
            // sinks in depends on the bumps around it.
            m.Sphere(At({0.36f * std::cos(a), rng.Range(0.2f, 0.5f), 0.36f * std::sin(a)}),
                     vec3(0.035f), 5, 3, 0x9a2a3a);
        }
    }));
    return out;
}

}  // namespace modelgen
