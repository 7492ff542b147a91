// Picture stories: texts as written, pictures and portraits, speech at half volume that sets
// the page's length without the dialogue's extra two seconds, the next button, and the end.
#include "engine/core/Audio.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/AddressableManager.h"
#include "game/frontend/CutsceneManager.h"
#include "tests/frontend/FrontendFixture.h"

namespace game {
namespace {

// Builds short picture stories in code and checks what the player would see and hear on each page.
// SetUp boots a game, Make hangs the widgets and a CutsceneManager under one root object, and the
// tests then run frames so that pages turn. Make must come before the widget pointers are read,
// because it fills them. Speech supplies a silent clip of known length, and Speaking finds the
// source that is playing it.
class CutsceneManagerTest : public testing::FrontendFixture {
protected:
    void SetUp() override {
        FrontendFixture::SetUp();
        BootWith();
    }
    CutsceneManager* Make(std::vector<CutscenePage> pages) {
        engine::GameObject* root = scene->CreateObject("TestCutscene");
        text = scene->CreateObject("Text", root)->AddComponent<engine::Text>();
        picture = scene->CreateObject("Picture", root)->AddComponent<engine::Image>();
        portrait = scene->CreateObject("Portrait", root)->AddComponent<engine::Image>();
        next = scene->CreateObject("Next", root)->AddComponent<engine::Button>();
        auto* c = root->AddComponent<CutsceneManager>();
        c->pages = std::move(pages);
        c->text = text;
        c->image = picture;
        c->characterImage = portrait;
        c->nextButton = next;
        return c;
    }
    std::shared_ptr<const engine::Asset> Speech(double seconds) {
        auto clip = std::make_shared<engine::AudioClip>();
        clip->sampleRate = 8000;
        clip->channels = 1;
        // With one channel at 8000 samples a second the sample count sets the length: 2.0 seconds
        // gives 16000 zeros.
        clip->samples.assign(static_cast<size_t>(seconds * 8000), 0);
        auto asset = std::make_shared<engine::Asset>();
        asset->name = "TestStorySpeech";
        asset->kind = "audio";
        asset->data = clip;
        AddressableManager::Instance()->commonAudioClips[asset->name] = asset;
        return asset;
    }
    engine::AudioSource* Speaking() {
        std::vector<engine::AudioSource*> sources;
        scene->FindObjectsOfType(sources);
        for (engine::AudioSource* s : sources) {
            // The clip is checked before its name because a source may have none. A source that
            // still holds the clip but has stopped does not count.
            if (s->clip && s->clip->name == "TestStorySpeech" && s->IsPlaying()) return s;
        }
        return nullptr;
    }
    engine::Text* text = nullptr;
    engine::Image* picture = nullptr;
    engine::Image* portrait = nullptr;
    engine::Button* next = nullptr;
};

TEST_F(CutsceneManagerTest, PagesShowTheirTextAsWrittenWithTheirPictures) {
    CutscenePage first;
    first.text = "The wall held* for one more night.";  // shown exactly, no key, no comma swap
    first.image = catalogue->Resolve("Background_Title", "sprite");
    first.characterImage = catalogue->Resolve("Portrait_Refugee", "sprite");
    first.minDuration = 0.5f;
    CutscenePage second;
    second.text = "Dawn.";
    second.image = catalogue->Resolve("Background_Menu", "sprite");
    second.minDuration = 0.5f;
    CutsceneManager* c = Make({first, second});
    Frames(2);
    EXPECT_EQ(text->text, first.text);
    EXPECT_EQ(picture->sprite, first.image);
    EXPECT_FLOAT_EQ(portrait->color.a, 1.0f);
    ASSERT_TRUE(FramesUntil([&] { return c->CurrentPage() == 1; }, 2.0f));
    Frames(1);
    EXPECT_EQ(text->text, "Dawn.");
    EXPECT_EQ(picture->sprite, second.image);
    // The second page sets no characterImage, so the first page's portrait has to turn fully
    // transparent.
    EXPECT_FLOAT_EQ(portrait->color.a, 0.0f);
    ASSERT_TRUE(FramesUntil([&] { return c->Finished(); }, 2.0f));
    EXPECT_FALSE(c->GetObject().IsDestroyed()) << "the story's owner removes it";
}

TEST_F(CutsceneManagerTest, SpeechSetsTheLengthAtHalfVolumeAndNextCutsItShort) {
    CutscenePage page;
    page.text = "Listen.";
    page.minDuration = 1.0f;
    page.speech = Speech(2.0);
    // Both pages share one clip, so finding it again after the page turn shows that the second
    // page started its own speech.
    CutsceneManager* c = Make({page, page});
    Frames(2);
    ASSERT_TRUE(Speaking());
    EXPECT_FLOAT_EQ(Speaking()->volume, CutsceneManager::kSpeechVolume);
    // Two seconds of speech, no more: the first page is over after about 2 s, not 4.
    Frames(static_cast<int>(1.9f * 60));
    // By now 116 frames have run, about 1.93 s. That is past the 1 s minimum, so the speech is
    // what holds the page. Twelve more make 128 frames, about 2.13 s, just past its end.
    EXPECT_EQ(c->CurrentPage(), 0u);
    Frames(12);
    EXPECT_EQ(c->CurrentPage(), 1u);
    Frames(2);
    ASSERT_TRUE(Speaking());
    // On the last page, next ends the whole story along with the speech.
    Press(next);
    Frames(3);
    EXPECT_FALSE(Speaking());
    EXPECT_TRUE(c->Finished());
}

}  // namespace
}  // namespace game
