/*
 * Translates one text widget from the language tables. Start applies the current language and
 * subscribes to the language manager, whose event runs Apply again on each change, and OnDestroy
 * ends that subscription. Apply reads all its inputs afresh each time, so it can be repeated
 * freely.
 */
#include "game/core/Language.h"

#include "engine/core/Binder.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/core/DataAccess.h"
#include "game/core/LanguageManager.h"

namespace game {

void Language::Bind(engine::Binder& b) {
    b.Field("dataName", dataName);
    b.Field("mode", mode);
    b.Field("FontOnlyFontType", FontOnlyFontType);
}

void Language::Start() {
    Apply();
    if (LanguageManager* languages = LanguageManager::Instance()) {
        languages->languageChangedEvent.Subscribe(this, &Language::Apply);
        // Remembers the manager subscribed to, so that OnDestroy leaves that same one and does
        // nothing if Start found none.
        manager_.Reset(languages);
    }
}

void Language::OnDestroy() {
    if (auto* languages = static_cast<LanguageManager*>(manager_.Get())) {
        languages->languageChangedEvent.Unsubscribe(this, &Language::Apply);
    }
}

void Language::Apply() {
    auto* text = GetComponent<engine::Text>();
    LanguageManager* languages = LanguageManager::Instance();
    DataAccess* data = DataAccess::Get();
    if (!text || !languages || !data) return;
    using LM = LanguageManager::LanguageMode;

    // This mode is handled before the key lookup, so such a widget needs no dataName and keeps its
    // own text.
    if (mode == Mode::FontOnly) {
        appliedFont_ = languages->FontOf(FontOnlyFontType);
        text->fontName = appliedFont_;
        return;
    }
    const LanguageData* row = data->FindLanguage(dataName);
    if (!row) {
        engine::Log::Error("the language table has no key \"" + dataName + "\" (on " +
                           GetObject().Path() + ")");
        // An unknown key leaves the widget's text and font as they were.
        return;
    }
    // English is the starting choice and stays for any mode other than Korean or Russian; text and
    // font column must be switched together.
    const std::string* words = &row->english;
    const std::string* fontColumn = &row->englishFontAsset;
    if (languages->languageMode == LM::Korean) {
        words = &row->korean;
        fontColumn = &row->koreanFontAsset;
    } else if (languages->languageMode == LM::Russian) {
        words = &row->russian;
        fontColumn = &row->russianFontAsset;
    }
    text->text = *words;
    // From here on only the font changes, so TextOnly widgets keep theirs and appliedFont_ stays
    // as it was.
    if (mode == Mode::TextOnly) return;

    appliedFont_ = languages->ResolveFont(*fontColumn);
    engine::Log::Debug("fontAssetName: " + appliedFont_);
    if (languages->languageMode == LM::Korean) engine::Log::Debug("Korean_____________________");
    if (languages->languageMode == LM::Russian) engine::Log::Debug("Russian");
    text->fontName = appliedFont_;
}

}  // namespace game
