/*
 * Turns narration WAV files into mono float samples and synthesizes the background they are laid
 * over. ReadWav brings every file to kSoundRate, and MakeSoundtrack relies on that, since it adds
 * line samples one for one at an offset. The background is computed sample by sample from the time
 * t, the state of two filters and fixed-seed noise, so equal arguments give equal sound. Narration
 * goes in after the fades, and a last pass scales the whole mix.
 */
#include "Soundtrack.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <numbers>
#include <stdexcept>

namespace videogen {
namespace {

// Each byte passes through unsigned char first; a negative char would sign-extend and fill the
// higher bytes with ones.
uint32_t Le32(const std::string& s, size_t at) {
    return static_cast<uint32_t>(static_cast<unsigned char>(s[at])) |
           static_cast<uint32_t>(static_cast<unsigned char>(s[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(s[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(s[at + 3])) << 24;
}
uint16_t Le16(const std::string& s, size_t at) {
    return static_cast<uint16_t>(static_cast<unsigned char>(s[at]) |
                                 static_cast<unsigned char>(s[at + 1]) << 8);
}

// A small deterministic noise source.
struct Noise {
    // Must not be zero: the xorshift steps would then return zero forever. From a nonzero state
    // they never reach it.
    uint32_t state = 0x9E3779B9u;
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Dividing by 2^31 maps the state to 0..2, and the subtraction centres it on -1..1.
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }
};

}  // namespace

std::vector<float> ReadWav(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that cannot be opened reads as empty and fails here as well.
    if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
        throw std::runtime_error(path + ": not a WAV file");
    int channels = 0, rate = 0, bits = 0;
    size_t data = 0, dataSize = 0;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id = bytes.substr(at, 4);
        size_t size = Le32(bytes, at + 4);
        if (id == "fmt ") {
            // Offsets count from the chunk id, so they are 8 more than the position inside the
            // chunk body.
            channels = Le16(bytes, at + 10);
            rate = static_cast<int>(Le32(bytes, at + 12));
            bits = Le16(bytes, at + 22);
        } else if (id == "data") {
            data = at + 8;
            // espeak-ng writes a streaming header whose data size is left open.
            dataSize = std::min(size, bytes.size() - data);
            // The walk stops at the samples, so a "fmt " chunk has to come first; otherwise
            // channels is still 0 and the file is refused.
            break;
        }
        // RIFF pads odd chunks to an even length: a size of 5 advances 8 + 5 + 1 = 14 bytes.
        at += 8 + size + (size & 1);
    }
    // Chunks start at 12 or later, so a data offset of 0 can only mean that no data chunk was
    // found.
    if (!data || channels <= 0 || bits != 16 || rate <= 0)
        throw std::runtime_error(path + ": only 16-bit PCM WAV files are read");
    const size_t frames = dataSize / (2 * static_cast<size_t>(channels));
    std::vector<float> mono(frames);
    for (size_t i = 0; i < frames; ++i) {
        float sum = 0;
        for (int c = 0; c < channels; ++c)
            sum += static_cast<int16_t>(Le16(bytes, data + (i * channels + c) * 2)) / 32768.0f;
        mono[i] = sum / channels;
    }
    if (rate == kSoundRate) return mono;
    std::vector<float> out(static_cast<size_t>(frames * static_cast<double>(kSoundRate) / rate));
    for (size_t i = 0; i < out.size(); ++i) {
        const double src = i * static_cast<double>(rate) / kSoundRate;
        // At 11025 Hz, output sample 3 gives src 1.5 and blends inputs 1 and 2 equally. The clamps
        // repeat the last sample at the end. With no frames, out is empty and frames - 1 is never
        // evaluated.
        const size_t a = std::min(frames - 1, static_cast<size_t>(src));
        const size_t b = std::min(frames - 1, a + 1);
        const float f = static_cast<float>(src - a);
        out[i] = mono[a] * (1 - f) + mono[b] * f;
    }
    return out;
}

std::vector<float> MakeSoundtrack(double length, const std::vector<std::vector<float>>& lines,
                                  const std::vector<double>& starts, double sceneLength) {
    const size_t n = static_cast<size_t>(length * kSoundRate);
    std::vector<float> out(n, 0.0f);
    const double pi = std::numbers::pi;
    Noise noise;
    // Filter memory carried from sample to sample, so it has to live outside the loop.
    float wind = 0, wind2 = 0;
    const double titleAt = length - sceneLength;
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kSoundRate;
        // Wind: noise through two gentle low-pass stages, swelling slowly.
        wind += (noise.Next() - wind) * 0.035f;
        wind2 += (wind - wind2) * 0.08f;
        // Stays within 0.1..1, so the wind never stops entirely or changes sign.
        const double gust =
            0.55 + 0.45 * std::sin(2 * pi * t / 7.3) * std::sin(2 * pi * t / 3.1 + 1);
        double s = wind2 * 0.45 * gust;
        // Drone on A, darker until the title, then a warm major chord rising.
        const double dark = 1.0 - std::clamp((t - titleAt) / 2.0, 0.0, 1.0);
        const double drone = std::sin(2 * pi * 55.0 * t) * 0.035 +
                             std::sin(2 * pi * 82.4 * t) * 0.018 +
                             std::sin(2 * pi * 110.0 * t + std::sin(2 * pi * 0.2 * t)) * 0.01;
        const double chord = std::sin(2 * pi * 110.0 * t) + 0.7 * std::sin(2 * pi * 138.6 * t) +
                             0.6 * std::sin(2 * pi * 164.8 * t) +
                             0.3 * std::sin(2 * pi * 220.0 * t);
        // The two weights add up to 1: one second after titleAt, drone and chord each play at half
        // their level.
        s += drone * dark + chord * 0.022 * (1.0 - dark);
        // A dull blow at the start of every scene after the first.
        const double inScene = std::fmod(t, sceneLength);
        // By 1.6 s the envelope is down to about 0.006, so the cut is slight. Noise is drawn only
        // inside this branch, so changing the window also changes the wind that follows.
        if (t >= sceneLength && inScene < 1.6) {
            const double e = std::exp(-inScene * 3.2);
            s += (std::sin(2 * pi * 46.0 * inScene) * 0.2 +
                  noise.Next() * 0.04 * std::exp(-inScene * 20)) *
                 e;
        }
        // Fade in and out with the picture.
        const double fade =
            std::clamp(t / 1.2, 0.0, 1.0) * std::clamp((length - t) / 1.2, 0.0, 1.0);
        out[i] = static_cast<float>(s * fade);
    }
    for (size_t k = 0; k < lines.size() && k < starts.size(); ++k) {
        const size_t at = static_cast<size_t>(starts[k] * kSoundRate);
        // A line running past the end of the track is cut there, and overlapping lines add up.
        for (size_t j = 0; j < lines[k].size() && at + j < n; ++j)
            out[at + j] += lines[k][j] * 0.8f;
    }
    float peak = 0;
    for (float v : out)
        peak = std::max(peak, std::abs(v));
    // Only loud mixes are scaled: a peak of 1.2 multiplies everything by 0.75, keeping the balance
    // between voice and background.
    if (peak > 0.9f) {
        for (float& v : out)
            v *= 0.9f / peak;
    }
    return out;
}

}  // namespace videogen
