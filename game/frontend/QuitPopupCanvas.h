#pragma once
// "Leave the game?": asked by the back key on the title and the main menu. Quit ends the run
// (on a phone, the activity finishes); cancel, or the back key again, closes the question.
#include "game/core/UIBase.h"

namespace engine {
class Button;
}

namespace game {

class QuitPopupCanvas : public UIBase {
public:
    engine::Button* quitButton = nullptr;
    engine::Button* cancelButton = nullptr;

    void Bind(engine::Binder& b) override;
    void Start() override;
    void QuitButton_Clicked();
    void CancelButton_Clicked();

private:
    bool closed_ = false;
};

}  // namespace game
