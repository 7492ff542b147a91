#pragma once
// The owner of the player's settings: music and effects volume, language and the frame cap. It
// reads them from the save when it wakes, applies them at once (the sound buses, the language of
// every text on screen) and writes each change under its own key, committed at once. Screens
// only show the settings and ask for changes.
#include "engine/core/Event.h"
#include "game/core/SettingsRules.h"
#include "game/core/Singleton.h"

namespace game {

class GameSettings : public Singleton<GameSettings> {
public:
    // Raised after any setting changed (already applied and stored).
    engine::Event<> settingsChangedEvent;

    // The values in effect, readable by name (scripts, tests); written only through the setters.
    void Bind(engine::Binder& b) override;
    void Awake() override;

    // The settings in effect, read from the save on first use.
    const Settings& Current();

    void SetMusicVolume(int32_t percent);
    void SetEffectsVolume(int32_t percent);
    void SetLanguage(LanguageSetting language);
    void SetFrameRateCap(int32_t framesPerSecond);

    // Reads the save again and applies what it holds (a new run in the same process).
    void Reload();

private:
    void Load();
    void Store(SettingType key, const std::string& text);
    void ApplyVolumes() const;
    void ApplyLanguage() const;

    Settings settings_;
    bool loaded_ = false;
};

}  // namespace game
