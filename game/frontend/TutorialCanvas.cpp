/*
 * Silences the music when the page starts; the back button then plays the click and asks the scene
 * manager for the Login state. A missing button or manager just skips its step.
 */
#include "game/frontend/TutorialCanvas.h"

#include "engine/core/Binder.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "game/core/GameSceneManager.h"
#include "game/frontend/MusicSwitch.h"

namespace game {

void TutorialCanvas::Bind(engine::Binder& b) {
    UIBase::Bind(b);
    b.Field("backButton", backButton);
}

void TutorialCanvas::Start() {
    SwitchOffMusic(GetScene());
    if (backButton) backButton->onClick.Subscribe(this, &TutorialCanvas::BackButton_Clicked);
}

void TutorialCanvas::BackButton_Clicked() {
    PlayClickSound();
    if (GameSceneManager* scenes = GameSceneManager::Instance())
        scenes->SceneTransition(SceneState::Login);
}

}  // namespace game
