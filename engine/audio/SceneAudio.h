#pragma once
// Plays the scene's AudioSource components through the mixer. The components keep their own
// playing state and position (the game reads those, with or without a device); this system
// mirrors them onto mixer sources after every frame: clip, volume, loop, starts, stops and the
// position when the two drift apart. Every start is a debug log line with the clip's name and
// the mixer's output time. Windowed runs and recorded headless runs have one.
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/audio/Mixer.h"
#include "engine/core/Audio.h"
#include "engine/core/Scene.h"

namespace engine {

class SceneAudio : public SceneSystem {
public:
    // With a scene it mirrors after every frame of that scene; without one, call Sync yourself.
    explicit SceneAudio(Mixer& mixer, Scene* scene = nullptr) : scene_(scene), mixer_(mixer) {}
    void AfterUpdate() override {
        if (scene_) Sync(*scene_);
    }
    void Sync(Scene& scene);
    size_t MirroredSources() const { return entries_.size(); }

private:
    void LogStart(const AudioSource& a) const;
    struct Entry {
        Ref<AudioSource> component;
        SoundSource source;
        const AudioClip* clip = nullptr;
        uint64_t playCount = 0;
    };
    Scene* scene_;
    Mixer& mixer_;
    const Scene* last_ = nullptr;
    std::unordered_map<const AudioSource*, Entry> entries_;
    std::vector<AudioSource*> scratch_;
};

}  // namespace engine
