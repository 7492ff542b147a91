#pragma once
// Seeded random numbers. Every draw of the game comes from generators seeded from one seed, so
// a run with the same seed and inputs replays exactly.
#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    explicit Random(uint64_t seed = 1) : engine_(seed) {}

    void Seed(uint64_t seed) { engine_.seed(seed); }
    // Decimal range: both ends can come out.
    float Range(float minInclusive, float maxInclusive);
    // Integer range: the upper end never comes out; an empty range gives its lower end.
    int Range(int minInclusive, int maxExclusive);
    // A decimal from 0 to 1, both ends included.
    float Value() { return Range(0.0f, 1.0f); }
    uint64_t NextU64() { return engine_(); }

    // The game-wide generator (seeded from --seed at start-up).
    static Random& Global();

private:
    std::mt19937_64 engine_;
};

}  // namespace engine
