#pragma once
// The screens around the barracks: the barracks menu (scene state Barrack: in, or back to the
// main menu) and the top bar of the barracks scene (the camp's balances, the way back to the
// menu and the camera's next viewpoint).
#include "game/core/UIBase.h"
#include "game/settlement/CampTopBar.h"

namespace game {

class BarrackManager;

class BarrackMenuCanvas : public UIBase {
public:
    engine::Button* enterButton = nullptr;
    engine::Button* returnButton = nullptr;

    void Bind(engine::Binder& b) override;
    void Start() override;

    void EnterButton_Clicked();
    void ReturnButton_Clicked();
};

class BarrackTopCanvas : public CampTopBar {
public:
    void Start() override;

    void BackButton_Clicked();
    void CameraButton_Clicked();

private:
    BarrackManager* manager_ = nullptr;
    engine::Ref<engine::Component> managerRef_;
};

}  // namespace game
