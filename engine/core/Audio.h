#pragma once
// Sound: decoded clips and the AudioSource component that plays them. A source keeps its own
// playing state and position, advancing with unscaled time, so the game behaves the same with
// or without a sound device; a device backend (a scene system) mixes the playing sources.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/SoundClip.h"
#include "engine/core/AssetCatalogue.h"
#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"

namespace engine {

// A decoded clip is the mixer's own form, so a device plays it without converting.
using AudioClip = SoundClip;

// Decodes .ogg (Vorbis) and .wav files for the catalogue; a corrupt file is an error naming it.
class AudioClipLoader : public AssetLoader {
public:
    std::vector<std::string> Extensions() const override { return {".ogg", ".wav"}; }
    AssetData Load(const ContentFS& fs, const std::string& path, std::string& error) override;
};

// Which of the player's volume settings a source follows: music, or everything else (effects,
// voices, the interface's clicks).
enum class AudioBus : int32_t { Effects, Music };

// The volume of each bus (0..1), applied by the device backend on top of each source's own
// volume; the game's settings set them. Process-wide, like the device itself.
class AudioBusVolumes {
public:
    static AudioBusVolumes& Get();
    void Set(AudioBus bus, float volume);  // clamped to 0..1
    float Of(AudioBus bus) const { return bus == AudioBus::Music ? music_ : effects_; }

private:
    float music_ = 1.0f;
    float effects_ = 1.0f;
};

class AudioSource : public Component {
public:
    std::shared_ptr<const Asset> clip;  // kind "audio"
    float volume = 1.0f;
    AudioBus bus = AudioBus::Effects;
    bool loop = false;
    bool playOnAwake = false;

    void Bind(Binder& b) override;
    void Awake() override;
    void OnEnable() override;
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
    friend class Scene;
    size_t liveSlot_ = static_cast<size_t>(-1);  // place among the scene's live sources
    bool playing_ = false;
    double time_ = 0.0;
    uint64_t playCount_ = 0;
};

}  // namespace engine

template <>
struct engine::EnumNames<engine::AudioBus> {
    static constexpr std::array<std::string_view, 2> names = {"Effects", "Music"};
};
