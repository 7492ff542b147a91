// Dialogues: pages typed out in the player's language and font, their length with speech, the
// next button on a middle and on the last page, closing by itself, typing sounds, portraits,
// and pages that cannot or need not be shown.
#include <algorithm>

#include "engine/core/Audio.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/AddressableManager.h"
#include "game/core/GameSceneManager.h"
#include "game/data/DataManager.h"
#include "game/frontend/DialogueManager.h"
#include "game/frontend/TutorialManager.h"
#include "tests/frontend/FrontendFixture.h"

namespace game {
namespace {

using LM = LanguageManager::LanguageMode;
using TS = TutorialState;

// Runs dialogues in a booted game and checks their text, timing, sounds and effect on the
// tutorial. Make builds the widgets and the DialogueManager, Page and Clip supply what it shows
// and plays, and Localised works out the text it should end up with. Tests set language, sounds or
// tutorial state before running frames, since the dialogue picks them up once it starts. Where a
// test loops over cases, it destroys a dialogue that is still there and runs a frame, so that the
// next case starts alone.
class DialogueManagerTest : public testing::FrontendFixture {
protected:
    void SetUp() override {
        FrontendFixture::SetUp();
        BootWith();
        data = DataManager::Instance();
        ASSERT_TRUE(data);
    }
    // A dialogue built in code with the widgets it drives; it starts on the next frame.
    DialogueManager* Make(std::vector<CutscenePage> pages, bool automaticClose = false,
                          TS next = TS::None) {
        engine::GameObject* root = scene->CreateObject("TestDialogue");
        text = scene->CreateObject("Text", root)->AddComponent<engine::Text>();
        portrait = scene->CreateObject("Portrait", root)->AddComponent<engine::Image>();
        next_ = scene->CreateObject("Next", root)->AddComponent<engine::Button>();
        auto* d = root->AddComponent<DialogueManager>();
        // The fields can be filled after AddComponent because the dialogue does not start until a
        // frame runs. Callers use the same gap to set further options, such as playTypingSound.
        d->pages = std::move(pages);
        d->text = text;
        d->characterImage = portrait;
        d->nextButton = next_;
        d->automaticClose = automaticClose;
        d->tutorialNextState = next;
        return d;
    }
    // Unlike a cutscene page, the text here is a key into the language table, not the words to
    // show.
    CutscenePage Page(std::string key, float minDuration = 1.0f) {
        CutscenePage p;
        p.text = std::move(key);
        p.minDuration = minDuration;
        return p;
    }
    // A clip of `seconds` of silence offered to the sound pool under `name`.
    std::shared_ptr<const engine::Asset> Clip(const std::string& name, double seconds) {
        auto clip = std::make_shared<engine::AudioClip>();
        clip->sampleRate = 8000;
        clip->channels = 1;
        clip->samples.assign(static_cast<size_t>(seconds * 8000), 0);
        auto asset = std::make_shared<engine::Asset>();
        asset->name = name;
        asset->kind = "audio";
        asset->data = clip;
        // A second clip under the same name replaces the first in this map, so the cases of a loop
        // can reuse one name.
        AddressableManager::Instance()->commonAudioClips[name] = asset;
        return asset;
    }
    engine::AudioSource* PlayingClip(const std::string& name) {
        std::vector<engine::AudioSource*> sources;
        scene->FindObjectsOfType(sources);
        for (engine::AudioSource* s : sources) {
            if (s->clip && s->clip->name == name && s->IsPlaying()) return s;
        }
        return nullptr;
    }
    // Gives the finished line to compare with: the row's text for the language, with each stored
    // "*" turned back into a comma. Modes other than Korean and Russian use the English text. The
    // key must be in the table.
    std::string Localised(const std::string& key, LM mode) {
        const LanguageData* row = data->languageDataMapping.Find(key);
        EXPECT_TRUE(row) << key;
        std::string t = mode == LM::Korean    ? row->korean
                        : mode == LM::Russian ? row->russian
                                              : row->english;
        std::replace(t.begin(), t.end(), '*', ',');
        return t;
    }
    DataManager* data = nullptr;
    engine::Text* text = nullptr;
    engine::Image* portrait = nullptr;
    engine::Button* next_ = nullptr;
};

TEST_F(DialogueManagerTest, LinesAreTypedInThePlayersLanguageAndFontWithCommasRestored) {
    const std::string key = "Tutorial_Welcome_Text_1";  // written with "*" for its comma
    struct Case {
        LM mode;
        const char* font;
    };
    for (Case c : {Case{LM::English, "DejaVuSans"}, Case{LM::Korean, "NanumSquareR"},
                   Case{LM::Russian, "DejaVuSans"}}) {
        SCOPED_TRACE(NameOf(c.mode));
        SetLanguage(c.mode);
        // The 30 second minimum keeps the page up for longer than the 20 seconds allowed for
        // typing.
        DialogueManager* d = Make({Page(key, 30.0f)});
        Frames(2);
        const std::string expected = Localised(key, c.mode);
        // A line without a comma would pass the checks below even if the dialogue did no
        // replacing, so the test insists on one.
        ASSERT_NE(expected.find(','), std::string::npos);
        EXPECT_EQ(expected.find('*'), std::string::npos);
        // Sizes are in bytes, which still works for Korean and Russian: a partly typed line has
        // fewer bytes than the whole.
        EXPECT_LT(text->text.size(), expected.size()) << "typed letter by letter";
        ASSERT_TRUE(FramesUntil([&] { return text->text == expected; }, 20.0f)) << text->text;
        EXPECT_EQ(d->fullText, expected);
        EXPECT_EQ(text->fontName, c.font);
        scene->Destroy(&d->GetObject());
        Frames(1);
    }
}

TEST_F(DialogueManagerTest, APageLastsItsMinimumOrItsSpeechAndTwoSeconds) {
    struct Case {
        float minDuration;
        double speech;  // seconds, 0 for none
        float lasts;    // the timer passes this
    };
    // The length is the larger of the minimum and the speech plus two seconds. No speech leaves 1;
    // 3 s of speech gives max(1, 5) = 5; with a minimum of 6 it is max(6, 5) = 6.
    for (Case c : {Case{1.0f, 0.0, 1.0f}, Case{1.0f, 3.0, 5.0f}, Case{6.0f, 3.0, 6.0f}}) {
        SCOPED_TRACE(c.speech);
        CutscenePage page = Page("Tutorial_Welcome_Text_1", c.minDuration);
        if (c.speech > 0) page.speech = Clip("TestSpeech", c.speech);
        DialogueManager* d = Make({page, Page("Tutorial_Welcome_Text_2", 30.0f)});
        // The limit is only a ceiling, here 8, 20 and 23 seconds. The second page lasts 30, so the
        // index stays at 1 while the first page's time is read.
        ASSERT_TRUE(FramesUntil([&] { return d->CurrentPage() == 1; }, c.lasts * 3 + 5));
        // The timer moves by the frame time and the typing step each time.
        const float step = 1.0f / 60.0f + DialogueManager::kTypingStep;
        EXPECT_GT(d->LastPageTime(), c.lasts);
        // The page ends on the first step that takes the timer past its length, so it can
        // overshoot by one step at most. The 1e-4 allows for float rounding.
        EXPECT_LE(d->LastPageTime(), c.lasts + step + 1e-4f);
        scene->Destroy(&d->GetObject());
        Frames(1);
    }
}

TEST_F(DialogueManagerTest, NextOnAMiddlePageEndsItAndItsSpeech) {
    // Neither the 30 second minimum nor the 10 seconds of speech can run out in this test, so the
    // press alone can turn the page.
    CutscenePage first = Page("Tutorial_ResourceManagementExplain_Text_1", 30.0f);
    first.speech = Clip("TestSpeech", 10.0);
    DialogueManager* d = Make({first, Page("Tutorial_ResourceManagementExplain_Text_2", 30.0f)});
    Frames(10);
    ASSERT_TRUE(PlayingClip("TestSpeech"));
    const std::string partial = text->text;
    EXPECT_LT(partial.size(), d->fullText.size()) << "still typing";
    Press(next_);
    // The limit of 0.2 s is 12 frames, so the page has to turn promptly after the press.
    ASSERT_TRUE(FramesUntil([&] { return d->CurrentPage() == 1; }, 0.2f));
    EXPECT_FALSE(PlayingClip("TestSpeech"));
    Frames(10);
    EXPECT_EQ(d->fullText, Localised("Tutorial_ResourceManagementExplain_Text_2", LM::English));
    EXPECT_FALSE(d->Closed());
}

TEST_F(DialogueManagerTest, NextOnTheLastPageEndsTheDialogueAndMovesTheTutorialOnce) {
    TutorialManager& tutorial = Tutorial();
    int moved = 0;
    // The handler counts calls, so moving the tutorial twice would show up even though the final
    // state would look the same. It captures a local by reference and has to be unsubscribed
    // before the test returns.
    tutorial.tutorial_Welcome_Show_DefensiveWall.Subscribe(this, [&] { ++moved; });
    DialogueManager* d = Make({Page("Tutorial_Welcome_Text_3", 30.0f)}, false,
                              TS::Tutorial_Welcome_Show_DefensiveWall);
    // This reference turns false once the dialogue is deleted, so it can be tested where the raw
    // pointer could not be used.
    engine::Ref<DialogueManager> alive(d);
    Frames(5);
    Press(next_);
    Frames(3);
    EXPECT_FALSE(alive) << "the dialogue removed itself";
    EXPECT_TRUE(DialogueNames().empty());
    EXPECT_EQ(tutorial.currentState, TS::Tutorial_Welcome_Show_DefensiveWall);
    EXPECT_EQ(moved, 1);
    tutorial.tutorial_Welcome_Show_DefensiveWall.Unsubscribe(this);
}

TEST_F(DialogueManagerTest, AfterTheLastPageItClosesItselfOnlyWhenToldTo) {
    TutorialManager& tutorial = Tutorial();
    for (bool automaticClose : {true, false}) {
        SCOPED_TRACE(automaticClose);
        // The automatic case moves the tutorial on, so the starting state is set again for each
        // case.
        tutorial.currentState = TS::Tutorial_DefensiveWall_Enter_2;
        DialogueManager* d = Make({Page("Tutorial_DefensiveWall_Enter_2_Text_1", 0.5f)},
                                  automaticClose, TS::Tutorial_DefensiveWall_Enter_2_2);
        engine::Ref<DialogueManager> alive(d);
        // Four seconds is far more than the half-second page needs, so a dialogue still present
        // has stayed by choice and not for lack of time.
        Frames(4 * 60);
        EXPECT_EQ(!alive, automaticClose);
        EXPECT_EQ(DialogueNames().empty(), automaticClose);
        EXPECT_EQ(tutorial.currentState, automaticClose ? TS::Tutorial_DefensiveWall_Enter_2_2
                                                        : TS::Tutorial_DefensiveWall_Enter_2);
        if (!automaticClose) {
            // It stays with its last page and no longer answers the next button.
            const std::string shown = text->text;
            EXPECT_FALSE(shown.empty());
            Press(next_);
            Frames(5);
            EXPECT_FALSE(d->Closed());
            EXPECT_EQ(tutorial.currentState, TS::Tutorial_DefensiveWall_Enter_2);
            EXPECT_EQ(text->text, shown);
            scene->Destroy(&d->GetObject());
            Frames(1);
        }
    }
}

// A dialogue of the battle ends when the battle is left for the front-line menu (moving the
// tutorial on as its end would), so it does not follow the player; one that is not marked, or a
// notification after it has ended, changes nothing.
TEST_F(DialogueManagerTest, ABattleDialogueEndsWhenTheBattleIsLeft) {
    TutorialManager& tutorial = Tutorial();
    GameSceneManager* scenes = GameSceneManager::Instance();
    ASSERT_TRUE(scenes);
    for (bool closeOnBattleExit : {true, false}) {
        SCOPED_TRACE(closeOnBattleExit);
        tutorial.currentState = TS::Tutorial_DefensiveWall_Enter_2;
        // The page lasts 30 seconds and only a few frames run, so automaticClose cannot be what
        // ends the dialogue here. Leaving the battle is the only cause left.
        DialogueManager* d = Make({Page("Tutorial_DefensiveWall_Enter_2_Text_1", 30.0f)}, true,
                                  TS::Tutorial_DefensiveWall_Enter_2_2);
        d->closeOnBattleExit = closeOnBattleExit;
        engine::Ref<DialogueManager> alive(d);
        Frames(5);
        scenes->FrontLineExitEventTrigger();
        Frames(2);
        EXPECT_EQ(!alive, closeOnBattleExit);
        EXPECT_EQ(tutorial.currentState, closeOnBattleExit ? TS::Tutorial_DefensiveWall_Enter_2_2
                                                           : TS::Tutorial_DefensiveWall_Enter_2);
        if (alive) {
            scene->Destroy(&d->GetObject());
            Frames(1);
        }
        // Nothing listens any more once the dialogue is gone.
        tutorial.currentState = TS::Tutorial_DefensiveWall_Enter_2;
        scenes->FrontLineExitEventTrigger();
        Frames(1);
        EXPECT_EQ(tutorial.currentState, TS::Tutorial_DefensiveWall_Enter_2);
    }
}

TEST_F(DialogueManagerTest, TypingSoundsAreSpacedAndStopWithTheText) {
    const std::string key = "Tutorial_ResourceManagementExplain_Text_1";
    for (bool sounds : {true, false}) {
        SCOPED_TRACE(sounds);
        DialogueManager* d = Make({Page(key, 30.0f)});
        d->playTypingSound = sounds;
        // Before the dialogue starts both strings are empty and therefore equal. Without the check
        // on fullText the wait would end at once, before a letter was typed.
        ASSERT_TRUE(
            FramesUntil([&] { return !d->fullText.empty() && text->text == d->fullText; }, 20.0f));
        const int typed = d->TypingSoundCount();
        // One more second passes with the 30 second page still open, so the count is tested on a
        // waiting dialogue and not on a closed one.
        Frames(60);
        EXPECT_EQ(d->TypingSoundCount(), typed) << "no sounds once the text is complete";
        if (!sounds) {
            EXPECT_EQ(typed, 0);
        } else {
            // One step moves the timer by a frame and the typing step; sounds need 0.1 between.
            const float step = 1.0f / 60.0f + DialogueManager::kTypingStep;
            const size_t letters = Localised(key, LM::English).size();
            const int steps = static_cast<int>(letters) - 1;
            // The time covered by all steps divided by the gap gives how many gaps fit. One is
            // added because the first sound needs no gap before it.
            const int most = static_cast<int>(steps * step / DialogueManager::kTypingSoundGap) + 1;
            EXPECT_GT(typed, 0);
            EXPECT_LE(typed, most);
            EXPECT_LT(typed, steps / 2) << "not one per letter";
        }
        scene->Destroy(&d->GetObject());
        Frames(1);
    }
}

TEST_F(DialogueManagerTest, APageWithoutAPortraitHidesThePreviousOne) {
    CutscenePage first = Page("Tutorial_Welcome_Text_1", 0.3f);
    first.characterImage = catalogue->Resolve("Portrait_Engineer", "sprite");
    // If the picture did not resolve, the first page would itself be one without a portrait and
    // the test would prove nothing.
    ASSERT_TRUE(first.characterImage);
    DialogueManager* d = Make({first, Page("Tutorial_Welcome_Text_2", 30.0f)});
    Frames(3);
    EXPECT_EQ(portrait->sprite, first.characterImage);
    EXPECT_FLOAT_EQ(portrait->color.a, 1.0f);
    ASSERT_TRUE(FramesUntil([&] { return d->CurrentPage() == 1; }, 5.0f));
    Frames(2);
    // The portrait is hidden by its alpha, so that is what is checked, not whether the sprite was
    // cleared.
    EXPECT_FLOAT_EQ(portrait->color.a, 0.0f);
}

TEST_F(DialogueManagerTest, AMissingKeyStopsTheDialogueAtThatPage) {
    // Only log entries from here on are searched, so an earlier message cannot satisfy the check
    // at the end.
    const uint64_t since = engine::Log::NextIndex();
    DialogueManager* d = Make({Page("Tutorial_Welcome_Text_1", 0.2f), Page("NoSuchDialogueLine"),
                               Page("Tutorial_Welcome_Text_2")},
                              true, TS::Tutorial_Finished);
    Frames(3 * 60);
    // Three seconds is ample for the 0.2 s first page. The index stays at 1, so the bad page is
    // not skipped, and despite automaticClose the dialogue neither closes nor moves the tutorial
    // to its next state.
    EXPECT_EQ(d->CurrentPage(), 1u);
    EXPECT_FALSE(d->Closed());
    EXPECT_EQ(Tutorial().currentState, TS::Tutorial_Welcome);
    EXPECT_TRUE(engine::Log::Contains("NoSuchDialogueLine", engine::LogLevel::Error, since));
}

TEST_F(DialogueManagerTest, AnEmptyLineEndsItsPageAtOnce) {
    // The row exists with its fonts named and its three texts empty. That sets it apart from a
    // missing key: the dialogue goes on to the next page instead of stopping.
    LanguageData empty;
    empty.englishFontAsset = empty.koreanFontAsset = empty.russianFontAsset = "Default";
    ASSERT_TRUE(data->languageDataMapping.Add("TestEmptyLine", empty));
    DialogueManager* d =
        Make({Page("TestEmptyLine", 30.0f), Page("Tutorial_Welcome_Text_2", 30.0f)});
    Frames(1);  // starts
    Frames(3);
    EXPECT_EQ(d->CurrentPage(), 1u);
    // A frame alone is about 0.0167 s, so a time below 0.01 means the page ended before its timer
    // took a single step, whatever its 30 second minimum.
    EXPECT_LT(d->LastPageTime(), 0.01f);
}

}  // namespace
}  // namespace game
