#pragma once
// Selectables and buttons. A selectable is interactable only when its own flag and every canvas
// group above it allow it; its target graphic is tinted by state. A button raises onClick when a
// touch is pressed and released on it while it is interactable, and calls the click-sound hook.
#include <functional>

#include "engine/core/Event.h"
#include "engine/core/Input.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

struct ColorBlock {
    glm::vec4 normalColor{1.0f};
    glm::vec4 highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 selectedColor{0.96f, 0.96f, 0.96f, 1.0f};
    glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.0f;
    void Bind(Binder& b);
};

class Selectable : public Component, public PointerHandler, public DriverTarget {
public:
    bool interactable = true;
    Graphic* targetGraphic = nullptr;  // none: the graphic on the same object
    ColorBlock colors;

    void Bind(Binder& b) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    // Interactable and allowed by every canvas group above.
    bool IsInteractable() const;
    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;

    // The centre of its rectangle on screen when it is shown on an active canvas.
    bool DriverScreenPoint(glm::vec2& out) const override;
    bool DriverInteractable() const override { return IsInteractable(); }

protected:
    bool pressed_ = false;
    void ApplyTint();
};

class Button : public Selectable {
public:
    Event<> onClick;

    void OnPointerClick(const PointerEventData& e) override;
    // Clicks from code (and the driver's tap once it lands): same checks as a touch.
    void Press();

    // Called with every button click before onClick (the game plays its click sound here).
    static void SetClickSoundHook(std::function<void(Button&)> hook);
};

}  // namespace engine
