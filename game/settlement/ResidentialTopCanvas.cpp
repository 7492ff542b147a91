/*
 * Start finds the scene's manager and follows its resource event for the balances. The button
 * handlers then either leave for the residential menu or pass a camera request to the view the
 * manager holds.
 */
#include "game/settlement/ResidentialTopCanvas.h"

#include "engine/core/Scene.h"
#include "game/core/GameSceneManager.h"
#include "game/settlement/ResidentialCommMeeting.h"
#include "game/settlement/ResidentialEnvironment.h"
#include "game/settlement/ResidentialManager.h"

namespace game {

void ResidentialTopCanvas::Start() {
    ConnectButtons<ResidentialTopCanvas>(
        this,
        {{backButton, &ResidentialTopCanvas::BackButton_Clicked},
         {cameraButton, &ResidentialTopCanvas::CameraButton_Clicked}},
        true);
    manager_ = ResidentialManager::Find(GetScene());
    managerRef_.Reset(manager_);
    FollowBalances(manager_, manager_ ? &manager_->resourceUpdateEvent : nullptr);
}

void ResidentialTopCanvas::BackButton_Clicked() {
    PlayClickSound();
    if (GameSceneManager* scenes = GameSceneManager::Instance())
        scenes->SceneTransition(SceneState::Residential);
}

void ResidentialTopCanvas::CameraButton_Clicked() {
    PlayClickSound();
    // manager_ is a plain pointer that stays set after its target is gone, so managerRef_ is
    // tested as well before it is used.
    if (!manager_ || !managerRef_) return;
    if (manager_->residentialEnvironment)
        manager_->residentialEnvironment->SetNextCameraTransform();
    else if (manager_->residential_commMeeting)
        manager_->residential_commMeeting->SetNextCameraTransform();
}

}  // namespace game
