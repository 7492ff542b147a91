/*
 * Keeps a text widget's content ending in the end character and its font able to draw what may be
 * typed. Awake finds the widget, then both per-frame hooks run Complete, which can repeat freely
 * because the character is added only when absent. The static helpers work on plain strings and
 * need no component.
 */
#include "game/frontend/InvisibleEndCharacter.h"

#include <string>

#include "engine/core/Binder.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/frontend/NameRules.h"

namespace game {

void InvisibleEndCharacter::Bind(engine::Binder& b) {
    b.Field("inputField", inputField);
    b.Field("text", text);
}

void InvisibleEndCharacter::Awake() {
    // Bound fields win; the lookups only fill gaps. The entry must be resolved first, since its
    // textComponent is the preferred source of the text.
    if (!inputField) inputField = GetComponent<engine::InputField>();
    if (!text && inputField) text = inputField->textComponent;
    if (!text) text = GetComponent<engine::Text>();
}

namespace {

bool EndsWithEndCharacter(const std::string& shown) {
    const std::string_view end = NameRules::kEndCharacterUtf8;
    // The size test comes first because the subtraction is unsigned: a 2-byte string minus the
    // 3-byte character would wrap. "Kim" with its end character is 6 bytes, so the comparison
    // starts at offset 3.
    return shown.size() >= end.size() &&
           shown.compare(shown.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

std::string InvisibleEndCharacter::WithEndCharacter(std::string shown) {
    if (!EndsWithEndCharacter(shown)) shown += NameRules::kEndCharacterUtf8;
    return shown;
}

std::string InvisibleEndCharacter::WithoutEndCharacter(std::string shown) {
    // Removes one end character at most; a second one before it would stay.
    if (EndsWithEndCharacter(shown))
        shown.resize(shown.size() - NameRules::kEndCharacterUtf8.size());
    return shown;
}

void InvisibleEndCharacter::Update() {
    Complete();
}

void InvisibleEndCharacter::LateUpdate() {
    Complete();
}

void InvisibleEndCharacter::Complete() {
    if (!text) return;
    text->text = WithEndCharacter(std::move(text->text));
    CompleteFont();
}

void InvisibleEndCharacter::CompleteFont() {
    std::shared_ptr<engine::Font> font = text->GetFont();
    // Both hooks come here every frame, so the faces are tested once per font and again only when
    // the widget gets a different one. The stored pointer is only compared, never dereferenced.
    if (!font || font.get() == fontChecked_) return;
    fontChecked_ = font.get();
    engine::FontLibrary& fonts = engine::UiSystem::Fonts();
    // DejaVu Sans draws the zero width space (as nothing) and Latin and Cyrillic; NanumSquare
    // draws Hangul.
    const struct {
        char32_t sample;
        const char* face;
    } needs[] = {{NameRules::kEndCharacter, "DejaVuSans"}, {U'\uAC00', "NanumSquareR"}};
    for (const auto& need : needs) {
        // One sample character stands for its whole script; a font that already has a face for it
        // gets no fallback.
        if (font->FaceFor(need.sample)) continue;
        if (std::shared_ptr<engine::Font> extra = fonts.Get(need.face)) font->AddFallback(extra);
    }
}

}  // namespace game
