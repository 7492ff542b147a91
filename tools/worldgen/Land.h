#pragma once
// The world map's land, generated once from a fixed seed: a height field over the unit sphere,
// the area mask's land pixels and the order in which the camp takes them.
//
// The mask is square (kMaskSize x kMaskSize) and maps onto the sphere as the world map's tool
// component does: pixel (x, y) is the direction (-sin t sin p, -cos t, sin t cos p) with
// t = y / h x 180 degrees and p = x / h x 360 degrees (pixel centres here). Exactly kAreaCount
// pixels are land: the threshold is chosen from the heights so that the count is exact.
//
// Area 0 is the land pixel nearest the point the planet shows at the map's start rotation;
// the others follow by distance from it on the sphere, roughened by noise so that the held land
// spreads with a ragged front instead of a perfect circle.
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace worldgen {

inline constexpr int kMaskSize = 512;
inline constexpr int kAreaCount = 92382;
// The planet's rotation when the map opens (degrees), as the shader applies it.
inline constexpr float kStartRotationX = 48.0f;
inline constexpr float kStartRotationY = 244.0f;

// The direction of a point of the mask, (u, v) in [0, 1] across and down.
glm::vec3 DirectionOf(float u, float v);
// The mask point (u, v) of a direction.
glm::vec2 MaskPointOf(glm::vec3 direction);
// Fractal value noise over 3D space (about -1 .. 1), the same on every machine.
float Fbm(glm::vec3 p, uint32_t seed, int octaves);
// The planet's own direction that faces `view` (a direction in the world) at a rotation.
glm::vec3 PlanetDirection(glm::vec3 view, float rotationXDegrees, float rotationYDegrees);

class Land {
public:
    Land();  // builds the height field's threshold and the area order

    // Height of the land at a direction (sea below Threshold()).
    float Height(glm::vec3 direction) const;
    float Threshold() const { return threshold_; }
    // The area pixels in capture order (kAreaCount of them).
    const std::vector<glm::ivec2>& Areas() const { return areas_; }

private:
    float threshold_ = 0.0f;
    std::vector<glm::ivec2> areas_;
};

}  // namespace worldgen
