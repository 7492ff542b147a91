/*
 * Converts elapsed time to whole output frames and has the mixer render them in blocks of at most
 * 1024.
 */
#include "engine/audio/AudioOutput.h"

#include <algorithm>
#include <cmath>

namespace engine {

void ClockedAudioOutput::Update(double seconds) {
    if (!(seconds > 0.0) || !std::isfinite(seconds)) return;
    constexpr int kBlock = 1024;
    owed_ += seconds * mixer_.Config().sampleRate;
    // At 48000 Hz, 0.01671 s owes 802.08 frames: 802 are rendered now and 0.08 stays owed.
    int frames = static_cast<int>(std::floor(owed_));
    owed_ -= frames;
    block_.resize(static_cast<size_t>(kBlock) * mixer_.Config().channels);
    while (frames > 0) {
        const int n = std::min(frames, kBlock);
        mixer_.Render(block_.data(), n);
        frames -= n;
    }
}

}  // namespace engine
