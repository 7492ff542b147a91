// The loudness stage: measured levels, and normalising to a target under a ceiling.
#include <gtest/gtest.h>

#include <cmath>

#include "Dsp.h"
#include "Loudness.h"
#include "tests/support/TempPath.h"

namespace soundgen {
namespace {

// One channel means sample and frame indices agree. The 44100 in the formula must match the rate
// given to the constructor, or the pitch shifts.
Sound Sine(double amplitude, double seconds, double freq = 440.0) {
    Sound s(44100, 1, seconds);
    for (size_t i = 0; i < s.Frames(); ++i)
        s.samples[i] = static_cast<float>(amplitude * std::sin(kTwoPi * freq * i / 44100.0));
    return s;
}

TEST(LoudnessMeasure, SineLevels) {
    // Peak is 20 * log10(0.5) = -6.02 dB, and RMS is 0.5 / sqrt(2) = 0.354, or -9.03 dB.
    Level l = Measure(Sine(0.5, 1.0), 0.4);
    EXPECT_NEAR(l.peakDb, -6.02f, 0.05f);
    EXPECT_NEAR(l.rmsDb, -9.03f, 0.05f) << "a sine's RMS is 3 dB under its peak";
}

TEST(LoudnessMeasure, TakesTheLoudestWindow) {
    Sound s = Sine(0.05, 2.0);
    // Second 1.0 to 1.5 rises from 0.05 to 0.5, the level of the previous test. The 0.4 second
    // window fits inside it, whereas an average over the whole clip would read about -14.9 dB.
    for (size_t i = 44100; i < 44100 + 22050; ++i)
        s.samples[i] *= 10.0f;  // half a second, 20 dB up
    Level l = Measure(s, 0.4);
    EXPECT_NEAR(l.rmsDb, -9.03f, 0.1f);
}

struct NormaliseCase {
    const char* what;
    double amplitude;
    double seconds;
    float target, ceiling;
};

void PrintTo(const NormaliseCase& c, std::ostream* os) {
    *os << c.what;
}

class Normalising : public ::testing::TestWithParam<NormaliseCase> {};

TEST_P(Normalising, ReachesTheTargetUnderTheCeiling) {
    const NormaliseCase& c = GetParam();
    Sound s = Sine(c.amplitude, c.seconds);
    // A sine peaks 3 dB above its RMS, so a -16 target peaks near -13 and no case here meets its
    // ceiling. The 0.3 second case is shorter than the window and must still measure properly.
    Level l = Normalise(s, c.target, c.ceiling, 0.4);
    EXPECT_NEAR(l.rmsDb, c.target, 0.5f) << c.what;
    EXPECT_LE(l.peakDb, c.ceiling + 0.01f) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Loudness, Normalising,
                         ::testing::Values(NormaliseCase{"quiet effect up", 0.01, 1.0, -16, -1},
                                           NormaliseCase{"loud effect down", 0.99, 1.0, -16, -1},
                                           NormaliseCase{"music level", 0.2, 3.0, -18, -1},
                                           NormaliseCase{"interface level", 0.7, 0.3, -20, -3}),
                         [](const auto& info) {
                             std::string n = info.param.what;
                             for (char& c : n)
                                 if (c == ' ') c = '_';
                             return n;
                         });

TEST(LoudnessNormalise, KeepsSpikyClipsUnderTheCeiling) {
    // A click with a huge crest factor: the peak ceiling wins over the RMS target.
    Sound s(44100, 1, 0.5);
    for (size_t i = 0; i < 200; ++i)
        s.samples[i] = (i % 2 ? 0.9f : -0.9f) * std::exp(-static_cast<float>(i) / 40.0f);
    // The burst measures about -30 dB over the window with its peak near -0.9, so reaching -16 by
    // gain alone would lift the peak some 13 dB above full scale.
    Level l = Normalise(s, -16, -1, 0.4);
    EXPECT_LE(l.peakDb, -0.99f);
    EXPECT_LT(l.rmsDb, -16.0f);
}

TEST(SoundLoop, FoldingCarriesTheTailToTheStart) {
    Sound s(100, 1, 2.0);
    // At 100 frames a second, frame 150 folds back to 150 - 100 = 50.
    s.samples[150] = 1.0f;  // half a second past a one-second loop
    FoldLoop(s, 1.0);
    ASSERT_EQ(s.Frames(), 100u);
    EXPECT_FLOAT_EQ(s.samples[50], 1.0f);
}

TEST(SoundWav, RoundTrips) {
    Sound s = Sine(0.5, 0.1);
    std::string path = bulwark::test::TempPath("sine.wav").string();
    ASSERT_TRUE(WriteWav(s, path));
    Sound back;
    std::string error;
    ASSERT_TRUE(ReadWav(path, back, error)) << error;
    EXPECT_EQ(back.rate, 44100);
    EXPECT_EQ(back.Frames(), s.Frames());
    // Steps of 97 check 46 of the 4410 frames, at shifting points of the wave. The tolerance
    // equals two steps of a 16-bit sample.
    for (size_t i = 0; i < s.Frames(); i += 97)
        EXPECT_NEAR(back.samples[i], s.samples[i], 1.0f / 16384.0f);
}

TEST(SoundWav, RejectsWhatIsNotAWav) {
    std::string path = bulwark::test::TempPath("not_a_wav.wav").string();
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    // The file exists and opens, so the failure must come from its contents, and the message has
    // to say so.
    std::fputs("not a sound file at all", f);
    std::fclose(f);
    Sound s;
    std::string error;
    EXPECT_FALSE(ReadWav(path, s, error));
    EXPECT_NE(error.find("not a WAV"), std::string::npos) << error;
}

}  // namespace
}  // namespace soundgen
