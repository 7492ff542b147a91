// The scene's AudioSource components mirrored onto the mixer: starts at the offset, restarts,
// stops, volume and loop, and sources that leave the scene stop playing.
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "engine/audio/SceneAudio.h"
#include "engine/core/AssetCatalogue.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {

// Plays AudioSource components in a scene and judges the result by the sound the mixer renders.
// Source() makes an object holding the shared clip, scene.Frame() lets the audio system carry the
// component's state to the mixer, and Level() then renders a short block and returns one sample of
// it. A change to a component therefore needs a frame before Level() can show it. The shared clip
// is a constant 0.25, so the level also tells how many sources sound at full volume.
class SceneAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto clip = std::make_shared<AudioClip>();
        clip->sampleRate = 8000;
        clip->channels = 1;
        clip->samples.assign(8000 * 2, 0.25f);  // 2 s at a quarter of full scale
        auto a = std::make_shared<Asset>();
        a->name = "Shout";
        a->kind = "audio";
        a->data = clip;
        asset = a;
        scene.AddSystem(&audio);
    }
    void TearDown() override {
        scene.Clear();
        scene.RemoveSystem(&audio);
    }
    AudioSource* Source() {
        GameObject* o = scene.CreateObject("Sound");
        auto* s = o->AddComponent<AudioSource>();
        s->clip = asset;
        return s;
    }
    float Level() {
        std::vector<float> out(64 * 2);
        mixer.Render(out.data(), 64);
        return out[10];
    }

    // Declaration order matters: audio is built from mixer and scene, so it follows them and is
    // destroyed before them.
    Mixer mixer{{8, 8000, 2, 1.0f}};
    Scene scene;
    SceneAudio audio{mixer, &scene};
    std::shared_ptr<const Asset> asset;
};

TEST_F(SceneAudioTest, PlayAtAnOffsetWithVolume) {
    // A ramp: the level heard tells the position.
    auto ramp = std::make_shared<AudioClip>();
    ramp->sampleRate = 8000;
    ramp->channels = 1;
    for (int i = 0; i < 16000; ++i)
        ramp->samples.push_back(static_cast<float>(i) / 16384.0f);
    auto a = std::make_shared<Asset>();
    a->kind = "audio";
    a->data = ramp;
    AudioSource* s = Source();
    s->clip = a;
    s->volume = 0.5f;
    s->SetTime(1.5);
    s->Play();
    scene.Frame(1.0f / 60.0f);
    EXPECT_EQ(audio.MirroredSources(), 1u);
    const double t = 1.5 + 1.0 / 60.0;  // the component advanced one frame before the mirror
    // t is 1.51667 s, which is sample 12133 of the ramp; 12133 / 16384 is 0.7406, and half volume
    // makes it 0.370.
    EXPECT_NEAR(Level(), t * 8000 * 2 / 32768.0 * 0.5, 0.005);
    s->volume = 1.0f;
    scene.Frame(1.0f / 60.0f);
    EXPECT_NEAR(Level(), (t + 1.0 / 60.0) * 8000 * 2 / 32768.0, 0.01);
}

TEST_F(SceneAudioTest, EachSourceFollowsTheVolumeOfItsBus) {
    // Music at a quarter, effects silenced: the music source is heard at a quarter of its own
    // volume, the effect not at all; the change is heard on the next frame, without a restart.
    AudioSource* music = Source();
    music->bus = AudioBus::Music;
    music->Play();
    scene.Frame(1.0f / 60.0f);
    const float full = Level();
    ASSERT_GT(full, 0.0f);
    AudioBusVolumes& buses = AudioBusVolumes::Get();
    buses.Set(AudioBus::Music, 0.25f);
    buses.Set(AudioBus::Effects, 0.0f);
    scene.Frame(1.0f / 60.0f);
    EXPECT_NEAR(Level(), full * 0.25f, 0.002);
    music->Stop();
    AudioSource* effect = Source();
    effect->Play();
    scene.Frame(1.0f / 60.0f);
    EXPECT_EQ(Level(), 0.0f);
    buses.Set(AudioBus::Effects, 2.0f);  // clamped to full
    EXPECT_EQ(buses.Of(AudioBus::Effects), 1.0f);
    buses.Set(AudioBus::Music, 1.0f);
}

TEST_F(SceneAudioTest, StopAndRestartFollowTheComponent) {
    AudioSource* s = Source();
    s->Play();
    scene.Frame(1.0f / 60.0f);
    EXPECT_GT(Level(), 0.0f);
    s->Stop();
    scene.Frame(1.0f / 60.0f);
    EXPECT_EQ(Level(), 0.0f);
    s->Play();
    scene.Frame(1.0f / 60.0f);
    EXPECT_GT(Level(), 0.0f);
}

TEST_F(SceneAudioTest, SourcesLeavingTheSceneFallSilent) {
    AudioSource* a = Source();
    AudioSource* b = Source();
    a->Play();
    b->Play();
    scene.Frame(1.0f / 60.0f);
    // Two sources play the same constant clip, so their levels add: 0.25 + 0.25.
    EXPECT_NEAR(Level(), 0.5f, 1e-3f);
    b->GetObject().SetActive(false);
    scene.Frame(1.0f / 60.0f);
    EXPECT_NEAR(Level(), 0.25f, 1e-3f);
    scene.Destroy(&a->GetObject());
    scene.Frame(1.0f / 60.0f);
    scene.Frame(1.0f / 60.0f);
    EXPECT_EQ(Level(), 0.0f);
    EXPECT_EQ(audio.MirroredSources(), 0u);
}

TEST_F(SceneAudioTest, LiveSourcesFollowEnableDisableAndDestroy) {
    AudioSource* a = Source();
    AudioSource* b = Source();
    auto live = [&] { return scene.LiveAudioSources().size(); };
    EXPECT_EQ(live(), 2u);
    a->SetEnabled(false);
    EXPECT_EQ(live(), 1u);
    EXPECT_EQ(scene.LiveAudioSources()[0], b);
    b->GetObject().SetActive(false);
    EXPECT_EQ(live(), 0u);
    a->SetEnabled(true);
    b->GetObject().SetActive(true);
    EXPECT_EQ(live(), 2u);
    scene.Destroy(a);
    scene.Frame(1.0f / 60.0f);
    ASSERT_EQ(live(), 1u);
    EXPECT_EQ(scene.LiveAudioSources()[0], b);
    scene.Destroy(&b->GetObject());
    scene.Frame(1.0f / 60.0f);
    EXPECT_EQ(live(), 0u);
}

// With one voice the newest start is heard, and sources that start in the same frame start in
// hierarchy order, whatever order they were enabled in: the later one in the hierarchy is heard.
TEST_F(SceneAudioTest, SameFrameStartsFollowTheHierarchyNotTheEnableOrder) {
    struct Case {
        const char* name;
        // Makes two sources, the first earlier in the hierarchy, enabling the second first.
        std::function<std::pair<AudioSource*, AudioSource*>()> make;
    };
    auto muted = [&](GameObject* o) {
        auto* s = o->AddComponent<AudioSource>();
        s->clip = asset;
        s->SetEnabled(false);
        return s;
    };
    const Case cases[] = {
        {"two roots",
         [&] {
             AudioSource* first = muted(scene.CreateObject("First"));
             AudioSource* second = muted(scene.CreateObject("Second"));
             second->SetEnabled(true);
             first->SetEnabled(true);
             return std::pair{first, second};
         }},
        {"parent before child",
         [&] {
             GameObject* parent = scene.CreateObject("Parent");
             AudioSource* first = muted(parent);
             AudioSource* second = muted(scene.CreateObject("Child", parent));
             second->SetEnabled(true);
             first->SetEnabled(true);
             return std::pair{first, second};
         }},
        {"a later parent's child after an earlier root",
         [&] {
             AudioSource* first = muted(scene.CreateObject("Root"));
             GameObject* parent = scene.CreateObject("Parent");
             AudioSource* second = muted(scene.CreateObject("Child", parent));
             second->SetEnabled(true);
             first->SetEnabled(true);
             return std::pair{first, second};
         }},
        {"two sources on one object",
         [&] {
             GameObject* o = scene.CreateObject("Both");
             AudioSource* first = muted(o);
             AudioSource* second = muted(o);
             second->SetEnabled(true);
             first->SetEnabled(true);
             return std::pair{first, second};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene.Clear();
        Mixer oneVoice{{1, 8000, 2, 1.0f}};
        SceneAudio mirror{oneVoice};
        auto [first, second] = c.make();
        first->volume = 0.2f;
        second->volume = 0.6f;
        first->Play();
        second->Play();
        mirror.Sync(scene);
        std::vector<float> out(64 * 2);
        oneVoice.Render(out.data(), 64);
        EXPECT_NEAR(out[10], 0.25f * 0.6f, 1e-3f);
    }
}

}  // namespace
}  // namespace engine
