#pragma once
// Placed with a text entry: the text the entry shows always ends with one invisible end
// character (a zero width space) after what was typed, as the registration rules expect. It also
// gives the shown text's font the faces it needs for that character and for Hangul, so that a
// name typed in either alphabet draws in any language.
#include "engine/core/Component.h"

namespace engine {
class InputField;
class Text;
}  // namespace engine

namespace game {

class InvisibleEndCharacter : public engine::Component {
public:
    engine::InputField* inputField = nullptr;  // none: the entry on the same object
    engine::Text* text = nullptr;              // none: the entry's text widget

    void Bind(engine::Binder& b) override;
    void Awake() override;
    // After the entry has refreshed its text (the component comes after the entry on its object),
    // and again after everything else of the frame, so whoever reads the text in between (a
    // routine, a button) sees the end character.
    void Update() override;
    void LateUpdate() override;

    // `shown` with the end character after it (once).
    static std::string WithEndCharacter(std::string shown);
    // `shown` without a trailing end character (unchanged when it has none).
    static std::string WithoutEndCharacter(std::string shown);

private:
    void Complete();
    void CompleteFont();
    const void* fontChecked_ = nullptr;
};

}  // namespace game
