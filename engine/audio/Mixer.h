#pragma once
// The sound mixer: sources (clip, position, volume, loop, playing) mixed into N voices at the
// output rate with linear resampling and a soft clip at the end. The same state advances with
// or without a device: a device's callback calls Render, a headless run calls Advance with the
// frame time. Thread-safe: the device callback runs on its own thread. A streamed clip (the
// music) is decoded as it is mixed, a block at a time, by a stream each source playing it opens
// when it is given the clip.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "engine/audio/SoundClip.h"
#include "engine/audio/SoundStream.h"

namespace engine {

struct MixerConfig {
    int voices = 32;         // sources heard at once; more playing sources advance silently
    int sampleRate = 48000;  // output rate
    int channels = 2;        // 1 or 2
    float masterVolume = 1.0f;
};

using SourceId = uint32_t;

// What the mixer has put out since it was made.
struct MixerStats {
    uint64_t frames = 0;       // frames rendered
    uint64_t overs = 0;        // samples whose sum went past full scale before the output curve
    uint64_t bent = 0;         // samples the output curve bent (above its knee)
    int peakVoices = 0;        // most sources heard in one render
    uint64_t voiceStarts = 0;  // Play calls that started a sound
};

class Mixer {
public:
    explicit Mixer(MixerConfig config = {});

    SourceId CreateSource();
    void DestroySource(SourceId id);
    size_t SourceCount() const;

    // A source without a clip plays silence and is never playing.
    void SetClip(SourceId id, std::shared_ptr<const SoundClip> clip);
    std::shared_ptr<const SoundClip> Clip(SourceId id) const;
    void SetVolume(SourceId id, float volume);  // clamped to 0..1
    float Volume(SourceId id) const;
    void SetLoop(SourceId id, bool loop);
    bool Loop(SourceId id) const;
    // Position in seconds; clamped to the clip. Before Play it is the start offset.
    void SetTime(SourceId id, double seconds);
    double Time(SourceId id) const;
    // Starts from the current position (0 after Stop or after the clip ended).
    void Play(SourceId id);
    // Stops and rewinds to 0.
    void Stop(SourceId id);
    bool IsPlaying(SourceId id) const;

    // Advances every playing source by `seconds` without producing sound (headless).
    void Advance(double seconds);
    // Mixes `frames` frames of output (interleaved, config channels) and advances the sources.
    void Render(float* out, int frames);

    const MixerConfig& Config() const { return config_; }
    void SetMasterVolume(float v);
    // Sources heard in the last Render call.
    int VoicesMixed() const;
    MixerStats Stats() const;
    // Seconds of output rendered so far (the time a recording of the output has reached).
    double RenderedSeconds() const;
    // Called at the end of every Render with the finished output (under the mixer's lock, on
    // the rendering thread): a recorder of what the player hears. Empty: none.
    using Tap = std::function<void(const float* out, int frames)>;
    void SetTap(Tap tap);
    // The output curve: identity up to the knee, then bends smoothly towards +-1.
    static float SoftClip(float x);

private:
    struct Source {
        std::shared_ptr<const SoundClip> clip;
        std::unique_ptr<SoundStream> stream;  // a streamed clip's decoder
        double position = 0.0;                // in clip frames
        float volume = 1.0f;
        bool loop = false;
        bool playing = false;
        uint64_t started = 0;  // play order, newest heard first when voices run out
    };
    Source* Find(SourceId id);
    const Source* Find(SourceId id) const;
    static void AdvanceSource(Source& s, double clipFrames);
    static bool Playable(const Source& s);
    // Adds one source's next `frames` output frames to `out`, reading the clip's frame i as
    // frameAt(i).
    template <class FrameAt>
    void MixSource(Source& s, float* out, int frames, FrameAt&& frameAt);

    MixerConfig config_;
    mutable std::mutex mutex_;
    std::unordered_map<SourceId, Source> sources_;
    SourceId nextId_ = 1;
    uint64_t playSerial_ = 0;
    int voicesMixed_ = 0;
    MixerStats stats_;
    Tap tap_;
    std::vector<Source*> heard_;
};

// A source owned by a component: created on a mixer, released with the object.
class SoundSource {
public:
    SoundSource() = default;
    explicit SoundSource(Mixer& mixer) : mixer_(&mixer), id_(mixer.CreateSource()) {}
    ~SoundSource() { Release(); }
    SoundSource(SoundSource&& o) noexcept : mixer_(o.mixer_), id_(o.id_) { o.mixer_ = nullptr; }
    SoundSource& operator=(SoundSource&& o) noexcept;
    SoundSource(const SoundSource&) = delete;
    SoundSource& operator=(const SoundSource&) = delete;

    bool Valid() const { return mixer_ != nullptr; }
    void SetClip(std::shared_ptr<const SoundClip> c) {
        if (mixer_) mixer_->SetClip(id_, std::move(c));
    }
    std::shared_ptr<const SoundClip> Clip() const { return mixer_ ? mixer_->Clip(id_) : nullptr; }
    void SetVolume(float v) {
        if (mixer_) mixer_->SetVolume(id_, v);
    }
    float Volume() const { return mixer_ ? mixer_->Volume(id_) : 0.0f; }
    void SetLoop(bool l) {
        if (mixer_) mixer_->SetLoop(id_, l);
    }
    bool Loop() const { return mixer_ && mixer_->Loop(id_); }
    void SetTime(double s) {
        if (mixer_) mixer_->SetTime(id_, s);
    }
    double Time() const { return mixer_ ? mixer_->Time(id_) : 0.0; }
    void Play() {
        if (mixer_) mixer_->Play(id_);
    }
    void Stop() {
        if (mixer_) mixer_->Stop(id_);
    }
    bool IsPlaying() const { return mixer_ && mixer_->IsPlaying(id_); }

private:
    void Release();
    Mixer* mixer_ = nullptr;
    SourceId id_ = 0;
};

}  // namespace engine
