#pragma once
// The scene's fog as the renderer applies it: linear between a start and an end distance.
#include <glm/glm.hpp>

namespace game {

struct SceneFog {
    bool enabled = false;
    bool linear = true;
    glm::vec4 color{0.5f, 0.55f, 0.6f, 1.0f};
    float start = 20.0f;
    float end = 300.0f;

    static SceneFog& Current() {
        static SceneFog fog;
        return fog;
    }
};

}  // namespace game
