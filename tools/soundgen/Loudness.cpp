#include "Loudness.h"

#include <algorithm>
#include <cmath>

namespace soundgen {

Level Measure(const Sound& s, double window) {
    size_t frames = s.Frames();
    size_t win = std::max<size_t>(1, std::min(frames, static_cast<size_t>(window * s.rate)));
    double peak = 0, sum = 0, best = 0;
    std::vector<double> energy(frames);
    for (size_t f = 0; f < frames; ++f) {
        double e = 0;
        for (int c = 0; c < s.channels; ++c) {
            double v = s.At(f, c);
            e += v * v;
            peak = std::max(peak, std::fabs(v));
        }
        energy[f] = e / s.channels;
    }
    for (size_t f = 0; f < frames; ++f) {
        sum += energy[f];
        if (f >= win) sum -= energy[f - win];
        if (f + 1 >= win) best = std::max(best, sum);
    }
    if (frames < win) best = sum;
    double rms = std::sqrt(best / static_cast<double>(win));
    return {GainToDb(static_cast<float>(peak)), GainToDb(static_cast<float>(rms))};
}

namespace {

// Look-ahead peak limiter with a smooth gain curve.
void Limit(Sound& s, float ceiling) {
    size_t frames = s.Frames();
    size_t look = static_cast<size_t>(0.004 * s.rate);
    std::vector<float> need(frames, 1.0f);
    for (size_t f = 0; f < frames; ++f) {
        float p = 0;
        for (int c = 0; c < s.channels; ++c)
            p = std::max(p, std::fabs(s.At(f, c)));
        if (p > ceiling) need[f] = ceiling / p;
    }
    // Spread each reduction over the look-ahead before it and a release after it.
    std::vector<float> g(frames, 1.0f);
    float release = std::exp(-1.0f / (0.08f * s.rate));
    float current = 1.0f;
    for (size_t f = 0; f < frames; ++f) {
        float target = 1.0f;
        for (size_t k = f; k < std::min(frames, f + look); ++k)
            target = std::min(target, need[k]);
        current = target < current ? target : target + (current - target) * release;
        g[f] = current;
    }
    for (size_t f = 0; f < frames; ++f)
        for (int c = 0; c < s.channels; ++c)
            s.At(f, c) = std::clamp(s.At(f, c) * g[f], -ceiling, ceiling);
}

}  // namespace

Level Normalise(Sound& s, float targetRmsDb, float ceilingDb, double window) {
    float ceiling = DbToGain(ceilingDb);
    // Two rounds: limiting lowers the RMS a little, so the gain is corrected once.
    for (int round = 0; round < 3; ++round) {
        Level l = Measure(s, window);
        float gain = DbToGain(targetRmsDb - l.rmsDb);
        // Never push so hard that the limiter would flatten more than 12 dB.
        gain = std::min(gain, DbToGain(ceilingDb - l.peakDb + 12.0f));
        Gain(s, gain);
        Limit(s, ceiling);
    }
    return Measure(s, window);
}

}  // namespace soundgen
