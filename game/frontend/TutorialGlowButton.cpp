#include "game/frontend/TutorialGlowButton.h"

#include <cmath>

#include "engine/core/Binder.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"

namespace game {

void TutorialGlowButton::Bind(engine::Binder& b) {
    b.Field("image", image);
    b.Field("speed", speed);
}

void TutorialGlowButton::Awake() {
    if (!image) image = GetComponent<engine::Image>();
    if (image) originalColor = image->color;
    startScale = GetTransform().LocalScale();
    if (!on_ && image) image->color.a = 0.0f;
}

void TutorialGlowButton::ActivateDeActivate(bool on) {
    on_ = on;
    if (animation_) StopRoutine(animation_);
    animation_ = 0;
    GetTransform().SetLocalScale(startScale);
    if (!image) return;
    if (on) {
        GetObject().SetActive(true);
        animation_ = StartRoutine(Pulse());
    } else {
        image->color = glm::vec4(glm::vec3(originalColor), 0.0f);
    }
}

engine::Routine TutorialGlowButton::Pulse() {
    float t = 0.0f;
    while (true) {
        // Unscaled: the tutorial pauses the battle while a dialogue is up.
        t += GetScene().GetTime().unscaledDeltaTime * speed * 3.0f;
        float wave = 0.5f + 0.5f * std::sin(t);
        image->color =
            glm::vec4(glm::vec3(originalColor), originalColor.a * (0.35f + 0.65f * wave));
        GetTransform().SetLocalScale(startScale * (1.0f + 0.08f * wave));
        co_await engine::NextFrame{};
    }
}

}  // namespace game
