#pragma once
// Pieces the effect clips are built from: mechanical clicks and slides, gunshots, flames,
// explosions, growls, tones, chords and drums.
#include <cstdint>
#include <initializer_list>
#include <utility>

#include "Dsp.h"
#include "Sound.h"

namespace soundgen::pieces {

constexpr int kRate = 44100;

// A mono sound of the given length, sample by sample from f(time).
template <typename F>
Sound Synth(double seconds, F f) {
    Sound s(kRate, 1, seconds);
    for (size_t i = 0; i < s.Frames(); ++i)
        s.samples[i] = f(static_cast<double>(i) / kRate);
    return s;
}

// A mechanical click: a resonant burst of noise and a short metallic ring.
Sound Click(double freq, double decay, float gain, uint64_t seed);
// A slide of metal on metal: filtered noise swept between two pitches.
Sound Slide(double seconds, double f0, double f1, float gain, uint64_t seed);
// Parts laid out in time.
Sound Sequence(double length, std::initializer_list<std::pair<double, Sound>> parts);

struct ShotStyle {
    float crack = 1.0f;
    double crackDecay = 0.03;
    double bodyFrom = 180, bodyTo = 60, bodyDecay = 0.12;
    float body = 0.9f;
    double tailDecay = 0.35, tailCutoff = 1800;
    float tail = 0.5f;
    double length = 0.6;
    double echo = 0.0;  // slap-back delay, seconds
    float drive = 2.5f;
};
// A gunshot: a crack, a thump of the body and a tail of noise.
Sound Shot(const ShotStyle& style, uint64_t seed);
// The roar of a flame thrower.
Sound Flame(uint64_t seed);
Sound Explosion(double boomFrom, double boomTo, double length, float debris, uint64_t seed);
// A growl: a buzzing voice with jittered pitch through vowel formants.
Sound Growl(double seconds, double pitchFrom, double pitchTo,
            std::initializer_list<double> formants, float breath, uint64_t seed);
Sound Tone(double seconds, double freq, Osc::Shape shape, double t60, float gain,
           std::initializer_list<double> partials = {});
// Detuned saw chord through an opening low-pass filter (midi notes).
Sound Chord(double seconds, std::initializer_list<double> notes, double attack, double release,
            double cutoffFrom, double cutoffTo, uint64_t seed);
// A drum: a sine swept down from one pitch to another, with some noise.
Sound Drum(double from, double to, double decay, float noise, uint64_t seed);

}  // namespace soundgen::pieces
