/*
 * Turns a distance from the camera into the share of surface colour that fog leaves.
 */
#include "engine/render/Lighting.h"

#include <algorithm>
#include <cmath>

namespace engine {

float Fog::Factor(float distance) const {
    float f = 1.0f;
    switch (mode) {
        case FogMode::None:
            f = 1.0f;
            break;
        case FogMode::Linear:
            // With start 10 and end 100, distance 55 keeps 45/90 = 0.5. An empty range becomes a
            // step at start, avoiding a division by zero.
            f = end > start ? (end - distance) / (end - start) : (distance < start ? 1.0f : 0.0f);
            break;
        case FogMode::Exponential:
            f = std::exp(-density * distance);
            break;
        case FogMode::ExponentialSquared: {
            float d = density * distance;
            f = std::exp(-d * d);
            break;
        }
    }
    return std::clamp(f, 0.0f, 1.0f);
}

}  // namespace engine
