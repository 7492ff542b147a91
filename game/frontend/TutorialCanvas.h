#pragma once
// The how-to-play page reached from the title: a static explanation with a back button.
#include "game/core/UIBase.h"

namespace engine {
class Button;
}

namespace game {

class TutorialCanvas : public UIBase {
public:
    engine::Button* backButton = nullptr;

    void Bind(engine::Binder& b) override;
    void Start() override;

    void BackButton_Clicked();
};

}  // namespace game
