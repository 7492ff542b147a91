/*
 * Builds the camera's matrices and converts points between world, viewport and pixels. View and
 * Projection are the base: WorldToViewport applies both, WorldToScreen scales its result, and
 * ScreenPointToRay inverts their product. Nothing is cached, so a changed field takes effect on
 * the next call.
 */
#include "engine/render/RenderCamera.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

void RenderCamera::LookAt(glm::vec3 eye, glm::vec3 target, glm::vec3 up) {
    position = eye;
    glm::vec3 dir = target - eye;
    // With eye and target at the same point there is no direction to normalise: the camera moves
    // but keeps its old rotation.
    if (glm::length(dir) < 1e-6f) return;
    dir = glm::normalize(dir);
    // Looking straight up or down is parallel to the default up and would leave no sideways axis,
    // so world z stands in.
    if (std::abs(glm::dot(dir, glm::normalize(up))) > 0.9999f) up = glm::vec3(0.0f, 0.0f, 1.0f);
    // quatLookAtRH gives the rotation whose -z is `dir`, quatLookAtLH the one whose +z is.
    rotation = plusZForward ? glm::quatLookAtLH(dir, up) : glm::quatLookAtRH(dir, up);
}

glm::vec3 RenderCamera::Forward() const {
    return rotation * glm::vec3(0.0f, 0.0f, plusZForward ? 1.0f : -1.0f);
}

glm::mat4 RenderCamera::View() const {
    glm::mat4 world = glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation);
    // Mirroring local z puts what lies ahead at negative view z in both modes, so Projection and
    // the -view.z depth need no second case.
    if (plusZForward) world = world * glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f));
    return glm::inverse(world);
}

glm::mat4 RenderCamera::Projection(float aspect) const {
    if (orthographic) {
        float h = orthographicSize, w = orthographicSize * aspect;
        return glm::ortho(-w, w, -h, h, nearClip, farClip);
    }
    return glm::perspective(glm::radians(fieldOfView), aspect, nearClip, farClip);
}

glm::vec3 RenderCamera::WorldToViewport(glm::vec3 world, glm::vec2 size) const {
    const float aspect = size.y > 0.0f ? size.x / size.y : 1.0f;
    glm::vec4 view = View() * glm::vec4(world, 1.0f);
    glm::vec4 clip = Projection(aspect) * view;
    // Keep the sign of w out of the divide so points behind the camera do not flip through the
    // centre; their z tells the caller they are not visible.
    float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    glm::vec2 ndc = glm::vec2(clip) / w;
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, -view.z};
}

glm::vec3 RenderCamera::WorldToScreen(glm::vec3 world, glm::vec2 size) const {
    glm::vec3 v = WorldToViewport(world, size);
    return {v.x * size.x, v.y * size.y, v.z};
}

Ray RenderCamera::ScreenPointToRay(glm::vec2 screen, glm::vec2 size) const {
    const float aspect = size.y > 0.0f ? size.x / size.y : 1.0f;
    glm::vec2 ndc = {size.x > 0 ? screen.x / size.x * 2.0f - 1.0f : 0.0f,
                     size.y > 0 ? screen.y / size.y * 2.0f - 1.0f : 0.0f};
    glm::mat4 inv = glm::inverse(ViewProjection(aspect));
    // Unprojects the pixel on the near and far planes. The ray starts on the near plane, not at
    // the camera position, which also suits parallel orthographic rays.
    glm::vec4 nearPoint = inv * glm::vec4(ndc, -1.0f, 1.0f);
    glm::vec4 farPoint = inv * glm::vec4(ndc, 1.0f, 1.0f);
    glm::vec3 a = glm::vec3(nearPoint) / nearPoint.w;
    glm::vec3 b = glm::vec3(farPoint) / farPoint.w;
    return {a, glm::normalize(b - a)};
}

}  // namespace engine
