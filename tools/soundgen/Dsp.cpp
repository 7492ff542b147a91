/*
 * Computes oscillator, filter, delay, reverb and envelope values one sample at a time. Osc,
 * Biquad, Delay and Reverb carry state from one call to the next, so each voice needs its own
 * object, fed in time order. Adsr keeps no state and can be asked about any time.
 */
#include "Dsp.h"

#include <algorithm>

namespace soundgen {

namespace {
// Rounds off the jump at a phase wrap, across one step dt on either side of it. With dt 0.1, phase
// 0.05 gives -0.25 and phase 0.95 gives +0.25; further from the wrap it gives 0.
double PolyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}
}  // namespace

float Osc::Next(double freq, double rate) {
    // Capping the step at half a cycle means the single subtraction at the end is enough to wrap
    // the phase.
    double dt = std::min(0.5, freq / rate);
    double v = 0.0;
    switch (shape) {
        case Shape::Sine:
            v = std::sin(kTwoPi * ph);
            break;
        case Shape::Saw:
            v = 2.0 * ph - 1.0 - PolyBlep(ph, dt);
            break;
        case Shape::Square:
        case Shape::Triangle: {
            double sq = ph < 0.5 ? 1.0 : -1.0;
            sq += PolyBlep(ph, dt);
            double t2 = ph + 0.5;
            if (t2 >= 1.0) t2 -= 1.0;
            sq -= PolyBlep(t2, dt);
            if (shape == Shape::Square) {
                v = sq;
            } else {  // integrate the square into a triangle
                // Over half a cycle, 0.5 / dt samples of height 1 add up to 4 * 0.5 = 2, the swing
                // from -1 to 1. The small leak lets an offset die away.
                tri = static_cast<float>(dt * 4.0 * sq + (1.0 - dt * 0.5) * tri);
                v = tri;
            }
            break;
        }
    }
    ph += dt;
    if (ph >= 1.0) ph -= 1.0;
    return static_cast<float>(v);
}

// Replaces the coefficients but keeps the sample history, so a sweep can call it before every
// Process without restarting the filter. q must not be 0.
void Biquad::Set(Type t, double freq, double q, double rate, double gainDb) {
    freq = std::clamp(freq, 10.0, rate * 0.45);
    double w = kTwoPi * freq / rate, cs = std::cos(w), sn = std::sin(w);
    double alpha = sn / (2.0 * q);
    double a0 = 1;
    switch (t) {
        case Type::LowPass:
            b0 = (1 - cs) / 2, b1 = 1 - cs, b2 = (1 - cs) / 2, a0 = 1 + alpha, a1 = -2 * cs,
            a2 = 1 - alpha;
            break;
        case Type::HighPass:
            b0 = (1 + cs) / 2, b1 = -(1 + cs), b2 = (1 + cs) / 2, a0 = 1 + alpha, a1 = -2 * cs,
            a2 = 1 - alpha;
            break;
        case Type::BandPass:
            b0 = alpha, b1 = 0, b2 = -alpha, a0 = 1 + alpha, a1 = -2 * cs, a2 = 1 - alpha;
            break;
        case Type::Peak: {
            // Divides by 40, not 20, because A counts twice at the centre frequency: 4 dB gives A
            // = 1.259 and a gain of A * A = 1.585.
            double A = std::pow(10.0, gainDb / 40.0);
            b0 = 1 + alpha * A, b1 = -2 * cs, b2 = 1 - alpha * A, a0 = 1 + alpha / A, a1 = -2 * cs,
            a2 = 1 - alpha / A;
            break;
        }
    }
    b0 /= a0, b1 /= a0, b2 /= a0, a1 /= a0, a2 /= a0;
}

float Biquad::Process(float x) {
    double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1, x1 = x, y2 = y1, y1 = y;
    if (std::fabs(y1) < 1e-20) y1 = 0;  // no denormals
    return static_cast<float>(y);
}

float Delay::Process(float x, float feedback, float damp) {
    // Reading the slot before overwriting it makes the delay the full length of the buffer.
    float out = buf[pos];
    lp = lp + (out - lp) * (1.0f - damp);
    buf[pos] = x + lp * feedback;
    pos = (pos + 1) % buf.size();
    return out;
}

Reverb::Reverb(int rate, float size, uint64_t seed) : feedback(0.7f + 0.25f * size) {
    content::Rng rng(seed);
    const double combMs[] = {29.7, 37.1, 41.1, 43.7, 31.3, 35.9};
    const double passMs[] = {5.0, 1.7, 3.3};
    for (int ch = 0; ch < 2; ++ch) {
        for (double ms : combMs) {
            // Process feeds both channels the same mono sum, so these longer right-hand combs are
            // what makes the output stereo.
            double spread = ch ? 1.0 + 0.023 * rng.Unit() + 0.01 : 1.0;
            combs[ch].push_back(
                {std::vector<float>(
                     static_cast<size_t>(ms * spread * (0.6 + size) * rate / 1000.0) + 1),
                 0, 0});
        }
        for (double ms : passMs)
            passes[ch].push_back(
                {std::vector<float>(static_cast<size_t>(ms * rate / 1000.0) + 1), 0});
    }
}

// Writes the reverberated signal alone; the dry input is not mixed in.
void Reverb::Process(float inL, float inR, float& outL, float& outR) {
    float in[2] = {inL, inR};
    float out[2] = {0, 0};
    for (int ch = 0; ch < 2; ++ch) {
        float x = (in[0] + in[1]) * 0.5f * 0.3f;
        float acc = 0;
        for (Comb& c : combs[ch]) {
            float y = c.buf[c.pos];
            c.store = y * 0.8f + c.store * 0.2f;
            c.buf[c.pos] = x + c.store * feedback;
            c.pos = (c.pos + 1) % c.buf.size();
            acc += y;
        }
        for (AllPass& a : passes[ch]) {
            float b = a.buf[a.pos];
            float y = -acc + b;
            a.buf[a.pos] = acc + b * 0.5f;
            a.pos = (a.pos + 1) % a.buf.size();
            acc = y;
        }
        out[ch] = acc;
    }
    outL = out[0];
    outR = out[1];
}

float Adsr(double t, double a, double d, float s, double r, double hold) {
    if (t < 0) return 0.0f;
    float level;
    if (t < a)
        level = static_cast<float>(t / a);
    else if (t < a + d)
        level = static_cast<float>(1.0 - (1.0 - s) * (t - a) / d);
    else
        level = s;
    // The inner call's hold of 1e9 stops it from releasing again. With a = 0.1 and hold = 0.05 the
    // fade starts from 0.5, not from s.
    if (t > hold) {
        // Release from the level reached when the note was let go.
        float atRelease = Adsr(hold, a, d, s, r, 1e9);
        double u = (t - hold) / r;
        return u >= 1.0 ? 0.0f : static_cast<float>(atRelease * (1.0 - u));
    }
    return level;
}

}  // namespace soundgen
