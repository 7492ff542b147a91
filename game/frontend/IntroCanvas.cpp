/*
 * Shows the introduction by activating one of two video objects, and leaves for the login scene
 * when the back button is clicked. Start silences the music, picks the video from the language
 * mode and connects the button last.
 */
#include "game/frontend/IntroCanvas.h"

#include "engine/core/Binder.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "game/core/GameSceneManager.h"
#include "game/core/LanguageManager.h"
#include "game/frontend/MusicSwitch.h"

namespace game {

void IntroCanvas::Bind(engine::Binder& b) {
    UIBase::Bind(b);
    b.Field("backButton", backButton);
    b.Field("video_english", video_english);
    b.Field("video_korean", video_korean);
}

void IntroCanvas::Start() {
    SwitchOffMusic(GetScene());
    // Both are hidden first, so whatever the scene left active, at most one video shows
    // afterwards.
    if (video_english) video_english->SetActive(false);
    if (video_korean) video_korean->SetActive(false);
    LanguageManager* languages = LanguageManager::Instance();
    // With no language manager, or in a mode other than Korean, the English video is chosen.
    const bool korean =
        languages && languages->languageMode == LanguageManager::LanguageMode::Korean;
    engine::GameObject* shown = korean ? video_korean : video_english;
    if (shown) shown->SetActive(true);
    if (backButton) backButton->onClick.Subscribe(this, &IntroCanvas::BackButton_Clicked);
}

void IntroCanvas::BackButton_Clicked() {
    PlayClickSound();
    if (GameSceneManager* scenes = GameSceneManager::Instance())
        scenes->SceneTransition(SceneState::Login);
}

}  // namespace game
