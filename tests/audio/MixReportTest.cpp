// The mix checker reads the game's start lines (clip names with blanks too) and finds a silent
// second, a missing clip, an inaudible start and full-scale samples in a small made-up mix.
#include <gtest/gtest.h>

#include "tests/audio/MixReport.h"

namespace audiocheck {
namespace {

// The last line has the key and " volume " but no readable numbers, so it must be dropped whole
// and not yield a start with zeros.
TEST(MixReport, StartLinesAreReadWithNamesHoldingBlanks) {
    const auto starts = ParseStarts(
        "[debug] audio: start Shot_AssaultRifle volume 0.50 at 2.217 s\n"
        "[debug] something else\n"
        "[debug] audio: start Stone Impact 2 volume 0.50 at 7.100 s\n"
        "[debug] audio: start Broken volume x at y s\n");
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[0].clip, "Shot_AssaultRifle");
    EXPECT_FLOAT_EQ(starts[0].volume, 0.5f);
    EXPECT_DOUBLE_EQ(starts[0].time, 2.217);
    EXPECT_EQ(starts[1].clip, "Stone Impact 2");
    EXPECT_DOUBLE_EQ(starts[1].time, 7.1);
}

// Four seconds of mono at 1 kHz: a bed at 0.1 all through, a burst of 0.5 at 1.0 s.
engine::SoundClip Mix(float bed, float burst, float thirdSecond) {
    engine::SoundClip c;
    c.sampleRate = 1000;
    c.channels = 1;
    c.samples.assign(4000, bed);
    // The burst lasts 50 ms, frames 1000 to 1049, so it fills only a sixth of the 0.3 s measured
    // after a start there.
    for (int i = 1000; i < 1050; ++i)
        c.samples[i] = burst;
    // Seconds are counted from 0, so these frames are the fourth and last block, reported as
    // "second 3".
    for (int i = 3000; i < 4000; ++i)
        c.samples[i] = thirdSecond;
    return c;
}

struct CheckCase {
    const char* name;
    float bed, burst, thirdSecond;
    std::vector<ClipStart> starts;
    size_t faults;
    const char* fault;  // part of the first fault
};

class MixCheckTest : public ::testing::TestWithParam<CheckCase> {};

TEST_P(MixCheckTest, RulesFindWhatIsWrong) {
    const CheckCase& c = GetParam();
    Expectations e;
    e.music = "Music";
    // The bed of 0.1 lies at -20 dB and passes; a second of zeros is at -120 and fails.
    e.floorDb = -30.0;
    e.minStarts["Shot_"] = 1;
    // With the burst, the 300 samples from 1.0 s hold 50 of 0.5 and 250 of 0.1: the mean square is
    // 15 / 300 = 0.05, or -13.0 dB, which passes. The bed alone gives -20 and fails.
    e.audibleDb["Shot_"] = -15.0;
    const auto faults = Check(Mix(c.bed, c.burst, c.thirdSecond), c.starts, e);
    // An ASSERT, so that the test ends here on a wrong count and faults[0] below is not read from
    // an empty list.
    ASSERT_EQ(faults.size(), c.faults) << (faults.empty() ? "" : faults[0]);
    if (c.faults > 0) {
        EXPECT_NE(faults[0].find(c.fault), std::string::npos) << faults[0];
    }
}

const std::vector<ClipStart> kGood = {{"Music", 1.0f, 0.0}, {"Shot_Rifle", 0.5f, 1.0}};

INSTANTIATE_TEST_SUITE_P(
    Cases, MixCheckTest,
    ::testing::Values(
        CheckCase{"sounds_right", 0.1f, 0.5f, 0.1f, kGood, 0, ""},
        CheckCase{"silent_second", 0.1f, 0.5f, 0.0f, kGood, 1, "second 3"},
        CheckCase{"no_music", 0.1f, 0.5f, 0.1f, {{"Shot_Rifle", 0.5f, 1.0}}, 1, "never started"},
        CheckCase{"no_shot", 0.1f, 0.5f, 0.1f, {{"Music", 1.0f, 0.0}}, 1, "0 starts of Shot_"},
        CheckCase{"shot_not_heard", 0.1f, 0.1f, 0.1f, kGood, 1, "over its first"},
        CheckCase{"full_scale", 0.1f, 1.0f, 0.1f, kGood, 1, "full scale"}),
    [](const auto& info) { return std::string(info.param.name); });

// The shot at exactly 1.0 s belongs to second 1, as a block includes its first instant.
TEST(MixReport, SecondsCarryLoudnessPeaksAndStarts) {
    const Report r = Analyse(Mix(0.1f, 0.5f, 0.1f), kGood);
    ASSERT_EQ(r.seconds.size(), 4u);
    EXPECT_NEAR(r.seconds[0].rmsDb, -20.0, 0.01);
    EXPECT_NEAR(r.seconds[1].peakDb, ToDb(0.5), 0.01);
    EXPECT_EQ(r.seconds[1].starts, std::vector<std::string>{"Shot_Rifle"});
    EXPECT_EQ(r.startsPerClip.at("Music"), 1);
}

}  // namespace
}  // namespace audiocheck
