/*
 * Tracks the pressed state of selectables, tints their graphic to match and turns clicks into
 * events. Pointer down and up change `pressed_`, and ApplyTint derives the colour from that flag
 * and from IsInteractable. Clicks by touch and from code both end in Press, which checks the state
 * again before anything fires.
 */
#include "engine/ui/Button.h"

#include "engine/core/Binder.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {
// One hook shared by all buttons; as a function-local static it is built on first use, so it can
// be set at any time.
std::function<void(Button&)>& ClickHook() {
    static std::function<void(Button&)> hook;
    return hook;
}
}  // namespace

void ColorBlock::Bind(Binder& b) {
    b.Field("normalColor", normalColor);
    b.Field("highlightedColor", highlightedColor);
    b.Field("pressedColor", pressedColor);
    b.Field("selectedColor", selectedColor);
    b.Field("disabledColor", disabledColor);
    b.Field("colorMultiplier", colorMultiplier);
}

void Selectable::Bind(Binder& b) {
    b.Field("interactable", interactable);
    b.Field("targetGraphic", targetGraphic);
    b.Field("colors", colors);
}

void Selectable::Awake() {
    // A graphic assigned beforehand wins over the one on the same object.
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    ApplyTint();
}

void Selectable::OnDisable() {
    // Otherwise a button disabled while held would come back looking pressed.
    pressed_ = false;
    ApplyTint();
}

void Selectable::LateUpdate() {
    // Repeated each frame because a flag, a colour or a group above can change without telling
    // this object.
    ApplyTint();
}

bool Selectable::IsInteractable() const {
    return interactable && GroupStateOf(GetObject()).interactable;
}

void Selectable::ApplyTint() {
    if (!targetGraphic) return;
    // Disabled is tested first, so it hides a press still being held.
    glm::vec4 c = !IsInteractable() ? colors.disabledColor
                  : pressed_        ? colors.pressedColor
                                    : colors.normalColor;
    targetGraphic->tint = c * colors.colorMultiplier;
}

void Selectable::OnPointerDown(const PointerEventData&) {
    if (!IsInteractable()) return;
    pressed_ = true;
    ApplyTint();
}

void Selectable::OnPointerUp(const PointerEventData&) {
    // No interactable check here, so a release clears the press even if the button was switched
    // off meanwhile.
    pressed_ = false;
    ApplyTint();
}

bool Selectable::DriverScreenPoint(glm::vec2& out) const {
    UiRect r;
    if (!UiSystem::ScreenRectOf(GetObject(), r)) return false;
    out = r.Center();
    const glm::vec2 screen = Input::Get().screenSize;
    return out.x >= 0.0f && out.y >= 0.0f && out.x <= screen.x && out.y <= screen.y;
}

void Button::OnPointerClick(const PointerEventData&) {
    Press();
}

void Button::Press() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    // The hook runs before the listeners of `onClick`, and an empty hook is skipped.
    if (ClickHook()) ClickHook()(*this);
    onClick.Raise();
}

void Button::SetClickSoundHook(std::function<void(Button&)> hook) {
    ClickHook() = std::move(hook);
}

}  // namespace engine
