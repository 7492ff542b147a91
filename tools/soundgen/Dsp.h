#pragma once
// Building blocks of the synthesiser: noise, oscillators, envelopes, filters, drive and
// space. All deterministic: noise comes from a seeded generator.
#include <cmath>
#include <cstdint>
#include <vector>

#include "Rng.h"
#include "Sound.h"

namespace soundgen {

constexpr double kTwoPi = 6.283185307179586;

class Noise {
public:
    explicit Noise(uint64_t seed) : rng(seed) {}
    float White() { return static_cast<float>(rng.Unit() * 2.0 - 1.0); }
    // Pink-ish noise (Paul Kellet's economy filter).
    float Pink() {
        float w = White();
        b0 = 0.99765f * b0 + w * 0.0990460f;
        b1 = 0.96300f * b1 + w * 0.2965164f;
        b2 = 0.57000f * b2 + w * 1.0526913f;
        return (b0 + b1 + b2 + w * 0.1848f) * 0.2f;
    }
    float Unit() { return static_cast<float>(rng.Unit()); }
    float Range(float lo, float hi) { return rng.Range(lo, hi); }

private:
    content::Rng rng;
    float b0 = 0, b1 = 0, b2 = 0;
};

// Phase accumulating oscillator with band-limited saw and square (PolyBLEP).
class Osc {
public:
    enum class Shape { Sine, Saw, Square, Triangle };
    explicit Osc(Shape s = Shape::Sine, double phase = 0.0) : shape(s), ph(phase) {}
    float Next(double freq, double rate);

private:
    Shape shape;
    double ph;
    float tri = 0.0f;
};

// Biquad filter (RBJ cookbook); coefficients may change every sample.
class Biquad {
public:
    enum class Type { LowPass, HighPass, BandPass, Peak };
    void Set(Type t, double freq, double q, double rate, double gainDb = 0.0);
    float Process(float x);

private:
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
};

// A feedback delay line.
class Delay {
public:
    Delay(double seconds, int rate) : buf(static_cast<size_t>(seconds * rate) + 1, 0.0f) {}
    float Process(float x, float feedback, float damp = 0.3f);

private:
    std::vector<float> buf;
    size_t pos = 0;
    float lp = 0.0f;
};

// A small room: parallel comb filters and series all-passes.
class Reverb {
public:
    Reverb(int rate, float size, uint64_t seed);
    void Process(float inL, float inR, float& outL, float& outR);

private:
    struct Comb {
        std::vector<float> buf;
        size_t pos = 0;
        float store = 0;
    };
    struct AllPass {
        std::vector<float> buf;
        size_t pos = 0;
    };
    std::vector<Comb> combs[2];
    std::vector<AllPass> passes[2];
    float feedback;
};

// Exponential decay from 1 with the given time to fall to -60 dB.
inline float Decay(double t, double t60) {
    return t < 0 ? 0.0f : static_cast<float>(std::exp(-6.9 * t / t60));
}
// Attack then decay envelope.
inline float AttackDecay(double t, double attack, double t60) {
    if (t < 0) return 0.0f;
    if (t < attack) return static_cast<float>(t / attack);
    return Decay(t - attack, t60);
}
// Linear ADSR with a note held for `hold` seconds.
float Adsr(double t, double a, double d, float s, double r, double hold);
inline float Drive(float x, float amount) {
    return std::tanh(x * amount) / std::tanh(amount);
}
inline double NoteHz(double midi) {
    return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

}  // namespace soundgen
