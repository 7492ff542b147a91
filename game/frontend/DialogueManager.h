#pragma once
// A speech-bubble screen that plays its pages and removes itself. Each page's text is a key of
// the language table, typed out letter by letter in the player's language and font, with the
// speaker's portrait, an optional speech clip and sounds. The next button ends the running
// page; on the last page it ends the dialogue, which may then move the tutorial on.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/core/Enums.h"
#include "game/core/LanguageManager.h"
#include "game/core/UIBase.h"
#include "game/data/TableRecords.h"
#include "game/frontend/CutscenePage.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

class DialogueManager : public UIBase {
public:
    // Added to the timer on every typing step, and the wait between steps.
    static constexpr float kTypingStep = 0.025f;
    // Typing sounds are at least this far apart on the page's timer.
    static constexpr float kTypingSoundGap = 0.1f;
    // A page with speech lasts at least the clip and this long after it.
    static constexpr float kAfterSpeech = 2.0f;

    std::vector<CutscenePage> pages;
    engine::Text* text = nullptr;
    engine::Image* characterImage = nullptr;
    engine::Button* nextButton = nullptr;
    bool shouldBreak = false;
    bool automaticClose = false;
    TutorialState tutorialNextState = TutorialState::None;
    bool playTypingSound = true;
    // A dialogue of the battle scene: leaving the battle for the front-line menu ends it as if its
    // pages had run out (the tutorial moves on), so it does not follow the player to other
    // screens.
    bool closeOnBattleExit = false;
    LanguageManager::LanguageMode languageMode = LanguageManager::LanguageMode::English;
    LanguageFontAssetData fontData;
    std::string fontAssetName;
    std::string fullText;

    void Bind(engine::Binder& b) override;
    void Start() override;
    void OnDestroy() override;

    void NextButton_Clicked();

    // Which page is playing (pages.size() once all have run), and whether it has ended itself.
    size_t CurrentPage() const { return page_; }
    bool Closed() const { return closed_; }
    // Typing sounds started (for tests).
    int TypingSoundCount() const { return typingSounds_; }
    // The timer of the page that ran last, when it ended.
    float LastPageTime() const { return lastPageTime_; }

private:
    engine::Routine Play();
    // The page's text and font in the dialogue's language; false when the key or the
    // language's font row is missing.
    bool Localise(const CutscenePage& page);
    void ApplyPortrait(const CutscenePage& page);
    // Moves the tutorial on (once) and removes the dialogue.
    void Close();
    void BattleExited();

    size_t page_ = 0;
    bool closed_ = false;
    bool listensToBattleExit_ = false;
    int typingSounds_ = 0;
    float lastPageTime_ = 0.0f;
};

}  // namespace game
