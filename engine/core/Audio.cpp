/*
 * Loads sound files into clips and keeps each source's playing state and position. Update moves
 * the position on by unscaled frame time through Advance, which wraps or stops at the clip's end,
 * so playback runs its course without a device. Sources join the scene's audio when enabled and
 * leave it when disabled.
 */
#include "engine/core/Audio.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/Binder.h"
#include "engine/core/Scene.h"

namespace engine {

AssetData AudioClipLoader::Load(const ContentFS& fs, const std::string& path, std::string& error) {
    auto file = fs.Resolve(path);
    if (!file) {
        error = "sound file not found: " + path;
        return nullptr;
    }
    std::ifstream in(*file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Ogg sounds (all but a few) are kept encoded and decoded when first played; the music,
    // long, is streamed as it plays.
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    // The size test comes first so that the comparison stays inside a file shorter than four
    // bytes. The content decides here, not the file's extension.
    auto clip = bytes.size() >= 4 && std::memcmp(data, "OggS", 4) == 0
                    ? ReadOggEncoded(data, bytes.size(), path, &error, kStreamedClipSeconds)
                    : DecodeSound(data, bytes.size(), path, &error);
    if (clip) clip->name = std::filesystem::path(path).stem().string();
    return clip;
}

AudioBusVolumes& AudioBusVolumes::Get() {
    static AudioBusVolumes volumes;
    return volumes;
}

void AudioBusVolumes::Set(AudioBus bus, float volume) {
    const float v = std::clamp(volume, 0.0f, 1.0f);
    (bus == AudioBus::Music ? music_ : effects_) = v;
}

void AudioSource::Bind(Binder& b) {
    b.Field("clip", clip, "audio");
    b.Field("volume", volume);
    b.Field("bus", bus);
    b.Field("loop", loop);
    b.Field("playOnAwake", playOnAwake);
}

void AudioSource::Awake() {
    if (playOnAwake) Play();
}

void AudioSource::Play() {
    const AudioClip* c = Clip();
    if (!c || c->Length() <= 0.0) {
        playing_ = false;  // no clip: silence
        return;
    }
    // Play goes on from the current position, so SetTime before Play chooses the start; only a
    // position at or past the end goes back to 0.
    if (time_ >= c->Length()) time_ = 0.0;
    playing_ = true;
    ++playCount_;
}

void AudioSource::Stop() {
    playing_ = false;
    time_ = 0.0;
}

void AudioSource::SetTime(double seconds) {
    time_ = seconds < 0.0 ? 0.0 : seconds;
}

void AudioSource::Advance(double seconds) {
    if (!playing_) return;
    const AudioClip* c = Clip();
    double length = c ? c->Length() : 0.0;
    time_ += seconds;
    if (time_ >= length) {
        if (loop && length > 0.0) {
            // The overshoot is kept so a loop stays in time: in a 3 s clip, 2.9 + 0.3 = 3.2
            // becomes 0.2. The length test keeps fmod from dividing by zero.
            time_ = std::fmod(time_, length);
        } else {
            playing_ = false;
            time_ = 0.0;
        }
    }
}

void AudioSource::Update() {
    Advance(GetScene().GetTime().unscaledDeltaTime);
}

void AudioSource::OnEnable() {
    GetScene().JoinAudio(*this);
}

void AudioSource::OnDisable() {
    // Unlike Stop, this keeps the position, so a Play after enabling again continues from there.
    playing_ = false;
    GetScene().LeaveAudio(*this);
}

}  // namespace engine
