/*
 * Maps world points to screen pixels: Of fixes the camera's matrices for one screen size, and
 * Project applies them to each point.
 */
#include "engine/ui/WorldView.h"

#include <cmath>

namespace engine {

WorldView WorldView::Of(const RenderCamera& camera, glm::vec2 screen) {
    WorldView v;
    if (screen.x <= 0.0f || screen.y <= 0.0f) return v;
    v.valid = true;
    v.screen = screen;
    v.view = camera.View();
    v.viewProjection = camera.Projection(screen.x / screen.y) * v.view;
    v.nearClip = camera.nearClip;
    return v;
}

WorldAnchor WorldView::Project(glm::vec3 world) const {
    WorldAnchor a;
    if (!valid) return a;
    const glm::vec4 p(world, 1.0f);
    a.depth = -(view * p).z;
    a.inFront = a.depth >= nearClip;
    if (!a.inFront) return a;
    const glm::vec4 clip = viewProjection * p;
    const float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    const glm::vec2 ndc = glm::vec2(clip) / w;
    // Clip space has y up, pixels have y down: on 1920x1080, ndc (0, 1) gives pixel (960, 0).
    a.pixel = {(ndc.x * 0.5f + 0.5f) * screen.x, (0.5f - ndc.y * 0.5f) * screen.y};
    return a;
}

}  // namespace engine
