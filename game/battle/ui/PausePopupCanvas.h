#pragma once
// The pause screen: the game stands still until it is closed, then runs on at the chosen speed.
#include "game/core/UIBase.h"

namespace engine {
class Button;
}

namespace game {

class PausePopupCanvas : public UIBase {
public:
    engine::Button* confirmButton = nullptr;

    void Bind(engine::Binder& b) override;
    void Start() override;
    void ConfrimButton_Clicked();

private:
    bool closed_ = false;
};

}  // namespace game
