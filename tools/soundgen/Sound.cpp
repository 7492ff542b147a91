/*
 * Works on whole clips of interleaved float samples and moves them to and from 16-bit PCM WAV
 * files. Sounds are built up by MixInto, which lengthens the target when needed, then shaped by
 * gain and fades; FoldLoop comes last for a loop, since it cuts the clip to the loop length. The
 * WAV code assembles numbers byte by byte, so files are little-endian on any host.
 */
#include "Sound.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

namespace soundgen {

// A fraction of a frame is rounded up, so the clip is never shorter than asked; it starts as
// silence.
Sound::Sound(int sampleRate, int channelCount, double seconds)
    : rate(sampleRate),
      channels(channelCount),
      samples(
          static_cast<size_t>(std::ceil(seconds * sampleRate)) * static_cast<size_t>(channelCount),
          0.0f) {}

// Frames are added one for one and the source rate is not consulted, so both sounds need the same
// rate. A negative start time is taken as 0.
void MixInto(Sound& dst, const Sound& src, double at, float gain, float pan) {
    size_t start = static_cast<size_t>(std::max(0.0, at) * dst.rate + 0.5);
    size_t frames = src.Frames();
    if (start + frames > dst.Frames())
        dst.samples.resize((start + frames) * static_cast<size_t>(dst.channels), 0.0f);
    // Equal-power panning: the squares of both gains add up to 2 at any position. The factor of
    // root 2 makes the centre exactly 1 on each side, while pan -1 gives about 1.414 left and 0
    // right.
    float left = std::cos((pan + 1.0f) * 0.25f * 3.14159265f) * 1.41421356f;
    float right = std::sin((pan + 1.0f) * 0.25f * 3.14159265f) * 1.41421356f;
    for (size_t f = 0; f < frames; ++f) {
        if (dst.channels == 2 && src.channels == 1) {
            float v = src.At(f) * gain;
            dst.At(start + f, 0) += v * left;
            dst.At(start + f, 1) += v * right;
        } else if (dst.channels == src.channels) {
            for (int c = 0; c < dst.channels; ++c)
                dst.At(start + f, c) += src.At(f, c) * gain;
        } else {  // stereo into mono: average
            dst.At(start + f) += 0.5f * (src.At(f, 0) + src.At(f, 1)) * gain;
        }
    }
}

void Gain(Sound& s, float g) {
    for (float& v : s.samples)
        v *= g;
}

// The first frame becomes silent and the ramp reaches (n - 1) / n. A fade longer than the clip is
// shortened to it, and with n = 0 the loop never runs, so nothing is divided by zero.
void FadeIn(Sound& s, double seconds) {
    size_t n = std::min(s.Frames(), static_cast<size_t>(seconds * s.rate));
    for (size_t f = 0; f < n; ++f)
        for (int c = 0; c < s.channels; ++c)
            s.At(f, c) *= static_cast<float>(f) / static_cast<float>(n);
}

void FadeOut(Sound& s, double seconds) {
    size_t total = s.Frames();
    size_t n = std::min(total, static_cast<size_t>(seconds * s.rate));
    // Counts backwards from the end, so the very last frame is multiplied by 0.
    for (size_t i = 0; i < n; ++i)
        for (int c = 0; c < s.channels; ++c)
            s.At(total - 1 - i, c) *= static_cast<float>(i) / static_cast<float>(n);
}

// The loop length must round to at least one frame. At 44100 Hz and 60 seconds, frame 2646100 is
// added to frame 100; a tail longer than the loop wraps around repeatedly. A clip shorter than the
// loop is padded with silence.
void FoldLoop(Sound& s, double length) {
    size_t loop = static_cast<size_t>(std::llround(length * s.rate));
    size_t total = s.Frames();
    for (size_t f = loop; f < total; ++f)
        for (int c = 0; c < s.channels; ++c)
            s.At(f % loop, c) += s.At(f, c);
    s.samples.resize(loop * static_cast<size_t>(s.channels));
}

namespace {

void Put32(std::ofstream& o, uint32_t v) {
    unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                          static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
    o.write(reinterpret_cast<const char*>(b), 4);
}
void Put16(std::ofstream& o, uint16_t v) {
    unsigned char b[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
    o.write(reinterpret_cast<const char*>(b), 2);
}
uint32_t Get32(const unsigned char* p) {
    // The top byte is widened before the shift, because a value of 128 or more shifted by 24 would
    // overflow a signed int.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t Get16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

}  // namespace

bool WriteWav(const Sound& s, const std::string& path) {
    std::ofstream o(path, std::ios::binary);
    if (!o) return false;
    // Two bytes per sample, counted over all channels. The RIFF size adds the 36 header bytes that
    // follow that field.
    uint32_t dataBytes = static_cast<uint32_t>(s.samples.size() * 2);
    o.write("RIFF", 4);
    Put32(o, 36 + dataBytes);
    o.write("WAVEfmt ", 8);
    Put32(o, 16);
    Put16(o, 1);
    Put16(o, static_cast<uint16_t>(s.channels));
    Put32(o, static_cast<uint32_t>(s.rate));
    Put32(o, static_cast<uint32_t>(s.rate * s.channels * 2));
    Put16(o, static_cast<uint16_t>(s.channels * 2));
    Put16(o, 16);
    o.write("data", 4);
    Put32(o, dataBytes);
    for (float v : s.samples) {
        // Clamping first keeps loud samples from wrapping around in 16 bits; they flatten at full
        // scale instead.
        long q = std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f);
        Put16(o, static_cast<uint16_t>(static_cast<int16_t>(q)));
    }
    return static_cast<bool>(o);
}

// Walks the chunks until it finds the audio data. The format chunk has to come first, and out may
// already hold its rate and channel count when false is returned.
bool ReadWav(const std::string& path, Sound& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path;
        return false;
    }
    std::vector<unsigned char> d((std::istreambuf_iterator<char>(in)),
                                 std::istreambuf_iterator<char>());
    if (d.size() < 12 || std::memcmp(d.data(), "RIFF", 4) != 0 ||
        std::memcmp(d.data() + 8, "WAVE", 4) != 0) {
        error = path + " is not a WAV file";
        return false;
    }
    size_t pos = 12;
    int bits = 0, format = 0;
    bool haveFormat = false;
    while (pos + 8 <= d.size()) {
        uint32_t size = Get32(&d[pos + 4]);
        const unsigned char* body = &d[pos + 8];
        if (std::memcmp(&d[pos], "fmt ", 4) == 0 && pos + 8 + 16 <= d.size()) {
            format = Get16(body);
            out.channels = Get16(body + 2);
            out.rate = static_cast<int>(Get32(body + 4));
            bits = Get16(body + 14);
            haveFormat = true;
        } else if (std::memcmp(&d[pos], "data", 4) == 0) {
            if (!haveFormat || format != 1 || bits != 16) {
                error = path + ": only 16-bit PCM is read";
                return false;
            }
            // Some writers leave the size unset when streaming; take what is there.
            size_t bytes = std::min<size_t>(size, d.size() - pos - 8);
            out.samples.resize(bytes / 2);
            for (size_t i = 0; i < out.samples.size(); ++i)
                out.samples[i] = static_cast<int16_t>(Get16(body + i * 2)) / 32768.0f;
            return true;
        }
        // Chunks are padded to even sizes, so a 5-byte chunk advances by 8 + 5 + 1.
        pos += 8 + size + (size & 1);
    }
    error = path + ": no audio data";
    return false;
}

float DbToGain(float db) {
    return std::pow(10.0f, db / 20.0f);
}
float GainToDb(float g) {
    // The floor maps silence to -180 dB, where the logarithm of 0 would be minus infinity.
    return 20.0f * std::log10(std::max(g, 1e-9f));
}

}  // namespace soundgen
