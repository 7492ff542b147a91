#pragma once
// The story introduction: a video in English or Korean (by the player's language) played with
// the music off, and a back button to the title.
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

    void BackButton_Clicked();
};

}  // namespace game
