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
    if (image) {
        originalColor = image->color;
        image->color.a = 0.0f;
    }
    startScale = GetTransform().LocalScale();
}

float TutorialGlowButton::AlphaAt(float t) {
    // Rises from 0 to the length over one length of t, falls back over the next.
    const float period = 2.0f * kPingPongLength;
    float phase = std::fmod(std::max(t, 0.0f), period);
    return phase <= kPingPongLength ? phase : period - phase;
}

void TutorialGlowButton::ActivateDeActivate(bool on) {
    on_ = on;
    if (animation_) StopRoutine(animation_);
    animation_ = 0;
    if (on) {
        if (!GetObject().ActiveInHierarchy()) GetObject().SetActive(true);
        animation_ = StartRoutine(Pulse());
    } else if (image) {
        image->color = glm::vec4(glm::vec3(originalColor), 0.0f);
    }
}

engine::Routine TutorialGlowButton::Pulse() {
    float t = 0.0f;
    while (true) {
        const float alpha = AlphaAt(t);
        if (image) image->color = glm::vec4(glm::vec3(originalColor), alpha);
        GetTransform().SetLocalScale((2.0f - alpha) * startScale);
        co_await engine::NextFrame{};
        t += GetScene().GetTime().deltaTime * speed;
    }
}

}  // namespace game
