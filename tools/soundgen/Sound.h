#pragma once
// A block of audio samples (float, interleaved when stereo) and the operations on whole
// sounds: mixing, gain, fades, WAV reading and writing.
#include <cstdint>
#include <string>
#include <vector>

namespace soundgen {

struct Sound {
    int rate = 44100;
    int channels = 1;
    std::vector<float> samples;  // interleaved

    Sound() = default;
    Sound(int sampleRate, int channelCount, double seconds);
    size_t Frames() const { return samples.size() / static_cast<size_t>(channels); }
    double Seconds() const { return static_cast<double>(Frames()) / rate; }
    float& At(size_t frame, int channel = 0) {
        return samples[frame * static_cast<size_t>(channels) + static_cast<size_t>(channel)];
    }
    float At(size_t frame, int channel = 0) const {
        return samples[frame * static_cast<size_t>(channels) + static_cast<size_t>(channel)];
    }
};

// Adds src (mono or same channel count) into dst starting at a time, with gain and pan
// (-1 left .. 1 right, used when a mono source goes into a stereo sound).
void MixInto(Sound& dst, const Sound& src, double atSeconds, float gain = 1.0f, float pan = 0.0f);
void Gain(Sound& s, float gain);
void FadeIn(Sound& s, double seconds);
void FadeOut(Sound& s, double seconds);
// Folds everything past length back onto the start, so a loop rings on seamlessly.
void FoldLoop(Sound& s, double lengthSeconds);

bool WriteWav(const Sound& s, const std::string& path);
bool ReadWav(const std::string& path, Sound& out, std::string& error);

float DbToGain(float db);
float GainToDb(float gain);

}  // namespace soundgen
