#pragma once
// The top bar of both residential views: the camp's gold, gems, grain and residents (re-read
// whenever the residential manager's resourceUpdateEvent is raised), the way back to the
// residential menu, and the camera button, which takes the open view's next viewpoint.
#include "game/settlement/CampTopBar.h"

namespace game {

class ResidentialManager;

class ResidentialTopCanvas : public CampTopBar {
public:
    void Start() override;

    void BackButton_Clicked();
    void CameraButton_Clicked();

private:
    ResidentialManager* manager_ = nullptr;
    engine::Ref<engine::Component> managerRef_;
};

}  // namespace game
