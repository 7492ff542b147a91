// Rankings with 1 000 000 profiles in a region: the top 8 and the own rank of a random player,
// and an update of one profile. The p99 of single queries is reported as a counter.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>

#include "core/Json.hpp"
#include "core/Rankings.hpp"

namespace {

using bulwark::service::Json;
using bulwark::service::Rankings;

constexpr int kProfiles = 1000000;

struct Region {
    Rankings rankings;
    std::vector<std::string> ids;
    std::int64_t version = 0;
    double buildSeconds = 0;

    Region() {
        std::mt19937 random(42);
        static const char kAlphabet[] =
            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kProfiles; ++i) {
            std::string id(28, 'A');
            for (char& c : id)
                c = kAlphabet[random() % 64];
            ids.push_back(id);
            Json profile = {{"displayName", std::string("p").append(std::to_string(i % 1000))},
                            {"email", "x@y"},
                            {"food", random() % 100000},
                            {"gem", random() % 5000},
                            {"goldCoin", random() % 10000000},
                            {"minerNumber", random() % 50},
                            {"population", random() % 500},
                            {"soldierNumber", random() % 16},
                            {"waveLevel", random() % 200},
                            {"idCode", random() % 9999}};
            rankings.Apply("US", id, ++version, profile.dump());
        }
        buildSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
};

Region& TheRegion() {
    static Region region;
    return region;
}

void BM_RankingTopAndOwnRank(benchmark::State& state) {
    Region& region = TheRegion();
    std::mt19937 random(7);
    static const char* kMembers[] = {"goldCoin", "gem", "population", "waveLevel", "food"};
    std::vector<double> micros;
    for (auto _ : state) {
        const std::string& own = region.ids[random() % region.ids.size()];
        auto t0 = std::chrono::steady_clock::now();
        auto result = region.rankings.Query("US", kMembers[random() % 5], own, "");
        auto t1 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(result);
        micros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    std::sort(micros.begin(), micros.end());
    state.counters["p99_us"] =
        micros[static_cast<std::size_t>(0.99 * static_cast<double>(micros.size() - 1))];
    state.counters["build_s"] = region.buildSeconds;
}
BENCHMARK(BM_RankingTopAndOwnRank)->Iterations(20000)->Unit(benchmark::kMicrosecond);

void BM_RankingProfileUpdate(benchmark::State& state) {
    Region& region = TheRegion();
    std::mt19937 random(9);
    for (auto _ : state) {
        const std::string& id = region.ids[random() % region.ids.size()];
        Json profile = {{"displayName", "u"},          {"goldCoin", random() % 10000000},
                        {"gem", random() % 5000},      {"population", random() % 500},
                        {"waveLevel", random() % 200}, {"food", random() % 100000}};
        region.rankings.Apply("US", id, ++region.version, profile.dump());
    }
}
BENCHMARK(BM_RankingProfileUpdate)->Iterations(20000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
