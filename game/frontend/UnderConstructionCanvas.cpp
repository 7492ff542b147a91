/*
 * Wires the one exit of a placeholder screen: its back button plays the click and asks the scene
 * manager for MainMenu.
 */
#include "game/frontend/UnderConstructionCanvas.h"

#include "engine/core/Binder.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/GameSceneManager.h"

namespace game {

void UnderConstructionCanvas::Bind(engine::Binder& b) {
    UIBase::Bind(b);
    b.Field("backButton", backButton);
    b.Field("areaName", areaName);
    b.Field("notice", notice);
}

void UnderConstructionCanvas::Start() {
    // This class offers no other way out, so a missing button is logged with the object's path
    // instead of being passed over silently.
    if (!backButton) {
        engine::Log::Error(GetObject().Path() + ": the screen has no back button");
        return;
    }
    backButton->onClick.Subscribe(this, &UnderConstructionCanvas::BackButton_Clicked);
}

void UnderConstructionCanvas::BackButton_Clicked() {
    PlayClickSound();
    if (GameSceneManager* scenes = GameSceneManager::Instance())
        scenes->SceneTransition(SceneState::MainMenu);
}

}  // namespace game
