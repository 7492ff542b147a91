/*
 * Renders single notes and drum hits, plus a wind bed, for the music. A function sets up its
 * oscillators, filters and noise, copies them into a lambda and lets the local Synth call it once
 * per sample. Held notes mostly last for held plus a release, with the same release given to Adsr,
 * so they end in silence. Where a seed is used, the same seed gives the same sound; Bass, Lead and
 * Bell ignore it.
 */
#include "Instruments.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Dsp.h"

namespace soundgen::instruments {

namespace {

using Shape = Osc::Shape;

// Calls f in time order, once per frame. The instruments rely on this, since their oscillators and
// filters advance with every call.
template <typename F>
Sound Synth(double seconds, F f) {
    Sound s(kRate, 1, seconds);
    for (size_t i = 0; i < s.Frames(); ++i)
        s.samples[i] = f(static_cast<double>(i) / kRate);
    return s;
}

}  // namespace

Sound Pad(double midi, double held, uint64_t seed) {
    Noise n(seed);
    double hz = NoteHz(midi);
    // Random start phases keep the saws from lining up at the attack. The draws happen in this
    // order, so reordering the declarations changes the sound of a given seed.
    Osc a(Shape::Saw, n.Unit()), b(Shape::Saw, n.Unit()), c(Shape::Saw, n.Unit()), sub(Shape::Sine);
    Biquad lp;
    const double release = 1.6;
    return Synth(held + release, [=](double t) mutable {
        double lfo = std::sin(kTwoPi * 0.3 * t + seed);
        // The cutoff opens from 700 to 1200 Hz over 1.5 s and drifts by 150 Hz either way; the
        // seed shifts the drift between notes.
        lp.Set(Biquad::Type::LowPass, 700 + 500 * std::min(1.0, t / 1.5) + 150 * lfo, 0.7, kRate);
        // Detuning by 0.3 % up and down makes the two main saws beat slowly, about 1.3 times a
        // second at 220 Hz.
        float v = a.Next(hz * 0.997, kRate) + b.Next(hz * 1.003, kRate) +
                  0.6f * c.Next(hz * 2.001, kRate) + 0.5f * sub.Next(hz * 0.5, kRate);
        return lp.Process(v) * Adsr(t, 0.9, 0.5, 0.8f, release, held) * 0.22f;
    });
}

Sound Pluck(double midi, double held, uint64_t seed) {
    // Karplus-Strong string: a noise burst circulating in a damped delay line.
    Noise n(seed);
    double hz = NoteHz(midi);
    // One trip round the line is one period of the note. The minimum of 2 keeps very high notes
    // from getting an empty line.
    size_t len = std::max<size_t>(2, static_cast<size_t>(kRate / hz));
    std::vector<float> line(len);
    for (float& v : line)
        v = n.White();
    size_t pos = 0;
    float prev = 0;
    const double ring = std::min(held + 1.2, 3.0);
    Biquad body;
    body.Set(Biquad::Type::Peak, 220, 1.0, kRate, 4.0);
    return Synth(ring, [=](double t) mutable {
        float v = line[pos];
        // Averaging neighbouring samples dulls the high partials first, and the 0.996 makes the
        // whole string die away.
        float next = 0.5f * (v + prev) * 0.996f;
        prev = v;
        line[pos] = next;
        pos = (pos + 1) % len;
        // The string rings freely while held, then is damped as if by a finger.
        float damp = t > held ? Decay(t - held, 0.4) : 1.0f;
        return body.Process(v) * damp * 0.5f;
    });
}

Sound Bass(double midi, double held, uint64_t seed) {
    (void)seed;
    double hz = NoteHz(midi);
    Osc saw(Shape::Saw), sq(Shape::Square), sub(Shape::Sine);
    Biquad lp;
    const double release = 0.15;
    return Synth(held + release, [=](double t) mutable {
        // The filter snaps shut from 1150 Hz towards 250 Hz, which gives the note its bite.
        lp.Set(Biquad::Type::LowPass, 250 + 900 * std::exp(-t / 0.12), 1.1, kRate);
        float v = 0.6f * saw.Next(hz, kRate) + 0.3f * sq.Next(hz * 0.5, kRate) +
                  0.5f * sub.Next(hz, kRate);
        // Drive follows the envelope, so the tone gets cleaner as the note fades.
        return Drive(lp.Process(v) * Adsr(t, 0.005, 0.2, 0.7f, release, held), 1.5f) * 0.5f;
    });
}

Sound Lead(double midi, double held, uint64_t seed) {
    (void)seed;
    double hz = NoteHz(midi);
    Osc saw(Shape::Saw), sq(Shape::Square);
    Biquad lp;
    lp.Set(Biquad::Type::LowPass, 2600, 0.8, kRate);
    const double release = 0.35;
    return Synth(held + release, [=](double t) mutable {
        // Vibrato waits 0.2 s and reaches its full 0.6 % at 0.5 s. The inner max holds it at 0
        // before that, where the ramp would be negative.
        double vib = 1.0 + 0.006 * std::sin(kTwoPi * 5.2 * t) *
                               std::min(1.0, std::max(0.0, (t - 0.2) / 0.3));
        float v = 0.6f * saw.Next(hz * vib, kRate) + 0.4f * sq.Next(hz * vib * 1.002, kRate);
        return lp.Process(v) * Adsr(t, 0.03, 0.2, 0.7f, release, held) * 0.22f;
    });
}

// Rings for a fixed 3 s, however long the note is held.
Sound Bell(double midi, double held, uint64_t seed) {
    (void)seed;
    (void)held;
    double hz = NoteHz(midi);
    Osc carrier(Shape::Sine), mod(Shape::Sine);
    return Synth(3.0, [=](double t) mutable {
        double index = 2.5 * std::exp(-t / 0.6);
        float m = mod.Next(hz * 3.5, kRate);
        // The modulator bends the pitch by up to 12.5 % at first and less as index decays, so the
        // metallic strike settles into a plain tone.
        double phaseMod = 1.0 + index * m * 0.05;
        return carrier.Next(hz * phaseMod, kRate) * AttackDecay(t, 0.002, 2.5) * 0.3f;
    });
}

Sound Whistle(double midi, double held, uint64_t seed) {
    Noise n(seed);
    double hz = NoteHz(midi);
    Osc o(Shape::Sine);
    Biquad bp;
    // Centred on the note itself, so the breath noise takes on its pitch.
    bp.Set(Biquad::Type::BandPass, hz, 8.0, kRate);
    const double release = 0.25;
    return Synth(held + release, [=](double t) mutable {
        double vib = 1.0 + 0.008 * std::sin(kTwoPi * 5.5 * t) * std::min(1.0, t / 0.4);
        float v = o.Next(hz * vib, kRate) + bp.Process(n.White()) * 0.3f;
        return v * Adsr(t, 0.06, 0.1, 0.85f, release, held) * 0.25f;
    });
}

Sound Brass(double midi, double held, uint64_t seed) {
    Noise n(seed);
    double hz = NoteHz(midi);
    Osc a(Shape::Saw, n.Unit()), b(Shape::Saw, n.Unit());
    Biquad lp;
    const double release = 0.3;
    return Synth(held + release, [=](double t) mutable {
        // The brightness swells to about 2300 Hz in the first 80 ms, then sinks back towards 400
        // Hz.
        lp.Set(Biquad::Type::LowPass, 400 + 2200 * std::min(1.0, t / 0.08) * std::exp(-t / 0.6),
               0.9, kRate);
        float v = a.Next(hz, kRate) + b.Next(hz * 1.005, kRate);
        return Drive(lp.Process(v) * Adsr(t, 0.02, 0.2, 0.6f, release, held), 1.4f) * 0.3f;
    });
}

Sound Kick(uint64_t seed) {
    Noise n(seed);
    Osc o(Shape::Sine);
    return Synth(0.45, [=](double t) mutable {
        // The pitch falls from 155 Hz to 45 Hz and is already near 85 Hz after 30 ms. The seed
        // affects just the short noise click.
        double f = 45 + 110 * std::exp(-t / 0.03);
        return Drive(o.Next(f, kRate) * Decay(t, 0.35) + n.White() * Decay(t, 0.003) * 0.3f, 1.6f) *
               0.9f;
    });
}

// Band-passed noise for the wires and a shorter triangle tone for the drum head.
Sound Snare(uint64_t seed) {
    Noise n(seed);
    Biquad bp;
    bp.Set(Biquad::Type::BandPass, 2200, 0.8, kRate);
    Osc tone(Shape::Triangle);
    return Synth(0.3, [=](double t) mutable {
        return bp.Process(n.White()) * Decay(t, 0.16) * 1.2f +
               tone.Next(190 - 30 * t, kRate) * Decay(t, 0.07) * 0.5f;
    });
}

Sound Hat(bool open, uint64_t seed) {
    Noise n(seed);
    Biquad hp;
    hp.Set(Biquad::Type::HighPass, 7000, 0.7, kRate);
    double t60 = open ? 0.25 : 0.04;
    // At one and a half times t60 the decay is down about 90 dB, so the cut at the end is
    // inaudible.
    return Synth(t60 * 1.5,
                 [=](double t) mutable { return hp.Process(n.White()) * Decay(t, t60) * 0.5f; });
}

Sound Tom(double midi, uint64_t seed) {
    Noise n(seed);
    Osc o(Shape::Sine);
    Biquad lp;
    lp.Set(Biquad::Type::LowPass, 900, 0.7, kRate);
    double hz = NoteHz(midi);
    return Synth(1.2, [=](double t) mutable {
        // Starts 60 % above the note and drops onto it quickly.
        double f = hz * (1.0 + 0.6 * std::exp(-t / 0.05));
        return Drive(
                   o.Next(f, kRate) * Decay(t, 0.8) + lp.Process(n.White()) * Decay(t, 0.08) * 0.5f,
                   1.5f) *
               0.8f;
    });
}

// The 10 ms attack softens the start, so it sounds like a shake and not a hit.
Sound Shaker(uint64_t seed) {
    Noise n(seed);
    Biquad bp;
    bp.Set(Biquad::Type::BandPass, 6500, 1.5, kRate);
    return Synth(0.09, [=](double t) mutable {
        return bp.Process(n.White()) * AttackDecay(t, 0.01, 0.05) * 0.5f;
    });
}

Sound Clap(uint64_t seed) {
    Noise n(seed);
    Biquad bp;
    bp.Set(Biquad::Type::BandPass, 1500, 1.0, kRate);
    return Synth(0.3, [=](double t) mutable {
        // Three bursts at 0, 12 and 25 ms imitate several hands; the last has the long tail.
        float env = Decay(t, 0.015) + Decay(t - 0.012, 0.015) * (t > 0.012) +
                    Decay(t - 0.025, 0.18) * (t > 0.025);
        return bp.Process(n.White()) * env * 0.9f;
    });
}

Sound Wind(double seconds, uint64_t seed) {
    Noise n(seed);
    Biquad bp;
    return Synth(seconds, [=](double t) mutable {
        // Whole cycles over the length, so the wind loops with the music.
        double sweep = 500 + 300 * std::sin(kTwoPi * 7.0 * t / seconds) +
                       150 * std::sin(kTwoPi * 19.0 * t / seconds);
        // The two sine terms keep the centre between 50 and 950 Hz.
        bp.Set(Biquad::Type::BandPass, sweep, 1.2, kRate);
        // Eleven cycles, a whole number again for the loop; the offset of 1.0 merely shifts where
        // the gusts fall.
        float gust = static_cast<float>(0.6 + 0.4 * std::sin(kTwoPi * 11.0 * t / seconds + 1.0));
        return bp.Process(n.Pink()) * gust * 0.5f;
    });
}

}  // namespace soundgen::instruments
