/*
 * Projects the object's offset position through the main camera, converts the pixels to canvas
 * units and writes the result to the panel's anchored position. This runs on each LateUpdate, or
 * at once when Place is called directly.
 */
#include "game/preparation/WorldPointLabel.h"

#include "engine/core/Binder.h"
#include "engine/core/GameObject.h"
#include "engine/render/scene/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace game {

void WorldPointLabel::Bind(engine::Binder& b) {
    b.Field("canvas", canvas);
    b.Field("panel", panel);
    b.Field("worldOffset", worldOffset);
    b.Field("screenOffset", screenOffset);
    b.Field("onScreen", onScreen);
}

void WorldPointLabel::LateUpdate() {
    Place();
}

void WorldPointLabel::Place() {
    if (!canvas || !panel) return;
    engine::Camera* camera = engine::Camera::Main();
    glm::vec2 screen = engine::Camera::ScreenSize();
    if (!camera || screen.x <= 0.0f || screen.y <= 0.0f) {
        onScreen = false;
        return;
    }
    glm::vec3 p = camera->WorldToScreenPoint(GetTransform().Position() + worldOffset);
    // Only depth is tested, so a point in front of the camera but beyond the screen's edge still
    // counts as on screen.
    onScreen = p.z > 0.0f;
    float scale = canvas->ScaleFactor(screen);
    if (scale <= 0.0f) return;
    // At a scale of 2, pixel 400 becomes canvas unit 200 before the offset is added.
    glm::vec2 at = glm::vec2(p.x, p.y) / scale + screenOffset;
    // Behind the camera the panel goes far off the canvas rather than mirrored onto it.
    if (!onScreen) at = glm::vec2(-10000.0f);
    // A label that has not moved leaves the interface clean.
    if (panel->anchoredPosition != at) {
        panel->anchoredPosition = at;
        engine::UiSystem::MarkDirty();
    }
}

}  // namespace game
