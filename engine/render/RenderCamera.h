#pragma once
// A perspective (or orthographic) camera as pure math: view and projection matrices, world to
// screen and screen to ray. By default the camera looks along its local -z with +y up and +x to
// the right (GL's convention). With `plusZForward` it follows the scene's transforms instead:
// it looks along local +z with +x to the right, which mirrors the image, so front faces wind
// clockwise on screen (the GLES device flips its front face for such views).
// Screen coordinates are pixels with the origin at the bottom left, as the 3D world sees them;
// `z` of WorldToScreen is the distance in front of the camera along its view direction.
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, -1.0f};  // unit length
};

struct RenderCamera {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view height in world units
    bool plusZForward = false;

    // Places the camera at `eye` looking at `target`.
    void LookAt(glm::vec3 eye, glm::vec3 target, glm::vec3 up = {0.0f, 1.0f, 0.0f});
    glm::vec3 Forward() const;

    glm::mat4 View() const;
    glm::mat4 Projection(float aspect) const;
    glm::mat4 ViewProjection(float aspect) const { return Projection(aspect) * View(); }

    // Pixel position of a world point on a viewport of `size` pixels (origin bottom left) and its
    // distance in front of the camera; points behind the camera get a negative z.
    glm::vec3 WorldToScreen(glm::vec3 world, glm::vec2 size) const;
    // The same point normalised to 0..1 across the viewport.
    glm::vec3 WorldToViewport(glm::vec3 world, glm::vec2 size) const;
    // The ray from the camera through a pixel (origin bottom left).
    Ray ScreenPointToRay(glm::vec2 screen, glm::vec2 size) const;
};

}  // namespace engine
