/*
 * Checks the arithmetic of the workplaces through plain function calls, with no scene, clock or
 * save involved. The counter decides which loots are eligible, their summed chances divide the
 * gains of ticks and of time away, and the gains are then capped at the storage's capacity. Taps,
 * sales, storage levels and readouts have their own tables. Many cases sit on a boundary or at the
 * end of a number type, where a result must be held and not wrap.
 */
#include "game/settlement/ProductionRules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace game {
namespace {

constexpr int64_t kI64Max = std::numeric_limits<int64_t>::max();
constexpr int32_t kI32Max = std::numeric_limits<int32_t>::max();

// Returns three rows in spite of its name: two open from the start, and iron, whose unlock of 3 is
// met at a counter of 3000.
std::vector<LootRow> TwoLoots() {
    return {{"Stone", 0.7f, 0, 2}, {"CoalOre", 0.3f, 0, 3}, {"IronOre", 0.5f, 3, 5}};
}

TEST(ProductionRules, EligibleLootsFollowTheCounter) {
    struct Case {
        const char* name;
        uint64_t counter;
        size_t count;
        float sum;
    };
    const Case cases[] = {
        {"new mine: the first two", 0, 2, 1.0f},
        {"one short of 3 m", 2999, 2, 1.0f},
        {"exactly 3 m unlocks iron", 3000, 3, 1.5f},
        {"deepest counter", std::numeric_limits<uint64_t>::max(), 3, 1.5f},
    };
    std::vector<LootRow> rows = TwoLoots();
    // The same object is filled for each case, so BuildEligible has to clear what the last call
    // left. The sum covers eligible rows only: 0.7 + 0.3 = 1, and 1.5 once iron joins.
    EligibleLoots eligible;
    for (const Case& c : cases) {
        BuildEligible(rows, c.counter, eligible);
        EXPECT_EQ(eligible.positions.size(), c.count) << c.name;
        EXPECT_FLOAT_EQ(eligible.chanceSum, c.sum) << c.name;
    }
    // An unlock past 64 bits once multiplied is never reached, and never wraps round to 0.
    rows.push_back({"Far", 1.0f, std::numeric_limits<uint64_t>::max() / 10, 1});
    BuildEligible(rows, 5000, eligible);
    EXPECT_EQ(eligible.positions.size(), 3u);
}

TEST(ProductionRules, TickAndCatchUpGains) {
    struct Case {
        const char* name;
        float chance, sum;
        int64_t workers;
        uint64_t periods;  // 0: a tick
        int64_t gain;
    };
    // A gain is the share of the chances x workers x 5, times the periods when catching up,
    // rounded down. A tick at 0.7 gives 3.5 and so 3, and 12 periods with 3 workers give 180. A
    // sum of 0 or less, or a NaN, has to be caught before the result becomes an integer.
    const Case cases[] = {
        {"one worker, 0.7 of 1", 0.7f, 1.0f, 1, 0, 3},
        {"one worker, 0.3 of 1", 0.3f, 1.0f, 1, 0, 1},
        {"no workers", 1.0f, 1.0f, 0, 0, 0},
        {"negative workers", 1.0f, 1.0f, -4, 0, 0},
        {"chances summing to 0", 0.0f, 0.0f, 3, 0, 0},
        {"chances summing below 0", 1.0f, -1.0f, 3, 0, 0},
        {"a NaN weight", std::nanf(""), 1.0f, 3, 0, 0},
        {"62 s away, 3 workers, one loot", 1.0f, 1.0f, 3, 12, 180},
        {"62 s away, 3 workers, a half share", 0.5f, 1.0f, 3, 12, 90},
        {"30 days away, 100 workers", 1.0f, 1.0f, 100, 518400, 259200000},
        {"ages away, many workers: no float overflow", 1.0f, 1.0f, kI32Max,
         std::numeric_limits<uint64_t>::max(), kI64Max},
    };
    for (const Case& c : cases) {
        int64_t gain = c.periods == 0 ? TickGain(c.chance, c.sum, c.workers)
                                      : CatchUpGain(c.chance, c.sum, c.periods, c.workers);
        EXPECT_EQ(gain, c.gain) << c.name;
    }
}

TEST(ProductionRules, GainsAreCappedAtCapacityIn64Bits) {
    struct Case {
        const char* name;
        int32_t amount;
        int64_t gain;
        int32_t capacity;
        int32_t result;
    };
    // An amount already above the capacity is trimmed even with a gain of 0. The largest amount
    // plus the largest gain would overflow 64 bits too, so the two cannot simply be added and
    // compared.
    const Case cases[] = {
        {"room enough", 10, 5, 250, 15},
        {"reaches the cap", 248, 5, 250, 250},
        {"above the cap is trimmed", 300, 0, 250, 250},
        {"a huge gain", 10, kI64Max, 250, 250},
        {"a huge gain on a huge amount", kI32Max, kI64Max, kI32Max, kI32Max},
        {"a negative gain changes nothing", 10, -50, 250, 10},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AddCapped(c.amount, c.gain, c.capacity), c.result) << c.name;
    }
}

TEST(ProductionRules, CounterAndTimeAway) {
    EXPECT_EQ(AdvanceCounter(10, 3), 13u);
    // The third argument is the number of periods and counts as 1 when left out: 10 + 3 x 12 = 46.
    EXPECT_EQ(AdvanceCounter(10, 3, 12), 46u);
    EXPECT_EQ(AdvanceCounter(10, -3, 12), 10u) << "a negative worker count adds nothing";
    // The counter stops at its maximum. Wrapping round would lock every loot that needs depth
    // again. The next check overflows in the product as well as in the sum.
    EXPECT_EQ(AdvanceCounter(std::numeric_limits<uint64_t>::max() - 1, 5),
              std::numeric_limits<uint64_t>::max());
    EXPECT_EQ(AdvanceCounter(0, kI32Max, std::numeric_limits<uint64_t>::max()),
              std::numeric_limits<uint64_t>::max());

    struct Case {
        double elapsed;
        uint64_t periods;
    };
    // Whole periods of five seconds: 62 / 5 = 12.4 gives 12, and 4.9 gives none. Negative and NaN
    // times give 0, and 1e300 is held to the maximum because converting it directly would be
    // undefined.
    const Case cases[] = {{62.0, 12},
                          {4.9, 0},
                          {5.0, 1},
                          {-3600.0, 0},
                          {std::nan(""), 0},
                          {2592000.0, 518400},
                          {1e300, std::numeric_limits<uint64_t>::max()}};
    for (const Case& c : cases)
        EXPECT_EQ(PeriodsAway(c.elapsed), c.periods) << c.elapsed;
}

TEST(ProductionRules, LastExitTexts) {
    // The exact text 0 means there is no last exit yet, which is not an error. 00 does not count
    // as that mark and is unreadable, like a date without a time or a month of 13.
    EXPECT_FALSE(ReadLastExit("0").seconds);
    EXPECT_FALSE(ReadLastExit("0").unreadable);
    EXPECT_TRUE(ReadLastExit("2026-05-01 12:00:00").seconds);
    for (const char* bad : {"", "yesterday", "2026-05-01", "2026-13-01 12:00:00", "00"}) {
        LastExit last = ReadLastExit(bad);
        EXPECT_FALSE(last.seconds) << bad;
        EXPECT_TRUE(last.unreadable) << bad;
    }
}

TEST(ProductionRules, TapRolls) {
    std::vector<LootRow> rows = TwoLoots();
    EligibleLoots eligible;
    BuildEligible(rows, 0, eligible);
    struct Case {
        float r;
        std::optional<size_t> chosen;
    };
    // The chances are walked as running totals with the upper end included: stone covers up to 0.7
    // and coal from there to 1.
    const Case cases[] = {{0.0f, 0}, {0.7f, 0}, {0.71f, 1}, {1.0f, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(RollLoot(rows, eligible, c.r), c.chosen) << c.r;
    // A rounding shortfall at the end finds nothing rather than reading past the list.
    EXPECT_EQ(RollLoot(rows, eligible, 1.5f), std::nullopt);
    std::vector<LootRow> weightless = {{"Stone", 0.0f, 0, 1}};
    BuildEligible(weightless, 0, eligible);
    // A roll of 0 would fit a running total of 0, so a list without weight has to be refused
    // separately.
    EXPECT_EQ(RollLoot(weightless, eligible, 0.0f), std::nullopt);

    EXPECT_TRUE(RollsGem(1.0f, 1.0f)) << "a chance of 1 always finds a gem";
    EXPECT_TRUE(RollsGem(0.03f, 0.03f));
    EXPECT_FALSE(RollsGem(0.031f, 0.03f));
}

TEST(ProductionRules, SalesAndStorageLevels) {
    EXPECT_EQ(SaleValue(37, 12), 444);
    EXPECT_EQ(SaleValue(0, 12), 0);
    EXPECT_EQ(SaleValue(-5, 12), 0);
    EXPECT_EQ(SaleValue(kI32Max, 180), int64_t{kI32Max} * 180) << "no 32-bit overflow";

    const std::vector<StorageRow> table = {{250, 0, 0}, {500, 600, 0}, {900, 1500, 1}};
    struct Case {
        int32_t stored;
        int32_t level;
        int32_t capacity;
        std::optional<int32_t> next;
    };
    // Stored levels count from 1, so level 2 reads the second row, with 500. Values below 1 are
    // treated as level 1, and the last level has no next one.
    const Case cases[] = {
        {1, 1, 250, 2},
        {2, 2, 500, 3},
        {3, 3, 900, std::nullopt},
        {7, 3, 900, std::nullopt},  // past the last row: held to it
        {0, 1, 250, 2},
        {-4, 1, 250, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ClampStorageLevel(c.stored, table.size()), c.level) << c.stored;
        EXPECT_EQ(StorageAt(table, c.stored).capacity, c.capacity) << c.stored;
        auto next = NextStorage(table, c.stored);
        EXPECT_EQ(next ? std::optional<int32_t>(next->nextLevel) : std::nullopt, c.next)
            << c.stored;
    }
    // The price of an upgrade is in the row it leads to: going from level 2 to 3 costs the third
    // row's 1500.
    EXPECT_EQ(NextStorage(table, 2)->next.upgradeCost_Gold, 1500);
}

TEST(ProductionRules, CounterReadouts) {
    struct Case {
        uint64_t counter;
        const char* small;
        const char* large;
        const char* text;
    };
    // From 1000 on the counter is divided by 1000 and the rest dropped, so 25750 reads 25. The
    // suffix changes at exactly 1000.
    const Case cases[] = {
        {999, " mm", " m", "Depth 999 mm"}, {1000, " mm", " m", "Depth 1 m"},
        {25750, " mm", " m", "Depth 25 m"}, {999, "", " k", "Depth 999"},
        {1000, "", " k", "Depth 1 k"},      {12345, "", " k", "Depth 12 k"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CounterText("Depth", c.counter, c.small, c.large), c.text);
    }
}

}  // namespace
}  // namespace game
