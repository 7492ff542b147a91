// The mine's production on the shipped table's fourteen ores and ten storage levels, with a save
// kept in memory: the catch-up for 62 s and for 30 days away (the same work: it is one pass over
// the loots, never one per period), and a production tick and a tap, which allocate nothing.
#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <string>

#include "engine/core/LocalClock.h"
#include "game/settlement/Production.h"
#include "tests/support/AllocationCounter.h"

namespace {

using game::BalanceChange;
using game::PayResult;
using game::SaveWrite;

// Keeps the values; writes replace them, pays only change balances.
class BenchLedger : public game::WorkplaceLedger {
public:
    std::map<std::string, std::string, std::less<>> values;
    std::optional<std::string> Read(std::string_view key) override {
        auto it = values.find(key);
        if (it == values.end()) return std::nullopt;
        return it->second;
    }
    bool Write(std::span<const SaveWrite> writes) override {
        for (const SaveWrite& w : writes)
            values[std::string(w.key)] = w.value;
        return true;
    }
    PayResult Pay(std::span<const BalanceChange>, std::span<const SaveWrite> also) override {
        return Write(also) ? PayResult::Done : PayResult::NotWritten;
    }
};

game::WorkplaceTables MineTables() {
    game::WorkplaceTables t;
    const char* names[] = {"Stone",   "CoalOre", "IronOre",   "CopperOre",      "SilverOre",
                           "GoldOre", "Iron",    "Copper",    "Silver",         "Gold",
                           "Crystal", "Saphire", "SoulStone", "AncientArtifact"};
    const uint64_t depths[] = {0, 1, 3, 6, 10, 16, 25, 36, 50, 70, 95, 130, 180, 250};
    const float chances[] = {1,    0.8f,  0.7f, 0.6f,  0.5f,  0.42f, 0.36f,
                             0.3f, 0.25f, 0.2f, 0.15f, 0.11f, 0.08f, 0.05f};
    for (int i = 0; i < 14; ++i)
        t.loots.push_back({names[i], chances[i], depths[i], 2 + i * 10});
    for (int i = 0; i < 10; ++i)
        t.storage.push_back({250 * (i + 1) * (i + 1), 600 * i, i / 3});
    t.gemGainChance = 0.03f;
    t.workerPrice_gold = 300;
    return t;
}

BenchLedger MineSave(const char* lastExit) {
    BenchLedger save;
    save.values = {{"WorkerNumber", "100"}, {"Depth", "300000"}, {"LastExitTime", lastExit}};
    for (const auto& row : MineTables().loots) {
        save.values[row.key] = "0";
        save.values[row.key + "_StorageLevel"] = "10";
    }
    return save;
}

double At(const char* text) {
    return static_cast<double>(*engine::LocalClock::Parse(text));
}

void CatchUp(benchmark::State& state, const char* lastExit) {
    const double now = At("2026-05-31 12:01:02");
    for (auto _ : state) {
        state.PauseTiming();
        BenchLedger save = MineSave(lastExit);
        game::Production mine(game::MineKind(), MineTables());
        state.ResumeTiming();
        benchmark::DoNotOptimize(mine.Open(save, now));
    }
}

void BM_CatchUp62Seconds(benchmark::State& state) {
    CatchUp(state, "2026-05-31 12:00:00");
}
void BM_CatchUp30Days(benchmark::State& state) {
    CatchUp(state, "2026-05-01 12:01:02");
}
BENCHMARK(BM_CatchUp62Seconds);
BENCHMARK(BM_CatchUp30Days);

// The live part of a tick (what the screens show), without its save's commit.
void BM_TickProduce(benchmark::State& state) {
    BenchLedger save = MineSave("0");
    game::Production mine(game::MineKind(), MineTables());
    mine.Open(save, At("2026-05-01 12:00:00"));
    const uint64_t before = support::AllocationCount();
    for (auto _ : state) {
        mine.Produce();
        benchmark::DoNotOptimize(mine.AmountAt(0));
    }
    state.counters["allocations/tick"] =
        benchmark::Counter(static_cast<double>(support::AllocationCount() - before) /
                           static_cast<double>(state.iterations()));
}
BENCHMARK(BM_TickProduce);

// A tap's loot roll (a gem find writes the gem, which is a save and not counted here).
void BM_TapLoot(benchmark::State& state) {
    BenchLedger save = MineSave("0");
    game::Production mine(game::MineKind(), MineTables());
    mine.Open(save, At("2026-05-01 12:00:00"));
    // Each tap draws 2 for its gem roll (never a gem) and then the loot's number.
    float draw = 0.0f;
    bool lootNext = false;
    const std::function<float()> draws = [&] {
        lootNext = !lootNext;
        if (lootNext) return 2.0f;
        draw = draw >= 1.0f ? 0.0f : draw + 0.013f;
        return draw;
    };
    const uint64_t before = support::AllocationCount();
    for (auto _ : state) {
        benchmark::DoNotOptimize(mine.Tap(save, draws));
    }
    state.counters["allocations/tap"] =
        benchmark::Counter(static_cast<double>(support::AllocationCount() - before) /
                           static_cast<double>(state.iterations()));
}
BENCHMARK(BM_TapLoot);

}  // namespace

BENCHMARK_MAIN();
