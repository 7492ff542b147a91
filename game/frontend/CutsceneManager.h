#pragma once
// A picture-story screen: plays its pages (a full picture, a portrait, a text shown as written,
// speech and a background sound) one after the other. The next button ends the running page.
// After the last page the story ends; whoever made the screen removes it.
#include <vector>

#include "game/core/UIBase.h"
#include "game/frontend/CutscenePage.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

class CutsceneManager : public UIBase {
public:
    // Speech plays at this volume under the pictures.
    static constexpr float kSpeechVolume = 0.5f;

    std::vector<CutscenePage> pages;
    engine::Text* text = nullptr;
    engine::Image* image = nullptr;
    engine::Image* characterImage = nullptr;
    engine::Button* nextButton = nullptr;
    bool shouldBreak = false;

    void Bind(engine::Binder& b) override;
    void Start() override;

    void NextButton_Clicked();

    size_t CurrentPage() const { return page_; }
    bool Finished() const { return finished_; }

private:
    engine::Routine Play();
    size_t page_ = 0;
    bool finished_ = false;
};

}  // namespace game
