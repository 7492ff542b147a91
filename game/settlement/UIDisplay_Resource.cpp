/*
 * Shows an icon and a short text that rise together, then hides or removes the display. Awake
 * hides it and records its resting place; Initialize puts it back there, fills it in and starts
 * Animate, stopping an earlier run through routine_ so that two never move it at once.
 */
#include "game/settlement/UIDisplay_Resource.h"

#include "engine/core/Binder.h"
#include "engine/core/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

void UIDisplay_Resource::Bind(engine::Binder& b) {
    b.Field("text", text);
    b.Field("image", image);
    b.Field("canvasGrp", canvasGrp);
    b.Field("verticalMotionCurve", verticalMotionCurve);
    b.Field("textOpacityCurve", textOpacityCurve);
    b.Field("distance", distance);
    b.Field("textColor", textColor);
    b.Field("duration", duration);
    b.Field("destroyAfter", destroyAfter);
    b.Field("animating", animating);
}

void UIDisplay_Resource::Awake() {
    if (canvasGrp) canvasGrp->alpha = 0.0f;
    restOffset = GetObject().GetTransform().LocalPosition();
}

void UIDisplay_Resource::Initialize(std::shared_ptr<const engine::Asset> sprite,
                                    std::string_view inputText) {
    // Animate starts from the current position, so without this reset a reused display would begin
    // where its last rise ended.
    GetObject().GetTransform().SetLocalPosition(restOffset);
    if (canvasGrp) canvasGrp->alpha = 1.0f;
    if (image) image->sprite = std::move(sprite);
    if (text) text->text = std::string(inputText);
    if (routine_) StopRoutine(routine_);
    routine_ = StartRoutine(Animate());
}

engine::Routine UIDisplay_Resource::Animate() {
    animating = true;
    engine::Transform& transform = GetObject().GetTransform();
    glm::vec3 start = transform.Position();
    glm::vec4 colour = text ? text->color : textColor;
    float t = 0.0f;
    // A display with no duration would never reach its end; it finishes at once instead.
    if (!(duration > 0.0f)) t = 1.0f;
    while (t < 1.0f) {
        // Measured from the fixed start, not from the last frame, so the offsets do not add up.
        transform.SetPosition(start +
                              glm::vec3(0.0f, verticalMotionCurve.Evaluate(t) * distance, 0.0f));
        if (text) text->color = glm::vec4(glm::vec3(colour), textOpacityCurve.Evaluate(t));
        // At duration 2 and frames of 0.05 s, t gains 0.1 a frame and the rise takes half a
        // second.
        t += GetScene().GetTime().deltaTime * duration;
        co_await engine::NextFrame{};
    }
    if (canvasGrp) canvasGrp->alpha = 0.0f;
    animating = false;
    // Cleared so that the next Initialize does not stop a routine that has ended.
    routine_ = 0;
    if (destroyAfter) GetScene().Destroy(&GetObject());
}

}  // namespace game
