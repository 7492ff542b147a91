/*
 * Answers ray, sphere and box queries in closed form, keeping no state between calls. The shape
 * ray casts deal with an origin inside the shape first, then find the entry distance and fill in
 * the hit only on success. Tests against an oriented box move the query into the box's own axes,
 * where it becomes axis-aligned.
 */
#include "engine/physics/Intersect.h"

#include <cmath>
#include <limits>

namespace engine {

bool RaycastSphere(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                   const glm::vec3& centre, float radius, ShapeRayHit& hit) {
    const glm::vec3 m = origin - centre;
    const float c = glm::dot(m, m) - radius * radius;
    if (c <= 0.0f) {
        hit.distance = 0.0f;
        hit.normal = -direction;
        return true;
    }
    // With a unit direction, -b is the distance along the ray to the point nearest the centre.
    const float b = glm::dot(m, direction);
    if (b > 0.0f) return false;  // outside and pointing away
    // Squared distance from the centre to the line, taken from the perpendicular offset itself
    // rather than as |m|^2 - b^2, which loses everything to rounding for far spheres.
    const glm::vec3 perpendicular = m - b * direction;
    const float h2 = radius * radius - glm::dot(perpendicular, perpendicular);
    if (h2 < 0.0f) return false;
    // The surface is sqrt(h2) before that nearest point: a sphere of radius 1 centred 5 ahead is
    // hit at 5 - 1 = 4. The clamp absorbs rounding below zero.
    const float t = std::max(0.0f, -b - std::sqrt(h2));
    if (t > maxDistance) return false;
    hit.distance = t;
    const glm::vec3 outward = origin + direction * t - centre;
    const float length = glm::length(outward);
    hit.normal = length > 0.0f ? outward / length : -direction;
    return true;
}

bool RaycastBox(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                const OrientedBox& box, ShapeRayHit& hit) {
    // Work in the box's own frame: the transpose of the axes takes world offsets there.
    const glm::mat3 toLocal = glm::transpose(box.axes);
    const glm::vec3 o = toLocal * (origin - box.centre);
    const glm::vec3 d = toLocal * direction;
    const glm::vec3& h = box.halfExtents;

    if (std::abs(o.x) <= h.x && std::abs(o.y) <= h.y && std::abs(o.z) <= h.z) {
        hit.distance = 0.0f;
        hit.normal = -direction;
        return true;
    }

    // The ray is inside the box between its latest slab entry and earliest exit. enterAxis
    // remembers the slab entered last, which decides the normal.
    float tEnter = 0.0f;
    float tExit = std::numeric_limits<float>::infinity();
    int enterAxis = -1;
    for (int axis = 0; axis < 3; ++axis) {
        if (d[axis] == 0.0f) {
            if (std::abs(o[axis]) > h[axis]) return false;  // parallel and outside the slab
            continue;
        }
        const float inverse = 1.0f / d[axis];
        float t0 = (-h[axis] - o[axis]) * inverse;
        float t1 = (h[axis] - o[axis]) * inverse;
        if (t0 > t1) std::swap(t0, t1);
        if (t0 > tEnter) {
            tEnter = t0;
            enterAxis = axis;
        }
        if (t1 < tExit) tExit = t1;
        if (tEnter > tExit) return false;
    }
    if (enterAxis < 0 || tEnter > maxDistance) return false;

    glm::vec3 localNormal(0.0f);
    // The normal opposes the ray: travelling along local +x enters through the -x face, giving
    // (-1, 0, 0).
    localNormal[enterAxis] = d[enterAxis] > 0.0f ? -1.0f : 1.0f;
    hit.distance = tEnter;
    hit.normal = box.axes * localNormal;
    return true;
}

bool SphereOverlapsSphere(const glm::vec3& centreA, float radiusA, const glm::vec3& centreB,
                          float radiusB) {
    const glm::vec3 offset = centreA - centreB;
    const float reach = radiusA + radiusB;
    return glm::dot(offset, offset) <= reach * reach;
}

bool SphereOverlapsBox(const glm::vec3& centre, float radius, const OrientedBox& box) {
    const glm::vec3 local = glm::transpose(box.axes) * (centre - box.centre);
    // Clamping finds the box point nearest the centre; a centre inside the box clamps to itself,
    // so the offset is zero.
    const glm::vec3 closest = glm::clamp(local, -box.halfExtents, box.halfExtents);
    const glm::vec3 offset = local - closest;
    return glm::dot(offset, offset) <= radius * radius;
}

Aabb SphereBounds(const glm::vec3& centre, float radius) {
    return {centre - glm::vec3(radius), centre + glm::vec3(radius)};
}

Aabb BoxBounds(const OrientedBox& box) {
    // Extent along each world axis: the sum of the absolute projections of the three half axes.
    glm::vec3 extent(0.0f);
    for (int axis = 0; axis < 3; ++axis) {
        // For a cube with half extents 0.5 turned 45 degrees about y, world x gets 0.354 + 0.354 =
        // 0.707.
        extent += glm::abs(box.axes[axis]) * box.halfExtents[axis];
    }
    return {box.centre - extent, box.centre + extent};
}

bool ClipRayToAabb(const glm::vec3& origin, const glm::vec3& direction, const Aabb& box,
                   float& tMin, float& tMax) {
    for (int axis = 0; axis < 3; ++axis) {
        // Handled apart because the inverse would be infinite, and an origin exactly on a face
        // would then give 0 * infinity, which is NaN.
        if (direction[axis] == 0.0f) {
            if (origin[axis] < box.min[axis] || origin[axis] > box.max[axis]) return false;
            continue;
        }
        const float inverse = 1.0f / direction[axis];
        float t0 = (box.min[axis] - origin[axis]) * inverse;
        float t1 = (box.max[axis] - origin[axis]) * inverse;
        if (t0 > t1) std::swap(t0, t1);
        // Narrows the caller's range in place, so both values must be set beforehand and may have
        // changed even when the result is false.
        tMin = std::max(tMin, t0);
        tMax = std::min(tMax, t1);
        if (tMin > tMax) return false;
    }
    return true;
}

}  // namespace engine
