/*
 * Turns blocks of float samples into 16-bit integers stored behind a fixed 44-byte header. Open
 * writes that header with zero sizes, which leaves the file position at the first sample; each
 * accepted block is appended, counted in frames_ and followed by a header rewrite that returns to
 * the end. Both sizes in the header come from frames_, so it moves only after the samples are
 * written. A failed write sets failed_, which stops later blocks and becomes the result of Close.
 */
#include "engine/audio/WavRecorder.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

void PutU16(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

void PutU32(uint8_t* p, uint32_t v) {
    PutU16(p, v & 0xFFFF);
    PutU16(p + 2, v >> 16);
}

constexpr long kHeaderBytes = 44;
// RIFF sizes are 32-bit: the data chunk stops growing just under 4 GiB.
constexpr uint64_t kMaxDataBytes = 0xFFFFFFFFull - kHeaderBytes;

}  // namespace

std::unique_ptr<WavRecorder> WavRecorder::Open(const std::string& path, int sampleRate,
                                               int channels, std::string* error) {
    if (sampleRate <= 0 || channels < 1 || channels > 2) {
        if (error) {
            *error = "cannot record " + path + ": " + std::to_string(channels) + " channels at " +
                     std::to_string(sampleRate) + " Hz";
        }
        return nullptr;
    }
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        if (error) *error = "cannot create " + path + " (" + std::strerror(errno) + ")";
        return nullptr;
    }
    std::unique_ptr<WavRecorder> r(new WavRecorder());
    r->file_ = f;
    r->path_ = path;
    r->sampleRate_ = sampleRate;
    r->channels_ = channels;
    r->WriteHeader();
    return r;
}

WavRecorder::~WavRecorder() {
    Close();
}

// Takes no lock itself: Write and Close call it with mutex_ held, and Open before anyone else has
// the recorder.
void WavRecorder::WriteHeader() {
    const uint64_t bytes = frames_ * static_cast<uint64_t>(channels_) * 2;
    const uint32_t data = static_cast<uint32_t>(std::min(bytes, kMaxDataBytes));
    uint8_t h[kHeaderBytes];
    std::memcpy(h, "RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes, so it is data + 36; the cap on data keeps
    // this sum within 32 bits.
    PutU32(h + 4, data + kHeaderBytes - 8);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    PutU32(h + 16, 16);
    PutU16(h + 20, 1);  // integer PCM
    PutU16(h + 22, static_cast<uint32_t>(channels_));
    PutU32(h + 24, static_cast<uint32_t>(sampleRate_));
    PutU32(h + 28, static_cast<uint32_t>(sampleRate_ * channels_ * 2));
    PutU16(h + 32, static_cast<uint32_t>(channels_ * 2));
    PutU16(h + 34, 16);
    std::memcpy(h + 36, "data", 4);
    PutU32(h + 40, data);
    const long end = std::ftell(file_);
    std::fseek(file_, 0, SEEK_SET);
    if (std::fwrite(h, 1, sizeof h, file_) != sizeof h) failed_ = true;
    // On the first call end is 0 and the position must stay just behind the header; later calls go
    // back to the end so the next block appends.
    if (end > kHeaderBytes) std::fseek(file_, end, SEEK_SET);
}

void WavRecorder::Write(const float* samples, int frames) {
    if (frames <= 0) return;
    std::lock_guard lock(mutex_);
    if (!file_ || failed_) return;
    const size_t n = static_cast<size_t>(frames) * static_cast<size_t>(channels_);
    // A block that would pass the limit is dropped whole, before frames_ changes, so the header
    // still matches the file.
    if ((frames_ + static_cast<uint64_t>(frames)) * channels_ * 2 > kMaxDataBytes) return;
    scratch_.resize(n);
    for (size_t i = 0; i < n; ++i) {
        // NaN and infinities become silence and are not counted as full scale.
        float v = std::isfinite(samples[i]) ? samples[i] : 0.0f;
        if (v >= 1.0f || v <= -1.0f) ++fullScale_;
        v = std::clamp(v, -1.0f, 1.0f);
        // Scaling by 32767 keeps both ends symmetric: -1 gives -32767, and 0.5 gives 16383.5,
        // rounded to 16384.
        scratch_[i] = static_cast<int16_t>(std::lround(v * 32767.0f));
    }
    // Little-endian samples, as the format asks; the machines we build for are little-endian.
    if (std::fwrite(scratch_.data(), sizeof(int16_t), n, file_) != n) {
        failed_ = true;
        return;
    }
    frames_ += static_cast<uint64_t>(frames);
    WriteHeader();
}

bool WavRecorder::Close(std::string* error) {
    std::lock_guard lock(mutex_);
    // A repeated call, such as the destructor's after an explicit Close, only returns the earlier
    // outcome.
    if (!file_) return !failed_;
    WriteHeader();
    if (std::fclose(file_) != 0) failed_ = true;
    file_ = nullptr;
    if (failed_ && error) *error = "writing " + path_ + " failed";
    return !failed_;
}

uint64_t WavRecorder::FramesWritten() const {
    std::lock_guard lock(mutex_);
    return frames_;
}

uint64_t WavRecorder::FullScaleSamples() const {
    std::lock_guard lock(mutex_);
    return fullScale_;
}

}  // namespace engine
