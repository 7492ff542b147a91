#pragma once
// The film's sound: a cold wind and a low drone under the narration, a dull blow at each new
// scene and a warmer chord under the title. Narration lines are WAV files (16-bit PCM), one per
// caption, placed a moment into their scene.
#include <string>
#include <vector>

namespace videogen {

constexpr int kSoundRate = 22050;

// Mono samples of a 16-bit PCM WAV file at kSoundRate (other rates are resampled linearly).
std::vector<float> ReadWav(const std::string& path);

// The whole track: `length` seconds, the narration line i starting at starts[i].
std::vector<float> MakeSoundtrack(double length, const std::vector<std::vector<float>>& lines,
                                  const std::vector<double>& starts, double sceneLength);

}  // namespace videogen
