// A wave's notifications: a crowd of creatures subscribes to the wave's end, the event is raised
// and they all leave again, wave after wave. Reports the heap allocations of one such wave once the
// first has sized the list (the goal is none).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/core/Event.h"
#include "tests/support/AllocationCounter.h"

namespace {

struct Creature {
    int ends = 0;
    void OnWaveEnd() { ++ends; }
};

void BM_WaveOfSubscribers(benchmark::State& state) {
    const auto count = static_cast<size_t>(state.range(0));
    std::vector<Creature> crowd(count);
    engine::Event<> waveEnd;
    auto wave = [&] {
        for (Creature& c : crowd)
            waveEnd.Subscribe(&c, &Creature::OnWaveEnd);
        waveEnd.Raise();
        for (Creature& c : crowd)
            waveEnd.Unsubscribe(&c, &Creature::OnWaveEnd);
    };
    wave();  // the first wave sizes the list
    uint64_t allocations = 0;
    int64_t waves = 0;
    for (auto _ : state) {
        const uint64_t before = support::AllocationCount();
        wave();
        allocations += support::AllocationCount() - before;
        ++waves;
    }
    benchmark::DoNotOptimize(crowd.front().ends);
    state.counters["allocs_per_wave"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(waves));
}
BENCHMARK(BM_WaveOfSubscribers)->Arg(30)->Arg(300)->Arg(3000);

}  // namespace

BENCHMARK_MAIN();
