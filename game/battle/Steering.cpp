/*
 * Turns a heading into a rotation about the vertical axis and eases a transform toward it.
 */
#include "game/battle/Steering.h"

#include <algorithm>
#include <cmath>

namespace game {

glm::quat FacingRotation(const glm::vec3& direction) {
    // With x as the first argument, +z is yaw 0 and +x is 90 degrees.
    float yaw = std::atan2(direction.x, direction.z);
    return glm::angleAxis(yaw, glm::vec3(0.0f, 1.0f, 0.0f));
}

void RotateToward(engine::Transform& t, const glm::vec3& direction, float dt, float speed,
                  float smoothing) {
    glm::vec3 flat(direction.x, 0.0f, direction.z);
    if (glm::length(flat) <= 0.1f) return;
    // The clamp keeps a long frame from turning past the goal.
    float fraction = std::clamp(dt * speed * smoothing, 0.0f, 1.0f);
    glm::quat turned = glm::slerp(t.Rotation(), FacingRotation(flat), fraction);
    glm::vec3 forward = turned * glm::vec3(0.0f, 0.0f, 1.0f);
    forward.y = 0.0f;
    // A forward that points straight up or down leaves no heading to keep.
    if (glm::length(forward) < 1e-6f) return;
    t.SetRotation(FacingRotation(forward));
}

}  // namespace game
