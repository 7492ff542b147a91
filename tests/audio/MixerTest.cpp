// The mixer's playing state over time (play at an offset, loop wrap, stop at the end, volume),
// the same with and without rendering, voice limits, resampling and the soft clip.
#include <cmath>

#include <gtest/gtest.h>

#include "engine/audio/AudioOutput.h"
#include "engine/audio/Mixer.h"

namespace engine {
namespace {

// A clip of `seconds` at `rate` holding a constant value (easy to follow through the mix).
std::shared_ptr<SoundClip> Constant(double seconds, int rate, float value, int channels = 1) {
    // The length is cut to whole frames before multiplying by the channels, so the samples always
    // make complete frames.
    auto c = std::make_shared<SoundClip>();
    c->name = "constant";
    c->sampleRate = rate;
    c->channels = channels;
    c->samples.assign(static_cast<size_t>(seconds * rate) * static_cast<size_t>(channels), value);
    return c;
}

// One run of a source: the steps are played in order, and time and playing state are compared only
// after the last one.
struct TimelineCase {
    const char* name;
    double clipLength;
    bool loop;
    double offset;
    std::vector<double> steps;  // seconds advanced, one after another
    double expectedTime;
    bool expectedPlaying;
};

class MixerTimelineTest : public ::testing::TestWithParam<std::tuple<TimelineCase, bool>> {};

// The same timeline through Advance (headless) and through Render (a device pulling samples).
TEST_P(MixerTimelineTest, PositionAndPlayingStateFollowTime) {
    const auto& [c, rendered] = GetParam();
    const int rate = 48000;
    Mixer mixer({8, rate, 2, 1.0f});
    SoundSource src(mixer);
    // The clip has half the output rate, so the position is right only if it follows seconds and
    // not the number of output frames.
    src.SetClip(Constant(c.clipLength, 24000, 0.1f));
    src.SetLoop(c.loop);
    src.SetTime(c.offset);
    src.Play();
    std::vector<float> buffer;
    for (double step : c.steps) {
        if (rendered) {
            // Rounded, not cut: a product such as 0.6 * 48000 may come out just under the whole
            // number, and a cast would lose a frame.
            const int frames = static_cast<int>(std::lround(step * rate));
            buffer.resize(static_cast<size_t>(frames) * 2);
            mixer.Render(buffer.data(), frames);
        } else {
            mixer.Advance(step);
        }
    }
    EXPECT_EQ(src.IsPlaying(), c.expectedPlaying) << c.name;
    EXPECT_NEAR(src.Time(), c.expectedTime, 1e-3) << c.name;
}

// Worked through: 0.5 + 0.6 passes the 1.0 s end, so the source stops and rewinds to 0. With a
// loop, 0.75 + 0.5 = 1.25 wraps to 0.25, and 0.1 + 1.3 = 1.4 less two rounds of 0.5 s leaves 0.4.
// Combine runs each case both headless and rendered.
INSTANTIATE_TEST_SUITE_P(
    Cases, MixerTimelineTest,
    ::testing::Combine(
        ::testing::Values(
            TimelineCase{"plays from the start", 1.0, false, 0.0, {0.25, 0.25}, 0.5, true},
            TimelineCase{"starts at the offset", 1.0, false, 0.6, {0.1}, 0.7, true},
            TimelineCase{"stops at the end and rewinds", 1.0, false, 0.0, {0.5, 0.6}, 0.0, false},
            TimelineCase{"an offset near the end ends soon", 1.0, false, 0.9, {0.2}, 0.0, false},
            TimelineCase{"loop wraps around", 1.0, true, 0.0, {0.75, 0.5}, 0.25, true},
            TimelineCase{
                "loop from an offset wraps many times", 0.5, true, 0.1, {1.0, 0.3}, 0.4, true}),
        ::testing::Bool()),
    [](const auto& info) {
        // The case names hold blanks, which a test name may not, so the index is used and the
        // readable name goes into the failure messages.
        return "case" + std::to_string(info.index) +
               (std::get<1>(info.param) ? "_rendered" : "_headless");
    });

TEST(MixerTest, StopRewindsAndPlayWithoutClipDoesNothing) {
    Mixer mixer;
    SoundSource a(mixer), b(mixer);
    a.SetClip(Constant(2.0, 8000, 0.2f));
    a.Play();
    mixer.Advance(0.5);
    a.Stop();
    EXPECT_FALSE(a.IsPlaying());
    EXPECT_DOUBLE_EQ(a.Time(), 0.0);
    b.Play();  // no clip: silence, never playing
    EXPECT_FALSE(b.IsPlaying());
    // Time passing must not move a source whose Play was refused.
    mixer.Advance(1.0);
    EXPECT_DOUBLE_EQ(b.Time(), 0.0);
}

TEST(MixerTest, ChangingTheClipRestartsThePosition) {
    Mixer mixer;
    SoundSource s(mixer);
    s.SetClip(Constant(2.0, 8000, 0.2f));
    s.Play();
    mixer.Advance(1.5);
    // The clip is swapped during play: the position returns to 0, yet the source goes on playing
    // without a second Play.
    s.SetClip(Constant(2.0, 8000, 0.4f));
    EXPECT_DOUBLE_EQ(s.Time(), 0.0);
    EXPECT_TRUE(s.IsPlaying());
}

// Volumes outside 0 to 1 act as the nearer limit: 2.0 sounds like 1.0 and -1.0 like 0. The outputs
// stay below 0.8, where SoftClip changes nothing, so they are plain products.
TEST(MixerTest, VolumeScalesTheOutputAndIsClamped) {
    const struct {
        float volume;
        float expected;
    } cases[] = {{1.0f, 0.4f}, {0.5f, 0.2f}, {0.0f, 0.0f}, {2.0f, 0.4f}, {-1.0f, 0.0f}};
    for (const auto& c : cases) {
        Mixer mixer({4, 8000, 1, 1.0f});
        SoundSource s(mixer);
        s.SetClip(Constant(1.0, 8000, 0.4f));
        s.SetVolume(c.volume);
        s.Play();
        float out[64];
        mixer.Render(out, 64);
        EXPECT_NEAR(out[10], c.expected, 1e-5f) << "volume " << c.volume;
        EXPECT_GE(s.Volume(), 0.0f);
        EXPECT_LE(s.Volume(), 1.0f);
    }
}

TEST(MixerTest, SourcesSumAndMonoGoesToBothChannels) {
    Mixer mixer({4, 8000, 2, 1.0f});
    SoundSource mono(mixer), stereo(mixer);
    mono.SetClip(Constant(1.0, 8000, 0.25f));
    auto st = std::make_shared<SoundClip>();
    st->sampleRate = 8000;
    st->channels = 2;
    for (int i = 0; i < 8000; ++i)
        st->samples.insert(st->samples.end(), {0.1f, -0.1f});
    stereo.SetClip(st);
    mono.Play();
    stereo.Play();
    float out[32];
    // 16 stereo frames fill the 32 floats, left before right, so out[8] and out[9] are the two
    // sides of frame 4. The mono clip reaches both sides at its full value, not halved.
    mixer.Render(out, 16);
    EXPECT_NEAR(out[8], 0.35f, 1e-5f);  // left: 0.25 + 0.1
    EXPECT_NEAR(out[9], 0.15f, 1e-5f);  // right: 0.25 - 0.1
    EXPECT_EQ(mixer.VoicesMixed(), 2);
}

TEST(MixerTest, ResamplesByLinearInterpolation) {
    // A 4 kHz ramp played at 8 kHz: every other output sample falls half way between two.
    auto ramp = std::make_shared<SoundClip>();
    ramp->sampleRate = 4000;
    ramp->channels = 1;
    for (int i = 0; i < 100; ++i)
        ramp->samples.push_back(static_cast<float>(i) * 0.001f);
    // Each output frame moves half a clip sample, so output i reads position i / 2 and expects
    // 0.0005 * i: output 3 lies between 0.001 and 0.002, at 0.0015. The 20 outputs get no further
    // than position 9.5, well inside the ramp.
    Mixer mixer({4, 8000, 1, 1.0f});
    SoundSource s(mixer);
    s.SetClip(ramp);
    s.Play();
    float out[20];
    mixer.Render(out, 20);
    for (int i = 0; i < 20; ++i)
        EXPECT_NEAR(out[i], 0.0005f * i, 1e-6f) << i;
    EXPECT_NEAR(s.Time(), 20.0 / 8000.0, 1e-9);
}

TEST(MixerTest, SoftClipKeepsQuietSoundsAndBoundsLoudOnes) {
    // Up to and including 0.8 the curve must return its input unchanged.
    const float quiet[] = {0.0f, 0.3f, -0.5f, 0.8f, -0.8f};
    for (float x : quiet)
        EXPECT_FLOAT_EQ(Mixer::SoftClip(x), x);
    // Starting from 0.8 makes the first bent value lie above the straight part, so the curve may
    // not dip where the two meet.
    float last = 0.8f;
    for (float x = 0.81f; x < 20.0f; x *= 1.3f) {
        const float y = Mixer::SoftClip(x);
        EXPECT_LE(y, 1.0f) << x;
        // Further up the curve comes so close to 1 that neighbouring floats may be equal, so there
        // it only must not fall.
        if (x < 2.0f) {
            EXPECT_GT(y, last) << "rising at " << x;
        } else {
            EXPECT_GE(y, last) << "never falling at " << x;
        }
        EXPECT_FLOAT_EQ(Mixer::SoftClip(-x), -y);
        last = y;
    }
    // Eight loud sources mix to at most full scale.
    Mixer mixer({8, 8000, 1, 1.0f});
    std::vector<SoundSource> sources;
    for (int i = 0; i < 8; ++i) {
        // The vector moves earlier sources when it grows, so a source must keep playing in the
        // mixer after being moved. Unbent, the eight would add up to 7.2.
        sources.emplace_back(mixer);
        sources.back().SetClip(Constant(1.0, 8000, 0.9f));
        sources.back().Play();
    }
    float out[128];
    mixer.Render(out, 128);
    for (float v : out)
        EXPECT_LE(std::abs(v), 1.0f);
}

TEST(MixerTest, BeyondTheVoiceLimitTheNewestAreHeardAndAllAdvance) {
    Mixer mixer({3, 8000, 1, 1.0f});
    std::vector<SoundSource> sources;
    for (int i = 0; i < 5; ++i) {
        sources.emplace_back(mixer);
        // Distinct values: 1, 2, 4, 8, 16 (x 0.01) tell which sources were heard.
        sources.back().SetClip(Constant(1.0, 8000, 0.01f * static_cast<float>(1 << i)));
        sources.back().Play();
    }
    float out[80];
    // With three voices for five sources, the two oldest (0.01 and 0.02) are left out: 0.28 is
    // expected, where all five would give 0.31.
    mixer.Render(out, 80);
    EXPECT_EQ(mixer.VoicesMixed(), 3);
    EXPECT_NEAR(out[40], 0.04f + 0.08f + 0.16f, 1e-5f) << "the three started last";
    // Unheard sources must move on by the same 10 ms, or they would be late once a voice is free
    // for them.
    for (const SoundSource& s : sources)
        EXPECT_NEAR(s.Time(), 80.0 / 8000.0, 1e-9);
}

TEST(MixerTest, ReleasedSourcesLeaveTheMixer) {
    Mixer mixer;
    {
        SoundSource a(mixer);
        // The move hands over the one registration, so the count stays 1 and not 2. At the end of
        // the block only b has something to release; the emptied a must not remove anything again.
        SoundSource b = std::move(a);
        EXPECT_FALSE(a.Valid());
        EXPECT_EQ(mixer.SourceCount(), 1u);
    }
    EXPECT_EQ(mixer.SourceCount(), 0u);
}

TEST(HeadlessAudioOutputTest, AdvancesWithFrameTime) {
    Mixer mixer;
    HeadlessAudioOutput out(mixer);
    SoundSource s(mixer);
    s.SetClip(Constant(1.0, 22050, 0.1f));
    s.Play();
    // 30 frames of 1/60 s make 0.5 s, half of the clip.
    for (int i = 0; i < 30; ++i)
        out.Update(1.0 / 60.0);
    EXPECT_NEAR(s.Time(), 0.5, 1e-6);
    // 31 more make 61 frames, about 1.017 s. The one beyond 60 keeps rounding in the sum from
    // leaving the clip just short of its end.
    for (int i = 0; i < 31; ++i)
        out.Update(1.0 / 60.0);
    EXPECT_FALSE(s.IsPlaying()) << "a non-looping clip ends";
}

}  // namespace
}  // namespace engine
