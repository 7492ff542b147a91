#include "Props.h"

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

constexpr float kPi = 3.14159265358979f;

ModelSpec Start(const char* name) {
    ModelSpec spec;
    spec.name = name;
    spec.mesh = MeshBuilder(content::SeedOf(name));
    spec.mesh.SetJitter(0.06f);
    return spec;
}

// Smooth value noise in [-1, 1] on a lattice, from a seed.
float Noise(uint64_t seed, float x, float z) {
    auto lattice = [seed](int i, int j) {
        content::Rng r(seed ^ (static_cast<uint64_t>(i + 1000) * 73856093ull) ^
                       (static_cast<uint64_t>(j + 1000) * 19349663ull));
        return static_cast<float>(r.Unit()) * 2.0f - 1.0f;
    };
    int i = static_cast<int>(std::floor(x)), j = static_cast<int>(std::floor(z));
    float fx = x - i, fz = z - j;
    float sx = fx * fx * (3 - 2 * fx), sz = fz * fz * (3 - 2 * fz);
    float a = lattice(i, j), b = lattice(i + 1, j), c = lattice(i, j + 1),
          d = lattice(i + 1, j + 1);
    return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sz;
}

// A square tile of ground, size metres, cells per side; the edges stay at height 0 so tiles join.
ModelSpec Ground(const char* name, float size, int cells, float bump,
                 std::vector<uint32_t> colors) {
    ModelSpec spec = Start(name);
    MeshBuilder& m = spec.mesh;
    uint64_t seed = content::SeedOf(name);
    content::Rng rng(seed);
    auto height = [&](int i, int j) {
        if (i == 0 || j == 0 || i == cells || j == cells) return 0.0f;
        float x = static_cast<float>(i) / cells, z = static_cast<float>(j) / cells;
        return bump * Noise(seed, x * 4.0f, z * 4.0f);
    };
    float step = size / cells;
    for (int i = 0; i < cells; ++i) {
        for (int j = 0; j < cells; ++j) {
            vec3 p00(-size / 2 + i * step, height(i, j), -size / 2 + j * step);
            vec3 p10(p00.x + step, height(i + 1, j), p00.z);
            vec3 p01(p00.x, height(i, j + 1), p00.z + step);
            vec3 p11(p00.x + step, height(i + 1, j + 1), p00.z + step);
            float n = Noise(seed ^ 0xabcdull, (i + 0.5f) * 0.35f, (j + 0.5f) * 0.35f);
            size_t pick =
                static_cast<size_t>(std::clamp((n * 0.5f + 0.5f) * colors.size(), 0.0f,
                                               static_cast<float>(colors.size()) - 0.01f));
            uint32_t c1 = colors[pick];
            uint32_t c2 = rng.Unit() < 0.15f ? colors[(pick + 1) % colors.size()] : c1;
            m.Face({p00, p01, p11}, c1);
            m.Face({p00, p11, p10}, c2);
        }
    }
    return spec;
}

// An irregular lump: a low-poly ellipsoid with its points pushed in and out.
void Lump(MeshBuilder& m, content::Rng& rng, vec3 centre, vec3 radii, int segs, int rings,
          uint32_t color, float rough) {
    std::vector<std::vector<vec3>> pts(static_cast<size_t>(rings + 1));
    for (int r = 0; r <= rings; ++r) {
        float v = kPi * r / rings;
        for (int s = 0; s < segs; ++s) {
            float u = 2 * kPi * s / segs;
            float k = (r == 0 || r == rings) ? 1.0f : 1.0f + rng.Range(-rough, rough);
            vec3 p(std::sin(v) * std::cos(u), -std::cos(v), std::sin(v) * std::sin(u));
            pts[static_cast<size_t>(r)].push_back(centre + p * radii * k);
        }
    }
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segs; ++s) {
            int s1 = (s + 1) % segs;
            vec3 a = pts[r][s], b = pts[r][s1], c = pts[r + 1][s1], d = pts[r + 1][s];
            if (r > 0) m.Face({a, d, b}, color);
            if (r < rings - 1) m.Face({b, d, c}, color);
        }
}

ModelSpec Rock(const char* name, vec3 size, uint32_t color) {
    ModelSpec spec = Start(name);
    content::Rng rng(content::SeedOf(name));
    Lump(spec.mesh, rng, {0, size.y * 0.35f, 0}, size * 0.5f, 7, 5, color, 0.22f);
    return spec;
}

void Branches(MeshBuilder& m, content::Rng& rng, vec3 base, vec3 dir, float length, float radius,
              int depth) {
    vec3 tip = base + dir * length;
    m.Cylinder(Between(base, tip), radius, radius * 0.65f, length, 5, pal::DarkWood);
    if (depth == 0) return;
    int n = depth > 1 ? 2 : 3;
    for (int i = 0; i < n; ++i) {
        float yaw = rng.Range(0.0f, 360.0f), tilt = rng.Range(25.0f, 50.0f);
        glm::quat q =
            glm::angleAxis(glm::radians(yaw), dir) *
            glm::angleAxis(glm::radians(tilt), glm::normalize(glm::cross(dir, vec3(0.3f, 0, 1))));
        Branches(m, rng, tip, glm::normalize(q * dir), length * rng.Range(0.55f, 0.75f),
                 radius * 0.6f, depth - 1);
    }
}

ModelSpec DeadTree(const char* name, float height) {
    ModelSpec spec = Start(name);
    content::Rng rng(content::SeedOf(name));
    Branches(spec.mesh, rng, {0, -0.1f, 0}, {0.05f, 1, 0.02f}, height * 0.45f, height * 0.045f, 3);
    return spec;
}

ModelSpec Barrel(const char* name, uint32_t body, uint32_t band, bool glow) {
    ModelSpec spec = Start(name);
    MeshBuilder& m = spec.mesh;
    m.Cylinder(At({0, 0.44f, 0}), 0.29f, 0.29f, 0.88f, 10, body);
    for (float y : {0.2f, 0.66f})
        m.Cylinder(At({0, y, 0}), 0.3f, 0.3f, 0.04f, 10, pal::DarkSteel);
    if (glow) m.SetSurface(Surface::Glow, band);
    m.Cylinder(At({0, 0.44f, 0}), 0.295f, 0.295f, 0.12f, 10, band);
    m.SetSurface(Surface::Body);
    m.Cylinder(At({0.12f, 0.885f, 0.05f}), 0.035f, 0.035f, 0.02f, 6, pal::DarkSteel);
    return spec;
}

ModelSpec Tent(const char* name, vec3 size, uint32_t canvas, bool poles) {
    ModelSpec spec = Start(name);
    MeshBuilder& m = spec.mesh;
    float hx = size.x / 2, hz = size.z / 2, h = size.y;
    // A ridge tent: two sloped roofs, two gable ends, and an open dark doorway.
    m.Face({{-hx, 0, hz}, {hx, 0, hz}, {hx, h, 0}, {-hx, h, 0}}, canvas);
    m.Face({{hx, 0, -hz}, {-hx, 0, -hz}, {-hx, h, 0}, {hx, h, 0}}, canvas);
    m.Face({{-hx, 0, -hz}, {-hx, 0, hz}, {-hx, h, 0}}, canvas);
    m.Face({{hx, 0, hz}, {hx, 0, -hz}, {hx, h, 0}}, canvas);
    m.Face({{hx + 0.01f, 0, hz * 0.45f}, {hx + 0.01f, 0, -hz * 0.45f}, {hx + 0.01f, h * 0.55f, 0}},
           pal::DarkDirt);
    if (poles) {
        m.Box(At({0, h + 0.02f, 0}), {size.x + 0.3f, 0.06f, 0.06f}, pal::Wood);
        for (float x : {-hx - 0.1f, hx + 0.1f})
            m.Box(At({x, h * 0.5f, 0}), {0.06f, h, 0.06f}, pal::Wood);
        for (float x : {-hx, 0.0f, hx})
            m.Rod({x, h * 0.9f, hz * 0.1f}, {x, 0, hz + 0.6f}, 0.008f, 3, pal::Cream);
    }
    return spec;
}

ModelSpec MineRockFace() {
    ModelSpec spec = Start("MineRockFace");
    MeshBuilder& m = spec.mesh;
    content::Rng rng(content::SeedOf("MineRockFace"));
    // Boulders piled into a cliff 12 m wide and 6 m high, its face toward +z.
    for (int i = 0; i < 28; ++i) {
        float x = rng.Range(-6.0f, 6.0f), y = rng.Range(0.0f, 4.5f) * rng.Range(0.5f, 1.0f);
        float z = rng.Range(-2.5f, -0.8f);
        vec3 r(rng.Range(1.0f, 2.0f), rng.Range(0.9f, 1.8f), rng.Range(0.9f, 1.6f));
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
    m.Box(At({0, 1.25f, -0.2f}), {2.4f, 2.5f, 0.2f}, pal::Black);
    return spec;
}

ModelSpec MineCart() {
    ModelSpec spec = Start("MineCart");
    MeshBuilder& m = spec.mesh;
    m.Frustum(At({0, 0.55f, 0}), {0.8f, 0.5f, 1.1f}, 1.2f, 1.15f, pal::Rust);
    for (float x : {-0.38f, 0.38f})
        for (float z : {-0.35f, 0.35f})
            m.Cylinder(At({x, 0.18f, z}, {0, 0, 90}), 0.16f, 0.16f, 0.08f, 8, pal::DarkSteel);
    content::Rng rng(7);
    for (int i = 0; i < 6; ++i)
        Lump(m, rng, {rng.Range(-0.3f, 0.3f), 0.82f, rng.Range(-0.4f, 0.4f)}, vec3(0.18f), 5, 3,
             i % 2 ? pal::DarkRock : pal::Brass, 0.3f);
    return spec;
}

ModelSpec FarmField() {
    ModelSpec spec = Start("FarmField");
    MeshBuilder& m = spec.mesh;
    // A tilled plot 6 m by 4 m: ridges along z with furrows between.
    m.Box(At({0, 0.02f, 0}), {6.2f, 0.04f, 4.2f}, pal::DarkDirt);
    for (int i = 0; i < 8; ++i) {
        float x = -2.625f + 0.75f * i;
        m.Extrude(At({x, 0, 0}, {0, 90, 0}),
                  {{-2.0f, 0.04f}, {2.0f, 0.04f}, {2.0f, 0.16f}, {-2.0f, 0.16f}}, 0.5f, pal::Dirt);
        m.Frustum(At({x, 0.19f, 0}), {0.5f, 0.06f, 4.0f}, 0.6f, 1.0f, pal::Mud);
    }
    for (float z : {-2.15f, 2.15f})
        m.Box(At({0, 0.12f, z}), {6.4f, 0.24f, 0.12f}, pal::LightWood);
    for (float x : {-3.15f, 3.15f})
        m.Box(At({x, 0.12f, 0}), {0.12f, 0.24f, 4.4f}, pal::LightWood);
    return spec;
}

ModelSpec Crop(const char* name, std::function<void(MeshBuilder&, content::Rng&)> build) {
    ModelSpec spec = Start(name);
    content::Rng rng(content::SeedOf(name));
    build(spec.mesh, rng);
    return spec;
}

void Leaf(MeshBuilder& m, vec3 base, float yaw, float tilt, float length, float width,
          uint32_t color) {
    glm::mat4 xf = At(base, {0, yaw, 0}) * At({0, 0, 0}, {tilt, 0, 0});
    auto P = [&](float x, float y, float z) { return vec3(xf * vec4(x, y, z, 1)); };
    m.Face({P(0, 0, 0), P(width * 0.5f, 0, length * 0.4f), P(0, 0, length),
            P(-width * 0.5f, 0, length * 0.4f)},
           color);
    m.Face({P(0, 0, 0), P(-width * 0.5f, 0, length * 0.4f), P(0, 0, length),
            P(width * 0.5f, 0, length * 0.4f)},
           color);
}

ModelSpec House(const char* name, vec3 size, uint32_t walls, uint32_t roof, bool chimney,
                bool twoFloors) {
    ModelSpec spec = Start(name);
    MeshBuilder& m = spec.mesh;
    float h = size.y * (twoFloors ? 2.0f : 1.0f);
    m.Box(At({0, h * 0.5f, 0}), {size.x, h, size.z}, walls);
    // Gable roof.
    float rh = size.x * 0.35f, ox = size.x * 0.55f, oz = size.z * 0.54f;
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
    for (float x : {-size.x * 0.3f, size.x * 0.3f})
        m.Box(At({x, 1.4f, size.z / 2 + 0.045f}), {0.68f, 0.06f, 0.03f}, pal::DarkWood);
    if (chimney)
        m.Box(At({size.x * 0.25f, h + rh * 0.7f, -size.z * 0.2f}), {0.4f, rh * 1.3f, 0.4f},
              pal::Brick);
    return spec;
}

ModelSpec Barracks() {
    ModelSpec spec =
        House("Barracks", {10.0f, 3.0f, 5.0f}, pal::Olive, pal::DarkOlive, false, false);
    MeshBuilder& m = spec.mesh;
    content::Rng rng(3);
    for (float x = -4.5f; x <= 4.6f; x += 0.7f)
        m.Frustum(At({x, 0.12f, 2.9f}), {0.68f, 0.24f, 0.45f}, 0.9f, 0.8f, pal::Sandbag);
    m.Box(At({5.6f, 3.0f, 2.4f}), {0.08f, 6.0f, 0.08f}, pal::Steel);  // flag pole
    m.Box(At({5.6f, 5.6f, 2.85f}), {0.02f, 0.6f, 0.9f}, pal::Olive);
    m.Box(At({5.6f, 5.6f, 2.85f}), {0.03f, 0.2f, 0.3f}, pal::Cream);
    m.Box(At({0, 2.7f, 2.53f}), {2.4f, 0.5f, 0.05f}, pal::DarkWood);  // sign board
    return spec;
}

void FenceSection(MeshBuilder& m, float x, float height) {
    m.Box(At({x, height * 0.5f, 0}), {0.1f, height, 0.1f}, pal::Gunmetal);
    for (int k = 0; k < 3; ++k) {
        float y = 0.45f + k * (height - 0.6f) / 2.0f;
        m.Cylinder(At({x, y, 0.08f}, {90, 0, 0}), 0.035f, 0.035f, 0.08f, 6,
                   pal::Cream);  // insulators
    }
}

ModelSpec FencePost() {
    ModelSpec spec = Start("FencePost");
    FenceSection(spec.mesh, 0.0f, 1.6f);
    return spec;
}

// A 30 m run of posts and three live wires, laid along x; the wires are their own material.
ModelSpec ElectricFence() {
    ModelSpec spec = Start("ElectricFence");
    MeshBuilder& m = spec.mesh;
    const float height = 1.6f;
    for (float x = -15.0f; x <= 15.01f; x += 3.0f)
        FenceSection(m, x, height);
    m.SetSurface(Surface::Glow, pal::Electric);
    for (int k = 0; k < 3; ++k) {
        float y = 0.45f + k * (height - 0.6f) / 2.0f;
        for (float x = -15.0f; x < 14.99f; x += 3.0f)
            m.Rod({x, y, 0.12f}, {x + 3.0f, y - 0.04f, 0.12f}, 0.012f, 4, pal::Electric);
    }
    m.SetSurface(Surface::Body);
    return spec;
}

// ---- projectiles (nose toward +z) ------------------------------------------------------

ModelSpec GrenadeModel() {
    ModelSpec spec = Start("Grenade");
    MeshBuilder& m = spec.mesh;
    m.Sphere(At({0, 0, 0}), {0.035f, 0.035f, 0.045f}, 8, 5, pal::OdGreen);
    m.Cylinder(At({0, 0.0f, 0.05f}, {90, 0, 0}), 0.015f, 0.015f, 0.025f, 6, pal::Gunmetal);
    m.Box(At({0, 0.022f, 0.03f}, {-25, 0, 0}), {0.012f, 0.006f, 0.06f}, pal::Steel);  // lever
    m.Cylinder(At({0.02f, 0.0f, 0.06f}, {0, 0, 90}), 0.012f, 0.012f, 0.004f, 6,
               pal::BrightSteel);  // ring
    return spec;
}

ModelSpec MortarShell() {
    ModelSpec spec = Start("MortarShell");
    MeshBuilder& m = spec.mesh;
    m.Sphere(At({0, 0, 0.06f}), {0.045f, 0.045f, 0.14f}, 8, 6, pal::OdGreen);
    m.Cylinder(At({0, 0, -0.1f}, {90, 0, 0}), 0.02f, 0.02f, 0.12f, 6, pal::Gunmetal);
    for (int k = 0; k < 4; ++k)
        m.Box(At({0, 0, -0.14f}, {0, 0, 45.0f + 90.0f * k}), {0.004f, 0.09f, 0.06f}, pal::Gunmetal);
    m.Cylinder(At({0, 0, 0.19f}, {90, 0, 0}), 0.014f, 0.006f, 0.03f, 6, pal::Brass);
    return spec;
}

ModelSpec Bomb() {
    ModelSpec spec = Start("Bomb");
    MeshBuilder& m = spec.mesh;
    m.Sphere(At({0, 0, 0.1f}), {0.14f, 0.14f, 0.5f}, 10, 7, pal::Olive);
    m.Cylinder(At({0, 0, 0.25f}, {90, 0, 0}), 0.142f, 0.142f, 0.05f, 10, pal::WarningYellow);
    m.Cylinder(At({0, 0, -0.45f}, {90, 0, 0}), 0.05f, 0.02f, 0.2f, 8, pal::Gunmetal);
    for (int k = 0; k < 4; ++k)
        m.Box(At({0, 0, -0.45f}, {0, 0, 45.0f + 90.0f * k}), {0.006f, 0.34f, 0.2f}, pal::Olive);
    return spec;
}

// ---- effect meshes (textured-ready: carry TEXCOORD_0) ---------------------------------

ModelSpec Effect(const char* name) {
    ModelSpec spec = Start(name);
    spec.texcoords = true;
    spec.mesh.SetJitter(0.0f);
    return spec;
}

vec4 Rgba(uint32_t c, float a) {
    return vec4(pal::Linear(c), a);
}

// A flat disc fan on the ground: centre colour and alpha fading to the rim.
void Disc(MeshBuilder& m, float radius, int segments, uint32_t color, float centreAlpha, float y,
          std::function<float(int)> wobble = nullptr) {
    for (int i = 0; i < segments; ++i) {
        float a0 = 2 * kPi * i / segments, a1 = 2 * kPi * (i + 1) / segments;
        float r0 = radius * (wobble ? wobble(i) : 1.0f),
              r1 = radius * (wobble ? wobble((i + 1) % segments) : 1.0f);
        vec3 c(0, y, 0), p0(r0 * std::cos(a0), y, r0 * std::sin(a0)),
            p1(r1 * std::cos(a1), y, r1 * std::sin(a1));
        auto uv = [&](vec3 p) {
            return vec2(0.5f + p.x / (2 * radius), 0.5f + p.z / (2 * radius));
        };
        m.FaceColored({c, p1, p0}, {Rgba(color, centreAlpha), Rgba(color, 0.0f), Rgba(color, 0.0f)},
                      {uv(c), uv(p1), uv(p0)});
    }
}

// A camera-facing style quad in the x-y plane, facing +z, centred.
void Quad(MeshBuilder& m, float w, float h, uint32_t color, float alpha, float z = 0.0f) {
    m.FaceColored({{-w / 2, -h / 2, z}, {w / 2, -h / 2, z}, {w / 2, h / 2, z}, {-w / 2, h / 2, z}},
                  {Rgba(color, alpha), Rgba(color, alpha), Rgba(color, alpha), Rgba(color, alpha)},
                  {{0, 1}, {1, 1}, {1, 0}, {0, 0}});
}

ModelSpec Shadow() {
    ModelSpec spec = Effect("Shadow");
    spec.mesh.SetSurface(Surface::Blend);
    Disc(spec.mesh, 0.5f, 16, pal::Black, 0.55f, 0.01f);
    return spec;
}

ModelSpec MuzzleFlash() {
    ModelSpec spec = Effect("MuzzleFlash");
    MeshBuilder& m = spec.mesh;
    m.SetSurface(Surface::GlowBlend, pal::Fire);
    // A star facing forward plus two crossed blades along the barrel, so it reads from any side.
    const int points = 8;
    for (int i = 0; i < points * 2; ++i) {
        float a0 = kPi * i / points, a1 = kPi * (i + 1) / points;
        float r0 = i % 2 ? 0.06f : 0.16f, r1 = (i + 1) % 2 ? 0.06f : 0.16f;
        vec3 p0(r0 * std::cos(a0), r0 * std::sin(a0), 0),
            p1(r1 * std::cos(a1), r1 * std::sin(a1), 0);
        auto uv = [](vec3 p) { return vec2(0.5f + p.x / 0.32f, 0.5f - p.y / 0.32f); };
        m.FaceColored({{0, 0, 0}, p0, p1},
                      {Rgba(0xfff2b0, 1.0f), Rgba(pal::Fire, 0.0f), Rgba(pal::Fire, 0.0f)},
                      {uv({0, 0, 0}), uv(p0), uv(p1)});
    }
    for (int k = 0; k < 2; ++k) {
        glm::mat4 r = glm::rotate(glm::mat4(1.0f), kPi * 0.5f * k, vec3(0, 0, 1));
        auto P = [&](float x, float y, float z) { return vec3(r * vec4(x, y, z, 1)); };
        m.FaceColored({P(0, -0.07f, 0), P(0, -0.03f, 0.3f), P(0, 0.03f, 0.3f), P(0, 0.07f, 0)},
                      {Rgba(0xfff2b0, 0.9f), Rgba(pal::Fire, 0.0f), Rgba(pal::Fire, 0.0f),
                       Rgba(0xfff2b0, 0.9f)},
                      {{0, 1}, {1, 1}, {1, 0}, {0, 0}});
    }
    return spec;
}

ModelSpec Tracer() {
    ModelSpec spec = Effect("Tracer");
    MeshBuilder& m = spec.mesh;
    m.SetSurface(Surface::GlowBlend, 0xffd27a);
    // Unit length along +z from the origin; the game scales it to the shot's length.
    for (int k = 0; k < 2; ++k) {
        float a = kPi * 0.5f * k;
        vec3 side(0.02f * std::cos(a), 0.02f * std::sin(a), 0);
        m.FaceColored({-side, side, side + vec3(0, 0, 1), -side + vec3(0, 0, 1)},
                      {Rgba(0xffd27a, 0.0f), Rgba(0xffd27a, 0.0f), Rgba(0xfff6d0, 1.0f),
                       Rgba(0xfff6d0, 1.0f)},
                      {{0, 1}, {1, 1}, {1, 0}, {0, 0}});
    }
    return spec;
}

ModelSpec BloodSplat() {
    ModelSpec spec = Effect("BloodSplat");
    spec.mesh.SetSurface(Surface::Blend);
    content::Rng rng(content::SeedOf("BloodSplat"));
    std::vector<float> w(14);
    for (float& v : w)
        v = rng.Range(0.55f, 1.0f);
    Disc(spec.mesh, 0.4f, 14, pal::Blood, 0.9f, 0.005f,
         [&](int i) { return w[static_cast<size_t>(i)]; });
    for (int i = 0; i < 5; ++i) {
        MeshBuilder& m = spec.mesh;
        float a = rng.Range(0.0f, 2 * kPi), d = rng.Range(0.35f, 0.55f),
              r = rng.Range(0.03f, 0.06f);
        vec3 c(d * std::cos(a), 0.006f, d * std::sin(a));
        m.FaceColored(
            {c + vec3(-r, 0, -r), c + vec3(-r, 0, r), c + vec3(r, 0, r), c + vec3(r, 0, -r)},
            {Rgba(pal::DarkBlood, 0.8f), Rgba(pal::DarkBlood, 0.8f), Rgba(pal::DarkBlood, 0.8f),
             Rgba(pal::DarkBlood, 0.8f)});
    }
    return spec;
}

ModelSpec Puff(const char* name, uint32_t inner, uint32_t outer, bool glow, float alpha) {
    ModelSpec spec = Effect(name);
    MeshBuilder& m = spec.mesh;
    content::Rng rng(content::SeedOf(name));
    m.SetSurface(glow ? Surface::GlowBlend : Surface::Blend, outer);
    m.SetAlpha(alpha);
    Lump(m, rng, {0, 0, 0}, vec3(1.0f), 10, 6, outer, 0.18f);
    if (glow) {
        m.SetSurface(Surface::GlowBlend, inner);
        m.SetAlpha(0.9f);
        Lump(m, rng, {0, 0.05f, 0}, vec3(0.62f), 8, 5, inner, 0.2f);
    }
    m.SetAlpha(1.0f);
    return spec;
}

ModelSpec FlameJet() {
    ModelSpec spec = Effect("FlameJet");
    MeshBuilder& m = spec.mesh;
    content::Rng rng(content::SeedOf("FlameJet"));
    // A widening cone of fire 3 m long along +z.
    m.SetSurface(Surface::GlowBlend, pal::Fire);
    m.SetAlpha(0.75f);
    m.Cylinder(At({0, 0, 1.5f}, {90, 0, 0}), 0.05f, 0.45f, 3.0f, 10, pal::Fire, false);
    m.SetSurface(Surface::GlowBlend, 0xffd27a);
    m.SetAlpha(0.85f);
    m.Cylinder(At({0, 0, 0.8f}, {90, 0, 0}), 0.03f, 0.2f, 1.6f, 8, 0xffd27a, false);
    m.SetAlpha(1.0f);
    return spec;
}

ModelSpec Snowflake() {
    ModelSpec spec = Effect("Snowflake");
    spec.mesh.SetSurface(Surface::Blend);
    Quad(spec.mesh, 0.1f, 0.1f, pal::White, 1.0f);
    return spec;
}

}  // namespace

std::vector<ModelSpec> BuildProps() {
    std::vector<ModelSpec> props;
    props.push_back(Ground("Ground_Battlefield", 20.0f, 12, 0.12f,
                           {pal::Dirt, pal::Mud, pal::DarkDirt, pal::DryGrass}));
    props.push_back(
        Ground("Ground_Camp", 20.0f, 12, 0.08f, {pal::Grass, pal::DryGrass, pal::Dirt}));
    props.push_back(Rock("Rock_01", {1.2f, 0.8f, 1.0f}, pal::Rock));
    props.push_back(Rock("Rock_02", {0.6f, 0.45f, 0.5f}, pal::DarkRock));
    props.push_back(Rock("Rock_03", {2.2f, 1.4f, 1.6f}, pal::Rock));
    props.push_back(DeadTree("DeadTree_01", 4.0f));
    props.push_back(DeadTree("DeadTree_02", 2.8f));
    props.push_back(Barrel("Barrel_01", pal::Rust, pal::Mustard, false));
    props.push_back(Barrel("Barrel_02", pal::OdGreen, pal::ToxicGreen, true));
    props.push_back(Tent("Tent_01", {1.6f, 1.2f, 2.2f}, pal::Canvas, false));
    props.push_back(Tent("Tent_02", {3.2f, 2.4f, 4.5f}, pal::Olive, true));
    props.push_back(MineRockFace());
    props.push_back(MineCart());
    props.push_back(FarmField());
    props.push_back(Crop("Crop_Sprout", [](MeshBuilder& m, content::Rng& rng) {
        for (int i = 0; i < 3; ++i)
            Leaf(m, {0, 0, 0}, 120.0f * i + rng.Range(0, 30), -50, 0.12f, 0.06f, pal::Grass);
    }));
    props.push_back(Crop("Crop_Wheat", [](MeshBuilder& m, content::Rng& rng) {
        for (int i = 0; i < 7; ++i) {
            vec3 b(rng.Range(-0.12f, 0.12f), 0, rng.Range(-0.12f, 0.12f));
            vec3 top =
                b + vec3(rng.Range(-0.05f, 0.05f), rng.Range(0.7f, 0.9f), rng.Range(-0.05f, 0.05f));
            m.Rod(b, top, 0.008f, 3, pal::DryGrass);
            m.Sphere(At(top + vec3(0, 0.06f, 0)), {0.02f, 0.07f, 0.02f}, 4, 3, pal::Straw);
        }
    }));
    props.push_back(Crop("Crop_Corn", [](MeshBuilder& m, content::Rng& rng) {
        m.Rod({0, 0, 0}, {0, 1.6f, 0}, 0.025f, 5, pal::Grass);
        for (int i = 0; i < 6; ++i)
            Leaf(m, {0, 0.3f + 0.2f * i, 0}, 137.0f * i, -20.0f - rng.Range(0, 20), 0.6f, 0.1f,
                 i % 2 ? pal::Grass : pal::DryGrass);
        m.Sphere(At({0.06f, 1.0f, 0}, {0, 0, -15}), {0.04f, 0.13f, 0.04f}, 6, 4, pal::Mustard);
    }));
    props.push_back(Crop("Crop_Cabbage", [](MeshBuilder& m, content::Rng& rng) {
        m.Sphere(At({0, 0.14f, 0}), vec3(0.15f), 7, 5, 0x8faa5a);
        for (int i = 0; i < 7; ++i)
            Leaf(m, {0, 0.05f, 0}, 51.0f * i + rng.Range(0, 10), -15, 0.28f, 0.22f, pal::Grass);
    }));
    props.push_back(Crop("Crop_Tomato", [](MeshBuilder& m, content::Rng& rng) {
        m.Box(At({0, 0.5f, 0}), {0.025f, 1.0f, 0.025f}, pal::LightWood);  // stake
        for (int i = 0; i < 6; ++i)
            Leaf(m, {0, 0.15f + 0.12f * i, 0}, 97.0f * i, -25, 0.22f, 0.12f, pal::Grass);
        for (int i = 0; i < 5; ++i)
            m.Sphere(
                At({rng.Range(-0.12f, 0.12f), rng.Range(0.3f, 0.8f), rng.Range(-0.12f, 0.12f)}),
                vec3(0.045f), 6, 4, 0xb03a2a);
    }));
    props.push_back(Crop("Crop_Berry", [](MeshBuilder& m, content::Rng& rng) {
        Lump(m, rng, {0, 0.3f, 0}, {0.4f, 0.32f, 0.4f}, 7, 4, 0x4f6a34, 0.2f);
        for (int i = 0; i < 9; ++i) {
            float a = rng.Range(0, 2 * kPi);
            m.Sphere(At({0.36f * std::cos(a), rng.Range(0.2f, 0.5f), 0.36f * std::sin(a)}),
                     vec3(0.035f), 5, 3, 0x9a2a3a);
        }
    }));
    props.push_back(House("House_01", {3.2f, 2.4f, 3.0f}, pal::Rust, pal::Gunmetal, false, false));
    props.push_back(House("House_02", {4.0f, 2.6f, 3.6f}, pal::Wood, pal::Roof, true, false));
    props.push_back(House("House_03", {4.6f, 2.6f, 4.0f}, pal::Brick, pal::Roof, true, true));
    props.push_back(Barracks());
    props.push_back(FencePost());
    props.push_back(ElectricFence());
    props.push_back(GrenadeModel());
    props.push_back(MortarShell());
    props.push_back(Bomb());
    props.push_back(Shadow());
    props.push_back(MuzzleFlash());
    props.push_back(Tracer());
    props.push_back(BloodSplat());
    props.push_back(Puff("ExplosionPuff", 0xffd27a, pal::Fire, true, 0.7f));
    props.push_back(Puff("SmokePuff", pal::Grey, 0x4a4844, false, 0.6f));
    props.push_back(Puff("CorrosivePuff", 0xdcff9a, pal::ToxicGreen, true, 0.65f));
    props.push_back(FlameJet());
    props.push_back(Snowflake());
    return props;
}

}  // namespace modelgen
