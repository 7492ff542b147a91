/*
 * Runs a picture story as a single coroutine. For each page Play starts the sounds, sets the text
 * and pictures, and then waits frame by frame until the page's time is over or shouldBreak is
 * raised. The next button does no more than raise that flag, so the routine alone moves through
 * the pages. Finished turns true after the last one.
 */
#include "game/frontend/CutsceneManager.h"

#include <algorithm>

#include "engine/core/Audio.h"
#include "engine/core/Binder.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/ObjectPooler.h"

namespace game {

void CutsceneManager::Bind(engine::Binder& b) {
    UIBase::Bind(b);
    b.Field("pages", pages);
    b.Field("text", text);
    b.Field("image", image);
    b.Field("characterImage", characterImage);
    b.Field("nextButton", nextButton);
    b.Field("shouldBreak", shouldBreak);
}

void CutsceneManager::Start() {
    if (nextButton) nextButton->onClick.Subscribe(this, &CutsceneManager::NextButton_Clicked);
    StartRoutine(Play());
}

void CutsceneManager::NextButton_Clicked() {
    PlayClickSound();
    shouldBreak = true;
}

engine::Routine CutsceneManager::Play() {
    ObjectPooler* pooler = ObjectPooler::Instance();
    for (page_ = 0; page_ < pages.size(); ++page_) {
        const CutscenePage& page = pages[page_];
        float timer = 0.0f;
        // Cleared for each page, so one click ends one page and does not carry over to the next.
        shouldBreak = false;
        float duration = page.minDuration;
        engine::Ref<engine::GameObject> speech;
        if (page.speech) {
            // The page lasts at least as long as its speech: a minimum of 2 with a 3.5 second clip
            // gives 3.5, with a 1 second clip it stays 2.
            duration = std::max(duration, static_cast<float>(ClipLength(page.speech)));
            if (pooler) {
                speech.Reset(pooler->SpawnFromPool_Audio(
                    ObjectTag::OneShot_Audio, page.speech->name, kSpeechVolume, 0.0f, 0.0f, true));
            }
        }
        if (page.soundsFX_BG.audioClip) {
            engine::Log::Debug(page.soundsFX_BG.audioClip->name);
            if (pooler) {
                pooler->SpawnFromPool_Audio(ObjectTag::BG_Audio, page.soundsFX_BG.audioClip->name,
                                            page.soundsFX_BG.volume, 0.0f, 0.0f, true);
            }
        }
        if (text) text->text = page.text;
        if (image) image->sprite = page.image;
        // A missing portrait is hidden through its alpha alone, so the alpha has to return to 1
        // for a later page that has one.
        if (characterImage) {
            if (page.characterImage) {
                characterImage->sprite = page.characterImage;
                characterImage->color.a = 1.0f;
            } else {
                characterImage->color.a = 0.0f;
            }
        }
        while (timer <= duration) {
            if (shouldBreak) {
                if (engine::GameObject* o = speech.Get()) {
                    if (auto* source = o->GetComponent<engine::AudioSource>()) source->Stop();
                }
                break;
            }
            timer += GetScene().GetTime().deltaTime;
            co_await engine::NextFrame{};
        }
        // After a click the next page begins a frame later, not in the frame that ended this one.
        co_await engine::NextFrame{};
    }
    finished_ = true;
}

}  // namespace game
