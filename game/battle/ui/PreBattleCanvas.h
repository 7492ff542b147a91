#pragma once
// A single start button that starts the next wave.
#include "game/core/UIBase.h"

namespace engine {
class Button;
}

namespace game {

class PreBattleCanvas : public UIBase {
public:
    engine::Button* startButton = nullptr;

    void Bind(engine::Binder& b) override;
    void Start() override;
    void StartButton_Clicked();
};

}  // namespace game
