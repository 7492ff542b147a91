/*
 * Builds ten wall meshes out of small generators, each of which adds one kind of part to a
 * MeshBuilder passed in by reference. BuildWalls calls Wall for levels 1 to 10, and Wall derives
 * its random seeds from the model name and picks the generators for that level. Generators that
 * take the rng share one stream, so adding, removing or reordering a draw changes what comes after
 * it in that wall. The surface set on the builder is shared state too: a generator that switches
 * to Glow has to switch back to Body before it returns.
 */
#include "Walls.h"

#include <cmath>
#include <cstdio>

#include "Palette.h"

namespace modelgen {

using glm::vec3;
namespace pal = content::palette;

namespace {

// Half of the 30 unit run, so x goes from -15 to 15. Block and panel lengths should divide 30
// evenly (2.5 gives 12 pieces, 3.0 gives 10), or the last piece sticks out past the end.
constexpr float kHalfWidth = 15.0f;

// Upright sharpened logs side by side.
void Palisade(MeshBuilder& m, content::Rng& rng, float z, float height, float spacing) {
    // Starting half a spacing in keeps the end logs inside the run. With 0.26 the centres go from
    // -14.87 to 14.77, which is 115 logs.
    for (float x = -kHalfWidth + spacing * 0.5f; x < kHalfWidth; x += spacing) {
        float h = height + rng.Range(-0.12f, 0.12f);
        // The radius varies around half the spacing, 0.117 to 0.133 for a spacing of 0.26, so
        // neighbours sit close with small gaps or overlaps.
        float r = spacing * 0.5f * rng.Range(0.9f, 1.02f);
        float lean = rng.Range(-3.0f, 3.0f);
        uint32_t c = rng.Unit() < 0.3f ? pal::DarkWood : pal::Wood;
        // Centre and length put the foot 0.2 below the ground and the top at h. Moving the centre
        // back by r brings the front of an upright log to z.
        m.Cylinder(At({x, h * 0.5f - 0.1f, z - r}, {lean, 0, rng.Range(-2.0f, 2.0f)}), r, r * 0.95f,
                   h + 0.2f, 6, c);
        // The pointed tip starts 0.01 below the top of the log, so no gap shows between the two.
        m.Cylinder(At({x, h + 0.14f, z - r}, {lean, 0, 0}), r * 0.95f, 0.0f, 0.3f, 6,
                   pal::LightWood);
    }
}

void Rails(MeshBuilder& m, float z, std::initializer_list<float> heights, float thickness,
           uint32_t color) {
    for (float y : heights)
        m.Box(At({0, y, z}), {kHalfWidth * 2.0f, thickness, thickness}, color);
}

// Rows of sandbags, each row offset by half a bag.
void Sandbags(MeshBuilder& m, content::Rng& rng, float z, int rows, float bagLength,
              float yBase = 0.0f) {
    const float bagH = 0.22f, bagD = 0.5f;
    for (int row = 0; row < rows; ++row) {
        // Odd rows move by half a bag so that the joints do not line up.
        float offset = (row % 2) * bagLength * 0.5f;
        // Rows rise by 0.92 of a bag height, which sinks each bag a little into the one below.
        // Five rows therefore reach about 1.03, not 1.10.
        float y = yBase + bagH * 0.5f + row * (bagH * 0.92f);
        for (float x = -kHalfWidth - offset + bagLength * 0.5f; x < kHalfWidth; x += bagLength) {
            // A shifted row begins with a centre at exactly -15. The clamp pulls it in to -14.7,
            // so the end bag does not hang half its length off the wall.
            float xc = std::max(-kHalfWidth + 0.3f, std::min(kHalfWidth - 0.3f, x));
            uint32_t c = rng.Unit() < 0.25f ? pal::Khaki : pal::Sandbag;
            m.Frustum(At({xc, y, z - bagD * 0.5f}, {0, rng.Range(-4.0f, 4.0f), 0}),
                      {bagLength * 0.97f, bagH, bagD}, 0.9f, 0.82f, c);
        }
    }
}

// Coils of barbed wire in front of the wall.
void BarbedWire(MeshBuilder& m, float z, float radius) {
    // Sixty loops over 30 units make each loop 0.5 long. Six straight rods form a loop and each
    // also advances a sixth of that length, which makes a helix; a loop ends at the point where
    // the next one begins.
    const int loops = 60;
    for (int i = 0; i < loops; ++i) {
        float x0 = -kHalfWidth + (2.0f * kHalfWidth) * i / loops;
        float x1 = -kHalfWidth + (2.0f * kHalfWidth) * (i + 1) / loops;
        for (int k = 0; k < 6; ++k) {
            float a0 = k * 6.2831853f / 6, a1 = (k + 1) * 6.2831853f / 6;
            // The axis is one radius above the ground, so the coil rests on y = 0 and does not
            // sink into it.
            vec3 p0(x0 + (x1 - x0) * k / 6.0f, radius + radius * std::sin(a0),
                    z + radius * std::cos(a0));
            vec3 p1(x0 + (x1 - x0) * (k + 1) / 6.0f, radius + radius * std::sin(a1),
                    z + radius * std::cos(a1));
            m.Rod(p0, p1, 0.008f, 3, pal::Steel);
        }
    }
}

// Jersey barriers: concrete blocks with a sloped face.
void JerseyBarriers(MeshBuilder& m, content::Rng& rng, float z, float height, float length) {
    // Points are (z, y), from the front foot over the top to the back foot. The base is 0.7 deep
    // and the top 0.18, and height must stay above 0.3 or the outline folds over itself.
    std::vector<glm::vec2> profile = {{0.0f, 0.0f},     {-0.0f, 0.08f},   {-0.18f, 0.3f},
                                      {-0.26f, height}, {-0.44f, height}, {-0.52f, 0.3f},
                                      {-0.7f, 0.08f},   {-0.7f, 0.0f}};
    // The 0.01 margin stops a rounded x just short of the end from starting one more block outside
    // the run. The other panel loops use it for the same reason.
    for (float x = -kHalfWidth; x < kHalfWidth - 0.01f; x += length) {
        uint32_t c = rng.Unit() < 0.3f ? pal::DarkConcrete : pal::Concrete;
        std::vector<glm::vec2> p = profile;
        for (auto& v : p)
            v.x += z;
        // The profile lies in (z, y); extrude along x.
        m.Extrude(At({x + length * 0.5f, 0, 0}), p, length * 0.98f, c);
        m.Box(At({x + length * 0.5f, height * 0.55f, z + 0.005f - 0.12f}),
              {length * 0.6f, 0.08f, 0.02f}, pal::WarningYellow);
    }
}

void ConcreteWall(MeshBuilder& m, content::Rng& rng, float z, float height, float depth,
                  float block) {
    for (float x = -kHalfWidth; x < kHalfWidth - 0.01f; x += block) {
        uint32_t c = rng.Unit() < 0.3f ? pal::DarkConcrete : pal::Concrete;
        // Block tops differ by up to 0.03 either way. The coping is 0.1 thick and starts at the
        // nominal height, so it hides the blocks that come out taller.
        float h = height + rng.Range(-0.03f, 0.03f);
        m.Box(At({x + block * 0.5f, h * 0.5f, z - depth * 0.5f}), {block * 0.99f, h, depth}, c);
    }
    // A coping along the top.
    m.Box(At({0, height + 0.05f, z - depth * 0.5f}), {kHalfWidth * 2.0f, 0.1f, depth + 0.1f},
          pal::DarkConcrete);
}

void SteelPlates(MeshBuilder& m, float z, float height, float panel, uint32_t color) {
    for (float x = -kHalfWidth; x < kHalfWidth - 0.01f; x += panel) {
        // The plate is 0.08 thick and ends at z, so a wall behind it needs its face at z - 0.08 or
        // further back.
        m.Box(At({x + panel * 0.5f, height * 0.5f, z - 0.04f}), {panel * 0.985f, height, 0.08f},
              color);
        // Two columns 0.12 in from the panel edges and three rows from 0.2 up to height - 0.2. For
        // a height of 1.0 the rows are at 0.2, 0.5 and 0.8.
        for (int r = 0; r < 3; ++r)
            for (int k = 0; k < 2; ++k)
                m.Box(At({x + 0.12f + k * (panel - 0.24f), 0.2f + r * (height - 0.4f) * 0.5f,
                          z + 0.005f}),
                      {0.05f, 0.05f, 0.03f}, pal::BrightSteel);  // rivets
    }
}

// Czech hedgehogs: three crossed beams.
void Hedgehogs(MeshBuilder& m, float z, float spacing, float size, uint32_t color) {
    for (float x = -kHalfWidth + spacing * 0.5f; x < kHalfWidth; x += spacing) {
        vec3 c(x, size * 0.42f, z);
        m.Box(At(c, {45, 0, 0}), {0.12f, size, 0.12f}, color);
        m.Box(At(c, {0, 0, 45}), {0.12f, size, 0.12f}, color);
        m.Box(At(c, {0, 90, 45}), {0.12f, size * 0.9f, 0.12f}, color);
    }
}

// Spikes leaning out of the wall face toward the enemy.
void Spikes(MeshBuilder& m, float z, float y, float spacing, float length, float tilt,
            uint32_t color) {
    for (float x = -kHalfWidth + spacing * 0.5f; x < kHalfWidth; x += spacing) {
        // Turning by 90 - tilt lays the cone along +z with its point slightly raised. With length
        // 0.8 and tilt 10 the base sits about 0.03 behind z and the point about 0.75 in front of
        // it.
        m.Cylinder(At({x, y, z + length * 0.45f}, {90.0f - tilt, 0, 0}), 0.05f, 0.0f, length, 5,
                   color);
    }
}

void Stakes(MeshBuilder& m, content::Rng& rng, float z, float spacing) {
    for (float x = -kHalfWidth + spacing * 0.5f; x < kHalfWidth; x += spacing) {
        // The angle is measured from upright. At 40 degrees the lower end is about 0.07 under the
        // ground, right below the wall face.
        float a = rng.Range(40.0f, 55.0f);
        m.Cylinder(At({x, 0.35f, z + 0.35f}, {a, 0, rng.Range(-8.0f, 8.0f)}), 0.06f, 0.0f, 1.1f, 5,
                   pal::LightWood);
    }
}

void Floodlights(MeshBuilder& m, float z, float spacing, float height) {
    for (float x = -kHalfWidth + spacing * 0.5f; x < kHalfWidth; x += spacing) {
        m.Box(At({x, height * 0.5f, z - 0.6f}), {0.1f, height, 0.1f}, pal::Gunmetal);
        m.Box(At({x, height, z - 0.5f}, {-20, 0, 0}), {0.34f, 0.22f, 0.2f}, pal::DarkSteel);
        // Only the lens glows. The surface stays set for later primitives, so without the reset
        // below the hedgehogs added after the lights would glow as well.
        m.SetSurface(Surface::Glow, pal::LampOrange);
        m.Box(At({x, height - 0.03f, z - 0.39f}, {-20, 0, 0}), {0.28f, 0.16f, 0.02f},
              pal::LampOrange);
        m.SetSurface(Surface::Body);
    }
}

void Coils(MeshBuilder& m, float z, float spacing, float y) {
    for (float x = -kHalfWidth + spacing * 0.5f; x < kHalfWidth; x += spacing) {
        m.Cylinder(At({x, y, z + 0.12f}, {90, 0, 0}), 0.12f, 0.12f, 0.2f, 8, pal::DarkSteel);
        m.SetSurface(Surface::Glow, pal::Electric);
        // The rings have a radius of 0.135 against 0.12 for the core, so they stand out 0.015 and
        // are not buried in it.
        for (int k = 0; k < 3; ++k)
            m.Cylinder(At({x, y, z + 0.05f + 0.06f * k}, {90, 0, 0}), 0.135f, 0.135f, 0.025f, 8,
                       pal::Electric);
        m.SetSurface(Surface::Body);
    }
}

void WarningStripes(MeshBuilder& m, float z, float y, float height) {
    for (float x = -kHalfWidth; x < kHalfWidth - 0.01f; x += 0.8f) {
        // The stripe is 0.02 thick and begins at z, which lays it on the face without sharing its
        // plane.
        m.Box(At({x + 0.2f, y, z + 0.01f}, {0, 0, 35}), {0.25f, height, 0.02f}, pal::WarningYellow);
    }
}

ModelSpec Wall(int level) {
    char name[16];
    std::snprintf(name, sizeof name, "Barrier_%02d", level);
    ModelSpec recipe;
    // The name seeds both the mesh builder and the rng, so renaming a model also changes its
    // random details.
    recipe.name = name;
    recipe.mesh = MeshBuilder(content::SeedOf(name));
    MeshBuilder& m = recipe.mesh;
    m.SetJitter(0.06f);
    // The XOR gives the rng a different seed from the mesh builder, so the two do not start from
    // the same value.
    content::Rng rng(content::SeedOf(name) ^ 0x5eedull);
    switch (level) {
        case 1:
            Palisade(m, rng, 0.0f, 1.25f, 0.26f);
            Rails(m, -0.3f, {0.4f, 0.95f}, 0.1f, pal::DarkWood);
            break;
        case 2:
            Palisade(m, rng, 0.0f, 1.35f, 0.26f);
            Rails(m, -0.3f, {0.35f, 0.8f, 1.15f}, 0.12f, pal::DarkWood);
            Stakes(m, rng, 0.1f, 0.9f);
            break;
        case 3:
            Sandbags(m, rng, 0.0f, 5, 0.75f);
            // The second stack begins 0.48 behind the first while bags are 0.5 deep, so the stacks
            // overlap by 0.02. It is one row lower, which forms a step at the back.
            Sandbags(m, rng, -0.48f, 4, 0.75f);
            break;
        case 4:
            Sandbags(m, rng, 0.0f, 6, 0.72f);
            Sandbags(m, rng, -0.48f, 5, 0.72f);
            for (float x = -kHalfWidth + 1.0f; x < kHalfWidth; x += 2.5f)
                m.Box(At({x, 0.75f, -0.98f}), {0.14f, 1.5f, 0.14f}, pal::DarkWood);
            BarbedWire(m, 1.2f, 0.35f);
            break;
        case 5:
            JerseyBarriers(m, rng, 0.0f, 1.1f, 3.0f);
            Sandbags(m, rng, -0.72f, 4, 0.75f);
            break;
        case 6:
            ConcreteWall(m, rng, 0.0f, 1.15f, 0.9f, 2.5f);
            // A single row on top of the wall. The coping ends at 1.25, so a base of 1.2 beds the
            // bags 0.05 into it.
            Sandbags(m, rng, -0.05f, 1, 0.75f, 1.2f);
            BarbedWire(m, 1.4f, 0.35f);
            break;
        case 7:
            ConcreteWall(m, rng, 0.0f, 1.25f, 1.0f, 2.5f);
            SteelPlates(m, 0.08f, 1.0f, 2.5f, pal::Rust);
            Hedgehogs(m, 2.2f, 3.0f, 1.3f, pal::Rust);
            break;
        case 8:
            // The concrete is set back 0.1 to make room for the 0.08 plates, whose front then lies
            // at z = 0.
            ConcreteWall(m, rng, -0.1f, 1.3f, 1.0f, 3.0f);
            SteelPlates(m, 0.0f, 1.35f, 1.5f, pal::Steel);
            WarningStripes(m, 0.0f, 0.15f, 0.2f);
            Hedgehogs(m, 2.2f, 2.5f, 1.4f, pal::Gunmetal);
            break;
        case 9:
            ConcreteWall(m, rng, -0.1f, 1.35f, 1.1f, 3.0f);
            SteelPlates(m, 0.0f, 1.4f, 1.5f, pal::Gunmetal);
            Spikes(m, 0.0f, 0.8f, 0.5f, 0.8f, 10.0f, pal::BrightSteel);
            Spikes(m, 0.0f, 0.3f, 0.5f, 0.6f, 25.0f, pal::BrightSteel);
            Floodlights(m, -1.0f, 6.0f, 2.6f);
            Hedgehogs(m, 2.6f, 2.5f, 1.4f, pal::Gunmetal);
            break;
        case 10:
            ConcreteWall(m, rng, -0.15f, 1.4f, 1.3f, 3.0f);
            SteelPlates(m, 0.0f, 1.45f, 1.0f, pal::DarkSteel);
            // Spans z from -1.35 to 0.15, so it covers most of the coping and juts 0.15 out over
            // the face.
            m.Box(At({0, 1.5f, -0.6f}), {kHalfWidth * 2.0f, 0.12f, 1.5f},
                  pal::Gunmetal);  // armoured lip
            WarningStripes(m, 0.0f, 1.3f, 0.16f);
            // Higher tiers are longer and flatter, lower ones shorter and tilted further up, which
            // spreads the points over the whole face.
            Spikes(m, 0.0f, 1.0f, 0.4f, 1.0f, 5.0f, pal::BrightSteel);
            Spikes(m, 0.0f, 0.55f, 0.4f, 0.8f, 20.0f, pal::BrightSteel);
            Spikes(m, 0.0f, 0.15f, 0.4f, 0.6f, 35.0f, pal::BrightSteel);
            Coils(m, 0.0f, 3.0f, 0.75f);
            Floodlights(m, -1.2f, 5.0f, 2.8f);
            Hedgehogs(m, 2.8f, 2.0f, 1.5f, pal::DarkSteel);
            break;
        default:
            break;
    }
    return recipe;
}

}  // namespace

std::vector<ModelSpec> BuildWalls() {
    std::vector<ModelSpec> walls;
    // The range has to match the cases in Wall; a level without a case yields a named model with
    // an empty mesh.
    for (int level = 1; level <= 10; ++level)
        walls.push_back(Wall(level));
    return walls;
}

}  // namespace modelgen
