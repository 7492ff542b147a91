#pragma once
// Where the mixer's sound goes. The headless output advances the mixer with the frame time; a
// device output is driven by its own callback and needs nothing per frame.
#include <vector>

#include "engine/audio/Mixer.h"

namespace engine {

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    virtual const char* Name() const = 0;
    // Called once per frame with the unscaled frame time.
    virtual void Update(double seconds) = 0;
};

class HeadlessAudioOutput final : public AudioOutput {
public:
    explicit HeadlessAudioOutput(Mixer& mixer) : mixer_(mixer) {}
    const char* Name() const override { return "headless"; }
    void Update(double seconds) override { mixer_.Advance(seconds); }

private:
    Mixer& mixer_;
};

// Renders the mixer's sound with the frame time instead of a device's clock, so a run's game
// time gives that much output (sent to the mixer's tap, e.g. a recorder). Fractions of a
// frame carry over, so any frame time adds up to the exact length.
class ClockedAudioOutput final : public AudioOutput {
public:
    explicit ClockedAudioOutput(Mixer& mixer) : mixer_(mixer) {}
    const char* Name() const override { return "clocked"; }
    void Update(double seconds) override;

private:
    Mixer& mixer_;
    double owed_ = 0.0;  // frames of time not rendered yet
    std::vector<float> block_;
};

}  // namespace engine
