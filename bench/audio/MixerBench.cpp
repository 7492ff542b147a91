// Cost of mixing 32 voices (mono 22.05 kHz clips resampled to 48 kHz stereo) per device buffer,
// and the headless advance of the same sources.
#include <cmath>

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

BENCHMARK(BM_Mix)->Arg(32)->Arg(8)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HeadlessAdvance)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace engine

BENCHMARK_MAIN();
