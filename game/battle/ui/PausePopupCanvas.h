#pragma once
// The pause screen: the game stands still until it is closed, then runs on at the chosen speed.
// Besides "continue" it offers "give up" (the wave is lost, as with the force-end button) and
// "settings" (the settings popup over it; the game stays paused).
#include <memory>

#include "game/core/UIBase.h"

namespace engine {
class Button;
}

namespace game {

class PausePopupCanvas : public UIBase {
public:
    engine::Button* confirmButton = nullptr;
    engine::Button* giveUpButton = nullptr;
    engine::Button* settingsButton = nullptr;
    std::shared_ptr<const engine::Asset> settingsPopup;  // template

    void Bind(engine::Binder& b) override;
    void Start() override;
    void ConfrimButton_Clicked();
    void GiveUpButton_Clicked();
    void SettingsButton_Clicked();

private:
    bool closed_ = false;
};

}  // namespace game
