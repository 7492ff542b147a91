// The SDL device output: a driver that cannot open falls back to the dummy driver, says so in
// the log, and the dummy device keeps pulling the mixer so playback state advances.
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "engine/audio/SdlAudioOutput.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

TEST(SdlAudioOutputTest, UnusableDriverFallsBackToDummyAndKeepsTime) {
    Mixer mixer;
    const uint64_t since = Log::NextIndex();
    std::string error;
    auto out = SdlAudioOutput::Open(mixer, &error, "no_such_sound_driver");
    ASSERT_TRUE(out) << error;
    EXPECT_TRUE(out->IsDummy());
    EXPECT_TRUE(Log::Contains("falling back to the dummy driver", LogLevel::Debug, since));
    EXPECT_TRUE(Log::Contains("the game plays silently", LogLevel::Warning, since));

    auto clip = std::make_shared<SoundClip>();
    clip->sampleRate = 8000;
    clip->channels = 1;
    clip->samples.assign(8000 * 5, 0.1f);
    SoundSource s(mixer);
    s.SetClip(clip);
    s.Play();
    // The dummy device calls back in real time; wait (bounded) until it has pulled some audio.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (s.Time() == 0.0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_GT(s.Time(), 0.0);
    EXPECT_TRUE(s.IsPlaying());
}

TEST(SdlAudioOutputTest, TheSoundLibraryDoesNotWriteToTheTerminal) {
    // ALSA on a machine without a card prints "ALSA lib ... cannot find card" lines of its own;
    // with a card it opens quietly. Either way the terminal sees none of its lines.
    Mixer mixer;
    testing::internal::CaptureStderr();
    std::string error;
    auto out = SdlAudioOutput::Open(mixer, &error, "alsa");
    out.reset();
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(printed.find("ALSA lib"), std::string::npos) << printed;
}

}  // namespace
}  // namespace engine
