#pragma once
// The scene's light and fog as the shaders see them. One directional light gives the lit look:
// lambert diffuse + ambient + a rim that picks out silhouettes against dark backgrounds.
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/EnumNames.h"

namespace engine {

struct DirectionalLight {
    glm::vec3 direction{-0.3f, -1.0f, -0.4f};  // the way the light travels, world space
    glm::vec3 color{1.0f, 0.96f, 0.9f};
    float intensity = 1.0f;
    glm::vec3 ambient{0.32f, 0.34f, 0.4f};
    glm::vec3 rimColor{0.35f, 0.38f, 0.45f};
    float rimPower = 3.0f;  // higher: thinner rim
};

enum class FogMode : int { None = 0, Linear = 1, Exponential = 2, ExponentialSquared = 3 };
template <>
struct EnumNames<FogMode> {
    static constexpr std::array<std::string_view, 4> names = {"None", "Linear", "Exponential",
                                                              "ExponentialSquared"};
};

struct Fog {
    FogMode mode = FogMode::None;
    glm::vec3 color{0.5f, 0.55f, 0.6f};
    float start = 10.0f;    // linear: no fog nearer than this
    float end = 100.0f;     // linear: full fog from here
    float density = 0.02f;  // exponential modes

    // Share of the surface colour kept at `distance` from the camera (1 = no fog).
    float Factor(float distance) const;
};

}  // namespace engine
