#include "engine/audio/SceneAudio.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"

namespace engine {

void SceneAudio::Sync(Scene& scene) {
    if (&scene != last_) {
        entries_.clear();  // another scene (a restart): nothing of the old one plays on
        last_ = &scene;
    }
    // Sources whose component is gone stop with it.
    for (auto it = entries_.begin(); it != entries_.end();) {
        AudioSource* c = it->second.component.Get();
        if (!c || !c->IsActiveAndEnabled()) {
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
    scratch_.clear();
    scene.FindObjectsOfType(scratch_);
    for (AudioSource* a : scratch_) {
        if (!a->IsActiveAndEnabled()) continue;
        auto [it, added] = entries_.try_emplace(a);
        Entry& e = it->second;
        if (added) {
            e.component.Reset(a);
            e.source = SoundSource(mixer_);
        }
        const AudioClip* clip = a->Clip();
        if (clip != e.clip) {
            e.clip = clip;
            // The mixer shares the decoded clip and keeps its asset alive while it plays.
            std::shared_ptr<const SoundClip> sc;
            if (clip) sc = std::shared_ptr<const SoundClip>(a->clip, clip);
            e.source.SetClip(sc);
            e.playCount = 0;
        }
        e.source.SetVolume(a->volume * AudioBusVolumes::Get().Of(a->bus));
        e.source.SetLoop(a->loop);
        const bool restarted = a->PlayCount() != e.playCount;
        e.playCount = a->PlayCount();
        if (a->IsPlaying()) {
            if (restarted || !e.source.IsPlaying() || std::abs(e.source.Time() - a->Time()) > 0.2) {
                e.source.SetTime(a->Time());
            }
            if (restarted || !e.source.IsPlaying()) e.source.Play();
            if (restarted) LogStart(*a);
        } else if (e.source.IsPlaying()) {
            e.source.Stop();
        }
    }
}

void SceneAudio::LogStart(const AudioSource& a) const {
    // "audio: start Shot_AssaultRifle volume 0.50 at 12.345 s": the clip, and where in the
    // mixer's output it begins, so a recording can be matched with what the game played.
    char tail[96];
    std::snprintf(tail, sizeof tail, " volume %.2f at %.3f s", static_cast<double>(a.volume),
                  mixer_.RenderedSeconds());
    const AudioClip* clip = a.Clip();
    Log::Debug("audio: start " + (clip && !clip->name.empty() ? clip->name : std::string("?")) +
               tail);
}

}  // namespace engine
