/*
 * Drives two pooled battle displays: a floating text that moves and fades, and a creature's health
 * bar that follows its target. For both, widgets are looked up once and kept as pointers,
 * Initialize refills the display each time it is used, and Update does the work of each frame. The
 * text runs on a clock that Initialize sets back to 0, while the bar counts the time since
 * Initialize and compares it with its minimum lifetime. Widget pointers may be null, so writes to
 * them are guarded and the plain fields still hold what is shown.
 */
#include "game/battle/UIDisplay.h"

#include <algorithm>
#include <array>

#include "engine/core/Binder.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/battle/Collider.h"
#include "game/battle/CreatureNameKeys.h"

namespace game {

// The private start values and the clock are left out, since Initialize sets them for each use.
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
    PrepareInPool();
}

// Reserving here lets Initialize assign texts of up to 96 characters without growing either
// string.
void UIDisplay::PrepareInPool() {
    shownText.reserve(96);
    widget_ = text ? text->GetComponent<engine::Text>() : nullptr;
    if (widget_) widget_->text.reserve(96);
}

// The object must already stand where the text should start: its present position becomes the base
// that Update adds the motion to.
void UIDisplay::Initialize(std::string_view inputText, const glm::vec4& color, float scale) {
    shownText.assign(inputText);
    textColor = color;
    shownColor = color;
    GetTransform().SetLocalScale(glm::vec3(scale));
    startPosition_ = GetTransform().Position();
    startColor_ = color;
    clock_ = 0.0f;
    animating = true;
    if (widget_) {
        widget_->text.assign(inputText);
        widget_->color = color;
    }
}

void UIDisplay::Update() {
    if (!animating) return;
    // Read before the clock advances, so the frame that finds the clock at 1 or more is still
    // drawn and only then ends the run. With the clock at 0.98 and then 1.01, the second value is
    // drawn too.
    bool last = clock_ >= 1.0f;
    GetTransform().SetPosition(startPosition_ + glm::vec3(0.0f, 1.0f, 0.0f) *
                                                    verticalMotionCurve.Evaluate(clock_) *
                                                    distance);
    // The opacity curve replaces the alpha given to Initialize; only red, green and blue come from
    // the start colour.
    shownColor = glm::vec4(glm::vec3(startColor_), textOpacityCurve.Evaluate(clock_));
    if (widget_) widget_->color = shownColor;
    clock_ += GetScene().GetTime().deltaTime * duration;
    if (last) animating = false;
}

void UICreatureDisplay::Bind(engine::Binder& b) {
    b.Field("difficultyLevelText", difficultyLevelText);
    b.Field("iconImage", iconImage);
    b.Field("nameText", nameText);
    b.Field("hpBar", hpBar);
    b.Field("raisedPart", raisedPart);
    b.Field("headroom", headroom);
    b.Field("timeCounter", timeCounter);
    b.Field("minLifetime", minLifetime);
    b.Field("deActivated", deActivated);
    b.Field("difficulty", difficulty);
    b.Field("displayName", displayName);
    b.Field("fill", fill);
}

// The template height is read here, before SetTarget overwrites the raised part's position.
void UICreatureDisplay::Awake() {
    difficultyWidget_ =
        difficultyLevelText ? difficultyLevelText->GetComponent<engine::Text>() : nullptr;
    nameWidget_ = nameText ? nameText->GetComponent<engine::Text>() : nullptr;
    iconWidget_ = iconImage ? iconImage->GetComponent<engine::Image>() : nullptr;
    barWidget_ = hpBar ? hpBar->GetComponent<engine::Image>() : nullptr;
    if (raisedPart) templateHeight_ = raisedPart->GetTransform().LocalPosition().y;
}

void UICreatureDisplay::SetTarget(engine::GameObject* target) {
    target_.Reset(target);
    if (!raisedPart) return;
    // Starting from the template height keeps a reused bar from inheriting the height of its last
    // creature.
    float height = templateHeight_;
    if (const BoxCollider* box = target ? target->GetComponent<BoxCollider>() : nullptr) {
        const float scale = target->GetTransform().LossyScale().y;
        // The box is in the creature's own units, so its top is scaled first and the headroom
        // added after: centre 1, size 2 and scale 1.5 give 3, plus 0.3 is 3.3.
        height = (box->center.y + box->size.y * 0.5f) * scale + headroom;
    }
    glm::vec3 at = raisedPart->GetTransform().LocalPosition();
    at.y = height;
    raisedPart->GetTransform().SetLocalPosition(at);
}

glm::vec4 UICreatureDisplay::DifficultyColor(std::string_view difficultyText) {
    struct Shade {
        std::string_view name;
        glm::vec4 color;
    };
    static const std::array<Shade, 6> shades = {{
        {"Easy", {0.55f, 0.95f, 0.45f, 1.0f}},
        {"Normal", {0.95f, 0.95f, 0.55f, 1.0f}},
        {"Hard", {1.0f, 0.65f, 0.25f, 1.0f}},
        {"Dangerous", {1.0f, 0.35f, 0.25f, 1.0f}},
        {"Elite", {0.85f, 0.45f, 1.0f, 1.0f}},
        {"Boss", {1.0f, 0.2f, 0.55f, 1.0f}},
    }};
    // The match is exact, case included, so "easy" falls through to white.
    for (const Shade& s : shades) {
        if (s.name == difficultyText) return s.color;
    }
    return glm::vec4(1.0f);
}

void UICreatureDisplay::Initialize(std::string_view difficultyText, std::string_view name) {
    deActivated = false;
    timeCounter = 0.0f;
    fill = 1.0f;
    difficulty.assign(difficultyText);
    displayName.assign(name);
    const glm::vec4 shade = DifficultyColor(difficultyText);
    if (difficultyWidget_) difficultyWidget_->color = shade;
    if (iconWidget_) iconWidget_->color = shade;
    if (barWidget_) barWidget_->fillAmount = fill;
    ShowWords();
    if (!language_.Following()) language_.Follow([this] { ShowWords(); });
}

// Works from the stored difficulty and name rather than from the widgets, so a change of language
// can translate them again.
void UICreatureDisplay::ShowWords() {
    if (difficultyWidget_) difficultyWidget_->text.assign(CreatureWords::Difficulty(difficulty));
    if (nameWidget_) nameWidget_->text.assign(CreatureWords::Name(displayName));
}

void UICreatureDisplay::PrepareInPool() {
    // Here, before any wave: following the language and looking the words up both allocate.
    CreatureWords::Prepare();
    if (!language_.Following()) language_.Follow([this] { ShowWords(); });
}
void UICreatureDisplay::UpdateHPBar(int32_t max, int32_t current) {
    fill = max != 0 ? static_cast<float>(current) / static_cast<float>(max) : 0.0f;
    // The widget shows what is left, never less than nothing or more than the whole bar.
    if (barWidget_) barWidget_->fillAmount = std::clamp(fill, 0.0f, 1.0f);
}

void UICreatureDisplay::Update() {
    timeCounter += GetScene().GetTime().deltaTime;
    // The counter runs from Initialize, not from DeActivate: with a lifetime of 1, a bar dismissed
    // at 0.4 s stays until 1 s has passed, one dismissed at 5 s goes at the next Update.
    if (deActivated && timeCounter > minLifetime) {
        GetObject().SetActive(false);
        return;
    }
    if (engine::GameObject* target = target_.Get()) {
        GetTransform().SetPosition(target->GetTransform().Position());
    }
}

}  // namespace game
