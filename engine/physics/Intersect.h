#pragma once
// Exact tests between rays, spheres and oriented boxes, shared by the world's queries and usable
// on their own. Rays take a unit direction. A ray whose origin lies inside (or on) the shape hits
// at distance 0 with the normal facing back along the ray.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

struct Aabb {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
};

// An oriented box: centre, the rotation's matrix (columns are the box's local axes in world space)
// and the half extents along those axes.
struct OrientedBox {
    glm::vec3 centre{0.0f};
    glm::mat3 axes{1.0f};
    glm::vec3 halfExtents{0.5f};
};

struct ShapeRayHit {
    float distance = 0.0f;
    glm::vec3 normal{0.0f};
};

// Hits with 0 <= distance <= maxDistance count (maxDistance may be infinity).
bool RaycastSphere(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                   const glm::vec3& centre, float radius, ShapeRayHit& hit);
bool RaycastBox(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                const OrientedBox& box, ShapeRayHit& hit);

// Touching counts as overlapping.
bool SphereOverlapsSphere(const glm::vec3& centreA, float radiusA, const glm::vec3& centreB,
                          float radiusB);
bool SphereOverlapsBox(const glm::vec3& centre, float radius, const OrientedBox& box);

Aabb SphereBounds(const glm::vec3& centre, float radius);
Aabb BoxBounds(const OrientedBox& box);
// Entry and exit distance of a ray against an axis-aligned box, clipped to [tMin, tMax].
bool ClipRayToAabb(const glm::vec3& origin, const glm::vec3& direction, const Aabb& box,
                   float& tMin, float& tMax);

}  // namespace engine
