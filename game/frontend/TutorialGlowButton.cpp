#include "game/frontend/TutorialGlowButton.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Binder.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"

namespace game {

void TutorialGlowButton::Bind(engine::Binder& b) {
    b.Field("image", image);
    b.Field("speed", speed);
    b.Field("fitToButton", fitToButton);
    b.Field("margin", margin);
    b.Field("sliceBorder", sliceBorder);
    b.Field("brightness", brightness);
}

void TutorialGlowButton::Awake() {
    if (!image) image = GetComponent<engine::Image>();
    if (fitToButton) FitToButton();
    if (sliceBorder > 0.0f) SlicePicture();
    if (image) {
        originalColor = image->color;
        image->color.a = 0.0f;
    }
    startScale = GetTransform().LocalScale();
}

void TutorialGlowButton::FitToButton() {
    auto* rect = GetComponent<engine::RectTransform>();
    const engine::GameObject* button = GetObject().Parent();
    if (!rect || !button || !button->GetComponent<engine::RectTransform>()) {
        engine::Log::Warning("the tutorial glow " + GetObject().Path() +
                             " has no button rectangle to fit; it keeps its own");
        return;
    }
    // Centred on the button and sized so that at the pulse's brightest (1.2 times its resting
    // size) it is the button with the margin on each side; dimmer, it stands further out.
    const float rest = 1.0f / kBrightestScale;
    rect->anchorMin = glm::vec2(0.5f - 0.5f * rest);
    rect->anchorMax = glm::vec2(0.5f + 0.5f * rest);
    rect->pivot = glm::vec2(0.5f);
    rect->anchoredPosition = glm::vec2(0.0f);
    rect->sizeDelta = glm::vec2(2.0f * margin * rest);
}

void TutorialGlowButton::SlicePicture() {
    if (!image) return;
    const engine::Sprite* picture = image->GetSprite();
    if (!picture) return;  // no picture (or not decoded, headless): nothing to slice
    if (picture->border != glm::vec4(0.0f)) {  // the picture brings its own border
        image->type = engine::ImageType::Sliced;
        return;
    }
    if (std::shared_ptr<const engine::Sprite> sliced = Sliced(picture, sliceBorder)) {
        image->SetSprite(std::move(sliced));
        image->type = engine::ImageType::Sliced;
    }
}

std::shared_ptr<const engine::Sprite> TutorialGlowButton::Sliced(const engine::Sprite* picture,
                                                                 float border) {
    if (!picture || picture->Empty()) return nullptr;
    // A border wider than half the picture would cross itself: keep it inside.
    const float half = 0.5f * static_cast<float>(std::min(picture->Width(), picture->Height()));
    const float b = std::clamp(border, 0.0f, half);
    auto sliced = std::make_shared<engine::Sprite>(*picture);
    sliced->border = glm::vec4(b);
    return sliced;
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
    } else {
        brightness = 0.0f;
        if (image) image->color = glm::vec4(glm::vec3(originalColor), 0.0f);
    }
}

engine::Routine TutorialGlowButton::Pulse() {
    float t = 0.0f;
    while (true) {
        const float alpha = AlphaAt(t);
        brightness = alpha;
        if (image) image->color = glm::vec4(glm::vec3(originalColor), alpha);
        GetTransform().SetLocalScale((2.0f - alpha) * startScale);
        co_await engine::NextFrame{};
        t += GetScene().GetTime().deltaTime * speed;
    }
}

}  // namespace game
