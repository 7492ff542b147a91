/*
 * Starts each prop with a mesh seeded from its name, and supplies the noise and the lump shape
 * that terrain and rocks are made from. Randomness comes from a seed or a generator passed in, so
 * no state is kept between calls.
 */
#include "PropKit.h"

#include <cmath>

namespace modelgen {

using glm::vec3;

ModelSpec StartProp(const char* name) {
    ModelSpec recipe;
    recipe.name = name;
    // This replaces the whole builder, jitter included, so SetJitter has to follow it.
    recipe.mesh = MeshBuilder(content::SeedOf(name));
    recipe.mesh.SetJitter(0.06f);
    return recipe;
}

float ValueNoise(uint64_t seed, float x, float z) {
    auto lattice = [seed](int i, int j) {
        // A fresh generator per lattice point makes the value depend on seed, i and j alone, so
        // neighbouring cells agree on their shared corners.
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

void Lump(MeshBuilder& m, content::Rng& rng, vec3 centre, vec3 radii, int segs, int rings,
          uint32_t color, float rough) {
    std::vector<std::vector<vec3>> pts(static_cast<size_t>(rings + 1));
    for (int r = 0; r <= rings; ++r) {
        float v = kPropPi * r / rings;
        for (int s = 0; s < segs; ++s) {
            float u = 2 * kPropPi * s / segs;
            // Pole rows are not moved, because all their points must coincide to close the shape.
            float k = (r == 0 || r == rings) ? 1.0f : 1.0f + rng.Range(-rough, rough);
            vec3 p(std::sin(v) * std::cos(u), -std::cos(v), std::sin(v) * std::sin(u));
            pts[static_cast<size_t>(r)].push_back(centre + p * radii * k);
        }
    }
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segs; ++s) {
            int s1 = (s + 1) % segs;
            vec3 a = pts[r][s], b = pts[r][s1], c = pts[r + 1][s1], d = pts[r + 1][s];
            // At a pole one triangle of the quad has no area and is skipped; 7 segments and 5
            // rings give 56 faces.
            if (r > 0) m.Face({a, d, b}, color);
            if (r < rings - 1) m.Face({b, d, c}, color);
        }
}

}  // namespace modelgen
