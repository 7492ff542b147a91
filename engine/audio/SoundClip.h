#pragma once
// A decoded sound: interleaved float samples in -1..1 at the clip's own rate.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct SoundClip {
    std::string name;
    int sampleRate = 0;
    int channels = 0;
    std::vector<float> samples;  // frames * channels

    size_t Frames() const {
        return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0;
    }
    double Length() const {
        return sampleRate > 0 ? static_cast<double>(Frames()) / sampleRate : 0.0;
    }
};

// Decoders. A corrupt or unsupported file gives null and an error naming `name` and the fault.
std::shared_ptr<SoundClip> DecodeWav(const uint8_t* bytes, size_t size, const std::string& name,
                                     std::string* error);
std::shared_ptr<SoundClip> DecodeOgg(const uint8_t* bytes, size_t size, const std::string& name,
                                     std::string* error);
// Picks the decoder from the file's first bytes ("RIFF" or "OggS").
std::shared_ptr<SoundClip> DecodeSound(const uint8_t* bytes, size_t size, const std::string& name,
                                       std::string* error);
std::shared_ptr<SoundClip> LoadSoundClip(const std::string& path, std::string* error);

}  // namespace engine
