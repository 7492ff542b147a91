/*
 * Takes the target's world position to screen pixels and then to canvas units, and writes the
 * result to the rect on its own object. If the target, canvas, main camera or rect is absent, the
 * element stays where it was.
 */
#include "game/settlement/AutoPositionUI.h"

#include "engine/core/Binder.h"
#include "engine/core/Input.h"
#include "engine/render/scene/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace game {

void AutoPositionUI::Bind(engine::Binder& b) {
    b.Field("target", target);
    b.Field("canvas", canvas);
}

void AutoPositionUI::LateUpdate() {
    engine::Camera* camera = engine::Camera::Main();
    auto* rect = GetComponent<engine::RectTransform>();
    if (!target || !canvas || !camera || !rect) return;
    glm::vec3 screen = camera->WorldToScreenPoint(target->GetTransform().Position());
    glm::vec2 size = engine::Input::Get().screenSize;
    float scale = canvas->ScaleFactor(size);
    // The scale is a divisor below, so it must be positive. At scale 2 on a 1920 x 1080 screen,
    // pixel (1160, 640) becomes (100, 50).
    if (scale <= 0.0f) return;
    // The canvas's centre is the screen's; its units are pixels over the scale factor.
    rect->anchoredPosition = (glm::vec2(screen) - size * 0.5f) / scale;
}

}  // namespace game
