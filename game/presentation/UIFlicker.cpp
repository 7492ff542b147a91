/*
 * Turns the scene's game time into an opacity and writes it to a canvas group or text on the same
 * object, if there is one. The value depends on time and speed alone, so pieces of equal speed
 * blink in step.
 */
#include "game/presentation/UIFlicker.h"

#include "engine/core/Binder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/presentation/Curve.h"

namespace game {

float FlickerAlpha(double time, float speed) {
    // The product is formed in double and narrowed afterwards. At speed 2 and time 0.75 it is 1.5,
    // which folds back to 0.5.
    return PingPong(static_cast<float>(time * speed), 1.0f);
}

void UICanvas_Flicker::Bind(engine::Binder& b) {
    b.Field("speed", speed);
}

void UICanvas_Flicker::Update() {
    if (auto* group = GetObject().GetComponent<engine::CanvasGroup>())
        group->alpha = FlickerAlpha(GetScene().GetTime().time, speed);
}

void UITextEffect_Flicker::Bind(engine::Binder& b) {
    b.Field("speed", speed);
}

void UITextEffect_Flicker::Update() {
    if (auto* text = GetObject().GetComponent<engine::Text>())
        text->color.a = FlickerAlpha(GetScene().GetTime().time, speed);
}

}  // namespace game
