/*
 * Edits a string by appending typed code points or removing the last one while the field has the
 * focus, and mirrors it into the text and placeholder widgets. Typed text, compositions and keys
 * do nothing unless focused_ is set. Edits go through SetText, which stores the string, refreshes
 * the widgets and then raises onValueChanged. The focus is shared with UiSystem: focused_ is
 * changed before UiSystem is told, so when UiSystem deactivates another field in turn, the calls
 * end there.
 */
#include "engine/ui/InputField.h"

#include <cctype>

#include "engine/core/Binder.h"
#include "engine/core/Scene.h"
#include "engine/text/Utf8.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void InputField::Bind(Binder& b) {
    Selectable::Bind(b);
    b.Field("text", text_);
    b.Field("textComponent", textComponent);
    b.Field("placeholder", placeholder);
    b.Field("characterLimit", characterLimit);
    b.Field("contentType", contentType);
    b.Field("lineType", lineType);
}

void InputField::Start() {
    Refresh();
}

void InputField::Update() {
    if (focused_) caretTime_ += GetScene().GetTime().unscaledDeltaTime;
    Refresh();
}

void InputField::OnDisable() {
    if (focused_) DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::SetText(const std::string& text) {
    // OnTextInput calls this even when every character was refused; this test keeps such input
    // from raising a change event.
    if (text == text_) return;
    text_ = text;
    Refresh();
    onValueChanged.Raise(text_);
}

void InputField::ActivateInputField() {
    if (focused_ || !IsInteractable()) return;
    focused_ = true;
    selectAll_ = false;
    caretTime_ = 0.0f;
    UiSystem::SetFocus(this);
    Refresh();
}

void InputField::DeactivateInputField() {
    // Together with clearing focused_ first, this makes each period of focus raise onEndEdit once,
    // even if a listener calls back in here.
    if (!focused_) return;
    focused_ = false;
    composition_.clear();
    selectAll_ = false;
    UiSystem::ClearFocus(this);
    Refresh();
    onEndEdit.Raise(text_);
}

void InputField::OnPointerClick(const PointerEventData&) {
    ActivateInputField();
}

bool InputField::Accepts(char32_t c, const std::u32string& current) const {
    if (c < 0x20 && c != U'\n') return false;
    if (c == U'\n' && lineType != InputLineType::MultiLineNewline) return false;
    const bool digit = c >= U'0' && c <= U'9';
    const bool ascii = c < 0x80;
    // The ascii test keeps isalpha within the range it is defined for. Every code point from 0x80
    // up counts as a letter, so an accented letter passes for Name but not for Alphanumeric.
    const bool letter = ascii ? std::isalpha(static_cast<int>(c)) != 0 : c > 0x7F;
    switch (contentType) {
        case InputContentType::Standard:
        case InputContentType::Password:
            return true;
        case InputContentType::IntegerNumber:
            return digit || (c == U'-' && current.empty());
        case InputContentType::DecimalNumber:
            // Judged against what was accepted so far: typing "1.2.3" leaves "1.23", and a minus
            // after the first character is dropped.
            return digit || (c == U'-' && current.empty()) ||
                   (c == U'.' && current.find(U'.') == std::u32string::npos);
        case InputContentType::Alphanumeric:
            return digit || (ascii && letter);
        case InputContentType::Name:
            return letter || c == U' ' || c == U'\'' || c == U'-';
        case InputContentType::EmailAddress:
            return digit || letter || c == U'@' || c == U'.' || c == U'_' || c == U'-' || c == U'+';
    }
    return true;
}

void InputField::OnTextInput(const std::string& utf8) {
    if (!focused_) return;
    composition_.clear();
    std::u32string current = selectAll_ ? std::u32string() : DecodeUtf8(text_);
    selectAll_ = false;
    bool ended = false;
    for (char32_t c : DecodeUtf8(utf8)) {
        // Tested before the limit, so Return still ends a full field. "ab\ncd" stores "ab", drops
        // the rest and ends the edit, with SetText called first so that onEndEdit carries the new
        // text.
        if (c == U'\n' && lineType != InputLineType::MultiLineNewline) {
            ended = true;
            break;
        }
        if (characterLimit > 0 && current.size() >= static_cast<size_t>(characterLimit)) break;
        if (Accepts(c, current)) current.push_back(c);
    }
    SetText(EncodeUtf8(current));
    if (ended) DeactivateInputField();
}

void InputField::OnComposition(const std::string& utf8) {
    if (!focused_) return;
    composition_ = utf8;
    Refresh();
}

void InputField::OnKey(const std::string& key) {
    if (!focused_) return;
    if (key == "SelectAll") {
        selectAll_ = !text_.empty();
    } else if (key == "Backspace" || key == "Delete") {
        if (!composition_.empty()) return;  // the IME edits its own composition
        if (selectAll_) {
            selectAll_ = false;
            SetText("");
        } else {
            // Works on a copy, because SetText must see a difference from text_ to raise the
            // event.
            std::string t = text_;
            PopBackUtf8(t);
            SetText(t);
        }
    } else if (key == "Return" || key == "Enter" || key == "KeypadEnter") {
        if (lineType == InputLineType::MultiLineNewline) {
            OnTextInput("\n");
        } else {
            DeactivateInputField();
        }
    } else if (key == "Escape") {
        DeactivateInputField();
    }
}

void InputField::Refresh() {
    std::string shown = text_;
    if (contentType == InputContentType::Password) shown = std::string(Utf8Length(text_), '*');
    shown += composition_;
    // The parity of half seconds since activation: 0.3 s gives 0 and shows the caret, 0.7 s gives
    // 1 and hides it.
    const bool caretOn = focused_ && static_cast<int>(caretTime_ * 2.0f) % 2 == 0;
    if (textComponent) textComponent->text = caretOn ? shown + "|" : shown;
    if (placeholder)
        placeholder->GetObject().SetActive(text_.empty() && composition_.empty() && !focused_);
}

}  // namespace engine
