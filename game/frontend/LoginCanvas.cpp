/*
 * Connects the title screen's buttons to handlers that play the click sound and then request a
 * scene through one shared helper. The scene manager is looked up at each click, so none is held
 * here.
 */
#include "game/frontend/LoginCanvas.h"

#include "engine/core/Binder.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "game/core/GameSceneManager.h"

namespace game {
namespace {

void Go(SceneState state) {
    // Without a scene manager the request is dropped and the title screen stays.
    if (GameSceneManager* scenes = GameSceneManager::Instance()) scenes->SceneTransition(state);
}

}  // namespace

void LoginCanvas::Bind(engine::Binder& b) {
    UIBase::Bind(b);
    b.Field("startButton", startButton);
    b.Field("introButton", introButton);
    b.Field("tutorialButton", tutorialButton);
}

void LoginCanvas::Start() {
    // A button left unbound is skipped, so a layout may leave out any of the three.
    if (startButton) startButton->onClick.Subscribe(this, &LoginCanvas::StartButton_Clicked);
    if (introButton) introButton->onClick.Subscribe(this, &LoginCanvas::IntroButton_Clicked);
    if (tutorialButton)
        tutorialButton->onClick.Subscribe(this, &LoginCanvas::TutorialButton_Clicked);
}

void LoginCanvas::StartButton_Clicked() {
    PlayClickSound();
    Go(SceneState::MainMenu);
}

void LoginCanvas::IntroButton_Clicked() {
    PlayClickSound();
    engine::Log::Debug("Intro");
    Go(SceneState::Intro);
}

void LoginCanvas::TutorialButton_Clicked() {
    PlayClickSound();
    Go(SceneState::Tutorial);
}

}  // namespace game
