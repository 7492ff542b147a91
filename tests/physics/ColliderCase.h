/*
 * Lets a test table write a sphere or a box as one plain value and turn it into a real collider
 * later, in whatever world the test has built. Sphere and Box fill the description, AboutY
 * supplies readable rotations, and AddCollider hands the result to the world and returns its id.
 */
#pragma once
// A collider described as data, for tables of test cases.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/PhysicsWorld.h"

namespace engine::testing {

struct ColliderCase {
    bool box = false;
    glm::vec3 centre{0.0f};
    glm::vec3 size{1.0f};  // half extents of a box; x is the radius of a sphere
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    int layer = 0;
    bool enabled = true;
};

// The radius is copied into all three size components, but only x is read when the sphere is
// added.
inline ColliderCase Sphere(glm::vec3 centre, float radius, int layer = 0, bool enabled = true) {
    return {false, centre, glm::vec3(radius), glm::quat(1.0f, 0.0f, 0.0f, 0.0f), layer, enabled};
}

inline ColliderCase Box(glm::vec3 centre, glm::vec3 halfExtents,
                        glm::quat rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f), int layer = 0,
                        bool enabled = true) {
    return {true, centre, halfExtents, rotation, layer, enabled};
}

// Takes degrees and converts them, since glm works in radians. AboutY(90) turns the +x axis to
// point along -z.
inline glm::quat AboutY(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f));
}

// The shape goes in first and is switched off afterwards, because the add calls take no enabled
// argument. A refused shape comes back as an invalid id, so callers must check for it.
inline ColliderId AddCollider(PhysicsWorld& world, const ColliderCase& shape,
                              void* userData = nullptr) {
    ColliderId id =
        shape.box ? world.AddBox(shape.centre, shape.rotation, shape.size, shape.layer, userData)
                  : world.AddSphere(shape.centre, shape.size.x, shape.layer, userData);
    if (id.IsValid() && !shape.enabled) world.SetEnabled(id, false);
    return id;
}

}  // namespace engine::testing
