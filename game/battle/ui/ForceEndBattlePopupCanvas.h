#pragma once
// Asks whether to give up the running wave (the game stands still meanwhile). Giving up loses the
// wave as if the wall had fallen; cancelling resumes it at the chosen speed.
#include "game/core/UIBase.h"

namespace engine {
class Button;
}

namespace game {

class ForceEndBattlePopupCanvas : public UIBase {
public:
    engine::Button* cancelButton = nullptr;
    engine::Button* confirmButton = nullptr;

    void Bind(engine::Binder& b) override;
    void Start() override;
    void ConfirmButton_Clicked();
    void CancelButton_Clicked();

private:
    bool closed_ = false;
};

}  // namespace game
