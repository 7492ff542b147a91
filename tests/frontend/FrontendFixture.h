#pragma once
// A headless game with the manager scene booted to the title, plus what the front end's tests
// share: scene transitions that wait for their asset groups, the dialogues made available
// without loading a group, and finds.
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "game/core/Enums.h"
#include "game/core/LanguageManager.h"
#include "tests/game/GameFixture.h"

namespace engine {
class Button;
}

namespace game {

class DialogueManager;
class TutorialManager;

namespace testing {

class FrontendFixture : public GameFixture {
protected:
    // Boots with these saved values in place (a first start unless told otherwise).
    void BootWith(const std::vector<std::pair<std::string, std::string>>& saved = {});
    // Asks for a transition and runs the frames its group load takes.
    void Go(SceneState state);
    // Every dialogue template becomes a loaded scene asset, whatever group is loaded.
    void OfferAllDialogues();
    // The live dialogues, by object name.
    std::vector<std::string> DialogueNames() const;
    DialogueManager* Dialogue() const;
    // Removes every dialogue on screen (and runs the frame that deletes them).
    void ClearDialogues();
    // Runs frames until `done` holds or `seconds` of frames (at 60 per second) have run.
    bool FramesUntil(const std::function<bool()>& done, float seconds);
    // A press and release on the button, as a touch would give it.
    void Press(engine::Button* button);
    void SetLanguage(LanguageManager::LanguageMode mode);
    TutorialManager& Tutorial();

    template <class T>
    T* Find() const {
        return scene->FindObjectOfType<T>();
    }
};

}  // namespace testing
}  // namespace game
