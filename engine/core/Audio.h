#pragma once
// Sound: decoded clips and the AudioSource component that plays them. A source keeps its own
// playing state and position, advancing with unscaled time, so the game behaves the same with
// or without a sound device; a device backend (a scene system) mixes the playing sources.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/AssetCatalogue.h"
#include "engine/core/Component.h"

namespace engine {

struct AudioClip {
    int sampleRate = 0;
    int channels = 0;
    std::vector<int16_t> samples;  // interleaved
    double Length() const {
        return sampleRate > 0 && channels > 0
                   ? static_cast<double>(samples.size()) / (channels * sampleRate)
                   : 0.0;
    }
};

// Decodes .ogg (Vorbis) and .wav (16-bit PCM) files; a corrupt file is an error naming it.
class AudioClipLoader : public AssetLoader {
public:
    std::vector<std::string> Extensions() const override { return {".ogg", ".wav"}; }
    std::shared_ptr<const void> Load(const ContentFS& fs, const std::string& path,
                                     std::string& error) override;
    static std::shared_ptr<AudioClip> Decode(const std::string& bytes, const std::string& name,
                                             std::string& error);
};

class AudioSource : public Component {
public:
    std::shared_ptr<const Asset> clip;  // kind "audio"
    float volume = 1.0f;
    bool loop = false;
    bool playOnAwake = false;

    void Bind(Binder& b) override;
    void Awake() override;
    void Update() override;
    void OnDisable() override;

    void Play();
    void Stop();
    bool IsPlaying() const { return playing_; }
    // Position within the clip in seconds.
    double Time() const { return time_; }
    void SetTime(double seconds);
    const AudioClip* Clip() const { return clip ? clip->As<AudioClip>() : nullptr; }
    // Advances the position; the device backend or the headless clock calls it.
    void Advance(double seconds);
    // How many times Play() started a sound (for tests of throttled sounds).
    uint64_t PlayCount() const { return playCount_; }

private:
    bool playing_ = false;
    double time_ = 0.0;
    uint64_t playCount_ = 0;
};

}  // namespace engine
