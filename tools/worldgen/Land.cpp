/*
 * Layers seeded value noise into a height for a direction on the unit sphere, then uses those
 * heights to pick and order the map's land pixels. The constructor samples Height at each mask
 * pixel's centre, sorts the samples to find the threshold, and ranks the pixels above it by
 * roughened angle from the camp. Height doesn't read the threshold, so it can run before that is
 * set. A changed seed or noise constant moves the coast and renumbers the areas together.
 */
#include "Land.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include <glm/geometric.hpp>

#include "Rng.h"

namespace worldgen {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

float Radians(float degrees) {
    return degrees * kPi / 180.0f;
}

// Lattice value noise in 3D with a hash of the cell, smooth between cells; in [-1, 1].
float Lattice(int x, int y, int z, uint32_t seed) {
    // Negative cell numbers wrap when cast to unsigned, so cells on both sides of zero hash alike
    // on every run.
    uint32_t h = seed;
    h ^= static_cast<uint32_t>(x) * 0x8DA6B343u;
    h ^= static_cast<uint32_t>(y) * 0xD8163841u;
    h ^= static_cast<uint32_t>(z) * 0xCB1AB31Fu;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0x7FFFFF) - 1.0f;
}

// Slope and curvature are zero at 0 and 1, so neighbouring cells join without a visible crease;
// 0.5 maps to 0.5.
float Smooth(float t) {
    return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}

float ValueNoise(glm::vec3 p, uint32_t seed) {
    // Floor, not a plain cast, keeps the fraction in 0..1 below zero: -0.25 lies in cell -1 at
    // 0.75.
    const glm::vec3 f(std::floor(p.x), std::floor(p.y), std::floor(p.z));
    const int x = static_cast<int>(f.x), y = static_cast<int>(f.y), z = static_cast<int>(f.z);
    const glm::vec3 t = p - f;
    const float u = Smooth(t.x), v = Smooth(t.y), w = Smooth(t.z);
    auto lerp = [](float a, float b, float s) { return a + (b - a) * s; };
    const float x00 = lerp(Lattice(x, y, z, seed), Lattice(x + 1, y, z, seed), u);
    const float x10 = lerp(Lattice(x, y + 1, z, seed), Lattice(x + 1, y + 1, z, seed), u);
    const float x01 = lerp(Lattice(x, y, z + 1, seed), Lattice(x + 1, y, z + 1, seed), u);
    const float x11 = lerp(Lattice(x, y + 1, z + 1, seed), Lattice(x + 1, y + 1, z + 1, seed), u);
    return lerp(lerp(x00, x10, v), lerp(x01, x11, v), w);
}

const uint32_t kLandSeed = static_cast<uint32_t>(content::SeedOf("WorldmapLand"));

}  // namespace

float Fbm(glm::vec3 p, uint32_t seed, int octaves) {
    float sum = 0.0f, amplitude = 0.5f;
    for (int i = 0; i < octaves; ++i) {
        // Octaves step the seed by 101, so the small offsets added to kLandSeed elsewhere don't
        // make two fields share one.
        sum += amplitude * ValueNoise(p, seed + static_cast<uint32_t>(i) * 101u);
        // The uneven scale and the shift keep the lattice points of successive octaves from lining
        // up.
        p = p * 2.03f + glm::vec3(1.7f, -3.1f, 2.3f);
        amplitude *= 0.5f;
    }
    return sum;
}

glm::vec3 DirectionOf(float u, float v) {
    const float theta = v * kPi, phi = u * 2.0f * kPi;
    return {-std::sin(theta) * std::sin(phi), -std::cos(theta), std::sin(theta) * std::cos(phi)};
}

// Inverse of DirectionOf, except at the poles, where all u give one direction. The clamp keeps
// rounding from pushing acos out of range, and negative angles wrap: (1, 0, 0) gives u = 0.75.
glm::vec2 MaskPointOf(glm::vec3 d) {
    d = glm::normalize(d);
    const float theta = std::acos(std::clamp(-d.y, -1.0f, 1.0f));
    float phi = std::atan2(-d.x, d.z);
    if (phi < 0.0f) phi += 2.0f * kPi;
    return {phi / (2.0f * kPi), theta / kPi};
}

glm::vec3 PlanetDirection(glm::vec3 view, float rotationXDegrees, float rotationYDegrees) {
    // The planet turns about its axis (y) and is then tilted (x): world = Rx * Ry * planet, so
    // planet = Ry^-1 * Rx^-1 * world. The shader does the same.
    const float a = Radians(-rotationXDegrees), b = Radians(-rotationYDegrees);
    // The tilt is undone first, then the turn; swapping the two gives another point.
    const glm::vec3 x(view.x, view.y * std::cos(a) - view.z * std::sin(a),
                      view.y * std::sin(a) + view.z * std::cos(a));
    return {x.x * std::cos(b) + x.z * std::sin(b), x.y, -x.x * std::sin(b) + x.z * std::cos(b)};
}

float Land::Height(glm::vec3 d) const {
    d = glm::normalize(d);
    // Continents from a warped low-frequency field, detail on top; the far south and north are
    // mostly ice-bound sea so that the held land spreads where the player looks.
    const glm::vec3 warp(Fbm(d * 1.3f, kLandSeed + 7u, 3), Fbm(d * 1.3f, kLandSeed + 11u, 3),
                         Fbm(d * 1.3f, kLandSeed + 13u, 3));
    const float continents = Fbm(d * 1.6f + warp * 0.9f, kLandSeed, 4);
    const float detail = Fbm(d * 6.0f, kLandSeed + 29u, 4);
    // The sixth power spares the middle latitudes: the sinking is about 0.005 at |y| = 0.5 and the
    // full 0.35 at a pole.
    const float polar = std::pow(std::fabs(d.y), 6.0f);
    return continents + 0.22f * detail - 0.35f * polar;
}

Land::Land() {
    const int n = kMaskSize;
    std::vector<float> heights(static_cast<size_t>(n) * n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            heights[static_cast<size_t>(y) * n + x] =
                Height(DirectionOf((x + 0.5f) / n, (y + 0.5f) / n));
    // The threshold that leaves exactly kAreaCount land pixels: halfway between the last land
    // height and the first sea height.
    std::vector<float> sorted = heights;
    // Sorts a copy, because the loop below still looks heights up by pixel.
    std::sort(sorted.begin(), sorted.end(), std::greater<float>());
    const float lowestLand = sorted[kAreaCount - 1], highestSea = sorted[kAreaCount];
    // With equal heights no threshold could split them at the exact count; the negated test also
    // catches NaN.
    if (!(lowestLand > highestSea)) throw std::runtime_error("worldgen: land heights tie");
    threshold_ = 0.5f * (lowestLand + highestSea);

    const glm::vec3 camp =
        glm::normalize(PlanetDirection({0.0f, 0.1f, -1.0f}, kStartRotationX, kStartRotationY));
    struct Candidate {
        // The roughened angle from the camp, not yet a rank.
        float order;
        glm::ivec2 pixel;
    };
    std::vector<Candidate> land;
    land.reserve(kAreaCount);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            if (heights[static_cast<size_t>(y) * n + x] <= threshold_) continue;
            const glm::vec3 d = DirectionOf((x + 0.5f) / n, (y + 0.5f) / n);
            const float angle = std::acos(std::clamp(glm::dot(d, camp), -1.0f, 1.0f));
            // Three octaves stay within 0.875, so the factor runs from about 0.61 to 1.39 and the
            // order can't go negative. At 0.5 radians, factors of 0.8 and 1.2 give 0.40 and 0.60.
            const float rough = 1.0f + 0.45f * Fbm(d * 5.0f, kLandSeed + 41u, 3);
            land.push_back({angle * rough, {x, y}});
        }
    // Catches a midpoint that rounds onto the lowest land height, which the <= above would drop.
    if (land.size() != static_cast<size_t>(kAreaCount))
        throw std::runtime_error("worldgen: land pixel count is off");
    // The camp itself comes first whatever the roughening does.
    auto nearest = std::min_element(land.begin(), land.end(), [&](const auto& a, const auto& b) {
        auto angle = [&](glm::ivec2 p) {
            // This is the cosine, which grows as the angle shrinks, hence the reversed comparison
            // below.
            return glm::dot(DirectionOf((p.x + 0.5f) / n, (p.y + 0.5f) / n), camp);
        };
        return angle(a.pixel) > angle(b.pixel);
    });
    nearest->order = -1.0f;
    std::stable_sort(land.begin(), land.end(), [](const Candidate& a, const Candidate& b) {
        // Ties fall back to row, then column, so the order is fully determined.
        if (a.order != b.order) return a.order < b.order;
        return a.pixel.y != b.pixel.y ? a.pixel.y < b.pixel.y : a.pixel.x < b.pixel.x;
    });
    areas_.reserve(land.size());
    for (const Candidate& c : land)
        areas_.push_back(c.pixel);
}

}  // namespace worldgen
