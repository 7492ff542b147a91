#pragma once
// The residential menu: into the houses, onto the gathering square, or back to the main menu.
// Both ways in make the residential scene and then ask its manager for that view.
#include "game/core/UIBase.h"
#include "game/settlement/ResidentialManager.h"

namespace game {

class ResidentialMenuCanvas : public UIBase {
public:
    engine::Button* enterButton = nullptr;
    engine::Button* gatherButton = nullptr;
    engine::Button* returnButton = nullptr;

    void Bind(engine::Binder& b) override;
    void Start() override;

    void EnterButton_Clicked();
    void GatherButton_Clicked();
    void ReturnButton_Clicked();

private:
    void Open(ResidentialManager::ResidentialMode mode);
};

}  // namespace game
