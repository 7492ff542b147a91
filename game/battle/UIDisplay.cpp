#include "game/battle/UIDisplay.h"

#include "engine/core/Binder.h"
#include "engine/core/Scene.h"

namespace game {

void UIDisplay::Bind(engine::Binder& b) {
    b.Field("text", text);
    b.Field("verticalMotionCurve", verticalMotionCurve);
    b.Field("textOpacityCurve", textOpacityCurve);
    b.Field("distance", distance);
    b.Field("textColor", textColor);
    b.Field("duration", duration);
    b.Field("shownText", shownText);
    b.Field("shownColor", shownColor);
    b.Field("animating", animating);
}

void UIDisplay::Awake() {
    shownText.reserve(96);
}

void UIDisplay::Initialize(std::string_view inputText, const glm::vec4& color, float scale) {
    shownText.assign(inputText);
    textColor = color;
    shownColor = color;
    GetTransform().SetLocalScale(glm::vec3(scale));
    startPosition_ = GetTransform().Position();
    startColor_ = color;
    clock_ = 0.0f;
    animating = true;
}

void UIDisplay::Update() {
    if (!animating) return;
    bool last = clock_ >= 1.0f;
    GetTransform().SetPosition(startPosition_ + glm::vec3(0.0f, 1.0f, 0.0f) *
                                                    verticalMotionCurve.Evaluate(clock_) *
                                                    distance);
    shownColor = glm::vec4(glm::vec3(startColor_), textOpacityCurve.Evaluate(clock_));
    clock_ += GetScene().GetTime().deltaTime * duration;
    if (last) animating = false;
}

void UICreatureDisplay::Bind(engine::Binder& b) {
    b.Field("difficultyLevelText", difficultyLevelText);
    b.Field("iconImage", iconImage);
    b.Field("nameText", nameText);
    b.Field("hpBar", hpBar);
    b.Field("timeCounter", timeCounter);
    b.Field("minLifetime", minLifetime);
    b.Field("deActivated", deActivated);
    b.Field("difficulty", difficulty);
    b.Field("displayName", displayName);
    b.Field("fill", fill);
}

void UICreatureDisplay::Initialize(std::string_view difficultyText, std::string_view name) {
    deActivated = false;
    timeCounter = 0.0f;
    fill = 1.0f;
    difficulty.assign(difficultyText);
    displayName.assign(name);
}

void UICreatureDisplay::UpdateHPBar(int32_t max, int32_t current) {
    fill = max != 0 ? static_cast<float>(current) / static_cast<float>(max) : 0.0f;
}

void UICreatureDisplay::Update() {
    timeCounter += GetScene().GetTime().deltaTime;
    if (deActivated && timeCounter > minLifetime) {
        GetObject().SetActive(false);
        return;
    }
    if (engine::GameObject* target = target_.Get()) {
        GetTransform().SetPosition(target->GetTransform().Position());
    }
}

}  // namespace game
