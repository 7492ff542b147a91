// Recording the mix: a known clip played through a source lands in the WAV file at the time it
// was started and at the level it was played, with the clocked output's frame times adding up
// to the file's exact length; a file that cannot be made is refused with its name.
#include <unistd.h>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "engine/audio/AudioOutput.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/WavRecorder.h"

namespace engine {
namespace {

std::filesystem::path TempWav(const std::string& name) {
    auto dir =
        std::filesystem::temp_directory_path() / ("bulwark-recorder-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir / (name + ".wav");
}

std::shared_ptr<SoundClip> ReadBack(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    auto clip = DecodeWav(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                          path.string(), &error);
    EXPECT_TRUE(clip) << error;
    return clip;
}

struct RecordCase {
    const char* name;
    double frameStep;    // seconds of game time per frame
    int frames;          // frames run
    double startAt;      // when the clip is started, in seconds of game time
    double clipSeconds;  // length of the clip (a constant value)
    float clipValue;
    float volume;
    int channels;
};

class RecorderTest : public ::testing::TestWithParam<RecordCase> {};

TEST_P(RecorderTest, ClipLandsAtItsTimeAndLevel) {
    const RecordCase& c = GetParam();
    const int rate = 48000;
    Mixer mixer({8, rate, c.channels, 1.0f});
    const auto path = TempWav(c.name);
    std::string error;
    auto recorder = WavRecorder::Open(path.string(), rate, c.channels, &error);
    ASSERT_TRUE(recorder) << error;
    mixer.SetTap([&](const float* out, int frames) { recorder->Write(out, frames); });
    ClockedAudioOutput output(mixer);

    auto clip = std::make_shared<SoundClip>();
    clip->name = "constant";
    clip->sampleRate = 24000;  // half the output rate: resampled on the way
    clip->channels = 1;
    clip->samples.assign(static_cast<size_t>(c.clipSeconds * clip->sampleRate), c.clipValue);
    SoundSource source(mixer);
    source.SetClip(clip);
    source.SetVolume(c.volume);

    double t = 0.0;
    bool started = false;
    for (int f = 0; f < c.frames; ++f) {
        if (!started && t >= c.startAt - 1e-9) {
            source.Play();
            started = true;
        }
        output.Update(c.frameStep);
        t += c.frameStep;
    }
    mixer.SetTap(nullptr);
    ASSERT_TRUE(recorder->Close(&error)) << error;

    auto mix = ReadBack(path);
    ASSERT_TRUE(mix);
    EXPECT_EQ(mix->sampleRate, rate);
    EXPECT_EQ(mix->channels, c.channels);
    // The game's time, rendered to the frame (fractions of a frame carry over).
    EXPECT_NEAR(static_cast<double>(mix->Frames()), c.frames * c.frameStep * rate, 1.0);
    // The start lands on the frame boundary where Play was called.
    const double startFrame = std::ceil(c.startAt / c.frameStep - 1e-9) * c.frameStep * rate;
    const double endFrame = startFrame + c.clipSeconds * rate;
    const float expected = Mixer::SoftClip(c.clipValue * c.volume);
    const int guard = 4;  // interpolation at the clip's edges
    for (size_t f = 0; f < mix->Frames(); ++f) {
        const double x = static_cast<double>(f);
        for (int ch = 0; ch < c.channels; ++ch) {
            const float v = mix->samples[f * c.channels + ch];
            if (x < startFrame - guard || x > endFrame + guard) {
                ASSERT_NEAR(v, 0.0f, 1e-4f) << "frame " << f << " should be silent";
            } else if (x > startFrame + guard && x < endFrame - guard) {
                ASSERT_NEAR(v, expected, 2e-4f) << "frame " << f << " should hold the clip";
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RecorderTest,
    ::testing::Values(RecordCase{"sixty_frames_stereo", 1.0 / 60.0, 90, 0.5, 0.25, 0.5f, 1.0f, 2},
                      RecordCase{"uneven_step_mono", 0.0123, 100, 0.3, 0.4, 0.8f, 0.5f, 1},
                      RecordCase{"loud_clip_bent_by_the_curve", 1.0 / 30.0, 40, 0.2, 0.5, 1.0f,
                                 1.0f, 2},
                      RecordCase{"start_at_once", 1.0 / 60.0, 30, 0.0, 0.2, 0.25f, 0.8f, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WavRecorder, FullScaleSamplesAreHeldAndCounted) {
    const auto path = TempWav("full_scale");
    std::string error;
    auto recorder = WavRecorder::Open(path.string(), 8000, 1, &error);
    ASSERT_TRUE(recorder) << error;
    const float samples[] = {0.5f, 1.0f, -1.5f, 2.0f, -0.25f, NAN};
    recorder->Write(samples, 6);
    EXPECT_EQ(recorder->FullScaleSamples(), 3u);
    EXPECT_EQ(recorder->FramesWritten(), 6u);
    ASSERT_TRUE(recorder->Close(&error)) << error;
    auto back = ReadBack(path);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->samples.size(), 6u);
    const float expected[] = {0.5f, 1.0f, -1.0f, 1.0f, -0.25f, 0.0f};
    for (size_t i = 0; i < 6; ++i)
        EXPECT_NEAR(back->samples[i], expected[i], 1.0f / 16384) << "sample " << i;
}

TEST(WavRecorder, UnwritablePathIsRefusedWithItsName) {
    const std::string path = "/nonexistent-folder-of-bulwark/mix.wav";
    std::string error;
    EXPECT_FALSE(WavRecorder::Open(path, 48000, 2, &error));
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_FALSE(WavRecorder::Open(TempWav("bad_channels").string(), 48000, 3, &error));
    EXPECT_NE(error.find("3 channels"), std::string::npos) << error;
}

}  // namespace
}  // namespace engine
