/*
 * Turns button clicks into changes of GameSettings and shows the result. Start connects the
 * buttons and fills the texts; each volume or language handler reads the current value, asks
 * SettingsRules for the next one, hands it to GameSettings and ends with Refresh, which reads the
 * values back. The popup holds no copy of the settings, so its texts follow what GameSettings
 * reports.
 */
#include "game/frontend/SettingsCanvas.h"

#include "engine/core/Binder.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/GameSettings.h"
#include "game/core/LanguageManager.h"

namespace game {

void SettingsCanvas::Bind(engine::Binder& b) {
    UIBase::Bind(b);
    b.Field("musicDownButton", musicDownButton);
    b.Field("musicUpButton", musicUpButton);
    b.Field("musicVolumeText", musicVolumeText);
    b.Field("effectsDownButton", effectsDownButton);
    b.Field("effectsUpButton", effectsUpButton);
    b.Field("effectsVolumeText", effectsVolumeText);
    b.Field("languageButton", languageButton);
    b.Field("languageText", languageText);
    b.Field("closeButton", closeButton);
}

void SettingsCanvas::Start() {
    ConnectButtons<SettingsCanvas>(
        this,
        {
            {musicDownButton, &SettingsCanvas::MusicDownButton_Clicked},
            {musicUpButton, &SettingsCanvas::MusicUpButton_Clicked},
            {effectsDownButton, &SettingsCanvas::EffectsDownButton_Clicked},
            {effectsUpButton, &SettingsCanvas::EffectsUpButton_Clicked},
            {languageButton, &SettingsCanvas::LanguageButton_Clicked},
            {closeButton, &SettingsCanvas::CloseButton_Clicked},
        },
        true);
    // The texts would otherwise keep the template's words until the first click.
    Refresh();
}

// Without GameSettings the texts stay as they are. Each text is optional, and the language name
// also needs LanguageManager.
void SettingsCanvas::Refresh() {
    GameSettings* settings = GameSettings::Instance();
    if (!settings) return;
    const Settings& s = settings->Current();
    if (musicVolumeText) musicVolumeText->text = SettingsRules::VolumeLabel(s.musicVolume);
    if (effectsVolumeText) effectsVolumeText->text = SettingsRules::VolumeLabel(s.effectsVolume);
    LanguageManager* languages = LanguageManager::Instance();
    if (languageText && languages) {
        languageText->text = languages->GetName(SettingsRules::LanguageNameKey(s.language));
    }
}

void SettingsCanvas::MusicDownButton_Clicked() {
    PlayClickSound();
    if (GameSettings* settings = GameSettings::Instance()) {
        // StepVolume is given a direction, -1 or +1, and not an amount; the size of the step is
        // decided there.
        settings->SetMusicVolume(SettingsRules::StepVolume(settings->Current().musicVolume, -1));
    }
    Refresh();
}

void SettingsCanvas::MusicUpButton_Clicked() {
    PlayClickSound();
    if (GameSettings* settings = GameSettings::Instance()) {
        settings->SetMusicVolume(SettingsRules::StepVolume(settings->Current().musicVolume, +1));
    }
    Refresh();
}

void SettingsCanvas::EffectsDownButton_Clicked() {
    if (GameSettings* settings = GameSettings::Instance()) {
        settings->SetEffectsVolume(
            SettingsRules::StepVolume(settings->Current().effectsVolume, -1));
    }
    PlayClickSound();  // after the change, so the click is heard at the new volume
    Refresh();
}

void SettingsCanvas::EffectsUpButton_Clicked() {
    if (GameSettings* settings = GameSettings::Instance()) {
        settings->SetEffectsVolume(
            SettingsRules::StepVolume(settings->Current().effectsVolume, +1));
    }
    PlayClickSound();
    Refresh();
}

void SettingsCanvas::LanguageButton_Clicked() {
    PlayClickSound();
    if (GameSettings* settings = GameSettings::Instance()) {
        // Set before Refresh, so that the language's name is looked up after the change and not
        // before it.
        settings->SetLanguage(SettingsRules::NextLanguage(settings->Current().language));
    }
    Refresh();
}

void SettingsCanvas::CloseButton_Clicked() {
    // A second click that arrives before the object is gone stops here, so the sound plays once
    // and Destroy is called once. Nothing resets closed_, as this popup is not used again.
    if (closed_) return;
    closed_ = true;
    PlayClickSound();
    GetScene().Destroy(&GetObject());
}

}  // namespace game
