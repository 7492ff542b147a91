// The cost of a commit of the player's save as the document grows: one changed value written
// whole (temporary file, flush, rename, folder flush), and a commit of an unchanged document,
// which writes nothing. Keys: 250 (a save of today's game) and 100 000. And what the automation
// driver's `save` condition asks on every frame of a wait: a committed value.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SaveStore.h"

namespace {

std::filesystem::path Folder(const char* what) {
    auto dir = std::filesystem::temp_directory_path() /
               ("bulwark-bench-save-" + std::string(what) + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

void Fill(engine::SaveStore& store, int64_t keys) {
    for (int64_t i = 0; i < keys; ++i)
        store.Set("UserData", "Key_" + std::to_string(i), std::to_string(i * 7));
}

void BM_CommitOneChange(benchmark::State& state) {
    engine::Log::SetEchoEnabled(false);
    auto dir = Folder("change");
    {
        engine::SaveStore store(dir);
        Fill(store, state.range(0));
        int64_t n = 0;
        for (auto _ : state) {
            store.Set("UserData", "GoldCoin", std::to_string(++n));
            if (!store.Commit("UserData")) state.SkipWithError("the commit failed");
        }
        state.counters["bytes"] =
            static_cast<double>(std::filesystem::file_size(store.DocumentPath("UserData")));
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_CommitOneChange)->Arg(250)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_CommitUnchanged(benchmark::State& state) {
    engine::Log::SetEchoEnabled(false);
    auto dir = Folder("same");
    {
        engine::SaveStore store(dir);
        Fill(store, state.range(0));
        store.Commit("UserData");
        for (auto _ : state) {
            if (!store.Commit("UserData")) state.SkipWithError("the commit failed");
        }
        state.counters["writes"] = static_cast<double>(store.Writes());
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_CommitUnchanged)->Arg(250)->Arg(100000)->Unit(benchmark::kMillisecond);

// One committed value read back, as a script waiting on a saved key does every frame, with a
// commit every hundred reads. Second argument 0: read from the store that committed it (the
// game's own); 1: from a store of the same folder that has never read the document, which reads
// and parses the file every time (what every read cost before the store kept what it wrote).
void BM_ReadCommitted(benchmark::State& state) {
    engine::Log::SetEchoEnabled(false);
    auto dir = Folder("read");
    {
        engine::SaveStore store(dir);
        engine::SaveStore other(dir);
        engine::SaveStore& reader = state.range(1) ? other : store;
        Fill(store, state.range(0));
        store.Set("UserData", "GoldCoin", "0");
        store.Commit("UserData");
        int64_t n = 0;
        for (auto _ : state) {
            if (++n % 100 == 0) {
                state.PauseTiming();
                store.Set("UserData", "GoldCoin", std::to_string(n));
                store.Commit("UserData");
                state.ResumeTiming();
            }
            auto value = reader.ReadCommitted("UserData", "GoldCoin");
            if (!value) state.SkipWithError("nothing committed");
            benchmark::DoNotOptimize(value);
        }
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ReadCommitted)->ArgsProduct({{250, 100000}, {0, 1}})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
