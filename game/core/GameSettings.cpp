/*
 * Keeps the player's settings in memory, loaded from the save on first use through Current. Each
 * setter follows the same path: make sure the save has been read, change the value in memory, put
 * volume or language into effect, then store that one key and raise the change event. Volumes are
 * pushed to the sound buses on every load, while the language is pushed only by Reload and
 * SetLanguage, because the language manager asks for it itself when it wakes.
 */
#include "game/core/GameSettings.h"

#include <algorithm>

#include "engine/core/Audio.h"
#include "engine/core/Binder.h"
#include "engine/core/Log.h"
#include "engine/core/SaveStore.h"
#include "engine/core/Services.h"
#include "game/core/DataAccess.h"
#include "game/core/LanguageManager.h"

namespace game {
namespace {

// Divides as float, so 75 gives 0.75; an integer division would turn everything below 100 into 0.
float Fraction(int32_t percent) {
    return static_cast<float>(percent) / 100.0f;
}

}  // namespace

void GameSettings::Bind(engine::Binder& b) {
    b.Field("musicVolume", settings_.musicVolume);
    b.Field("effectsVolume", settings_.effectsVolume);
    b.Field("language", settings_.language);
    b.Field("frameRateCap", settings_.frameRateCap);
}

void GameSettings::Awake() {
    Current();
}

const Settings& GameSettings::Current() {
    if (!loaded_) Load();
    return settings_;
}

// Clearing the flag alone would leave the old values in effect until the next Current call, so the
// load runs here at once.
void GameSettings::Reload() {
    loaded_ = false;
    Load();
    ApplyLanguage();
}

void GameSettings::Load() {
    loaded_ = true;
    engine::SaveStore* store = engine::Services::Get().saveStore;
    settings_ = SettingsRules::Read(
        [store](std::string_view key) -> std::optional<std::string> {
            // With no save store every key reads as absent, the same answer as for a key that was
            // never written.
            if (!store) return std::nullopt;
            return store->Get(kUserDataRoot, key);
        },
        [](const std::string& error) { engine::Log::Error(error); });
    ApplyVolumes();
}

// The caller has already changed the value in memory, so a missing store or a failed commit costs
// only persistence: the new value stays for this run and the event is still raised.
void GameSettings::Store(SettingType key, const std::string& text) {
    engine::SaveStore* store = engine::Services::Get().saveStore;
    if (store) {
        store->Set(kUserDataRoot, engine::NameOf(key), text);
        std::string error;
        if (!store->Commit(kUserDataRoot, &error)) {
            engine::Log::Error("setting " + std::string(engine::NameOf(key)) +
                               " applies for now but could not be saved: " + error);
        }
    }
    settingsChangedEvent.Raise();
}

void GameSettings::SetMusicVolume(int32_t percent) {
    // Reading the save must come before the change: a later first load would replace the whole of
    // settings_, and ApplyVolumes would send an effects volume that was never read.
    Current();
    settings_.musicVolume = std::clamp(percent, 0, 100);
    ApplyVolumes();
    Store(SettingType::MusicVolume, SettingsRules::Text(settings_.musicVolume));
}

void GameSettings::SetEffectsVolume(int32_t percent) {
    Current();
    settings_.effectsVolume = std::clamp(percent, 0, 100);
    ApplyVolumes();
    Store(SettingType::EffectsVolume, SettingsRules::Text(settings_.effectsVolume));
}

void GameSettings::SetLanguage(LanguageSetting language) {
    Current();
    settings_.language = language;
    ApplyLanguage();
    Store(SettingType::Language, SettingsRules::Text(language));
}

void GameSettings::SetFrameRateCap(int32_t framesPerSecond) {
    Current();
    // Zero and negative values skip the clamp, which could otherwise raise them to the minimum
    // cap: -5 is stored as 0.
    settings_.frameRateCap = framesPerSecond <= 0
                                 ? 0
                                 : std::clamp(framesPerSecond, SettingsRules::kMinFrameRateCap,
                                              SettingsRules::kMaxFrameRateCap);
    Store(SettingType::FrameRateCap, SettingsRules::Text(settings_.frameRateCap));
}

void GameSettings::ApplyVolumes() const {
    engine::AudioBusVolumes& buses = engine::AudioBusVolumes::Get();
    buses.Set(engine::AudioBus::Music, Fraction(settings_.musicVolume));
    buses.Set(engine::AudioBus::Effects, Fraction(settings_.effectsVolume));
}

void GameSettings::ApplyLanguage() const {
    LanguageManager* languages = LanguageManager::Instance();
    // A forced language wins over the setting; the player's choice is still stored by SetLanguage,
    // but the texts do not change.
    if (!languages || languages->forceLanguage) return;
    languages->SetLanguage(
        SettingsRules::LanguageFor(settings_.language, engine::Services::Get().systemLanguage));
}

}  // namespace game
