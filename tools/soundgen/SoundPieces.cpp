/*
 * Builds short effect sounds from noise, oscillators and filters. Most pieces prepare their
 * generators, then pass Synth a duration and a lambda that computes one sample for time t; some
 * process the finished clip further. The lambdas capture by copy and are mutable, so filter and
 * oscillator state carries over from sample to sample, and fixed filter settings must be made
 * before the lambda is created. Sequence joins finished pieces on a timeline.
 */
#include "SoundPieces.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace soundgen::pieces {

using Shape = Osc::Shape;

// A mechanical click: a resonant burst of noise and a short metallic ring.
Sound Click(double freq, double decay, float gain, uint64_t seed) {
    Noise n(seed);
    Biquad bp;
    bp.Set(Biquad::Type::BandPass, freq, 6.0, kRate);
    Osc ring(Shape::Sine), ring2(Shape::Sine);
    // The clip lasts 2.5 times the decay, while the noise burst uses only 0.4 of it, so the ring
    // outlives the strike.
    return Synth(decay * 2.5, [=](double t) mutable {
        float burst = bp.Process(n.White()) * Decay(t, decay * 0.4) * 3.0f;
        // The ring partials are not whole multiples of each other, which sounds metallic rather
        // than pitched: freq 1000 gives 1370 and 2610 Hz.
        float metal = (ring.Next(freq * 1.37, kRate) + 0.5f * ring2.Next(freq * 2.61, kRate)) *
                      Decay(t, decay) * 0.35f;
        return (burst + metal) * gain;
    });
}

// A slide of metal on metal: filtered noise swept between two pitches.
Sound Slide(double seconds, double f0, double f1, float gain, uint64_t seed) {
    Noise n(seed);
    Biquad bp;
    return Synth(seconds, [=](double t) mutable {
        double u = t / seconds;
        bp.Set(Biquad::Type::BandPass, f0 + (f1 - f0) * u, 4.0, kRate);
        // Half a sine wave, zero at both ends, so the slide starts and stops without a click.
        float env = static_cast<float>(std::sin(3.14159 * u));
        return bp.Process(n.White()) * env * gain * 2.0f;
    });
}

// Each part starts at its own time in seconds and may overlap others. The length is a minimum,
// since a part running past it extends the clip.
Sound Sequence(double length, std::initializer_list<std::pair<double, Sound>> parts) {
    Sound s(kRate, 1, length);
    for (const auto& [at, part] : parts)
        MixInto(s, part, at);
    return s;
}

// Layers a high-passed crack, a falling sine thump and a darkening noise tail, drives their sum,
// then adds optional echoes.
Sound Shot(const ShotStyle& st, uint64_t seed) {
    Noise n(seed);
    Biquad hp, lp;
    hp.Set(Biquad::Type::HighPass, 1400, 0.7, kRate);
    Osc body(Shape::Sine);
    Sound s = Synth(st.length, [=](double t) mutable {
        // The pitch starts at bodyFrom and closes in on bodyTo; after 25 ms about 37% of the gap
        // is left, so 200 to 50 Hz stands near 105.
        double f = st.bodyTo + (st.bodyFrom - st.bodyTo) * std::exp(-t / 0.025);
        lp.Set(Biquad::Type::LowPass, st.tailCutoff * (0.3 + 0.7 * std::exp(-t / 0.15)), 0.7,
               kRate);
        // One draw feeds both crack and tail, so they are two bands of the same noise.
        float w = n.White();
        float crack = hp.Process(w) * AttackDecay(t, 0.0008, st.crackDecay) * st.crack;
        float thump = body.Next(f, kRate) * AttackDecay(t, 0.002, st.bodyDecay) * st.body;
        float tail = lp.Process(w) * AttackDecay(t, 0.004, st.tailDecay) * st.tail;
        return Drive(crack + thump + tail, st.drive);
    });
    if (st.echo > 0) {
        // Echoes are made from a copy, so the second one does not repeat the first. The copy is
        // dulled by the low-pass before it is mixed back twice.
        Sound e = s;
        Biquad dull;
        dull.Set(Biquad::Type::LowPass, 1200, 0.7, kRate);
        for (float& v : e.samples)
            v = dull.Process(v);
        MixInto(s, e, st.echo, 0.35f);
        MixInto(s, e, st.echo * 2.3, 0.15f);
    }
    // Has to follow the echoes, which lengthen the clip: 0.5 seconds with an echo of 0.1 ends at
    // 0.73, and the fade belongs there.
    FadeOut(s, 0.05);
    return s;
}

Sound Flame(uint64_t seed) {
    Noise n(seed);
    Biquad bp, hp;
    hp.Set(Biquad::Type::HighPass, 2500, 0.7, kRate);
    const double len = 0.9;
    return Synth(len, [=](double t) mutable {
        double u = t / len;
        // The band centre rises from 500 to 1800 Hz at the middle and falls back, with a random
        // offset on every sample for flutter.
        bp.Set(Biquad::Type::BandPass, 500 + 1300 * std::sin(3.14159 * u) + 200 * n.Unit(), 1.2,
               kRate);
        float env = Adsr(t, 0.06, 0.1, 0.75f, 0.35, len - 0.35);
        float roar = bp.Process(n.Pink() * 3.0f) * env;
        // Most samples are zero; a rare draw lets a single impulse through, which the high-pass
        // turns into a crackle.
        float crackle = n.Unit() < 0.004f ? n.Range(0.4f, 1.0f) : 0.0f;
        return Drive(roar * 1.6f + hp.Process(crackle) * env, 1.5f);
    });
}

// Combines a falling boom, rumble whose cutoff drops from 3200 towards 200 Hz, a short crack and
// scattered debris.
Sound Explosion(double boomFrom, double boomTo, double length, float debris, uint64_t seed) {
    Noise n(seed);
    Biquad lp, hp;
    Osc boom(Shape::Sine);
    hp.Set(Biquad::Type::HighPass, 1800, 0.7, kRate);
    Sound s = Synth(length, [=](double t) mutable {
        double f = boomTo + (boomFrom - boomTo) * std::exp(-t / 0.25);
        lp.Set(Biquad::Type::LowPass, 200 + 3000 * std::exp(-t / 0.2), 0.8, kRate);
        float w = n.White();
        float b = boom.Next(f, kRate) * AttackDecay(t, 0.005, length * 0.6) * 1.2f;
        float rumble = lp.Process(w) * AttackDecay(t, 0.003, length * 0.8) * 1.4f;
        float crack = hp.Process(w) * Decay(t, 0.06) * 0.8f;
        // Debris starts after 0.15 seconds, and its decay is counted from there. The debris value
        // scales how often bits occur, not how loud they are.
        float bits = (t > 0.15 && n.Unit() < 0.0015f * debris)
                         ? n.Range(-0.6f, 0.6f) * Decay(t - 0.15, length * 0.5)
                         : 0.0f;
        return Drive(b + rumble + crack + bits, 2.2f);
    });
    FadeOut(s, 0.3);
    return s;
}

// A growl: a buzzing voice with jittered pitch through vowel formants.
Sound Growl(double seconds, double pitchFrom, double pitchTo,
            std::initializer_list<double> formants, float breath, uint64_t seed) {
    Noise n(seed);
    Osc voice(Shape::Saw), sub(Shape::Square);
    std::vector<Biquad> f(formants.size());
    std::vector<double> freqs(formants);
    // Higher formants get narrower bands, with settings 5, 7, 9 and so on, and are weighted 1,
    // 0.625, 0.45 in the sum below.
    for (size_t i = 0; i < f.size(); ++i)
        f[i].Set(Biquad::Type::BandPass, freqs[i], 5.0 + i * 2, kRate);
    Biquad jitterLp, breathBp;
    jitterLp.Set(Biquad::Type::LowPass, 18, 0.7, kRate);
    breathBp.Set(Biquad::Type::BandPass, 1500, 1.0, kRate);
    Sound s = Synth(seconds, [=](double t) mutable {
        double u = t / seconds;
        // Low-passing the noise at 18 Hz turns it into a slow wander, so the pitch wavers instead
        // of hissing; the factor 6 makes up for level lost in the filter.
        double jitter = jitterLp.Process(n.White()) * 6.0;
        double pitch = (pitchFrom + (pitchTo - pitchFrom) * u) * (1.0 + 0.12 * jitter);
        float src = voice.Next(pitch, kRate) + 0.4f * sub.Next(pitch * 0.5, kRate);
        float out = 0;
        for (size_t i = 0; i < f.size(); ++i)
            out += f[i].Process(src) * (1.0f / (1.0f + i * 0.6f));
        out += breathBp.Process(n.White()) * breath;
        float env = Adsr(t, 0.05, 0.2, 0.8f, 0.3, seconds - 0.3);
        return Drive(out * env * 2.5f, 3.0f);
    });
    return s;
}

// The partials are frequency ratios, added as sines whatever the main shape: at 440 Hz a first
// ratio of 2 adds 880 Hz at half strength, and later ones get 0.25, 0.17 and so on.
Sound Tone(double seconds, double freq, Shape shape, double t60, float gain,
           std::initializer_list<double> partials) {
    Osc o(shape);
    std::vector<Osc> extra(partials.size(), Osc(Shape::Sine));
    std::vector<double> ratios(partials);
    return Synth(seconds, [=](double t) mutable {
        float v = o.Next(freq, kRate);
        for (size_t i = 0; i < extra.size(); ++i)
            v += extra[i].Next(freq * ratios[i], kRate) * (0.5f / (i + 1));
        return v * AttackDecay(t, 0.002, t60) * gain;
    });
}

// Each note is played by two saws, stored at 2i and 2i + 1, the second 0.6% sharp; at 440 Hz they
// beat about 2.6 times a second. The seed affects only how the oscillators are set up.
Sound Chord(double seconds, std::initializer_list<double> notes, double attack, double release,
            double cutoffFrom, double cutoffTo, uint64_t seed) {
    Noise n(seed);
    std::vector<double> hz;
    for (double m : notes)
        hz.push_back(NoteHz(m));
    std::vector<Osc> oscs;
    for (size_t i = 0; i < hz.size() * 2; ++i)
        oscs.emplace_back(Shape::Saw, n.Unit());
    Biquad lp;
    return Synth(seconds, [=](double t) mutable {
        // The filter sweep ends at 60% of the length and then stays at cutoffTo.
        double u = std::min(1.0, t / (seconds * 0.6));
        lp.Set(Biquad::Type::LowPass, cutoffFrom + (cutoffTo - cutoffFrom) * u, 0.9, kRate);
        float v = 0;
        for (size_t i = 0; i < hz.size(); ++i) {
            // A 5 Hz vibrato of 0.4%, offset by one radian per note so the voices do not waver
            // together.
            double vib = 1.0 + 0.004 * std::sin(kTwoPi * 5.0 * t + i);
            v += oscs[2 * i].Next(hz[i] * vib, kRate) +
                 oscs[2 * i + 1].Next(hz[i] * 1.006 * vib, kRate);
        }
        float env = Adsr(t, attack, 0.3, 0.85f, release, seconds - release);
        return lp.Process(v) * env * 0.25f;
    });
}

// A sine dropping from one pitch to the other, plus low-passed noise that fades at 0.3 of the
// decay for the stroke. With noise at 0 only the sine remains.
Sound Drum(double from, double to, double decay, float noise, uint64_t seed) {
    Noise n(seed);
    Osc o(Shape::Sine);
    Biquad lp;
    lp.Set(Biquad::Type::LowPass, 1800, 0.7, kRate);
    return Synth(decay * 2.5, [=](double t) mutable {
        double f = to + (from - to) * std::exp(-t / 0.04);
        return Drive(o.Next(f, kRate) * Decay(t, decay) +
                         lp.Process(n.White()) * Decay(t, decay * 0.3) * noise,
                     1.5f);
    });
}

}  // namespace soundgen::pieces
