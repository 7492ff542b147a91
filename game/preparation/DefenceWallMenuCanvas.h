#pragma once
// The front-line menu, shown over the wall scene between battles: enter the battle, open the
// wall and skill upgrades, or return to the main menu. During the tutorial it leaves only the
// button the player is meant to press usable, glowing.
#include "engine/core/Component.h"
#include "game/core/UIBase.h"

namespace engine {
class Button;
}

namespace game {

class TutorialManager;

class DefenceWallMenuCanvas : public UIBase {
public:
    engine::Button* enterButton = nullptr;
    engine::Button* returnButton = nullptr;
    engine::Button* upgradeButton = nullptr;
    TutorialManager* tutorialManager = nullptr;

    void Bind(engine::Binder& b) override;
    void Start() override;
    void OnDestroy() override;

    void EnterButton_Clicked();
    void UpgradeButton_Clicked();
    void ReturnButton_Clicked();
    // The tutorial's step at the wall: only the enter button is left, glowing.
    void Tutorial_DefensiveWall_Enter();

private:
    engine::Ref<engine::Component> tutorial_;
};

}  // namespace game
