/*
 * Plays one of two story videos with the music off and goes back to the title when it ends or the
 * back button is clicked. Start picks the video and subscribes to its end, and OnDestroy undoes
 * that subscription through the object kept in watched_. Both ways out meet in ReturnToTitle,
 * which acts only while the scene state is still Intro.
 */
#include "game/frontend/IntroCanvas.h"

#include "engine/core/Binder.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "game/core/GameSceneManager.h"
#include "game/core/LanguageManager.h"
#include "game/frontend/MusicSwitch.h"
#ifdef BULWARK_HAS_VIDEO
#include "engine/video/VideoPlayer.h"
#endif

namespace game {

void IntroCanvas::Bind(engine::Binder& b) {
    UIBase::Bind(b);
    b.Field("backButton", backButton);
    b.Field("video_english", video_english);
    b.Field("video_korean", video_korean);
}

void IntroCanvas::Start() {
    SwitchOffMusic(GetScene());
    if (video_english) video_english->SetActive(false);
    if (video_korean) video_korean->SetActive(false);
    LanguageManager* languages = LanguageManager::Instance();
    // Without a language manager this is false, so the English video is the default.
    const bool korean =
        languages && languages->languageMode == LanguageManager::LanguageMode::Korean;
    engine::GameObject* shown = korean ? video_korean : video_english;
    if (shown) shown->SetActive(true);
    WatchEnd(shown, true);
    if (backButton) backButton->onClick.Subscribe(this, &IntroCanvas::BackButton_Clicked);
}

void IntroCanvas::OnDestroy() {
    // The remembered object is used instead of choosing by language again, so a language changed
    // meanwhile cannot unsubscribe the wrong player. Null is fine here: WatchEnd returns early.
    WatchEnd(watched_.Get(), false);
}

// Does nothing for a null object or one without a player. In a build without BULWARK_HAS_VIDEO it
// is empty, so the back button is the only way out.
void IntroCanvas::WatchEnd(engine::GameObject* video, bool on) {
#ifdef BULWARK_HAS_VIDEO
    auto* player = video ? video->GetComponent<engine::VideoPlayer>() : nullptr;
    if (!player) return;
    if (on) {
        player->loopPointReached.Subscribe(this, &IntroCanvas::VideoEnded);
        watched_.Reset(video);
    } else {
        player->loopPointReached.Unsubscribe(this, &IntroCanvas::VideoEnded);
        watched_.Reset(nullptr);
    }
#else
    (void)video;
    (void)on;
#endif
}

void IntroCanvas::BackButton_Clicked() {
    PlayClickSound();
    ReturnToTitle();
}

void IntroCanvas::VideoEnded() {
    ReturnToTitle();
}

void IntroCanvas::ReturnToTitle() {
    // The film's end and the back button in one frame leave once.
    GameSceneManager* scenes = GameSceneManager::Instance();
    if (scenes && scenes->currentSceneState == SceneState::Intro)
        scenes->SceneTransition(SceneState::Login);
}

}  // namespace game
