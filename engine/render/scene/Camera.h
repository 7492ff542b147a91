#pragma once
// A camera on a scene object: it looks along the object's forward (+z) with its up (+y), +x to
// the right on screen. Cameras render in order of `depth`; each draws the renderers whose layer
// is in its culling mask. Screen points are pixels from the bottom left (as the 3D world sees
// them); the interface and the input use the top left. A camera given a render target draws
// into it (before the cameras of the window) instead of the window.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/render/RenderCamera.h"
#include "engine/render/RenderTypes.h"

namespace engine {

enum class CameraClearFlags { SolidColor, Depth, Nothing };
template <>
struct EnumNames<CameraClearFlags> {
    static constexpr std::array<std::string_view, 3> names = {"SolidColor", "Depth", "Nothing"};
};

class Camera : public Component {
public:
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;
    float depth = 0.0f;
    int cullingMask = -1;  // layers drawn (bit per layer)
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    glm::vec4 backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};
    // Set from code: the target this camera draws into and its size in pixels (none: the window).
    RenderTargetHandle targetTexture;
    glm::ivec2 targetSize{0, 0};

    void Bind(Binder& b) override;
    void OnEnable() override;
    void OnDisable() override;

    // The active camera tagged "MainCamera", else the first active camera; null when none.
    static Camera* Main();
    // Screen size the cameras use (pixels): engine::Input's screen size.
    static glm::vec2 ScreenSize();

    RenderCamera ToRenderCamera() const;
    // Pixels from the bottom left and distance in front of the camera.
    glm::vec3 WorldToScreenPoint(glm::vec3 world) const;
    // 0..1 across the screen from the bottom left, and distance.
    glm::vec3 WorldToViewportPoint(glm::vec3 world) const;
    Ray ScreenPointToRay(glm::vec2 screenFromBottomLeft) const;
};

}  // namespace engine
