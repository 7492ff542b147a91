#pragma once
// The settings popup, opened from the main menu and from the pause popup: music and effects
// volume in steps of ten, the language (the device's, English, Korean, Russian) and a close
// button. Every change applies at once and is kept in the save (GameSettings owns the values;
// this screen only shows them and asks).
#include "game/core/UIBase.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

class SettingsCanvas : public UIBase {
public:
    engine::Button* musicDownButton = nullptr;
    engine::Button* musicUpButton = nullptr;
    engine::Text* musicVolumeText = nullptr;
    engine::Button* effectsDownButton = nullptr;
    engine::Button* effectsUpButton = nullptr;
    engine::Text* effectsVolumeText = nullptr;
    engine::Button* languageButton = nullptr;
    engine::Text* languageText = nullptr;
    engine::Button* closeButton = nullptr;

    void Bind(engine::Binder& b) override;
    void Start() override;

    void MusicDownButton_Clicked();
    void MusicUpButton_Clicked();
    void EffectsDownButton_Clicked();
    void EffectsUpButton_Clicked();
    void LanguageButton_Clicked();
    void CloseButton_Clicked();

    // Shows the settings in effect.
    void Refresh();

private:
    bool closed_ = false;
};

}  // namespace game
