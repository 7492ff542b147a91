#pragma once
// The end of a lost wave: its title says why it was lost (the wall fell, the wave was given up,
// or the horde stood out of reach), a sombre sting plays, there is no reward, and the popup
// confirms itself after three seconds of game time.
#include "game/core/UIBase.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

class BattleEndDefeatedPopupCanvas : public UIBase {
public:
    engine::Button* confirmButton = nullptr;
    engine::Text* titleText = nullptr;
    float autoConfirmDelay = 3.0f;

    void Bind(engine::Binder& b) override;
    void Awake() override;
    void Start() override;
    void ConfirmButton_Clicked();

private:
    engine::Routine ConfirmLater();
    bool confirmed_ = false;
};

}  // namespace game
