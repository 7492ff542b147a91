#pragma once
// Where the mixer's sound goes. The headless output advances the mixer with the frame time; a
// device output is driven by its own callback and needs nothing per frame.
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

}  // namespace engine
