#pragma once
// Writes what the mixer renders to a 16-bit PCM WAV file, so a run can be listened to (or
// measured) without a sound card. Thread-safe: a device's callback thread may write while the
// main loop closes. The header's sizes are kept right after every write, so a file cut short by
// a crash still opens up to the last block written.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

class WavRecorder {
public:
    // Null with an error naming the file when it cannot be created.
    static std::unique_ptr<WavRecorder> Open(const std::string& path, int sampleRate, int channels,
                                             std::string* error);
    ~WavRecorder();
    WavRecorder(const WavRecorder&) = delete;
    WavRecorder& operator=(const WavRecorder&) = delete;

    // Appends `frames` frames of interleaved samples (the recorder's channel count); values
    // outside -1..1 are held at full scale.
    void Write(const float* samples, int frames);
    // Finishes the file; false with an error when a write failed. Later writes are dropped.
    bool Close(std::string* error = nullptr);

    uint64_t FramesWritten() const;
    // Samples written at full scale (held at -1 or +1).
    uint64_t FullScaleSamples() const;
    const std::string& Path() const { return path_; }
    int SampleRate() const { return sampleRate_; }
    int Channels() const { return channels_; }

private:
    WavRecorder() = default;
    void WriteHeader();

    mutable std::mutex mutex_;
    std::FILE* file_ = nullptr;
    std::string path_;
    int sampleRate_ = 0;
    int channels_ = 0;
    uint64_t frames_ = 0;
    uint64_t fullScale_ = 0;
    bool failed_ = false;
    std::vector<int16_t> scratch_;
};

}  // namespace engine
