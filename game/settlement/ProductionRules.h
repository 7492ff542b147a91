#pragma once
// The arithmetic of the camp's two workplaces, the mine and the farm, apart from any screen or
// save: which loots the counter (the mine's depth, the farm's experience) has unlocked, what a
// production tick and the time away credit, which loot a tap finds, what a sale pays and which
// storage level a stored text stands for. Both workplaces run on these rules with their own
// tables; nothing here knows which one it serves.
//
// Every gain is computed in 64 bits and capped at its loot's capacity before it is kept, so
// long absences or many workers never overflow a 32-bit amount nor convert an out-of-range float.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// One row of a workplace's loot table, parsed once when the workplace opens.
struct LootRow {
    std::string key;         // the loot's save key, also its sprite's name
    float chance = 0.0f;     // relative weight among the unlocked loots
    uint64_t minUnlock = 0;  // the counter must reach minUnlock x 1000
    int32_t price = 0;       // gold (mine) or grain (farm) per unit
};

// One row of a workplace's storage table (levels 1 to N, in order).
struct StorageRow {
    int32_t capacity = 0;
    int32_t upgradeCost_Gold = 0;
    int32_t upgradeCost_Gem = 0;
};

// The loots unlocked at one counter: the first `count` positions of `rows` in table order.
// `positions` is kept by the caller between ticks so a tick allocates nothing once warm.
struct EligibleLoots {
    std::vector<size_t> positions;  // positions in the loot table, in table order
    float chanceSum = 0.0f;         // added in table order in single precision
};
void BuildEligible(std::span<const LootRow> rows, uint64_t counter, EligibleLoots& out);

// A worker count as production counts it: a negative stored count is no worker.
int64_t CountedWorkers(int32_t stored);

// A float gain made a whole number without undefined conversion: NaN or negative gives 0, a
// value beyond 64 bits gives the largest one.
int64_t WholeGain(float gain);

// The units a production tick gives one eligible loot: floor(chance / S x workers x 5) in single
// precision. Nothing when the chances sum to 0 or less.
int64_t TickGain(float chance, float chanceSum, int64_t workers);

// The units the time away gives one eligible loot over `periods` five-second periods:
// floor(chance / S x T x workers x 5), T the periods as a single-precision whole number.
int64_t CatchUpGain(float chance, float chanceSum, uint64_t periods, int64_t workers);

// amount + gain held at the capacity (a stored amount above it is trimmed to it) and within
// 32 bits; a gain never lowers an amount below what it was, except for that trim.
int32_t AddCapped(int32_t amount, int64_t gain, int32_t capacity);

// The counter after `steps` steps of `workers` each, stopping at the largest 64-bit value.
uint64_t AdvanceCounter(uint64_t counter, int64_t workers, uint64_t steps = 1);

// Whole five-second periods between the last recorded time and now. A clock set back (now before
// the record) counts as no time away.
uint64_t PeriodsAway(double elapsedSeconds);

// The last exit time read from its stored text: "0" is "never recorded"; anything that is not a
// "yyyy-MM-dd HH:mm:ss" time is unreadable and counts the same (the caller logs it).
struct LastExit {
    std::optional<int64_t> seconds;  // local seconds, when recorded and readable
    bool unreadable = false;
};
LastExit ReadLastExit(std::string_view text);

// The loot a tap finds for a draw r in [0, 1]: the first eligible position whose running share
// reaches r, or nothing (chances summing to 0 or less, or a rounding shortfall at the end).
std::optional<size_t> RollLoot(std::span<const LootRow> rows, const EligibleLoots& eligible,
                               float r);

// Whether a tap's draw finds a gem.
bool RollsGem(float r, float gemGainChance);

// What selling `amount` units at `price` pays (nothing for an empty or negative amount).
int64_t SaleValue(int32_t amount, int32_t price);

// The storage level a stored level stands for: held between 1 and the table's last row.
int32_t ClampStorageLevel(int32_t stored, size_t levels);
// The row of a (clamped) level.
const StorageRow& StorageAt(std::span<const StorageRow> table, int32_t level);

// A storage upgrade from `stored`: the next level and its costs, or nothing at the last row.
struct StorageUpgrade {
    int32_t nextLevel = 0;
    StorageRow next;
};
std::optional<StorageUpgrade> NextStorage(std::span<const StorageRow> table, int32_t stored);

// The counter's readout: "Depth 999 mm", "Depth 25 m" for the mine, "Exp 999", "Exp 12 k" for
// the farm (`label` is the language text; `small` and `large` the units, " mm"/" m" or ""/" k").
std::string CounterText(std::string_view label, uint64_t counter, std::string_view smallUnit,
                        std::string_view largeUnit);

}  // namespace game
