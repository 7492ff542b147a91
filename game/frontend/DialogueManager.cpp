/*
 * Plays dialogue pages in a coroutine that types the text letter by letter. For each page Play
 * starts the sounds, has Localise fetch words and font from the language tables, sets the
 * portrait, and types until the page's time is over or shouldBreak is raised. A click on the last
 * page, a battle exit and the automatic end all lead to Close, which acts once: it hands the
 * tutorial its next state and destroys the object. A missing table row ends the routine without
 * Close.
 */
#include "game/frontend/DialogueManager.h"

#include <algorithm>

#include "engine/core/Audio.h"
#include "engine/core/Binder.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/text/Utf8.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameSceneManager.h"
#include "game/core/ObjectPooler.h"
#include "game/data/DataManager.h"
#include "game/frontend/TutorialManager.h"

namespace game {
namespace {

// Null means that nothing plays, for want of a pooler, a clip or a pooled object. Callers can
// store it as it is, because StopSound passes over an empty reference.
engine::GameObject* PlayOneShot(const std::shared_ptr<const engine::Asset>& clip, float volume) {
    ObjectPooler* pooler = ObjectPooler::Instance();
    if (!pooler || !clip) return nullptr;
    return pooler->SpawnFromPool_Audio(ObjectTag::OneShot_Audio, clip->name, volume, 0.0f, 0.0f,
                                       true);
}

void PlayBackground(const SoundFX& sound) {
    if (!sound.audioClip) return;
    engine::Log::Debug(sound.audioClip->name);
    if (ObjectPooler* pooler = ObjectPooler::Instance()) {
        pooler->SpawnFromPool_Audio(ObjectTag::BG_Audio, sound.audioClip->name, sound.volume, 0.0f,
                                    0.0f, true);
    }
}

void StopSound(const engine::Ref<engine::GameObject>& sound) {
    if (engine::GameObject* o = sound.Get()) {
        if (auto* source = o->GetComponent<engine::AudioSource>()) source->Stop();
    }
}

}  // namespace

void DialogueManager::Bind(engine::Binder& b) {
    UIBase::Bind(b);
    b.Field("pages", pages);
    b.Field("text", text);
    b.Field("characterImage", characterImage);
    b.Field("nextButton", nextButton);
    b.Field("shouldBreak", shouldBreak);
    b.Field("automaticClose", automaticClose);
    b.Field("tutorialNextState", tutorialNextState);
    b.Field("playTypingSound", playTypingSound);
    b.Field("closeOnBattleExit", closeOnBattleExit);
    b.Field("fontAssetName", fontAssetName);
    b.Field("fullText", fullText);
}

void DialogueManager::Start() {
    if (LanguageManager* languages = LanguageManager::Instance())
        languageMode = languages->languageMode;
    if (nextButton) nextButton->onClick.Subscribe(this, &DialogueManager::NextButton_Clicked);
    if (closeOnBattleExit) {
        if (GameSceneManager* scenes = GameSceneManager::Instance()) {
            scenes->frontLineExitEvent.Subscribe(this, &DialogueManager::BattleExited);
            listensToBattleExit_ = true;
        }
    }
    StartRoutine(Play());
}

// The flag is set only where Start really subscribed, so a dialogue that never listened leaves the
// event alone.
void DialogueManager::OnDestroy() {
    if (!listensToBattleExit_) return;
    listensToBattleExit_ = false;
    if (GameSceneManager* scenes = GameSceneManager::m_Instance.Get())
        scenes->frontLineExitEvent.Unsubscribe(this, &DialogueManager::BattleExited);
}

void DialogueManager::BattleExited() {
    if (closed_) return;
    engine::Log::Debug("the dialogue " + GetObject().name + " ends with the battle");
    Close();
}

void DialogueManager::NextButton_Clicked() {
    PlayClickSound();
    shouldBreak = true;
}

// Returns false when the text key or the font row is missing. Both checks come before the first
// member is written, so a failure leaves fullText, the font fields and the shown text as they
// were.
bool DialogueManager::Localise(const CutscenePage& page) {
    DataManager* data = DataManager::Instance();
    const LanguageData* row = data ? data->languageDataMapping.Find(page.text) : nullptr;
    if (!row) {
        engine::Log::Error("the dialogue " + GetObject().name +
                           " stops: the language table has "
                           "no key \"" +
                           page.text + "\"");
        return false;
    }
    using LM = LanguageManager::LanguageMode;
    // English is the starting choice and stays in place for modes other than Korean and Russian.
    std::string words = row->english;
    std::string font = row->englishFontAsset;
    if (languageMode == LM::Korean) {
        words = row->korean;
        font = row->koreanFontAsset;
    } else if (languageMode == LM::Russian) {
        words = row->russian;
        font = row->russianFontAsset;
    }
    // The language table cannot hold commas; dialogue lines write them as "*".
    std::replace(words.begin(), words.end(), '*', ',');
    const std::string_view fontRow = LanguageManager::FontRowOf(languageMode);
    const LanguageFontAssetData* fonts = data->languageFontAssetDataMapping.Find(fontRow);
    if (!fonts) {
        engine::Log::Error("the dialogue " + GetObject().name +
                           " stops: the language font table "
                           "has no row \"" +
                           std::string(fontRow) + "\"");
        return false;
    }
    fontData = *fonts;
    fontAssetName = font;
    engine::Log::Warning("_________________________" + fontAssetName);
    std::string chosen = fontAssetName;
    // The name from the table is either a role or a font. One containing "Default" or "Title" is
    // replaced by the language's font for that role, another is used as it stands. "Default" is
    // tested first and wins if both occur. fontAssetName keeps the table's name; only the text
    // element gets the resolved one.
    if (chosen.find("Default") != std::string::npos) {
        chosen = fontData.defaultFont;
    } else if (chosen.find("Title") != std::string::npos) {
        chosen = fontData.titleFont;
    }
    if (text) text->fontName = chosen;
    fullText = std::move(words);
    return true;
}

// Without a portrait only the alpha changes: the previous speaker's sprite stays assigned but
// cannot be seen.
void DialogueManager::ApplyPortrait(const CutscenePage& page) {
    if (!characterImage) return;
    if (page.characterImage) {
        characterImage->sprite = page.characterImage;
        characterImage->color.a = 1.0f;
    } else {
        characterImage->color.a = 0.0f;
    }
}

void DialogueManager::Close() {
    if (closed_) return;
    // Set before the work below, so a battle exit that follows a click on the last page neither
    // moves the tutorial on again nor destroys the object twice.
    closed_ = true;
    if (tutorialNextState != TutorialState::None) {
        if (TutorialManager* tutorial = TutorialManager::Instance())
            tutorial->SetStateTransition(tutorialNextState);
    }
    GetScene().Destroy(&GetObject());
}

engine::Routine DialogueManager::Play() {
    for (page_ = 0; page_ < pages.size(); ++page_) {
        const CutscenePage& page = pages[page_];
        const bool last = page_ + 1 == pages.size();
        float timer = 0.0f;
        shouldBreak = false;
        float duration = page.minDuration;
        engine::Ref<engine::GameObject> speech;
        if (page.speech) {
            // Speech extends the page beyond the clip itself: a minimum of 3 and a 4 second clip
            // give 4 plus kAfterSpeech, while a larger minimum stays.
            duration =
                std::max(duration, static_cast<float>(ClipLength(page.speech)) + kAfterSpeech);
            speech.Reset(PlayOneShot(page.speech, 1.0f));
        }
        PlayBackground(page.soundsFX_BG);
        if (!page.soundsFXs.empty())
            PlayOneShot(page.soundsFXs.front().audioClip, page.soundsFXs.front().volume);
        // Ends the whole routine, not just this page; Localise has already logged which key or row
        // is lacking.
        if (!Localise(page)) co_return;
        if (text) text->text.clear();
        ApplyPortrait(page);

        // Split into code points because cutting the UTF-8 bytes could break a letter apart: a
        // Korean syllable takes three bytes.
        const std::u32string letters = engine::DecodeUtf8(fullText);
        size_t k = 0;
        float lastTypingSound = 0.0f;
        // k stops at the last letter, so the loop goes on after the text is complete and holds the
        // page until its time is over. For "abc" k runs 0, 1, 2 and then stays at 2. An empty text
        // skips the loop altogether.
        while (timer <= duration && k < letters.size()) {
            if (text)
                text->text = engine::EncodeUtf8(std::u32string_view(letters).substr(0, k + 1));
            if (shouldBreak) {
                // On an earlier page a click only ends that page, even halfway through the typing,
                // and the next one follows.
                if (last) Close();
                StopSound(speech);
                break;
            }
            // Adds both the frame's delta and the typing step on each pass, so the timer is a
            // running sum and not a measurement of the wait below.
            timer += GetScene().GetTime().deltaTime + kTypingStep;
            // Typing sounds belong to letters still to come: with three letters they can play on
            // the first two passes, and the finished text is held in silence. lastTypingSound
            // keeps them more than kTypingSoundGap apart on the page's timer.
            if (k + 1 < letters.size()) {
                if (timer - lastTypingSound > kTypingSoundGap && playTypingSound) {
                    PlayTypingSound();
                    ++typingSounds_;
                    lastTypingSound = timer;
                }
                ++k;
            }
            co_await engine::WaitForSeconds{kTypingStep};
        }
        lastPageTime_ = timer;
        // Close may have run in the loop above or, through BattleExited, during a wait; no further
        // page may start after that.
        if (closed_) co_return;
        co_await engine::NextFrame{};
    }
    // Reached when the last page ends without a click, and also when there are no pages. Without
    // automaticClose the routine ends and the screen stays.
    if (automaticClose) Close();
}

}  // namespace game
