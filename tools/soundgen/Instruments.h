#pragma once
// Instruments for the sequencer. Each renders one note (mono) for a held duration in
// seconds plus its own release tail.
#include <cstdint>

#include "Sound.h"

namespace soundgen::instruments {

constexpr int kRate = 44100;

Sound Pad(double midi, double held, uint64_t seed);
Sound Pluck(double midi, double held, uint64_t seed);
Sound Bass(double midi, double held, uint64_t seed);
Sound Lead(double midi, double held, uint64_t seed);
Sound Bell(double midi, double held, uint64_t seed);
Sound Whistle(double midi, double held, uint64_t seed);
Sound Brass(double midi, double held, uint64_t seed);
Sound Kick(uint64_t seed);
Sound Snare(uint64_t seed);
Sound Hat(bool open, uint64_t seed);
Sound Tom(double midi, uint64_t seed);
Sound Shaker(uint64_t seed);
Sound Clap(uint64_t seed);
Sound Wind(double seconds, uint64_t seed);

}  // namespace soundgen::instruments
