/*
 * Enters itself in SceneRenderer while enabled, and turns its fields and transform into a
 * RenderCamera on demand. The point conversions build that RenderCamera afresh on each call and
 * leave the mathematics to it, so a moved object or a changed field counts at once. Main()
 * searches the cameras SceneRenderer holds, so enabling and disabling decide what it can find.
 */
#include "engine/render/scene/Camera.h"

#include "engine/core/Binder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/render/scene/SceneRenderer.h"

namespace engine {

void Camera::Bind(Binder& b) {
    b.Field("fieldOfView", fieldOfView);
    b.Field("nearClipPlane", nearClipPlane);
    b.Field("farClipPlane", farClipPlane);
    b.Field("orthographic", orthographic);
    b.Field("orthographicSize", orthographicSize);
    b.Field("depth", depth);
    b.Field("cullingMask", cullingMask);
    b.Field("clearFlags", clearFlags);
    b.Field("backgroundColor", backgroundColor);
}

void Camera::OnEnable() {
    SceneRenderer::Add(this);
}
void Camera::OnDisable() {
    SceneRenderer::Remove(this);
}

// Stops at the first tagged camera in list order; `first` is only the fallback once the whole list
// has been searched.
Camera* Camera::Main() {
    Camera* first = nullptr;
    for (Camera* c : SceneRenderer::Cameras()) {
        if (c->GetObject().tag == "MainCamera") return c;
        if (!first) first = c;
    }
    return first;
}

glm::vec2 Camera::ScreenSize() {
    return Input::Get().screenSize;
}

RenderCamera Camera::ToRenderCamera() const {
    RenderCamera rc;
    // Scene objects look along +z, so the RenderCamera must be told; the rotation would otherwise
    // be read against another forward axis.
    rc.plusZForward = true;
    rc.position = GetTransform().Position();
    rc.rotation = GetTransform().Rotation();
    rc.fieldOfView = fieldOfView;
    rc.nearClip = nearClipPlane;
    rc.farClip = farClipPlane;
    rc.orthographic = orthographic;
    rc.orthographicSize = orthographicSize;
    return rc;
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world) const {
    return ToRenderCamera().WorldToScreen(world, ScreenSize());
}

glm::vec3 Camera::WorldToViewportPoint(glm::vec3 world) const {
    return ToRenderCamera().WorldToViewport(world, ScreenSize());
}

Ray Camera::ScreenPointToRay(glm::vec2 screen) const {
    return ToRenderCamera().ScreenPointToRay(screen, ScreenSize());
}

}  // namespace engine
