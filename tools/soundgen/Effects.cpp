/*
 * Builds short clips in code and lists them by name, each paired with a loudness group and a
 * function that renders it. A clip comes either from a per-sample lambda run by Synth or from
 * ready-made pieces placed in time with Sequence or MixInto, and several clips combine both. Noise
 * sources take fixed seeds, and oscillators, filters and noise are created inside each recipe
 * call, so no state passes from one clip to the next. Nothing is rendered while the table is
 * built; that happens when an entry's make is called. Levels inside the recipes set the balance
 * within a clip, while TargetFor holds the final loudness for its group.
 */
#include "Effects.h"

#include <algorithm>
#include <cmath>

#include "Dsp.h"
#include "SoundPieces.h"

namespace soundgen {

namespace {

using namespace pieces;
using Shape = Osc::Shape;

Sound UiClick() {
    Noise n(1);
    Biquad hp;
    hp.Set(Biquad::Type::HighPass, 3000, 0.7, kRate);
    Osc blip(Shape::Sine);
    // The lambda owns copies of the noise, filter and oscillator, and mutable lets them advance
    // from sample to sample. Synth calls that one closure in time order, which the running phase
    // and filter memory depend on.
    return Synth(0.06, [=](double t) mutable {
        // The pitch falls in a straight line across the clip: 2300 at the start, 1900 at 0.03 s,
        // 1500 at the end. The 0.06 here repeats the clip length, so change both together.
        return blip.Next(2300 - 800 * t / 0.06, kRate) * Decay(t, 0.02) * 0.7f +
               hp.Process(n.White()) * Decay(t, 0.004);
    });
}

Sound CoinClick() {
    // The second note starts while the first is still sounding, and its 0.38 s from 0.07 end
    // exactly at the 0.45 s length.
    return Sequence(0.45, {{0.0, Tone(0.2, 988, Shape::Square, 0.12, 0.35f, {2.0})},
                           {0.07, Tone(0.38, 1319, Shape::Square, 0.3, 0.35f, {2.0})}});
}

Sound TypeTick() {
    Noise n(3);
    Biquad bp;
    bp.Set(Biquad::Type::BandPass, 3200, 2.0, kRate);
    Osc thunk(Shape::Sine);
    return Synth(0.07, [=](double t) mutable {
        return bp.Process(n.White()) * Decay(t, 0.006) * 2.0f +
               thunk.Next(210, kRate) * Decay(t, 0.025) * 0.4f;
    });
}

Sound Equip() {
    return Sequence(0.5, {{0.0, Slide(0.09, 1800, 3200, 0.5f, 4)},
                          {0.1, Click(2400, 0.05, 0.9f, 5)},
                          {0.27, Click(1600, 0.07, 1.0f, 6)}});
}

Sound Jet() {
    Noise n(7);
    Biquad lp, rumble;
    Osc whine(Shape::Sine), whine2(Shape::Saw);
    const double len = 3.6;
    rumble.Set(Biquad::Type::LowPass, 140, 0.7, kRate);
    Sound s = Synth(len, [=](double t) mutable {
        double u = t / len;
        // A bell curve that peaks at 1 when u is 0.45, which is 1.62 s into the clip, and is below
        // 0.01 at both ends. It drives the brightness, the whine and the loudness together, so the
        // pass has a single moment of closest approach.
        double near = std::exp(-std::pow((u - 0.45) / 0.2, 2));
        // The filter is retuned on each sample because the cut-off follows near, from about 300
        // far away to 3800 at the peak.
        lp.Set(Biquad::Type::LowPass, 300 + 3500 * near, 0.7, kRate);
        // The pitch factor slides from about 1.35 through 1.0 at the peak to about 0.65, so the
        // 900 whine starts near 1212 and ends near 586. The 0.45 must match the centre of near, or
        // the pitch would drop before or after the loudest point.
        double doppler = 1.0 + 0.35 * std::tanh((0.45 - u) * 6.0);
        // One noise value feeds both filters, so roar and rumble are two bands of the same noise.
        float w = n.White();
        float roar = lp.Process(w) * static_cast<float>(0.2 + near) * 1.5f;
        float tone =
            (whine.Next(900 * doppler, kRate) * 0.3f + whine2.Next(450 * doppler, kRate) * 0.1f) *
            static_cast<float>(near);
        // The constant 0.3 here, like the 0.2 in the roar, keeps the engine audible when near is
        // almost zero. The whine has no such floor and dies away with distance.
        float low = rumble.Process(w) * static_cast<float>(0.3 + near) * 2.0f;
        return Drive(roar + tone + low, 1.8f);
    });
    // Because of those floors the raw clip starts and stops at an audible level, so the fades are
    // needed to avoid a click at either end.
    FadeIn(s, 0.4);
    FadeOut(s, 0.6);
    return s;
}

Sound BattleStart() {
    Sound s(kRate, 1, 3.0);
    MixInto(s, Drum(140, 42, 0.9, 0.8f, 8), 0.0, 1.2f);
    // The notes form a D minor chord, and the filter opens from 300 to 2600 so that it swells
    // after the first drum hit.
    MixInto(s, Chord(2.8, {38, 45, 50, 53, 57}, 0.15, 0.9, 300, 2600, 9), 0.02, 1.0f);
    // Three hits 0.25 s apart, with the heavier drum last. The two lighter ones share their
    // settings but not their seed, so their noise differs.
    MixInto(s, Drum(160, 50, 0.4, 0.6f, 10), 1.2, 0.7f);
    MixInto(s, Drum(160, 50, 0.4, 0.6f, 11), 1.45, 0.7f);
    MixInto(s, Drum(140, 42, 0.9, 0.8f, 12), 1.7, 1.0f);
    return s;
}

Sound Victory() {
    Sound s(kRate, 1, 3.2);
    const double notes[] = {72, 76, 79, 84};
    // A rising C major arpeggio with a step of 0.14 s. The fourth note is held longer and starts
    // at 0.42 s, the same time used for the chord and drum below; changing the step means moving
    // those too.
    for (int i = 0; i < 4; ++i)
        MixInto(s,
                Tone(i == 3 ? 1.6 : 0.4, NoteHz(notes[i]), Shape::Square, i == 3 ? 1.2 : 0.25, 0.3f,
                     {2.0, 3.0}),
                0.14 * i);
    MixInto(s, Chord(2.6, {60, 64, 67, 72}, 0.05, 1.2, 600, 3500, 13), 0.42, 0.9f);
    MixInto(s, Drum(200, 80, 0.3, 1.0f, 14), 0.42, 0.6f);
    return s;
}

// A wave lost: a low horn falling through a minor phrase over a slow drum, darker and longer
// than the victory's fanfare.
Sound Defeat() {
    Sound s(kRate, 1, 3.4);
    const double notes[] = {62, 60, 57, 50};
    // The step is 0.32 s, so the long last note falls at 0.96 s, where the chord and the second
    // drum also start.
    for (int i = 0; i < 4; ++i)
        MixInto(s,
                Tone(i == 3 ? 1.8 : 0.5, NoteHz(notes[i]), Shape::Saw, i == 3 ? 1.4 : 0.4, 0.22f,
                     {2.0}),
                0.32 * i);
    // The cut-off runs downward, from 900 to 300, so the chord grows duller as it sounds, the
    // reverse of the victory chord.
    MixInto(s, Chord(2.4, {38, 45, 50, 53}, 0.2, 1.4, 900, 300, 15), 0.96, 0.8f);
    MixInto(s, Drum(90, 40, 1.0, 0.5f, 16), 0.0, 0.9f);
    MixInto(s, Drum(90, 38, 1.2, 0.5f, 17), 0.96, 1.0f);
    return s;
}

// Pitch scales the ringing partials and the thud but leaves the noise filters alone. At 0.86 the
// lowest partial drops from 1850 to 1591 while the crack and gravel keep their colour.
Sound StoneImpact(double pitch, uint64_t seed) {
    Noise n(seed);
    Biquad hp;
    hp.Set(Biquad::Type::HighPass, 2500, 0.7, kRate);
    Osc r1(Shape::Sine), r2(Shape::Sine), r3(Shape::Sine), thud(Shape::Sine);
    Biquad gravel;
    gravel.Set(Biquad::Type::BandPass, 1800, 1.5, kRate);
    return Synth(0.4, [=](double t) mutable {
        float transient = hp.Process(n.White()) * Decay(t, 0.006) * 1.5f;
        // The partials stand at about 1 : 1.58 : 2.25. Being no whole multiples of the lowest,
        // they are heard as a struck solid rather than a musical note.
        float ring = (r1.Next(1850 * pitch, kRate) + 0.7f * r2.Next(2930 * pitch, kRate) +
                      0.4f * r3.Next(4170 * pitch, kRate)) *
                     Decay(t, 0.11) * 0.35f;
        float low = thud.Next(95 * pitch, kRate) * Decay(t, 0.05) * 0.6f;
        // After the first 20 ms a rare random draw releases a single grain, and the other samples
        // are zero. The zeros still pass through the gravel filter below, which lets each grain
        // ring out.
        float crumble = (t > 0.02 && n.Unit() < 0.01f) ? n.Range(-1, 1) : 0.0f;
        return transient + ring + low + gravel.Process(crumble) * Decay(t, 0.25) * 2.0f;
    });
}

Sound HoeHit(double pitch, uint64_t seed) {
    Noise n(seed);
    Biquad lp, hp;
    lp.Set(Biquad::Type::LowPass, 420 * pitch, 0.8, kRate);
    hp.Set(Biquad::Type::HighPass, 2000, 0.7, kRate);
    Osc clink(Shape::Sine);
    return Synth(0.45, [=](double t) mutable {
        float w = n.White();
        float thud = lp.Process(w) * AttackDecay(t, 0.003, 0.12) * 3.0f;
        // The high-pass runs on both branches, fed with zero when no grain falls. Skipping it on
        // those samples would freeze its memory and cut the grain's tail short.
        float soil =
            (n.Unit() < 0.03f ? hp.Process(w) : hp.Process(0.0f)) * Decay(t - 0.01, 0.3) * 1.2f;
        float metal = clink.Next(1250 * pitch, kRate) * Decay(t, 0.06) * 0.2f;
        return thud + soil + metal;
    });
}

ShotStyle Handgun() {
    ShotStyle s;
    s.crackDecay = 0.025;
    s.bodyFrom = 220, s.bodyTo = 90, s.bodyDecay = 0.08;
    s.tailDecay = 0.25;
    s.length = 0.45;
    return s;
}
ShotStyle Smg() {
    // Starts from the handgun, so the crack decay and the 220 to 90 body sweep follow any change
    // made there.
    ShotStyle s = Handgun();
    s.crack = 0.9f;
    s.bodyDecay = 0.06;
    s.tailDecay = 0.18;
    s.length = 0.32;
    return s;
}
ShotStyle Shotgun() {
    ShotStyle s;
    s.crackDecay = 0.05;
    s.bodyFrom = 150, s.bodyTo = 45, s.bodyDecay = 0.2, s.body = 1.2f;
    s.tailDecay = 0.6, s.tailCutoff = 1200, s.tail = 0.8f;
    s.length = 0.9;
    s.drive = 3.0f;
    return s;
}
ShotStyle Rifle() {
    ShotStyle s;
    s.crack = 1.2f;
    s.crackDecay = 0.035;
    s.bodyFrom = 200, s.bodyTo = 70, s.bodyDecay = 0.1;
    s.tailDecay = 0.4;
    s.length = 0.6;
    return s;
}
ShotStyle Sniper() {
    // Builds on the rifle and keeps its body sweep and crack decay. This is the one style here
    // that sets an echo, 0.18 s, and the 1.5 s length leaves room for the repeat and the longer
    // tail.
    ShotStyle s = Rifle();
    s.crack = 1.4f;
    s.bodyDecay = 0.16, s.body = 1.1f;
    s.tailDecay = 0.8;
    s.length = 1.5;
    s.echo = 0.18;
    return s;
}
ShotStyle Lmg() {
    // Also built on the rifle: the sweep still ends at 70 and the crack stays at 1.2, while the
    // shorter tail and length suit rapid repeats.
    ShotStyle s = Rifle();
    s.bodyFrom = 180, s.bodyDecay = 0.09;
    s.tailDecay = 0.3;
    s.length = 0.45;
    return s;
}

Sound ReloadHandgun() {
    // The slide runs from 0.5 to 0.62 s and the click that stops it comes at 0.63. If the slide's
    // length changes, the click has to move with it.
    return Sequence(0.9, {{0.0, Click(2100, 0.04, 0.8f, 20)},
                          {0.25, Click(1500, 0.06, 1.0f, 21)},
                          {0.5, Slide(0.12, 1200, 2500, 0.6f, 22)},
                          {0.63, Click(2600, 0.05, 1.0f, 23)}});
}
Sound ReloadSmg() {
    return Sequence(1.0, {{0.0, Click(1900, 0.05, 0.9f, 24)},
                          {0.3, Click(1400, 0.07, 1.0f, 25)},
                          {0.6, Slide(0.1, 1500, 2800, 0.6f, 26)},
                          {0.71, Click(2300, 0.06, 1.0f, 27)}});
}
Sound ReloadShotgun() {
    // Two strokes, one sweeping up and one back down. Both clicks fall exactly where a slide ends,
    // at 0.12 and 0.32 s.
    return Sequence(0.6, {{0.0, Slide(0.12, 900, 1600, 0.9f, 28)},
                          {0.12, Click(1200, 0.06, 1.0f, 29)},
                          {0.22, Slide(0.1, 1600, 900, 0.9f, 30)},
                          {0.32, Click(1000, 0.08, 1.0f, 31)}});
}
Sound ReloadRifle() {
    // The quiet click at 0.36 s follows the main one by 60 ms, like a small rebound.
    return Sequence(1.1, {{0.0, Click(1700, 0.05, 0.9f, 32)},
                          {0.3, Click(1300, 0.08, 1.0f, 33)},
                          {0.36, Click(900, 0.05, 0.5f, 34)},
                          {0.7, Slide(0.14, 1100, 2400, 0.7f, 35)},
                          {0.85, Click(2200, 0.06, 1.0f, 36)}});
}
Sound ReloadSniper() {
    return Sequence(0.9, {{0.0, Click(1600, 0.05, 0.8f, 37)},
                          {0.1, Slide(0.12, 2000, 1200, 0.7f, 38)},
                          {0.3, Slide(0.12, 1200, 2000, 0.7f, 39)},
                          {0.43, Click(2400, 0.05, 0.9f, 40)},
                          {0.55, Click(1500, 0.05, 0.8f, 41)}});
}
Sound ReloadLmg() {
    Sound s = Sequence(1.5, {{0.0, Click(1200, 0.08, 1.0f, 42)},
                             {0.45, Click(900, 0.1, 1.0f, 44)},
                             {1.0, Click(1100, 0.12, 1.0f, 45)}});
    // Eight light ticks fill the gap between the first two heavy clicks, running from 0.15 to
    // 0.395 s, before the click at 0.45. Pitch cycles through 2500, 2650 and 2800, and the seeds
    // run from 46 to 53.
    for (int i = 0; i < 8; ++i)
        MixInto(s, Click(2500 + 150 * (i % 3), 0.02, 0.4f, 46 + static_cast<uint64_t>(i)),
                0.15 + 0.035 * i);
    return s;
}
Sound ReloadHeavy() {
    Noise n(60);
    Biquad hp;
    hp.Set(Biquad::Type::HighPass, 3500, 0.7, kRate);
    // The last two envelope times, 0.3 and 0.4, add up to the 0.7 s length, so keep them in step.
    // Placed at 0.1 s, the hiss is over by 0.8, just before the closing click.
    Sound hiss = Synth(0.7, [=](double t) mutable {
        return hp.Process(n.White()) * Adsr(t, 0.05, 0.1, 0.6f, 0.3, 0.4) * 0.7f;
    });
    return Sequence(
        1.1, {{0.0, Click(700, 0.1, 1.0f, 61)}, {0.1, hiss}, {0.85, Click(1100, 0.08, 1.0f, 62)}});
}

Sound Corrosive() {
    Noise n(70);
    Biquad lp, hp;
    lp.Set(Biquad::Type::LowPass, 500, 0.8, kRate);
    hp.Set(Biquad::Type::HighPass, 4000, 0.7, kRate);
    Osc bubble(Shape::Sine);
    double bubbleHz = 400;
    Sound s = Synth(1.8, [=](double t) mutable {
        float w = n.White();
        float splat = lp.Process(w) * AttackDecay(t, 0.004, 0.25) * 2.5f;
        float sizzle =
            hp.Process(w) * AttackDecay(t, 0.05, 1.4) * (0.5f + 0.5f * (n.Unit() < 0.2f));
        // Now and then the bubble jumps to a new pitch, which then holds until the next jump. The
        // closure changes its own copy of bubbleHz, so a later render starts from 400 again.
        if (n.Unit() < 0.0008f) bubbleHz = n.Range(300, 900);
        // The fmod term climbs from 0 to 1 nine times a second, so a bubble at 400 rises towards
        // 600 and snaps back.
        float bub = bubble.Next(bubbleHz * (1 + 0.5 * std::fmod(t * 9, 1.0)), kRate) * 0.25f *
                    Decay(t, 1.2);
        return Drive(splat + sizzle + bub, 1.8f);
    });
    // Mixed in after the Drive stage, so the explosion is not distorted with the rest, but before
    // the fade, so both end together.
    MixInto(s, Explosion(90, 35, 1.0, 0.3f, 71), 0.0, 0.5f);
    FadeOut(s, 0.3);
    return s;
}

Sound ZombieAttack() {
    Sound s = Growl(0.45, 150, 110, {650, 1100, 2500}, 0.3f, 80);
    MixInto(s, Drum(110, 50, 0.15, 1.2f, 81), 0.16, 0.9f);
    return s;
}

Sound ZombieDie() {
    Sound s = Growl(1.5, 125, 55, {600, 950, 2300}, 0.5f, 82);
    // A wet gurgle: the sound chopped by a slow wobble.
    for (size_t i = 0; i < s.Frames(); ++i) {
        double t = static_cast<double>(i) / kRate;
        // The gain swings between 0.3 and 1.0. The shrinking factor slows the wobble from 11 Hz at
        // the start to about 1.1 Hz at 1.5 s; past about 1.67 s it would speed up again. Indexing
        // samples by frame relies on the growl being mono.
        s.samples[i] *=
            static_cast<float>(0.65 + 0.35 * std::sin(kTwoPi * 11.0 * t * (1.0 - 0.3 * t)));
    }
    FadeOut(s, 0.4);
    return s;
}

Sound LarvaScreech() {
    Noise n(90);
    Osc carrier(Shape::Sine), mod(Shape::Sine), chirp(Shape::Square);
    Biquad hp;
    hp.Set(Biquad::Type::HighPass, 1500, 0.7, kRate);
    return Synth(0.85, [=](double t) mutable {
        // The modulator's own pitch drifts between 120 and 240. Here t * 30 is in radians, so that
        // drift repeats about 4.8 times a second, unlike the terms below that use kTwoPi.
        double m = mod.Next(180 + 60 * std::sin(t * 30), kRate);
        float v = carrier.Next(2600 + 900 * m + 400 * std::sin(kTwoPi * 7 * t), kRate);
        float trem = static_cast<float>(0.6 + 0.4 * std::sin(kTwoPi * 34 * t));
        float click = hp.Process(chirp.Next(62, kRate)) * 0.15f;
        float env = Adsr(t, 0.02, 0.1, 0.8f, 0.3, 0.55);
        return Drive((v * trem + click + hp.Process(n.White()) * 0.2f) * env, 2.0f);
    });
}

Sound WallHit() {
    Noise n(100);
    Biquad bp;
    bp.Set(Biquad::Type::BandPass, 380, 3.0, kRate);
    Sound s = Synth(0.6, [=](double t) mutable {
        // The sine swings the level between 0.2 and 1.0, 37 times a second, which turns steady
        // filtered noise into a rattle.
        float rattle = bp.Process(n.White()) * Decay(t, 0.35) *
                       static_cast<float>(0.6 + 0.4 * std::sin(kTwoPi * 37 * t)) * 2.0f;
        return rattle;
    });
    MixInto(s, Drum(95, 40, 0.3, 1.0f, 101), 0.0, 1.0f);
    MixInto(s, Click(900, 0.08, 0.5f, 102), 0.01);
    return s;
}

// A killing blow: a deep punch under a dry crack, short enough to sit on top of the shots.
Sound KillHit() {
    Noise n(120);
    Biquad crackBand;
    crackBand.Set(Biquad::Type::BandPass, 3200, 1.2, kRate);
    Sound s = Synth(0.35, [=](double t) mutable {
        float crack = crackBand.Process(n.White()) * Decay(t, 0.018) * 2.6f;
        float grit = crackBand.Process(n.Unit() < 0.05f ? n.Range(-1, 1) : 0.0f) *
                     Decay(t - 0.01, 0.09) * 1.5f;
        return crack + grit;
    });
    MixInto(s, Drum(130, 45, 0.16, 0.6f, 121), 0.0, 1.2f);
    return s;
}

Sound Zap() {
    Noise n(110);
    Osc buzz(Shape::Saw), hum(Shape::Square);
    Biquad hp;
    hp.Set(Biquad::Type::HighPass, 900, 0.7, kRate);
    bool arc = false;
    double next = 0;
    return Synth(0.8, [=](double t) mutable {
        // Starting next at 0 forces a choice on the first sample. After that the arc's on or off
        // state holds for 5 to 30 ms, giving uneven bursts instead of constant hiss.
        if (t >= next) {
            arc = n.Unit() < 0.6f;
            next = t + n.Range(0.005f, 0.03f);
        }
        float base = (buzz.Next(118, kRate) * 0.6f + hum.Next(59, kRate) * 0.4f) * 0.5f;
        // Zeros go through the filter while the arc is off, so a burst rings down naturally and
        // the next one starts from an up-to-date filter state.
        float crackle = arc ? hp.Process(n.White()) * 1.5f : hp.Process(0.0f);
        float env = Adsr(t, 0.005, 0.1, 0.7f, 0.25, 0.55);
        return Drive((base + crackle) * env, 3.0f);
    });
}

Sound GrenadeThrow() {
    Noise n(120);
    Biquad bp;
    Sound whoosh = Synth(0.5, [=](double t) mutable {
        double u = t / 0.5;
        // The half sine takes the band from 500 up to 2000 at 0.25 s and back. The same curve sets
        // the level below, so the whoosh begins and ends near silence without fades.
        bp.Set(Biquad::Type::BandPass, 500 + 1500 * std::sin(3.14159 * u), 1.5, kRate);
        return bp.Process(n.White()) * static_cast<float>(std::sin(3.14159 * u)) * 1.8f;
    });
    return Sequence(0.8, {{0.0, Tone(0.3, 3150, Shape::Sine, 0.2, 0.35f, {1.49})}, {0.18, whoosh}});
}

Sound MortarLaunch() {
    Noise n(130);
    Biquad ring;
    ring.Set(Biquad::Type::BandPass, 420, 12.0, kRate);
    Sound s = Synth(1.0, [=](double t) mutable {
        // The short decay acts before the narrow filter, so the noise only strikes it and the
        // filter rings on at 420. The longer decay comes after and shapes that ring.
        return ring.Process(n.White() * Decay(t, 0.02)) * 4.0f * Decay(t, 0.6);
    });
    MixInto(s, Drum(150, 55, 0.35, 1.4f, 131), 0.0, 1.1f);
    return s;
}

Sound CoinPickup() {
    Sound s(kRate, 1, 0.6);
    MixInto(s, Tone(0.2, 1319, Shape::Square, 0.1, 0.3f, {2.0}), 0.0);
    // The second note is a fifth above the first, and the sine added at the same moment doubles it
    // an octave higher.
    MixInto(s, Tone(0.5, 1976, Shape::Square, 0.35, 0.3f, {2.0}), 0.06);
    MixInto(s, Tone(0.5, 3951, Shape::Sine, 0.3, 0.2f), 0.06);
    return s;
}

Sound LevelUp() {
    Sound s(kRate, 1, 1.6);
    const double notes[] = {67, 71, 74, 79, 83};
    for (int i = 0; i < 5; ++i)
        MixInto(s, Tone(0.8, NoteHz(notes[i]), Shape::Square, i == 4 ? 0.9 : 0.3, 0.25f, {2.0}),
                0.08 * i);
    Osc shimmer(Shape::Sine);
    Sound sh = Synth(1.2, [=](double t) mutable {
        // Note 95 is an octave above the arpeggio's last note, 83. The tremolo takes it fully to
        // silence and back 14 times a second.
        return shimmer.Next(NoteHz(95), kRate) *
               static_cast<float>(0.5 + 0.5 * std::sin(kTwoPi * 14 * t)) * Decay(t, 0.9) * 0.15f;
    });
    MixInto(s, sh, 0.35);
    return s;
}

}  // namespace

LoudnessTarget TargetFor(LoudnessGroup group) {
    // There is no default case, which lets a compiler warn when a new group is not handled. The
    // return after the switch covers values outside the enum with the same numbers as Effect.
    switch (group) {
        case LoudnessGroup::Interface:
            return {-20.0f, -3.0f, 0.4};
        case LoudnessGroup::Effect:
            return {-16.0f, -1.0f, 0.4};
        case LoudnessGroup::Explosion:
            return {-10.0f, -1.0f, 0.4};
        case LoudnessGroup::Voice:
            return {-16.0f, -1.0f, 0.4};
        case LoudnessGroup::Music:
            // Measure shortens a window longer than the clip to the clip itself, so this huge
            // value takes the RMS over the whole track rather than its loudest 0.4 s.
            return {-18.0f, -1.0f, 1e9};
        case LoudnessGroup::BattleMusic:
            return {-24.0f, -1.0f, 1e9};
    }
    return {-16.0f, -1.0f, 0.4};
}

LoudnessGroup MusicGroupFor(const std::string& track) {
    // The match is exact and case-sensitive. Any other name, even a misspelt one, gets the
    // ordinary music level, which is 6 dB louder.
    return track == "BG_InBattle_Audio" ? LoudnessGroup::BattleMusic : LoudnessGroup::Music;
}

std::vector<Recipe> EffectRecipes() {
    using G = LoudnessGroup;
    // Functions without parameters are stored directly, while those with a pitch, style or seed
    // are wrapped in a lambda that fixes the arguments. Numbered variants share a recipe and
    // differ in those arguments. The name doubles as the file name, so it must stay unique.
    return {
        {"Click_Audio", G::Interface, UiClick},
        {"Click_Audio_Coin", G::Interface, CoinClick},
        {"Type_1", G::Interface, TypeTick},
        {"Reload_06", G::Interface, Equip},
        {"JetFlying", G::Effect, Jet},
        {"BattleStart_02", G::Effect, BattleStart},
        {"Victory_01", G::Effect, Victory},
        {"Defeat_01", G::Effect, Defeat},
        {"Stone Impact 1", G::Effect, [] { return StoneImpact(1.0, 200); }},
        {"Stone Impact 2", G::Effect, [] { return StoneImpact(0.86, 201); }},
        {"Hoe_Hit_1", G::Effect, [] { return HoeHit(1.0, 210); }},
        {"Hoe_Hit_2", G::Effect, [] { return HoeHit(0.85, 211); }},
        {"Shot_Handgun", G::Effect, [] { return Shot(Handgun(), 300); }},
        {"Shot_Submachinegun", G::Effect, [] { return Shot(Smg(), 301); }},
        {"Shot_Shotgun", G::Effect, [] { return Shot(Shotgun(), 302); }},
        {"Shot_AssaultRifle", G::Effect, [] { return Shot(Rifle(), 303); }},
        {"Shot_SniperRifle", G::Effect, [] { return Shot(Sniper(), 304); }},
        {"Shot_LightMachinegun", G::Effect, [] { return Shot(Lmg(), 305); }},
        {"Shot_HeavyWeapon", G::Effect, [] { return Flame(306); }},
        {"Reload_Handgun", G::Effect, ReloadHandgun},
        {"Reload_Submachinegun", G::Effect, ReloadSmg},
        {"Reload_Shotgun", G::Effect, ReloadShotgun},
        {"Reload_AssaultRifle", G::Effect, ReloadRifle},
        {"Reload_SniperRifle", G::Effect, ReloadSniper},
        {"Reload_LightMachinegun", G::Effect, ReloadLmg},
        {"Reload_HeavyWeapon", G::Effect, ReloadHeavy},
        {"Explosion_01", G::Explosion, [] { return Explosion(85, 30, 2.2, 1.0f, 400); }},
        {"Explosion_02", G::Explosion, [] { return Explosion(110, 38, 1.8, 2.0f, 401); }},
        {"Explosion_Corrosive", G::Explosion, Corrosive},
        {"Zombie_Shout_01", G::Effect,
         [] {
             // The three shouts differ in pitch, formants, breath and seed. In each the pitch
             // sinks as the shout goes on, here from 115 to 95.
             return Growl(1.3, 115, 95, {700, 1150, 2600}, 0.35f, 500);
         }},
        {"Zombie_Shout_02", G::Effect,
         [] {
             return Growl(1.1, 140, 120, {550, 900, 2400}, 0.45f, 501);
         }},
        {"Zombie_Shout_03", G::Effect,
         [] {
             // The lowest and longest of the three, yet with the highest formants and the least
             // breath.
             return Growl(1.6, 90, 75, {800, 1250, 2800}, 0.3f, 502);
         }},
        {"Zombie_Attack_01", G::Effect, ZombieAttack},
        {"Zombie_Die_01", G::Effect, ZombieDie},
        {"Larva_Screech", G::Effect, LarvaScreech},
        {"Wall_Hit_01", G::Effect, WallHit},
        {"Kill_Hit", G::Effect, KillHit},
        {"Electric_Zap", G::Effect, Zap},
        {"Grenade_Throw", G::Effect, GrenadeThrow},
        {"Mortar_Launch", G::Effect, MortarLaunch},
        {"Coin_Pickup", G::Interface, CoinPickup},
        {"Level_Up", G::Interface, LevelUp},
    };
}

}  // namespace soundgen
