#pragma once
// The camera's view as world-space canvases need it: where a point of the world lands on the
// screen (pixels from the top left, as the interface counts them) and how far in front of the
// camera it is, and whether a rectangle on screen can be seen at all.
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/render/RenderCamera.h"
#include "engine/ui/RectTransform.h"

namespace engine {

struct WorldAnchor {
    bool inFront = false;   // beyond the camera's near plane
    glm::vec2 pixel{0.0f};  // pixels from the top left of the screen
    float depth = 0.0f;     // distance in front of the camera along its view direction
};

struct WorldView {
    bool valid = false;  // a camera and a screen of some size
    glm::mat4 view{1.0f};
    glm::mat4 viewProjection{1.0f};
    glm::vec2 screen{0.0f};
    float nearClip = 0.0f;

    // The view of `camera` on a screen of `screen` pixels (invalid for an empty screen).
    static WorldView Of(const RenderCamera& camera, glm::vec2 screen);
    WorldAnchor Project(glm::vec3 world) const;
};

// Whether any part of `rect` (pixels, y down) lies on a screen of `screen` pixels.
inline bool TouchesScreen(const UiRect& rect, glm::vec2 screen) {
    return rect.max.x > 0.0f && rect.max.y > 0.0f && rect.min.x < screen.x && rect.min.y < screen.y;
}

}  // namespace engine
