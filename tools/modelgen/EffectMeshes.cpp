// Effect meshes with soft vertex-alpha edges and texture coordinates for effect sprites.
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

// Common start for the effects: texture coordinates are switched on so the writer stores them, and
// jitter is switched off so the vertices stay exactly where they are placed.
ModelSpec Effect(const char* name) {
    ModelSpec recipe = StartProp(name);
    recipe.texcoords = true;
    recipe.mesh.SetJitter(0.0f);
    return recipe;
}

// The palette colour is converted to linear for use as a vertex colour; alpha is passed through
// unchanged.
vec4 Rgba(uint32_t c, float a) {
    return vec4(pal::Linear(c), a);
}

// A flat disc fan on the ground: centre colour and alpha fading to the rim.
void Disc(MeshBuilder& m, float radius, int segments, uint32_t color, float centreAlpha, float y,
          std::function<float(int)> wobble = nullptr) {
    // One triangle per segment, from the centre to two rim points. The order centre, p1, p0 is
    // counter-clockwise seen from above, so the face points up; swapping the rim points would turn
    // it to the ground.
    for (int i = 0; i < segments; ++i) {
        float a0 = 2 * kPropPi * i / segments, a1 = 2 * kPropPi * (i + 1) / segments;
        // The modulo closes the outline: with 14 segments the last one ends on wobble(0), the
        // radius the first one started with.
        float r0 = radius * (wobble ? wobble(i) : 1.0f),
              r1 = radius * (wobble ? wobble((i + 1) % segments) : 1.0f);
        vec3 c(0, y, 0), p0(r0 * std::cos(a0), y, r0 * std::sin(a0)),
            p1(r1 * std::cos(a1), y, r1 * std::sin(a1));
        // Maps the disc's bounding square to 0..1, so x = -radius gives 0, the centre 0.5 and x =
        // radius 1. A wobble above 1 would run past that range.
        auto uv = [&](vec3 p) {
            return vec2(0.5f + p.x / (2 * radius), 0.5f + p.z / (2 * radius));
        };
        m.FaceColored({c, p1, p0}, {Rgba(color, centreAlpha), Rgba(color, 0.0f), Rgba(color, 0.0f)},
                      {uv(c), uv(p1), uv(p0)});
    }
}

// A camera-facing style quad in the x-y plane, facing +z, centred.
void Quad(MeshBuilder& m, float w, float h, uint32_t color, float alpha, float z = 0.0f) {
    // Corners run counter-clockwise seen from +z. The bottom edge gets v = 1, as v grows downwards
    // in glTF.
    m.FaceColored({{-w / 2, -h / 2, z}, {w / 2, -h / 2, z}, {w / 2, h / 2, z}, {-w / 2, h / 2, z}},
                  {Rgba(color, alpha), Rgba(color, alpha), Rgba(color, alpha), Rgba(color, alpha)},
                  {{0, 1}, {1, 1}, {1, 0}, {0, 0}});
}

// The disc floats 0.01 above y = 0, because a face level with the ground would flicker against it.
ModelSpec Shadow() {
    ModelSpec recipe = Effect("Shadow");
    recipe.mesh.SetSurface(Surface::Blend);
    Disc(recipe.mesh, 0.5f, 16, pal::Black, 0.55f, 0.01f);
    return recipe;
}

ModelSpec MuzzleFlash() {
    ModelSpec recipe = Effect("MuzzleFlash");
    MeshBuilder& m = recipe.mesh;
    m.SetSurface(Surface::GlowBlend, pal::Fire);
    // A star facing forward plus two crossed blades along the barrel, so it reads from any side.
    const int points = 8;
    // Sixteen triangles join points that alternate between radius 0.16 (even) and 0.06 (odd),
    // giving eight tips. The last one ends at index 16, which is even again, so the star closes at
    // the first tip.
    for (int i = 0; i < points * 2; ++i) {
        float a0 = kPropPi * i / points, a1 = kPropPi * (i + 1) / points;
        float r0 = i % 2 ? 0.06f : 0.16f, r1 = (i + 1) % 2 ? 0.06f : 0.16f;
        vec3 p0(r0 * std::cos(a0), r0 * std::sin(a0), 0),
            p1(r1 * std::cos(a1), r1 * std::sin(a1), 0);
        // 0.32 is twice the tip radius, so the star just fills the texture. y is subtracted
        // because v runs downwards.
        auto uv = [](vec3 p) { return vec2(0.5f + p.x / 0.32f, 0.5f - p.y / 0.32f); };
        m.FaceColored({{0, 0, 0}, p0, p1},
                      {Rgba(0xfff2b0, 1.0f), Rgba(pal::Fire, 0.0f), Rgba(pal::Fire, 0.0f)},
                      {uv({0, 0, 0}), uv(p0), uv(p1)});
    }
    for (int k = 0; k < 2; ++k) {
        // The second pass turns the blade by 90 degrees about the barrel axis. Each blade narrows
        // from 0.14 wide at the muzzle to 0.06 at z = 0.3, fading to nothing there.
        glm::mat4 r = glm::rotate(glm::mat4(1.0f), kPropPi * 0.5f * k, vec3(0, 0, 1));
        auto P = [&](float x, float y, float z) { return vec3(r * vec4(x, y, z, 1)); };
        m.FaceColored({P(0, -0.07f, 0), P(0, -0.03f, 0.3f), P(0, 0.03f, 0.3f), P(0, 0.07f, 0)},
                      {Rgba(0xfff2b0, 0.9f), Rgba(pal::Fire, 0.0f), Rgba(pal::Fire, 0.0f),
                       Rgba(0xfff2b0, 0.9f)},
                      {{0, 1}, {1, 1}, {1, 0}, {0, 0}});
    }
    return recipe;
}

ModelSpec Tracer() {
    ModelSpec recipe = Effect("Tracer");
    MeshBuilder& m = recipe.mesh;
    m.SetSurface(Surface::GlowBlend, 0xffd27a);
    // Unit length along +z from the origin; the game scales it to the shot's length.
    for (int k = 0; k < 2; ++k) {
        float a = kPropPi * 0.5f * k;
        // The half-width points along x in the first pass and along y in the second, so the strips
        // cross and one is visible from any side. Alpha rises from 0 at the origin to 1 at z = 1.
        vec3 side(0.02f * std::cos(a), 0.02f * std::sin(a), 0);
        m.FaceColored({-side, side, side + vec3(0, 0, 1), -side + vec3(0, 0, 1)},
                      {Rgba(0xffd27a, 0.0f), Rgba(0xffd27a, 0.0f), Rgba(0xfff6d0, 1.0f),
                       Rgba(0xfff6d0, 1.0f)},
                      {{0, 1}, {1, 1}, {1, 0}, {0, 0}});
    }
    return recipe;
}

ModelSpec BloodSplat() {
    ModelSpec recipe = Effect("BloodSplat");
    recipe.mesh.SetSurface(Surface::Blend);
    // A fixed seed, so the pool and drops draw from the same sequence on each run. Adding or
    // reordering draws changes the shape of all that follows.
    content::Rng rng(content::SeedOf("BloodSplat"));
    // One radius factor per rim point; the size must match the segment count of 14 passed to Disc,
    // which indexes this with 0 to 13.
    std::vector<float> w(14);
    for (float& v : w)
        v = rng.Range(0.55f, 1.0f);
    Disc(recipe.mesh, 0.4f, 14, pal::Blood, 0.9f, 0.005f,
         [&](int i) { return w[static_cast<size_t>(i)]; });
    // Loose square drops lie 0.35 to 0.55 from the centre, around a pool whose rim is between 0.22
    // and 0.4. They sit 0.001 higher than the pool so that overlapping faces do not share a plane.
    for (int i = 0; i < 5; ++i) {
        MeshBuilder& m = recipe.mesh;
        float a = rng.Range(0.0f, 2 * kPropPi), d = rng.Range(0.35f, 0.55f),
              r = rng.Range(0.03f, 0.06f);
        vec3 c(d * std::cos(a), 0.006f, d * std::sin(a));
        m.FaceColored(
            {c + vec3(-r, 0, -r), c + vec3(-r, 0, r), c + vec3(r, 0, r), c + vec3(r, 0, -r)},
            {Rgba(pal::DarkBlood, 0.8f), Rgba(pal::DarkBlood, 0.8f), Rgba(pal::DarkBlood, 0.8f),
             Rgba(pal::DarkBlood, 0.8f)});
    }
    return recipe;
}

// A rough ball of about unit size in the outer colour. A glowing puff gets a second, smaller lump
// inside it in the inner colour, raised slightly and nearly opaque, for a hot core.
ModelSpec Puff(const char* name, uint32_t inner, uint32_t outer, bool glow, float alpha) {
    ModelSpec recipe = Effect(name);
    MeshBuilder& m = recipe.mesh;
    content::Rng rng(content::SeedOf(name));
    m.SetSurface(glow ? Surface::GlowBlend : Surface::Blend, outer);
    m.SetAlpha(alpha);
    Lump(m, rng, {0, 0, 0}, vec3(1.0f), 10, 6, outer, 0.18f);
    if (glow) {
        m.SetSurface(Surface::GlowBlend, inner);
        m.SetAlpha(0.9f);
        Lump(m, rng, {0, 0.05f, 0}, vec3(0.62f), 8, 5, inner, 0.2f);
    }
    // Alpha is builder state, so it is put back to opaque for whatever is added next.
    m.SetAlpha(1.0f);
    return recipe;
}

ModelSpec FlameJet() {
    ModelSpec recipe = Effect("FlameJet");
    MeshBuilder& m = recipe.mesh;
    content::Rng rng(content::SeedOf("FlameJet"));
    // A widening cone of fire 3 m long along +z.
    m.SetSurface(Surface::GlowBlend, pal::Fire);
    // The 90 degree turn about x lays each cylinder along z. Both are placed at half their length,
    // 1.5 for 3.0 and 0.8 for 1.6, so the outer flame and the brighter core start together at the
    // origin.
    m.SetAlpha(0.75f);
    m.Cylinder(At({0, 0, 1.5f}, {90, 0, 0}), 0.05f, 0.45f, 3.0f, 10, pal::Fire, false);
    m.SetSurface(Surface::GlowBlend, 0xffd27a);
    m.SetAlpha(0.85f);
    m.Cylinder(At({0, 0, 0.8f}, {90, 0, 0}), 0.03f, 0.2f, 1.6f, 8, 0xffd27a, false);
    m.SetAlpha(1.0f);
    return recipe;
}

ModelSpec Snowflake() {
    ModelSpec recipe = Effect("Snowflake");
    recipe.mesh.SetSurface(Surface::Blend);
    Quad(recipe.mesh, 0.1f, 0.1f, pal::White, 1.0f);
    return recipe;
}

}  // namespace

// The names given here and inside the builders become the model names. The puffs share one builder
// and differ in colours, glow and alpha.
std::vector<ModelSpec> BuildEffectMeshes() {
    std::vector<ModelSpec> out;
    out.push_back(Shadow());
    out.push_back(MuzzleFlash());
    out.push_back(Tracer());
    out.push_back(BloodSplat());
    out.push_back(Puff("ExplosionPuff", 0xffd27a, pal::Fire, true, 0.7f));
    out.push_back(Puff("SmokePuff", pal::Grey, 0x4a4844, false, 0.6f));
    out.push_back(Puff("CorrosivePuff", 0xdcff9a, pal::ToxicGreen, true, 0.65f));
    out.push_back(FlameJet());
    out.push_back(Snowflake());
    return out;
}

}  // namespace modelgen
