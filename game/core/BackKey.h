#pragma once
// The back key. BackKeyTarget marks, in a screen's template, the button a back press stands
// for; BackKey (a manager) reads the key each frame and presses the frontmost marked button
// through the button's own click, so a locked or hidden button stays locked or hidden. With no
// marked button on screen, the title and the main menu ask whether to leave the game.
#include <memory>

#include "engine/core/Component.h"
#include "game/core/Singleton.h"

namespace engine {
class Asset;
class Button;
}  // namespace engine

namespace game {

// On a button's object: a back press presses this button.
class BackKeyTarget : public engine::Component {
public:
    // The canvas order the button is drawn at (0 without a canvas).
    int SortingOrder() const;
};

class BackKey : public Singleton<BackKey> {
public:
    std::shared_ptr<const engine::Asset> quitPopup;  // template: "leave the game?"

    void Bind(engine::Binder& b) override;
    void Update() override;

    // One back press: what the key does now. Gives the button pressed (null when none).
    engine::Button* Press();
    // How many presses asked whether to quit (for tests and scripts).
    int32_t quitQuestions = 0;
};

}  // namespace game
