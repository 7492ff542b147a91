/*
 * Maps raw 64-bit draws onto decimal and integer ranges, and holds the shared generator.
 */
#include "engine/core/Random.h"

namespace engine {

float Random::Range(float minInclusive, float maxInclusive) {
    // Also catches NaN bounds. No draw is used up here, so later numbers stay the same.
    if (!(maxInclusive > minInclusive)) return minInclusive;
    // 24 random bits over [0, 2^24] so that both ends are reachable.
    constexpr uint64_t kSteps = 1ull << 24;
    uint64_t step = engine_() % (kSteps + 1);
    double t = static_cast<double>(step) / static_cast<double>(kSteps);
    return static_cast<float>(minInclusive + (maxInclusive - minInclusive) * t);
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened to 64 bits so the full int range cannot overflow; -2 to 3 gives span 5 and results
    // -2 to 2.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<int64_t>(engine_() % span));
}

Random& Random::Global() {
    static Random global(1);
    return global;
}

}  // namespace engine
