#pragma once
// A decoded sound: interleaved float samples in -1..1 at the clip's own rate.
#include <atomic>
#include <cstdint>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

struct SoundClip {
    std::string name;
    int sampleRate = 0;
    int channels = 0;
    // frames * channels; for a clip kept encoded, filled when it is first decoded (Decode)
    mutable std::vector<float> samples;

    // What a clip kept encoded holds until its first use: the file and its length in frames
    // from the stream's header (null for a decoded clip). A streamed clip keeps its file for
    // good: it is never decoded whole, the mixer decodes it in blocks as it plays (SoundStream).
    struct Encoded {
        std::vector<uint8_t> bytes;
        size_t frames = 0;
        bool streamed = false;
        std::once_flag once;
        std::atomic<bool> decoded{false};
        std::string error;  // why decoding failed, once it has
    };
    std::shared_ptr<Encoded> encoded;

    bool Streamed() const { return encoded && encoded->streamed; }
    size_t Frames() const {
        if (encoded && !encoded->decoded.load(std::memory_order_acquire)) return encoded->frames;
        return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0;
    }
    double Length() const {
        return sampleRate > 0 ? static_cast<double>(Frames()) / sampleRate : 0.0;
    }
    // Decodes a clip kept encoded, once, whoever asks first (the mixer asks before it plays a
    // clip); true for a decoded clip, and for a streamed one, which stays encoded. False, with
    // why in `error`, when the stream is broken past its header: the clip then has no samples
    // and plays nothing.
    bool Decode(std::string* error = nullptr) const;
};

// Ogg clips at least this long (the music; every effect and voice is a few seconds at most) are
// streamed as they play instead of decoded whole on first use.
constexpr double kStreamedClipSeconds = 10.0;

// Decoders. A corrupt or unsupported file gives null and an error naming `name` and the fault.
std::shared_ptr<SoundClip> DecodeWav(const uint8_t* bytes, size_t size, const std::string& name,
                                     std::string* error);
std::shared_ptr<SoundClip> DecodeOgg(const uint8_t* bytes, size_t size, const std::string& name,
                                     std::string* error);
// An Ogg file kept encoded: its header is read (and checked) now, its samples decoded on first
// use, so a sound that is never played costs its file's bytes instead of its samples. A clip at
// least `streamFromSeconds` long is streamed instead (never decoded whole).
std::shared_ptr<SoundClip> ReadOggEncoded(
    const uint8_t* bytes, size_t size, const std::string& name, std::string* error,
    double streamFromSeconds = std::numeric_limits<double>::infinity());
// Picks the decoder from the file's first bytes ("RIFF" or "OggS").
std::shared_ptr<SoundClip> DecodeSound(const uint8_t* bytes, size_t size, const std::string& name,
                                       std::string* error);
std::shared_ptr<SoundClip> LoadSoundClip(const std::string& path, std::string* error);

}  // namespace engine
