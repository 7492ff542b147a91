#pragma once
// A floating battle text (hit, miss, kill, level-up, gold, repair): it rises along its motion
// curve and fades along its opacity curve while its clock runs from 0 to 1, then keeps its last
// position and colour until the pool hands it out again.
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Input.h"
#include "game/battle/ShortText.h"
#include "game/presentation/Curve.h"

namespace game {

class UIDisplay : public engine::Component, public engine::DriverText {
public:
    engine::GameObject* text = nullptr;  // the text widget's object, if the template has one
    Curve verticalMotionCurve;
    Curve textOpacityCurve;
    float distance = 1.0f;
    glm::vec4 textColor{1.0f};
    float duration = 1.0f;
    // What the text shows now.
    std::string shownText;
    glm::vec4 shownColor{1.0f};
    bool animating = false;

    void Bind(engine::Binder& b) override;
    void Awake() override;
    void Update() override;

    void Initialize(std::string_view inputText, const glm::vec4& color, float scale);
    std::string DriverGetText() const override { return shownText; }

private:
    glm::vec3 startPosition_{0.0f};
    glm::vec4 startColor_{1.0f};
    float clock_ = 0.0f;
};

// A creature's health bar with its name and difficulty; it follows its creature and, once told
// to go, hides itself when it has been shown for at least its minimum lifetime.
class UICreatureDisplay : public engine::Component {
public:
    engine::GameObject* difficultyLevelText = nullptr;
    engine::GameObject* iconImage = nullptr;
    engine::GameObject* nameText = nullptr;
    engine::GameObject* hpBar = nullptr;
    float timeCounter = 0.0f;
    float minLifetime = 1.0f;
    bool deActivated = false;
    // What the display shows now.
    std::string difficulty;
    std::string displayName;
    float fill = 1.0f;

    void Bind(engine::Binder& b) override;
    void Update() override;

    void Initialize(std::string_view difficultyText, std::string_view name);
    void UpdateHPBar(int32_t max, int32_t current);
    void DeActivate() { deActivated = true; }
    void SetTarget(engine::GameObject* target) { target_.Reset(target); }
    engine::GameObject* Target() const { return target_.Get(); }

private:
    engine::Ref<engine::GameObject> target_;
};

}  // namespace game
