/*
 * Runs a menu of three buttons that Start connects. Two of them go through Open, which switches to
 * the residential scene and then tells that scene's manager which view to build; the third goes
 * back to the main menu.
 */
#include "game/settlement/ResidentialMenuCanvas.h"

#include "engine/core/Binder.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/core/GameSceneManager.h"

namespace game {

void ResidentialMenuCanvas::Bind(engine::Binder& b) {
    UIBase::Bind(b);
    b.Field("enterButton", enterButton);
    b.Field("gatherButton", gatherButton);
    b.Field("returnButton", returnButton);
}

void ResidentialMenuCanvas::Start() {
    ConnectButtons<ResidentialMenuCanvas>(
        this,
        {{enterButton, &ResidentialMenuCanvas::EnterButton_Clicked},
         {gatherButton, &ResidentialMenuCanvas::GatherButton_Clicked},
         {returnButton, &ResidentialMenuCanvas::ReturnButton_Clicked}},
        true);
}

void ResidentialMenuCanvas::Open(ResidentialManager::ResidentialMode mode) {
    PlayClickSound();
    GameSceneManager* scenes = GameSceneManager::Instance();
    if (!scenes) return;
    // The transition makes the residential scene at once; its manager then builds the view.
    scenes->SceneTransition(SceneState::ResidentialManager);
    // The lookup has to follow SceneTransition, because the manager belongs to the scene that call
    // makes. When none is found the scene has already changed, so the failure is logged and no
    // view is initialized.
    if (ResidentialManager* manager = ResidentialManager::Find(GetScene())) {
        manager->Initialize(mode);
    } else {
        engine::Log::Error("the residential scene has no ResidentialManager to open the " +
                           std::string(NameOf(mode)) + " view");
    }
}

void ResidentialMenuCanvas::EnterButton_Clicked() {
    Open(ResidentialManager::ResidentialMode::Environment);
}

void ResidentialMenuCanvas::GatherButton_Clicked() {
    Open(ResidentialManager::ResidentialMode::CommMeetingEnvironment);
}

void ResidentialMenuCanvas::ReturnButton_Clicked() {
    PlayClickSound();
    // Without a scene manager the press still clicks but leads nowhere, as in Open.
    if (GameSceneManager* scenes = GameSceneManager::Instance())
        scenes->SceneTransition(SceneState::MainMenu);
}

}  // namespace game
