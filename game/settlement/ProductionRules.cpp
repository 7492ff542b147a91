/*
 * Turns stored numbers into production results with free functions that keep no state of their
 * own. BuildEligible first fills an EligibleLoots for the current counter. TickGain and
 * CatchUpGain then take its chanceSum to share out the workers' output, and RollLoot walks the
 * same list to pick one loot. AddCapped and AdvanceCounter fold gains and steps back into stored
 * values, and the storage functions map a stored level to a table row. Checks against limits come
 * before the conversion or multiplication they guard.
 */
#include "game/settlement/ProductionRules.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/LocalClock.h"

namespace game {
namespace {

constexpr uint64_t kU64Max = std::numeric_limits<uint64_t>::max();

// minUnlock x 1000 without wrapping: a threshold past 64 bits is never reached.
uint64_t UnlockThreshold(uint64_t minUnlock) {
    return minUnlock > kU64Max / 1000 ? kU64Max : minUnlock * 1000;
}

}  // namespace

void BuildEligible(std::span<const LootRow> rows, uint64_t counter, EligibleLoots& out) {
    out.positions.clear();
    out.chanceSum = 0.0f;
    for (size_t i = 0; i < rows.size(); ++i) {
        // A row with minUnlock 5 is skipped at counter 4999 and counted from 5000. Skipping
        // instead of stopping means the rows need not be sorted by minUnlock.
        if (counter < UnlockThreshold(rows[i].minUnlock)) continue;
        out.positions.push_back(i);
        out.chanceSum += rows[i].chance;
    }
}

int64_t CountedWorkers(int32_t stored) {
    return stored < 0 ? 0 : stored;
}

int64_t WholeGain(float gain) {
    if (!(gain > 0.0f)) return 0;  // NaN and negatives alike
    // 2^63 as a float; anything at or past it does not fit.
    constexpr float kLimit = 9223372036854775808.0f;
    if (gain >= kLimit) return std::numeric_limits<int64_t>::max();
    return static_cast<int64_t>(std::floor(gain));
}

int64_t TickGain(float chance, float chanceSum, int64_t workers) {
    if (!(chanceSum > 0.0f) || workers <= 0) return 0;
    // With chance 1, chanceSum 4 and 3 workers this is 0.25 x 3 x 5 = 3.75, kept as 3. The
    // fraction is dropped on every tick.
    float gain = chance / chanceSum * static_cast<float>(workers) * 5.0f;
    return WholeGain(gain);
}

int64_t CatchUpGain(float chance, float chanceSum, uint64_t periods, int64_t workers) {
    if (!(chanceSum > 0.0f) || workers <= 0 || periods == 0) return 0;
    float t = std::floor(static_cast<float>(periods));
    // The floor comes once, after all periods are multiplied in: the 3.75 units of one tick over
    // 10 periods make 37.5, so 37, while ten separate ticks add 30.
    float gain = chance / chanceSum * t * static_cast<float>(workers) * 5.0f;
    return WholeGain(gain);
}

int32_t AddCapped(int32_t amount, int64_t gain, int32_t capacity) {
    int64_t sum = static_cast<int64_t>(amount);
    if (gain > 0) {
        sum = gain > std::numeric_limits<int64_t>::max() - sum ? std::numeric_limits<int64_t>::max()
                                                               : sum + gain;
    }
    // The minimum applies even without a gain: at capacity 100, both 90 + 25 and a stored 120 with
    // gain 0 end at 100.
    return static_cast<int32_t>(std::min<int64_t>(sum, capacity));
}

uint64_t AdvanceCounter(uint64_t counter, int64_t workers, uint64_t steps) {
    if (workers <= 0 || steps == 0) return counter;
    uint64_t w = static_cast<uint64_t>(workers);
    // Dividing first shows whether w x steps would wrap; w is at least 1 here because of the guard
    // above.
    if (steps > kU64Max / w) return kU64Max;
    uint64_t add = w * steps;
    return add > kU64Max - counter ? kU64Max : counter + add;
}

uint64_t PeriodsAway(double elapsedSeconds) {
    if (!(elapsedSeconds > 0.0)) return 0;
    double periods = std::floor(elapsedSeconds / 5.0);
    // The constant is 2^64 as a double; a larger value must not reach the cast. Normally 12.5
    // seconds give 2 periods and the rest is dropped.
    if (periods >= 18446744073709551616.0) return kU64Max;
    return static_cast<uint64_t>(periods);
}

LastExit ReadLastExit(std::string_view text) {
    if (text == "0") return {};
    auto seconds = engine::LocalClock::Parse(text);
    if (!seconds) return {std::nullopt, true};
    return {seconds, false};
}

std::optional<size_t> RollLoot(std::span<const LootRow> rows, const EligibleLoots& eligible,
                               float r) {
    if (!(eligible.chanceSum > 0.0f)) return std::nullopt;
    float running = 0.0f;
    for (size_t i = 0; i < eligible.positions.size(); ++i) {
        running += rows[eligible.positions[i]].chance / eligible.chanceSum;
        // Returns an index into eligible.positions, not into rows. With chances 1 and 3 the
        // running shares are 0.25 and 1, so r = 0.25 gives 0 and r = 0.3 gives 1.
        if (r <= running) return i;
    }
    return std::nullopt;
}

bool RollsGem(float r, float gemGainChance) {
    return r <= gemGainChance;
}

int64_t SaleValue(int32_t amount, int32_t price) {
    if (amount <= 0) return 0;
    // Widening before the product matters: 3,000,000 units at 1,000 pay 3,000,000,000, more than
    // 32 bits hold.
    return static_cast<int64_t>(amount) * price;
}

int32_t ClampStorageLevel(int32_t stored, size_t levels) {
    if (levels == 0) return 1;
    int64_t last = static_cast<int64_t>(std::min<size_t>(levels, 1u << 30));
    return static_cast<int32_t>(std::clamp<int64_t>(stored, 1, last));
}

const StorageRow& StorageAt(std::span<const StorageRow> table, int32_t level) {
    // The table must have at least one row, since the clamp answers level 1 even for none. The
    // reference points into the caller's table.
    return table[static_cast<size_t>(ClampStorageLevel(level, table.size()) - 1)];
}

std::optional<StorageUpgrade> NextStorage(std::span<const StorageRow> table, int32_t stored) {
    int32_t level = ClampStorageLevel(stored, table.size());
    if (table.empty() || static_cast<size_t>(level) >= table.size()) return std::nullopt;
    // Rows count from 0 and levels from 1, so table[level] is the row of level + 1: stored level 2
    // gives nextLevel 3 and table[2].
    return StorageUpgrade{level + 1, table[static_cast<size_t>(level)]};
}

std::string CounterText(std::string_view label, uint64_t counter, std::string_view smallUnit,
                        std::string_view largeUnit) {
    std::string text(label);
    text += ' ';
    if (counter < 1000) {
        text += std::to_string(counter);
        text += smallUnit;
    } else {
        text += std::to_string(counter / 1000);
        text += largeUnit;
    }
    return text;
}

}  // namespace game
