#pragma once
// The story introduction: a video in English or Korean (by the player's language) played with
// the music off, and a back button to the title. When the film ends the player is taken back to
// the title, where the introduction is started from.
#include "game/core/UIBase.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace game {

class IntroCanvas : public UIBase {
public:
    engine::Button* backButton = nullptr;
    engine::GameObject* video_english = nullptr;
    engine::GameObject* video_korean = nullptr;

    void Bind(engine::Binder& b) override;
    void Start() override;
    void OnDestroy() override;

    void BackButton_Clicked();
    // The film has reached its end.
    void VideoEnded();

private:
    void ReturnToTitle();
    void WatchEnd(engine::GameObject* video, bool on);
    engine::Ref<engine::GameObject> watched_;
};

}  // namespace game
