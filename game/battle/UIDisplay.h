#pragma once
// A floating battle text (hit, miss, kill, level-up, gold, repair): it rises along its motion
// curve and fades along its opacity curve while its clock runs from 0 to 1, then keeps its last
// position and colour until the pool hands it out again. What it shows is written into its text
// widget (on a world-space canvas of its template), so the player sees it over the field.
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Input.h"
#include "game/battle/ShortText.h"
#include "game/core/LanguageFollow.h"
#include "game/core/ObjectPooler.h"
#include "game/presentation/Curve.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class UIDisplay : public engine::Component, public engine::DriverText, public IPreparedInPool {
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
    // Finds the text widget and makes room for the longest battle text (also at Awake).
    void PrepareInPool() override;
    void Update() override;

    void Initialize(std::string_view inputText, const glm::vec4& color, float scale);
    std::string DriverGetText() const override { return shownText; }

private:
    engine::Text* widget_ = nullptr;
    glm::vec3 startPosition_{0.0f};
    glm::vec4 startColor_{1.0f};
    float clock_ = 0.0f;
};

// A creature's health bar with its name and difficulty; it follows its creature and, once told
// to go, hides itself when it has been shown for at least its minimum lifetime. The bar's fill,
// the name and the difficulty (with the icon in the difficulty's colour) go to the widgets of
// its template when they change; the name and the difficulty are shown in the player's language
// (the language table's creature and difficulty keys), again at each change of language.
class UICreatureDisplay : public engine::Component, public IPreparedInPool {
public:
    engine::GameObject* difficultyLevelText = nullptr;
    engine::GameObject* iconImage = nullptr;
    engine::GameObject* nameText = nullptr;
    engine::GameObject* hpBar = nullptr;
    // The part raised over the creature (the bar's canvas): placed `headroom` above the top of
    // the creature's box collider, or at its own template height for a creature without one.
    engine::GameObject* raisedPart = nullptr;
    float headroom = 0.3f;
    float timeCounter = 0.0f;
    float minLifetime = 1.0f;
    bool deActivated = false;
    // What the display shows now.
    std::string difficulty;
    std::string displayName;
    float fill = 1.0f;

    void Bind(engine::Binder& b) override;
    void Awake() override;
    void Update() override;

    // Follows the language and has the creature table's words looked up before any wave.
    void PrepareInPool() override;
    void Initialize(std::string_view difficultyText, std::string_view name);
    // The colour a difficulty is shown in (white for one the game does not know).
    static glm::vec4 DifficultyColor(std::string_view difficultyText);
    void UpdateHPBar(int32_t max, int32_t current);
    void DeActivate() { deActivated = true; }
    void SetTarget(engine::GameObject* target);
    engine::GameObject* Target() const { return target_.Get(); }

private:
    // The name and the difficulty in the current language, into their widgets.
    void ShowWords();

    engine::Ref<engine::GameObject> target_;
    LanguageFollow language_;
    engine::Text* difficultyWidget_ = nullptr;
    engine::Text* nameWidget_ = nullptr;
    engine::Image* iconWidget_ = nullptr;
    engine::Image* barWidget_ = nullptr;
    float templateHeight_ = 0.0f;
};

}  // namespace game
