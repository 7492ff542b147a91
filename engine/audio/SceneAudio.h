#pragma once
// Plays the scene's AudioSource components through the mixer. The components keep their own
// playing state and position (the game reads those, with or without a device); this system
// mirrors them onto mixer sources after every frame: clip, volume, loop, starts, stops and the
// position when the two drift apart. Every start is a debug log line with the clip's name and
// the mixer's output time. Windowed runs and recorded headless runs have one.
//
// It visits only the scene's live sources (they join and leave the scene's list as they are
// enabled and disabled). Mixer sources are made and started in hierarchy order, as a walk of the
// scene would meet them, so which of several sounds started in one frame is heard first when the
// voices run out does not depend on the order they were enabled in.
#include <cstddef>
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
    struct Entry {
        Ref<AudioSource> component;
        SoundSource source;
        const AudioClip* clip = nullptr;
        uint64_t playCount = 0;
    };
    // A source to make or start this frame, with its place in the hierarchy (the path of
    // sibling indices from the root down, then the component's index) in keys_[keyBegin, keyEnd).
    struct Pending {
        AudioSource* component;
        bool restarted;
        size_t keyBegin;
        size_t keyEnd;
    };
    // Brings an entry's clip, volume, loop, position and stop up to date; says whether it must
    // start playing and whether the component restarted its sound.
    bool Mirror(AudioSource& a, Entry& e, bool& restarted) const;
    void AddPending(AudioSource& a, bool restarted);
    void SortPendingByHierarchy();
    void LogStart(const AudioSource& a) const;
    Scene* scene_;
    Mixer& mixer_;
    const Scene* last_ = nullptr;
    std::unordered_map<const AudioSource*, Entry> entries_;
    std::vector<Pending> pending_;
    std::vector<size_t> keys_;
};

}  // namespace engine
