// Cost of mirroring the scene's sound players onto the mixer once a frame, in a scene shaped like
// a wave: many objects with no sound (pooled creatures, effects, interface) and a few hundred
// sound players, of which a handful play at any time.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/audio/SceneAudio.h"
#include "engine/core/Scene.h"

namespace {

class Idle : public engine::Component {};

struct SoundScene {
    engine::Mixer mixer{{32, 48000, 2, 1.0f}};
    engine::Scene scene;
    engine::SceneAudio audio{mixer};
    std::shared_ptr<const engine::Asset> clip;

    SoundScene(int objects, int sources) {
        auto pcm = std::make_shared<engine::AudioClip>();
        pcm->sampleRate = 8000;
        pcm->channels = 1;
        pcm->samples.assign(8000, 0.1f);
        auto a = std::make_shared<engine::Asset>();
        a->name = "Shot";
        a->kind = "audio";
        a->data = pcm;
        clip = a;
        // Pools of ten children under a parent, as the pooler keeps them.
        engine::GameObject* parent = nullptr;
        for (int i = 0; i < objects; ++i) {
            if (i % 10 == 0) parent = scene.CreateObject("Pool");
            scene.CreateObject("Creature", parent)->AddComponent<Idle>();
        }
        engine::GameObject* players = scene.CreateObject("Sounds");
        for (int i = 0; i < sources; ++i) {
            auto* s = scene.CreateObject("Player", players)->AddComponent<engine::AudioSource>();
            s->clip = clip;
            if (i % 50 == 0) {
                s->loop = true;
                s->Play();
            }
        }
        scene.Frame(1.0f / 60.0f);
        audio.Sync(scene);
    }
};

void BM_SceneAudioSync(benchmark::State& state) {
    SoundScene s(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state)
        s.audio.Sync(s.scene);
    state.counters["objects"] = static_cast<double>(s.scene.ObjectCount());
    state.counters["mirrored"] = static_cast<double>(s.audio.MirroredSources());
}
BENCHMARK(BM_SceneAudioSync)
    ->Args({1000, 300})
    ->Args({3600, 300})
    ->Args({10000, 300})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
