#pragma once
// The title screen: start (into the main menu), the story introduction, and the how-to-play
// page.
#include "game/core/UIBase.h"

namespace engine {
class Button;
}

namespace game {

class LoginCanvas : public UIBase {
public:
    engine::Button* startButton = nullptr;
    engine::Button* introButton = nullptr;
    engine::Button* tutorialButton = nullptr;

    void Bind(engine::Binder& b) override;
    void Start() override;

    void StartButton_Clicked();
    void IntroButton_Clicked();
    void TutorialButton_Clicked();
};

}  // namespace game
