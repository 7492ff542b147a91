#include "engine/audio/SceneAudio.h"

#include <algorithm>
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
    pending_.clear();
    keys_.clear();
    for (AudioSource* a : scene.LiveAudioSources()) {
        // Destroyed this frame: out of the scene already, deleted at the end of the frame.
        if (a->IsDestroyed() || a->GetObject().IsDestroyed()) continue;
        auto it = entries_.find(a);
        if (it == entries_.end()) {
            AddPending(*a, false);  // made below, in hierarchy order
            continue;
        }
        bool restarted = false;
        if (Mirror(*a, it->second, restarted)) AddPending(*a, restarted);
    }
    if (pending_.size() > 1) SortPendingByHierarchy();
    for (const Pending& p : pending_) {
        AudioSource& a = *p.component;
        auto [it, added] = entries_.try_emplace(&a);
        Entry& e = it->second;
        bool restarted = p.restarted;
        if (added) {
            e.component.Reset(&a);
            e.source = SoundSource(mixer_);
            if (!Mirror(a, e, restarted)) continue;
        }
        e.source.Play();
        if (restarted) LogStart(a);
    }
}

bool SceneAudio::Mirror(AudioSource& a, Entry& e, bool& restarted) const {
    const AudioClip* clip = a.Clip();
    if (clip != e.clip) {
        e.clip = clip;
        // The mixer shares the decoded clip and keeps its asset alive while it plays.
        std::shared_ptr<const SoundClip> sc;
        if (clip) sc = std::shared_ptr<const SoundClip>(a.clip, clip);
        std::string error;
        if (clip && !clip->Decode(&error)) Log::Error(error);
        e.source.SetClip(sc);
        e.playCount = 0;
    }
    e.source.SetVolume(a.volume * AudioBusVolumes::Get().Of(a.bus));
    e.source.SetLoop(a.loop);
    restarted = a.PlayCount() != e.playCount;
    e.playCount = a.PlayCount();
    if (a.IsPlaying()) {
        const bool silent = !e.source.IsPlaying();
        if (restarted || silent || std::abs(e.source.Time() - a.Time()) > 0.2) {
            e.source.SetTime(a.Time());
        }
        return restarted || silent;
    }
    if (e.source.IsPlaying()) e.source.Stop();
    return false;
}

void SceneAudio::AddPending(AudioSource& a, bool restarted) {
    const size_t begin = keys_.size();
    const GameObject& object = a.GetObject();
    // Sibling indices count from 1; a 0 ends the object's path and is followed by the
    // component's index, so an object's own sources sort before those of its children.
    for (const GameObject* o = &object; o; o = o->Parent())
        keys_.push_back(o->SiblingIndex() + 1);
    std::reverse(keys_.begin() + static_cast<std::ptrdiff_t>(begin), keys_.end());
    keys_.push_back(0);
    const auto& components = object.Components();
    size_t index = 0;
    while (index < components.size() && components[index].get() != &a)
        ++index;
    keys_.push_back(index);
    pending_.push_back({&a, restarted, begin, keys_.size()});
}

void SceneAudio::SortPendingByHierarchy() {
    // Depth first: an object's sources, then its children's in sibling order.
    std::sort(pending_.begin(), pending_.end(), [this](const Pending& x, const Pending& y) {
        return std::lexicographical_compare(keys_.begin() + static_cast<std::ptrdiff_t>(x.keyBegin),
                                            keys_.begin() + static_cast<std::ptrdiff_t>(x.keyEnd),
                                            keys_.begin() + static_cast<std::ptrdiff_t>(y.keyBegin),
                                            keys_.begin() + static_cast<std::ptrdiff_t>(y.keyEnd));
    });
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
