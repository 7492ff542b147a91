// Every clip the game plays by name exists as OGG Vorbis with the right channel layout and
// rate, a sensible length and a level near the loudness targets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include "Effects.h"
#include "ExpectedContent.h"

namespace contenttest {
namespace {

// Decodes each expected clip and checks its format, duration and level, then checks that the audio
// folder holds nothing else. Clips joins the name lists and tags each with a Kind, which selects
// the limits in the parameterised test. The folder test uses the same list, so the two cannot
// disagree about what is expected.
enum class Kind { Effect, Voice, Music };

struct ClipCase {
    std::string name;
    Kind kind;
};

std::vector<ClipCase> Clips() {
    std::vector<ClipCase> c;
    for (const std::string& n : EffectClips())
        c.push_back({n, Kind::Effect});
    for (const std::string& n : VoiceClips())
        c.push_back({n, Kind::Voice});
    for (const std::string& n : MusicClips())
        c.push_back({n, Kind::Music});
    return c;
}

void PrintTo(const ClipCase& c, std::ostream* os) {
    *os << c.name;
}

class AudioClip : public ::testing::TestWithParam<ClipCase> {};

TEST_P(AudioClip, DecodesWithItsLayoutLengthAndLevel) {
    const ClipCase& c = GetParam();
    std::string path = ContentPath("audio/" + c.name + ".ogg");
    ASSERT_TRUE(std::filesystem::exists(path)) << path;
    EXPECT_GT(std::filesystem::file_size(path), 2000u) << "a clip of a few bytes holds no sound";
    int channels = 0, rate = 0;
    short* pcm = nullptr;
    // Returns the samples per channel, or a negative number on failure, and allocates the buffer
    // that is freed below. The assertion must come before the division by rate.
    int frames = stb_vorbis_decode_filename(path.c_str(), &channels, &rate, &pcm);
    ASSERT_GT(frames, 0) << c.name << " does not decode";
    double seconds = static_cast<double>(frames) / rate;
    double peak = 0, energy = 0;
    // Channels are interleaved, so the buffer holds frames * channels values.
    for (int i = 0; i < frames * channels; ++i) {
        double v = pcm[i] / 32768.0;
        peak = std::max(peak, std::fabs(v));
        energy += v * v;
    }
    std::free(pcm);
    // Ten times the log of the mean square equals twenty times the log of the RMS: an RMS of 0.1
    // gives -20 dB. The small constant makes pure silence -120 dB instead of minus infinity.
    double rmsDb = 10.0 * std::log10(energy / (frames * channels) + 1e-12);
    switch (c.kind) {
        case Kind::Effect:
            EXPECT_EQ(channels, 1);
            EXPECT_EQ(rate, 44100);
            EXPECT_GT(seconds, 0.04);
            EXPECT_LT(seconds, 5.0);
            break;
        case Kind::Voice:
            EXPECT_EQ(channels, 1);
            EXPECT_EQ(rate, 22050);
            EXPECT_GT(seconds, 0.6);
            EXPECT_LT(seconds, 4.0);
            break;
        // Music alone is held to an RMS target. Effects and voices are checked for peak level
        // only.
        case Kind::Music:
            EXPECT_EQ(channels, 2);
            EXPECT_EQ(rate, 44100);
            EXPECT_GE(seconds, 45.0);
            EXPECT_LE(seconds, 90.0);
            // Levelled by the generator to its track's target (the battle's music sits lower,
            // under the fighting).
            EXPECT_NEAR(rmsDb, soundgen::TargetFor(soundgen::MusicGroupFor(c.name)).rmsDb, 1.5)
                << c.name << " is not at its music level";
            break;
    }
    EXPECT_GT(peak, 0.2) << c.name << " is nearly silent";
    EXPECT_LE(peak, 1.0);
}

INSTANTIATE_TEST_SUITE_P(Audio, AudioClip, ::testing::ValuesIn(Clips()), [](const auto& info) {
    std::string n = info.param.name;
    std::replace(n.begin(), n.end(), ' ', '_');
    return n;
});

TEST(AudioFolder, HoldsOnlyExpectedClips) {
    std::set<std::string> expected;
    // The extension is part of the name, so a right name with another file type is also reported.
    for (const ClipCase& c : Clips())
        expected.insert(c.name + ".ogg");
    size_t found = 0;
    for (const auto& entry : std::filesystem::directory_iterator(ContentPath("audio"))) {
        EXPECT_TRUE(expected.count(entry.path().filename().string()))
            << entry.path().filename() << " is not an expected clip";
        ++found;
    }
    // File names in a folder are unique, so if each one is expected and the counts match, no clip
    // is missing.
    EXPECT_EQ(found, expected.size());
}

}  // namespace
}  // namespace contenttest
