#pragma once
// Turning a standing character toward a horizontal direction, a little each frame.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Transform.h"

namespace game {

// Only when the horizontal length of `direction` exceeds 0.1: the rotation moves toward the one
// facing (d.x, 0, d.z) by the fraction dt × speed × smoothing (at most all the way), then its
// tilt about x and z is dropped, keeping the heading.
void RotateToward(engine::Transform& t, const glm::vec3& direction, float dt, float speed,
                  float smoothing);

// The rotation about the vertical axis that faces a horizontal direction.
glm::quat FacingRotation(const glm::vec3& direction);

}  // namespace game
