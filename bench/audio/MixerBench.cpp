// Cost of mixing 32 voices (mono 22.05 kHz clips resampled to 48 kHz stereo) per device buffer,
// the headless advance of the same sources, and a shipped music track played streamed against
// the same track decoded whole.
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>

#include <benchmark/benchmark.h>

#include "engine/audio/Mixer.h"

namespace engine {
namespace {

std::shared_ptr<SoundClip> Tone(double seconds, int rate, float hz) {
    auto c = std::make_shared<SoundClip>();
    c->sampleRate = rate;
    c->channels = 1;
    // One sample per frame as the clip is mono: 2 seconds at 22050 Hz give 44100 samples.
    const size_t n = static_cast<size_t>(seconds * rate);
    for (size_t i = 0; i < n; ++i)
        c->samples.push_back(0.2f * std::sin(6.2831853f * hz * static_cast<float>(i) / rate));
    return c;
}

void BM_Mix(benchmark::State& state) {
    const int voices = static_cast<int>(state.range(0));
    const int frames = 1024;
    Mixer mixer({voices, 48000, 2, 1.0f});
    // Declared after the mixer so that the sources, which are built on it, are destroyed first.
    std::vector<SoundSource> sources;
    for (int i = 0; i < voices; ++i) {
        sources.emplace_back(mixer);
        // Every voice has a clip of its own at its own pitch: 200 Hz for the first, 1130 Hz for
        // the 32nd.
        sources.back().SetClip(Tone(2.0, 22050, 200.0f + 30.0f * static_cast<float>(i)));
        // The clip lasts two seconds but the loop may render far more, so without looping the
        // voices would run out.
        sources.back().SetLoop(true);
        sources.back().SetVolume(0.5f);
        sources.back().Play();
    }
    std::vector<float> out(static_cast<size_t>(frames) * 2);
    for (auto _ : state) {
        mixer.Render(out.data(), frames);
        benchmark::DoNotOptimize(out.data());
    }
    // Share of one core the mixer takes to keep up with real time.
    const double bufferSeconds = static_cast<double>(frames) / 48000.0;
    state.counters["buffers_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // Seconds of audio rendered per second spent: a buffer holds 1024 / 48000 = 21.3 ms, so
    // rendering one in 0.1 ms gives about 213.
    state.counters["realtime_x"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * bufferSeconds, benchmark::Counter::kIsRate);
    state.counters["voices_mixed"] = mixer.VoicesMixed();
}

void BM_HeadlessAdvance(benchmark::State& state) {
    Mixer mixer({32, 48000, 2, 1.0f});
    std::vector<SoundSource> sources;
    for (int i = 0; i < 32; ++i) {
        sources.emplace_back(mixer);
        sources.back().SetClip(Tone(1.0, 22050, 300.0f));
        sources.back().SetLoop(true);
        sources.back().Play();
    }
    // Steps by a 60 Hz frame's time with no output buffer.
    for (auto _ : state)
        mixer.Advance(1.0 / 60.0);
}

std::vector<uint8_t> ReadMusic(std::string& file) {
    file = std::string(BULWARK_SHIPPED_CONTENT) + "/audio/BG_InBattle_Audio.ogg";
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A track's first play on the caller's thread (a scene's music starting): 0 the clip kept
// encoded is decoded whole there, 1 its stream is opened (its first block decoded).
void BM_StartMusic(benchmark::State& state) {
    const bool streamed = state.range(0) == 1;
    std::string file;
    const std::vector<uint8_t> bytes = ReadMusic(file);
    Mixer mixer({32, 48000, 2, 1.0f});
    SoundSource music(mixer);
    std::string error;
    for (auto _ : state) {
        state.PauseTiming();
        std::shared_ptr<SoundClip> clip = ReadOggEncoded(
            bytes.data(), bytes.size(), file, &error,
            streamed ? kStreamedClipSeconds : std::numeric_limits<double>::infinity());
        state.ResumeTiming();
        music.SetClip(clip);
        music.Play();
    }
}

// The battle's music, looped, one buffer per iteration: 0 decoded whole before it plays (what the
// mixer read before music was streamed), 1 streamed (decoded a block at a time as it plays).
void BM_MixMusic(benchmark::State& state) {
    const bool streamed = state.range(0) == 1;
    std::string file;
    const std::vector<uint8_t> bytes = ReadMusic(file);
    std::string error;
    std::shared_ptr<SoundClip> clip =
        streamed ? ReadOggEncoded(bytes.data(), bytes.size(), file, &error, kStreamedClipSeconds)
                 : DecodeOgg(bytes.data(), bytes.size(), file, &error);
    if (!clip) {
        state.SkipWithError(error.c_str());
        return;
    }
    const int frames = 1024;
    Mixer mixer({32, 48000, 2, 1.0f});
    SoundSource music(mixer);
    music.SetClip(clip);
    music.SetLoop(true);
    music.Play();
    std::vector<float> out(static_cast<size_t>(frames) * 2);
    for (auto _ : state) {
        mixer.Render(out.data(), frames);
        benchmark::DoNotOptimize(out.data());
    }
    const double bufferSeconds = static_cast<double>(frames) / 48000.0;
    state.counters["realtime_x"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * bufferSeconds, benchmark::Counter::kIsRate);
    state.counters["decoded_MB"] = static_cast<double>(clip->samples.size() * sizeof(float)) / 1e6;
}

BENCHMARK(BM_Mix)->Arg(32)->Arg(8)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MixMusic)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StartMusic)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeadlessAdvance)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace engine

BENCHMARK_MAIN();
