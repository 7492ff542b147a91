#pragma once
// The end of a lost wave: no reward; the popup confirms itself after three seconds of game time.
#include "game/core/UIBase.h"

namespace engine {
class Button;
}

namespace game {

class BattleEndDefeatedPopupCanvas : public UIBase {
public:
    engine::Button* confirmButton = nullptr;
    float autoConfirmDelay = 3.0f;

    void Bind(engine::Binder& b) override;
    void Start() override;
    void ConfirmButton_Clicked();

private:
    engine::Routine ConfirmLater();
    bool confirmed_ = false;
};

}  // namespace game
