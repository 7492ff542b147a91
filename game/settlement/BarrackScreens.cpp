/*
 * Turns the buttons of the barracks menu and of the barracks scene's top bar into scene
 * transitions and camera moves. Both canvases connect their buttons in Start, and each handler
 * plays the click before it acts. The top bar also looks up the scene's BarrackManager in Start
 * and hands that manager's resourceUpdateEvent to the inherited balance display.
 */
#include "game/settlement/BarrackScreens.h"

#include "engine/core/Binder.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "game/core/GameSceneManager.h"
#include "game/settlement/BarrackEnvironment.h"
#include "game/settlement/BarrackManager.h"

namespace game {
namespace {

void Go(SceneState state) {
    if (GameSceneManager* scenes = GameSceneManager::Instance()) scenes->SceneTransition(state);
}

}  // namespace

void BarrackMenuCanvas::Bind(engine::Binder& b) {
    UIBase::Bind(b);
    b.Field("enterButton", enterButton);
    b.Field("returnButton", returnButton);
}

void BarrackMenuCanvas::Start() {
    ConnectButtons<BarrackMenuCanvas>(this,
                                      {{enterButton, &BarrackMenuCanvas::EnterButton_Clicked},
                                       {returnButton, &BarrackMenuCanvas::ReturnButton_Clicked}},
                                      true);
}

void BarrackMenuCanvas::EnterButton_Clicked() {
    PlayClickSound();
    Go(SceneState::BarrackManager);
}

void BarrackMenuCanvas::ReturnButton_Clicked() {
    PlayClickSound();
    Go(SceneState::MainMenu);
}

void BarrackTopCanvas::Start() {
    ConnectButtons<BarrackTopCanvas>(this,
                                     {{backButton, &BarrackTopCanvas::BackButton_Clicked},
                                      {cameraButton, &BarrackTopCanvas::CameraButton_Clicked}},
                                     true);
    manager_ = BarrackManager::Find(GetScene());
    // The plain pointer is what gets called; this reference to the same manager tells later
    // whether it still exists.
    managerRef_.Reset(manager_);
    FollowBalances(manager_, manager_ ? &manager_->resourceUpdateEvent : nullptr);
}

void BarrackTopCanvas::BackButton_Clicked() {
    PlayClickSound();
    Go(SceneState::Barrack);
}

void BarrackTopCanvas::CameraButton_Clicked() {
    PlayClickSound();
    // The click sounds even when the manager was not found or has since gone; only the camera move
    // is dropped.
    if (!manager_ || !managerRef_) return;
    if (BarrackEnvironment* environment = manager_->Environment())
        environment->SetNextCameraTransform();
}

}  // namespace game
