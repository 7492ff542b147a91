/*
 * Renders five looping tracks from chord and melody tables written in the code. A theme function
 * sets up a Sequencer, renders each note with an instrument function, hands it to Place at a beat
 * position, and finishes with Mix, which adds reverb and echo and folds the overhang back onto the
 * start. Tempo and bar count appear both in the theme and in MusicTracks, and names in both
 * MusicTracks and RenderTrack, so they have to be changed together. Seeds start from a fixed
 * number and advance per note, so inserting a note changes the seed of those placed after it.
 */
#include "Music.h"

#include <cmath>
#include <functional>
#include <stdexcept>

#include "Dsp.h"
#include "Instruments.h"

namespace soundgen {

namespace in = instruments;

namespace {

// Has to equal instruments::kRate: notes are mixed frame for frame without resampling, so a
// mismatch would shift pitch and timing.
constexpr int kRate = 44100;

// Collects notes on a beat grid and mixes them with a shared reverb and echo.
class Sequencer {
public:
    // Bars have four beats, so 20 bars at 80 bpm give 80 * 0.75 = 60 seconds. The six extra
    // seconds hold releases, reverb and echo that ring past the end until FoldLoop wraps them.
    Sequencer(double bpm, int bars, uint64_t seed)
        : beat(60.0 / bpm),
          length(bars * 4 * 60.0 / bpm),
          dry(kRate, 2, length + 6.0),
          send(kRate, 2, length + 6.0),
          echoSend(kRate, 2, length + 6.0),
          seed(seed) {}

    double Beat() const { return beat; }
    double Length() const { return length; }
    // The multiplier is odd, so different counter values still give different seeds modulo 2^64,
    // while neighbouring notes get seeds that lie far apart.
    uint64_t NextSeed() { return seed++ * 2654435761ull; }

    // Places a rendered sound at a beat (beats from the start of the loop).
    void Place(const Sound& s, double atBeat, float gain, float pan, float reverb = 0.25f,
               float echo = 0.0f) {
        // Beats become seconds here. The sends are scaled by gain as well, so a note with gain 0.5
        // and reverb 0.5 enters the reverb at 0.25, and turning a note down turns its effects down
        // too.
        double at = atBeat * beat;
        MixInto(dry, s, at, gain, pan);
        if (reverb > 0) MixInto(send, s, at, gain * reverb, pan);
        if (echo > 0) MixInto(echoSend, s, at, gain * echo, pan);
    }

    // Runs both sends through their effects frame by frame and adds the result to the dry signal.
    // The sends are read at the dry buffer's frame indices, so notes should end within the
    // six-second margin, where all three buffers have the same length.
    Sound Mix(float reverbSize) {
        Reverb rv(kRate, reverbSize, 17);
        // A dotted-eighth echo, alternating sides.
        Delay left(beat * 0.75, kRate), right(beat * 0.75, kRate);
        // A copy, so the dry buffer keeps its unprocessed notes.
        Sound out = dry;
        for (size_t f = 0; f < out.Frames(); ++f) {
            float l = 0, r = 0;
            rv.Process(send.At(f, 0), send.At(f, 1), l, r);
            // Each side has its own delay line, and the outputs are crossed below: what was sent
            // on the left echoes on the right and the reverse.
            float el = left.Process(echoSend.At(f, 0) + 0.0f, 0.45f);
            float er = right.Process(echoSend.At(f, 1), 0.45f);
            out.At(f, 0) += l * 0.6f + er * 0.5f;
            out.At(f, 1) += r * 0.6f + el * 0.5f;
        }
        // Folding comes after the effects so that their tails wrap to the start along with the
        // note releases.
        FoldLoop(out, length);
        return out;
    }

private:
    double beat;
    // Must stay declared before the buffers, whose initialisers read it; members are initialised
    // in declaration order.
    double length;
    Sound dry, send, echoSend;
    uint64_t seed;
};

// Chord tones (midi) for a root and quality.
std::vector<double> Triad(double root, bool minor) {
    // Root 57 minor gives 57, 60, 64; root 53 major gives 53, 57, 60.
    return {root, root + (minor ? 3 : 4), root + 7};
}

struct ChordAt {
    double root;  // midi of the root, octave 3 (48 = C3)
    bool minor;
};

// ---- BG_Audio: the calm camp ----------------------------------------------------------

Sound CampTheme() {
    Sequencer seq(80, 20, 1001);
    const ChordAt chords[20] = {{57, true},  {53, false}, {48, false}, {55, false}, {57, true},
                                {53, false}, {48, false}, {52, false}, {53, false}, {55, false},
                                {57, true},  {57, true},  {50, true},  {53, false}, {55, false},
                                {52, false}, {57, true},  {53, false}, {48, false}, {55, false}};
    for (int bar = 0; bar < 20; ++bar) {
        const ChordAt& c = chords[bar];
        double b = bar * 4.0;
        for (double note : Triad(c.root, c.minor))
            seq.Place(in::Pad(note, seq.Beat() * 4, seq.NextSeed()), b, 0.5f, 0.0f, 0.5f);
        seq.Place(in::Bass(c.root - 12, seq.Beat() * 1.8, seq.NextSeed()), b, 0.55f, 0.0f, 0.05f);
        // The second bass note is the fifth, on beat 2. Both are held 1.8 of their 2 beats, which
        // separates them slightly.
        seq.Place(in::Bass(c.root - 12 + 7, seq.Beat() * 1.8, seq.NextSeed()), b + 2, 0.45f, 0.0f,
                  0.05f);
        // Arpeggio up and down the chord over two octaves.
        std::vector<double> t = Triad(c.root + 12, c.minor);
        // In the first bar t is 69, 72, 76, so the figure runs 69, 72, 76, 81, 76, 72, 69, 72, one
        // note per half beat.
        const double arp[8] = {t[0], t[1], t[2], t[0] + 12, t[2], t[1], t[0], t[1]};
        for (int k = 0; k < 8; ++k)
            seq.Place(in::Pluck(arp[k], seq.Beat() * 0.5, seq.NextSeed()), b + k * 0.5, 0.35f,
                      k % 2 ? 0.35f : -0.35f, 0.35f, 0.2f);
        // Shakers enter with the fifth bar and fall a quarter beat after each plucked note,
        // filling the gaps between them.
        if (bar >= 4)
            for (int k = 0; k < 8; ++k)
                seq.Place(in::Shaker(seq.NextSeed()), b + k * 0.5 + 0.25, k % 2 ? 0.25f : 0.15f,
                          0.3f, 0.1f);
    }
    // A whistled tune over the middle phrases.
    const double tune[] = {69, 72, 74, 76, 74, 72, 69, 67, 69, 72, 76, 79, 76, 74, 72, 74};
    // Sixteen notes two beats apart cover beats 32 to 64, which is bars 8 to 15 counted from zero.
    for (int i = 0; i < 16; ++i)
        seq.Place(in::Whistle(tune[i], seq.Beat() * 1.8, seq.NextSeed()), 32 + i * 2.0, 0.4f, -0.1f,
                  0.4f, 0.3f);
    return seq.Mix(0.6f);
}

// ---- BG_InBattle_Audio: driving battle percussion -------------------------------------

Sound BattleTheme() {
    Sequencer seq(140, 32, 2002);
    // One root per bar; the eight-bar cycle runs four times in 32 bars.
    const double roots[8] = {38, 38, 38, 38, 34, 34, 36, 36};  // D D D D Bb Bb C C
    for (int bar = 0; bar < 32; ++bar) {
        double b = bar * 4.0;
        double root = roots[bar % 8];
        bool fill = bar % 8 == 7;
        // Kick, snare and hats.
        for (double k : {0.0, 1.5, 2.0})
            seq.Place(in::Kick(seq.NextSeed()), b + k, 0.9f, 0.0f, 0.05f);
        for (double k : {1.0, 3.0})
            seq.Place(in::Snare(seq.NextSeed()), b + k, 0.6f, 0.05f, 0.2f);
        // Open hats fall on k = 6 and 14, beats 1.5 and 3.5 of the bar. The louder hits mark the
        // whole beats.
        for (int k = 0; k < 16; ++k)
            seq.Place(in::Hat(k % 8 == 6, seq.NextSeed()), b + k * 0.25, k % 4 == 0 ? 0.35f : 0.2f,
                      0.35f, 0.05f);
        // Big drums on every other bar, a roll of them before each phrase turns.
        if (bar % 2 == 0) seq.Place(in::Tom(36, seq.NextSeed()), b, 0.8f, -0.2f, 0.3f);
        // Eight toms step down from 43 to 36 over the last two beats of bars 7, 15, 23 and 31.
        if (fill)
            for (int k = 0; k < 8; ++k)
                seq.Place(in::Tom(43 - k, seq.NextSeed()), b + 2.0 + k * 0.25, 0.6f,
                          k % 2 ? 0.4f : -0.4f, 0.3f);
        // The bass ostinato in sixteenths.
        const double riff[16] = {0, 0, 12, 0, 0, 0, 3, 0, 0, 0, 12, 0, -2, 0, 3, 5};
        // The riff holds semitone offsets from the bar's root: with root 38, the entries 12 and -2
        // sound as 50 and 36.
        for (int k = 0; k < 16; ++k)
            seq.Place(in::Bass(root + riff[k], seq.Beat() * 0.22, seq.NextSeed()), b + k * 0.25,
                      0.5f, 0.0f, 0.0f);
        // Brass stabs on the downbeat, a held swell at phrase ends.
        bool minor = root == 38;
        // Only the bars on 38 take a minor chord; those on 34 and 36 are major. Fill bars hold the
        // chord for 3.5 beats, so the second stab at beat 2.5 is left out there.
        for (double note : Triad(root + 12, minor)) {
            seq.Place(in::Brass(note, fill ? seq.Beat() * 3.5 : seq.Beat() * 0.4, seq.NextSeed()),
                      b, 0.32f, 0.0f, 0.3f);
            if (!fill)
                seq.Place(in::Brass(note, seq.Beat() * 0.3, seq.NextSeed()), b + 2.5, 0.22f, 0.0f,
                          0.3f);
        }
    }
    // A heroic line over the second half.
    const double line[] = {62, 65, 69, 67, 65, 64, 62, 60, 58, 62, 65, 64, 65, 67, 69, 72};
    // The line starts at bar 16, one note per bar. The last begins at beat 124 and is held to
    // 127.5, just inside the 128-beat loop.
    for (int i = 0; i < 16; ++i)
        seq.Place(in::Lead(line[i], seq.Beat() * 3.5, seq.NextSeed()), 64 + i * 4.0, 0.5f, 0.15f,
                  0.3f, 0.25f);
    return seq.Mix(0.4f);
}

// ---- BG_LoginMenu: the title theme ----------------------------------------------------

Sound TitleTheme() {
    Sequencer seq(90, 24, 3003);
    const ChordAt chords[12] = {{50, true}, {46, false}, {53, false}, {48, false},
                                {50, true}, {46, false}, {53, false}, {48, false},
                                {55, true}, {46, false}, {48, false}, {45, false}};
    // Twelve chords of eight beats fill the 24 bars exactly; changing the chord count means
    // changing the bar count too.
    for (int i = 0; i < 12; ++i) {
        double b = i * 8.0;
        const ChordAt& c = chords[i];
        for (double note : Triad(c.root, c.minor))
            seq.Place(in::Pad(note, seq.Beat() * 8, seq.NextSeed()), b, 0.5f, 0.0f, 0.5f);
        seq.Place(in::Pad(c.root + 12, seq.Beat() * 8, seq.NextSeed()), b, 0.3f, 0.2f, 0.5f);
        seq.Place(in::Bass(c.root - 12, seq.Beat() * 7.5, seq.NextSeed()), b, 0.45f, 0.0f, 0.1f);
        seq.Place(in::Tom(33, seq.NextSeed()), b, 0.7f, 0.0f, 0.4f);
        seq.Place(in::Tom(33, seq.NextSeed()), b + 4, 0.45f, 0.0f, 0.4f);
        std::vector<double> t = Triad(c.root + 24, c.minor);
        // The fourth bell wraps to the first chord tone and adds an octave, so the opening chord
        // rings 74, 77, 81, 86 at beats 2, 3.5, 5 and 6.5.
        for (int k = 0; k < 4; ++k)
            seq.Place(in::Bell(t[k % 3] + (k == 3 ? 12 : 0), 0.5, seq.NextSeed()), b + 2 + k * 1.5,
                      0.25f, k % 2 ? 0.5f : -0.5f, 0.4f, 0.3f);
    }
    const double tune[] = {62, 65, 69, 70, 69, 65, 67, 64, 62, 65, 69, 72,
                           70, 69, 67, 65, 67, 70, 74, 72, 70, 69, 64, 61};
    const double lengths[] = {2, 1, 1, 4, 2, 2, 2, 2, 2, 1, 1, 4,
                              2, 2, 2, 2, 2, 1, 1, 4, 2, 2, 2, 2};
    double at = 16;
    // The lengths add up to 48 and are stepped at 1.6 beats per unit, so the tune runs from beat
    // 16 to 92.8. The check against 96 keeps notes from starting past the loop end if the lengths
    // grow.
    for (int i = 0; i < 24 && at < 96; ++i) {
        seq.Place(in::Lead(tune[i], seq.Beat() * lengths[i] * 0.95, seq.NextSeed()), at, 0.42f,
                  -0.1f, 0.35f, 0.3f);
        at += lengths[i] * 1.6;
    }
    return seq.Mix(0.75f);
}

// ---- BG_Audio_Mine_01: the warm settlement --------------------------------------------

Sound SettlementTheme() {
    Sequencer seq(100, 25, 4004);
    const ChordAt cycle[4] = {{55, false}, {50, false}, {52, true}, {48, false}};  // G D Em C
    for (int bar = 0; bar < 25; ++bar) {
        // The last bar would be the cycle's first chord again, since 24 % 4 is 0. It takes root 50
        // instead, so the loop returns to 55 with a chord change.
        ChordAt c = bar == 24 ? ChordAt{50, false} : cycle[bar % 4];
        double b = bar * 4.0;
        std::vector<double> t = Triad(c.root, c.minor);
        // For root 55 this picks 55, 62, 71, 62, 67, 62, 71, 62: the fifth on every second note,
        // with other chord tones between.
        const double pick[8] = {t[0], t[2], t[1] + 12, t[2], t[0] + 12, t[2], t[1] + 12, t[2]};
        for (int k = 0; k < 8; ++k)
            seq.Place(in::Pluck(pick[k], seq.Beat() * 0.9, seq.NextSeed()), b + k * 0.5, 0.4f,
                      k % 2 ? 0.25f : -0.25f, 0.25f);
        // Root and fifth walking in quarters.
        const double walk[4] = {c.root - 12, c.root - 5, c.root - 12,
                                c.root - 10 + (c.minor ? 0 : 1)};
        for (int k = 0; k < 4; ++k)
            seq.Place(in::Bass(walk[k], seq.Beat() * 0.8, seq.NextSeed()), b + k, 0.5f, 0.0f,
                      0.05f);
        for (double k : {0.0, 2.0})
            seq.Place(in::Kick(seq.NextSeed()), b + k, 0.55f, 0.0f, 0.05f);
        for (double k : {1.0, 3.0})
            seq.Place(in::Clap(seq.NextSeed()), b + k, 0.3f, 0.1f, 0.25f);
        for (int k = 0; k < 8; ++k)
            seq.Place(in::Shaker(seq.NextSeed()), b + k * 0.5, k % 2 ? 0.25f : 0.12f, -0.3f, 0.05f);
    }
    const double tune[] = {67, 71, 74, 72, 71, 69, 67, 69, 71, 74, 76, 74, 72, 71, 69, 67};
    // The table is written an octave below what sounds. Notes start every four beats from 32 to
    // 92, and the last is held to 95.5 of 100 beats.
    for (int i = 0; i < 16; ++i)
        seq.Place(in::Whistle(tune[i] + 12, seq.Beat() * 3.5, seq.NextSeed()), 32 + i * 4.0, 0.35f,
                  0.1f, 0.35f, 0.25f);
    return seq.Mix(0.5f);
}

// ---- BG_Worldmap: sparse and wide -----------------------------------------------------

Sound WorldmapTheme() {
    Sequencer seq(70, 20, 5005);
    // Spelled out note by note because these chords have four tones. The lowest comes first, as
    // the bass below takes element 0 and drops it an octave.
    const std::vector<std::vector<double>> chords = {
        {52, 55, 59, 66}, {48, 52, 55, 59}, {45, 48, 52, 55}, {47, 50, 54, 59}, {52, 55, 59, 62}};
    for (int i = 0; i < 5; ++i) {
        double b = i * 16.0;
        for (double note : chords[static_cast<size_t>(i)])
            seq.Place(in::Pad(note, seq.Beat() * 15.5, seq.NextSeed()), b, 0.42f, 0.0f, 0.6f);
        seq.Place(in::Bass(chords[static_cast<size_t>(i)][0] - 12, seq.Beat() * 6, seq.NextSeed()),
                  b, 0.35f, 0.0f, 0.3f);
    }
    // Bells picked from the E minor pentatonic at places drawn once from a fixed seed.
    content::Rng rng(77);
    const double scale[] = {64, 67, 69, 71, 74, 76, 79, 81};
    for (int bar = 0; bar < 20; ++bar) {
        // At least one bell is placed in every bar, on a half-beat grid from the bar's start.
        int count = 1 + rng.Int(0, 3);
        for (int k = 0; k < count; ++k) {
            double at = bar * 4.0 + rng.Int(0, 8) * 0.5;
            seq.Place(in::Bell(scale[rng.Int(0, 8)], 0.5, seq.NextSeed()), at, 0.3f,
                      rng.Range(-0.6f, 0.6f), 0.6f, 0.35f);
        }
    }
    // Rendered at the full loop length, so the wind covers the whole track and any tail beyond it
    // is folded onto the start.
    Sound wind = in::Wind(seq.Length(), 5006);
    seq.Place(wind, 0.0, 0.35f, 0.0f, 0.2f);
    return seq.Mix(0.85f);
}

}  // namespace

std::vector<TrackInfo> MusicTracks() {
    return {{"BG_Audio", 80, 20},
            {"BG_InBattle_Audio", 140, 32},
            {"BG_LoginMenu", 90, 24},
            {"BG_Audio_Mine_01", 100, 25},
            {"BG_Worldmap", 70, 20}};
}

// Names match exactly, including case. Every call renders the track again from scratch, as nothing
// is cached.
Sound RenderTrack(const std::string& name) {
    if (name == "BG_Audio") return CampTheme();
    if (name == "BG_InBattle_Audio") return BattleTheme();
    if (name == "BG_LoginMenu") return TitleTheme();
    if (name == "BG_Audio_Mine_01") return SettlementTheme();
    if (name == "BG_Worldmap") return WorldmapTheme();
    throw std::runtime_error("no track named " + name);
}

}  // namespace soundgen
