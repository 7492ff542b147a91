#pragma once
// A one-line (or multi-line) text entry. A tap focuses it and turns the platform's text input
// (and IME) on; typed text is appended (replacing a selection), the IME's composition is shown
// until committed, Backspace removes the last character, "SelectAll" selects everything.
// Return ends the edit of a single-line field; losing focus ends it too. What the game does with
// the ended text (and with end characters) is the game's business, through onEndEdit.
#include <string>

#include "engine/core/EnumNames.h"
#include "engine/core/Event.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace engine {

enum class InputContentType {
    Standard,
    IntegerNumber,
    DecimalNumber,
    Alphanumeric,
    Name,
    EmailAddress,
    Password
};
enum class InputLineType { SingleLine, MultiLineSubmit, MultiLineNewline };
template <>
struct EnumNames<InputContentType> {
    static constexpr std::array<std::string_view, 7> names = {
        "Standard", "IntegerNumber", "DecimalNumber", "Alphanumeric",
        "Name",     "EmailAddress",  "Password"};
};
template <>
struct EnumNames<InputLineType> {
    static constexpr std::array<std::string_view, 3> names = {"SingleLine", "MultiLineSubmit",
                                                              "MultiLineNewline"};
};

class InputField : public Selectable, public DriverText {
public:
    Text* textComponent = nullptr;  // shows the text
    Text* placeholder = nullptr;    // shown while the text is empty
    int characterLimit = 0;         // code points; 0 = no limit
    InputContentType contentType = InputContentType::Standard;
    InputLineType lineType = InputLineType::SingleLine;

    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;

    void Bind(Binder& b) override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

    const std::string& GetText() const { return text_; }
    // Sets the text from code (no validation, raises onValueChanged when it changed).
    void SetText(const std::string& text);
    bool IsFocused() const { return focused_; }
    const std::string& Composition() const { return composition_; }
    void ActivateInputField();
    void DeactivateInputField();

    void OnPointerClick(const PointerEventData& e) override;
    // Input routed by the interface while focused.
    void OnTextInput(const std::string& utf8);
    void OnComposition(const std::string& utf8);
    void OnKey(const std::string& keyName);

    std::string DriverGetText() const override { return text_; }

private:
    // Whether `c` may be added after `current` for the content type.
    bool Accepts(char32_t c, const std::u32string& current) const;
    void Refresh();

    std::string text_;
    std::string composition_;
    bool focused_ = false;
    bool selectAll_ = false;
    float caretTime_ = 0.0f;
};

}  // namespace engine
